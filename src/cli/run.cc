#include "cli/run.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/findings.h"
#include "analysis/long_run.h"
#include "cli/command_line.h"
#include "cli/judge.h"
#include "cli/output_names.h"
#include "cli/simulate_and_report.h"
#include "cli/warnings.h"
#include "cli/what_if_step.h"
#include "messages/diagnostics.h"
#include "platform/failure.h"
#include "platform/fatal.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/same_file.h"
#include "platform/translation.h"
#include "records/history_records.h"
#include "records/records_judgement.h"
#include "report/error_note.h"
#include "scenario/init_scenario.h"
#include "sim/records.h"
#include "summary/summary.h"
#include "summary/what_if_output.h"

namespace {

// The run's results, kept until the process ends.
TDataTable DataTable;
int32_t BestDrivers = 0;
int64_t BestCost = 0;

// The command line of the run, once it is known, the extra files put in
// place so far and the report's name once the scenario gives it: a run that
// ends early accounts for each.
Options g_options;
std::vector<std::string> g_written;
std::string g_report_name;        // UTF-8, as the system takes it
bool g_report_accounted = false;  // put in place, or the file is another's

void WriteOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int UsageError(const std::string& message) {
  ReportDiagnostic(Diagnostic{Severity::kError, "", 0, message});
  std::fputs((UsageLine() + "\n").c_str(), stderr);
  return 2;
}

// With --strict, one line for all the warnings, those not shown included.
// Returns whether there were any.
bool ReportWarningsOfStrictRun() noexcept {
  const int64_t count = WarningCount();
  if (!g_options.strict || count == 0) return false;
  try {
    const std::string_view line =
        g_options.quiet
            ? TrN(count, "--strict: {1} warning (not shown: --quiet); no file is written",
                  "--strict: {1} warnings (not shown: --quiet); no file is written")
            : TrN(count, "--strict: {1} warning; no file is written",
                  "--strict: {1} warnings; no file is written");
    ReportDiagnostic(Diagnostic{Severity::kError, "", 0, Format(line, count)});
  } catch (...) {
  }
  return true;
}

// A summary or page left as an earlier run wrote it would stand beside a
// report that no longer matches it. Only files that are there are named,
// and an output that is the report's own file is the report's to tell.
void WarnOfUnwrittenOutputs() noexcept {
  try {
    for (const NamedOutput& output : CommandLineOutputs(g_options)) {
      if (std::find(g_written.begin(), g_written.end(), output.path) != g_written.end()) continue;
      if (!IsRegularFile(output.path)) continue;
      if (!g_report_name.empty() && SameFile(output.path, g_report_name)) continue;
      Warn(Format(Tr("not updated: '{1}' ({2})"), output.path, output.option));
    }
  } catch (...) {
  }
}

void Note(const std::string& message) {
  ReportDiagnostic(Diagnostic{Severity::kNote, "", 0, message});
}

// After a failure: an older report that this run did not replace.
void NoteTheOlderReport() noexcept {
  try {
    if (g_report_name.empty() || g_report_accounted || !IsRegularFile(g_report_name)) return;
    Note(Format(Tr("the older report '{1}' is kept"), g_report_name));
  } catch (...) {
  }
}

// The command line read in the user's language, then again in the one
// --lang asks for, so that its own usage error speaks that language.
CommandLine ReadCommandLine(int argc, char** argv) {
  SetMessageLanguage(UserLanguage());
  CommandLine command_line = ParseCommandLine(argc, argv);
  if (const auto language = command_line.options.language;
      language && *language != MessageLanguage()) {
    SetMessageLanguage(*language);
    command_line = ParseCommandLine(argc, argv);
  }
  return command_line;
}

// The scenario's long run, told at once when it is left out or not exact.
void Analyse(const TScenario& s, const TTolerance& tolerance, LongRunAnalysis& out) {
  RequireMemory(LongRunMemoryNeed(s));
  AnalyseTheLongRun(s, tolerance, true, out);
  TellFindings(out.findings);
}

// --history beside a scenario: the records read as --init reads them and
// judged at the scenario's costs and range. Empty, with the reason told,
// when they cannot be: the run then writes nothing.
std::optional<RecordsJudgement> JudgeRecords(const Options& options, const TScenario& s,
                                             uint64_t seed) {
  std::string bytes;
  if (!ReadRecordsFile(options.history_path, bytes)) return std::nullopt;
  const HistoryReading reading = ReadHistory(bytes, options.history_path);
  ReportDiagnostics(reading.diagnostics);
  if (!reading.ok) return std::nullopt;
  RecordsJudgement judgement{options.history_path, {}, CheckModel(reading.tables, &s, seed)};
  // Not a warning, as the scenario is not at fault: a line of its own, which
  // --quiet silences like the findings.
  if (!options.quiet) {
    for (const std::string& skipped : SkippedCheckNotes(judgement.model)) {
      WriteStderr(Cat({"staffplan: ", skipped, "\n"}));
    }
  }
  judgement.resampled = ResampleRecords(reading.tables, s, TTolerance(options.tolerance),
                                        options.resamples.value_or(kDefaultResamples), seed);
  if (!judgement.resampled.Judged()) {
    ReportDiagnostic(
        {Severity::kError, options.history_path, 0, CannotJudgeMessage(judgement.resampled)});
    return std::nullopt;
  }
  return judgement;
}

// What the run writes besides the report, from the command line.
RunExtras ExtrasOf(const Options& options, const Xoshiro256& random, uint64_t seed) {
  RunExtras extras{&random, seed, options.summary_path, options.html_path, options.verbose};
  extras.strict = options.strict;
  extras.written = &g_written;
  extras.report_in_place = &g_report_accounted;
  extras.vary = options.vary;
  extras.sweep_path = options.sweep_path;
  if (options.max_unserved) extras.max_unserved = *options.max_unserved;
  return extras;
}

// --check: the judgement alone, and what needs no simulation at once: with
// --history how sure the answer is, with --verbose the long-run answer, with
// --vary the sweep as a table, with --max-unserved the count that meets it.
// Nothing is drawn or written.
int CheckOnly(const JudgedScenario& judged, const Options& options, uint64_t seed) {
  const TScenario& s = judged.scenario;
  if (judged.accepted && !options.history_path.empty()) {
    const std::optional<RecordsJudgement> records = JudgeRecords(options, s, seed);
    if (!records) return 1;
    TellFindings(records->model.findings);
    WriteStderr(ResampledLine(records->resampled));
  }
  const bool asked = options.verbose || !options.vary.empty() || options.max_unserved;
  if (judged.accepted && asked) {
    LongRunAnalysis analysed;
    Analyse(s, TTolerance(options.tolerance), analysed);
    if (const TLongRun* truth = analysed.LongRun()) {
      const Xoshiro256 unused(0);
      RunExtras extras = ExtrasOf(options, unused, 0);
      extras.summary_path.clear();
      extras.html_path.clear();
      extras.analysis = analysed.Analysis();
      extras.long_run = truth;
      const WhatIfAnswers what_if = AnswerWhatIf(s, extras);
      TellFindings(FindingsOfTheScenario(analysed.Analysis(), s, truth,
                                         what_if.answer ? &*what_if.answer : nullptr));
      if (options.verbose) WriteStderr("staffplan: " + LongRunText(*truth) + "\n");
      if (what_if.answer && what_if.answer->ServiceOptimum) {
        WriteStderr(ServiceLine(*what_if.answer) + "\n");
      }
      if (!options.vary.empty()) {
        if (!options.sweep_path.empty()) {
          Note(Format(Tr("--check writes no file: the sweep is shown here, not in '{1}'"),
                      options.sweep_path));
        }
        std::optional<FileSave> no_file;
        TSweepChartData unused_chart;
        WriteSweep(s, extras, what_if, no_file, unused_chart);
      }
    }
  }
  const bool warned = ReportWarningsOfStrictRun();
  return judged.accepted && judged.report_clash.with.empty() && !warned ? 0 : 1;
}

int Run(int argc, char** argv) {
  PrepareProcess();
  const CommandLine command_line = ReadCommandLine(argc, argv);
  if (!command_line.error.empty()) return UsageError(command_line.error);
  const Options& options = command_line.options;
  if (options.help || options.version) {
    WriteOut(options.help ? HelpText() : VersionText());
    return 0;
  }
  if (const std::string clash = CommandLineClash(options); !clash.empty()) {
    return UsageError(clash);
  }
  SetQuiet(options.quiet);
  g_options = options;
  if (!options.init_path.empty()) {
    const int status = InitScenario({options.init_path, options.history_path, options.base_path,
                                     options.strict, options.by_day});
    if (status == 1) ReportWarningsOfStrictRun();
    return status;
  }
  const uint64_t seed = options.seed ? *options.seed : ClockSeed();
  const Xoshiro256 random(seed);
  const JudgedScenario judged = ReadAndJudge(options);
  if (options.check) return CheckOnly(judged, options, seed);
  const TScenario& scenario = judged.scenario;
  g_report_name = judged.report_clash.name;
  if (const ReportClash& clash = judged.report_clash; !clash.with.empty()) {
    g_report_accounted = true;
    throw CreateError(clash.full_path, "It is also " + clash.with);
  }
  if (options.strict) StopOnWarnings();
  if (!judged.accepted) {
    WriteErrorNote(scenario.ReportFileName);
    g_report_accounted = true;
    Note(Format(Tr("the error note is in '{1}'"), g_report_name));
    WarnOfUnwrittenOutputs();
    return 1;
  }
  RunExtras extras = ExtrasOf(options, random, seed);
  std::optional<RecordsJudgement> records;
  if (!options.history_path.empty()) {
    records = JudgeRecords(options, scenario, seed);
    if (!records) {
      WarnOfUnwrittenOutputs();
      return 1;
    }
    extras.records = &*records;
  }
  // One analysis of the tables serves the long run, the what-if and the
  // findings. A run that wants it for the findings alone has it analysed
  // beside the simulation, unless --strict may stop before the simulation.
  LongRunAnalysis analysed;
  if (extras.Wanted() || extras.WhatIfWanted() || options.strict) {
    Analyse(scenario, TTolerance(options.tolerance), analysed);
    extras.analysis = analysed.LongRun() != nullptr ? analysed.Analysis() : nullptr;
    extras.long_run = analysed.LongRun();
  } else {
    extras.findings_tolerance = TTolerance(options.tolerance);
  }
  SimulateAndReport(scenario, random, DataTable, BestDrivers, BestCost, &extras);
  return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) noexcept {
  try {
    return Run(argc, argv);
  } catch (const StoppedByWarnings&) {
    ReportWarningsOfStrictRun();
    WarnOfUnwrittenOutputs();
    return 1;
  } catch (const Failure& failure) {
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
    ReportFailureNotes();
  } catch (const std::bad_alloc&) {
    const OutOfMemory failure;
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
  } catch (const std::exception& e) {
    ReportFatal("Exception", e.what());
  } catch (...) {
    ReportFatal("Exception", "");
  }
  WarnOfUnwrittenOutputs();
  NoteTheOlderReport();
  return 1;
}
