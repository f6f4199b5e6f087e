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
#include "cli/progress.h"
#include "cli/output_notes.h"
#include "cli/simulate_and_report.h"
#include "cli/warnings.h"
#include "cli/what_if_step.h"
#include "messages/diagnostics.h"
#include "messages/figures.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_save.h"
#include "platform/fatal.h"
#include "platform/env.h"
#include "platform/memory.h"
#include "platform/output_ledger.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/same_file.h"
#include "platform/translation.h"
#include "records/history_records.h"
#include "records/rare_days.h"
#include "records/records_judgement.h"
#include "report/error_note.h"
#include "scenario/init_scenario.h"
#include "scenario/scenario_keys.h"
#include "sim/records.h"
#include "summary/summary.h"
#include "summary/summary_xlsx.h"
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

// Records beside --init without --history: the user meant them as the
// records, which go with --history.
std::string HistoryHint(const Options& options) {
  if (options.init_path.empty() || !options.history_path.empty() || !options.has_scenario ||
      !LooksLikeRecordsFile(options.scenario_path)) {
    return "";
  }
  return Format(Tr("records of days go with --history: staffplan --init {1} --history {2}"),
                options.init_path, options.scenario_path);
}

int UsageError(const std::string& message, const std::string& hint = "") {
  ReportDiagnostic(Diagnostic{Severity::kError, "", 0, message});
  std::fputs((UsageLine() + "\n").c_str(), stderr);
  if (!hint.empty()) ReportDiagnostic(Diagnostic{Severity::kNote, "", 0, hint});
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
// and an output that is the report's own file is the report's to tell; so
// are the files the run opened, where their fates are told (opened_told).
void WarnOfUnwrittenOutputs(bool opened_told = false) noexcept {
  try {
    const std::vector<OutputRecord> opened =
        opened_told ? RecordedOutputs() : std::vector<OutputRecord>{};
    for (const NamedOutput& output : CommandLineOutputs(g_options)) {
      if (std::find(g_written.begin(), g_written.end(), output.path) != g_written.end()) continue;
      // A file the run opened has its fate told among the closing lines.
      if (std::any_of(opened.begin(), opened.end(),
                      [&](const OutputRecord& o) { return o.path == output.path; })) {
        continue;
      }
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

// A bare "staffplan" or a mistyped path costs the report of an earlier run,
// which nothing in the command line named: its size, when the error note
// is about to replace it. An older error note is no loss.
std::optional<uint64_t> ReportToBeLost(const Options& options) {
  if (options.has_scenario && IsExistingFile(options.scenario_path)) return std::nullopt;
  const std::optional<uint64_t> size = RegularFileSize(g_report_name);
  if (!size || *size > kErrorNoteText.size() + 2) return size;
  std::string bytes;
  DefaultEnv().ReadFile(g_report_name, kErrorNoteText.size() + 2, &bytes);
  return bytes == Cat({kErrorNoteText, "\r\n"}) ? std::nullopt : size;
}

// Where the error note went, and the report it replaced.
void NoteTheErrorNote(std::optional<uint64_t> older_size) {
  if (!older_size) {
    Note(Format(Tr("the error note is in '{1}'"), g_report_name));
    return;
  }
  const int64_t bytes = static_cast<int64_t>(std::min<uint64_t>(*older_size, INT64_MAX));
  Note(Format(Tr("the error note is in '{1}': it replaced the older report there ({2})"),
              g_report_name,
              Format(TrN(bytes, "{1} byte", "{1} bytes"), MessageInteger(bytes))));
}

// After a failure: an older report that this run did not replace.
void NoteTheOlderReport() noexcept {
  try {
    if (g_report_name.empty() || g_report_accounted || !IsRegularFile(g_report_name)) return;
    Note(Format(Tr("the older report '{1}' is kept"), g_report_name));
  } catch (...) {
  }
}

// A report that the system would not let this user write: the usual cause
// is a run inside a folder that belongs to the system, such as the
// installed examples'.
std::string AFolderOfOnesOwn(const Failure& failure) noexcept {
  try {
    const auto* create = dynamic_cast<const CreateError*>(&failure);
    if (create == nullptr || !create->Refused() || g_report_name.empty()) return "";
    const std::string report = cp1251::FromUtf8(FullPathName(g_report_name));
    if (failure.Message().find("\"" + report + "\"") == std::string::npos) return "";
    return Format(Tr("this user may not write '{1}' there: run staffplan from a folder of your own "
                   "(give the scenario's path from there), or set {2} in the scenario to a "
                   "place you may write"),
                  g_report_name, InQuotes(cp1251::ToUtf8(kReportFileKey.name)));
  } catch (...) {
    return "";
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
  {
    // Large records take seconds: a terminal sees them go, as it sees the
    // simulation.
    ProgressLine progress(ProgressLine::StderrIsTerminal(),
                          {{std::string(Tr("resampling the records")), 1}});
    judgement.resampled =
        ResampleRecords(reading.tables, s, TTolerance(options.tolerance),
                        options.resamples.value_or(kDefaultResamples), seed,
                        [&progress](double share) { progress.Update(share, 0); });
  }
  if (!judgement.resampled.Judged()) {
    ReportDiagnostic(
        {Severity::kError, options.history_path, 0, CannotJudgeMessage(judgement.resampled)});
    return std::nullopt;
  }
  if (std::optional<Finding> missed = RecordsMayMissRareDaysOf(reading.tables, s)) {
    judgement.model.findings.push_back(std::move(*missed));
    judgement.resampled.covers_held_days_only = true;
  }
  return judgement;
}

// A workbook holds a row a count up to its last row; a range beyond it is
// refused before anything is drawn or written.
std::string WorkbookTooSmall(const Options& options, const TScenario& s) {
  const uint64_t counts = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  if (!EndsWithXlsx(options.summary_path) || counts <= MostWorkbookCounts()) return "";
  return Format(Tr("the range has {1} counts, but a workbook holds {2} at most, a row each: "
                   "give --summary a .csv or .json file, or narrow the range"),
                MessageInteger(static_cast<int64_t>(counts)),
                MessageInteger(static_cast<int64_t>(MostWorkbookCounts())));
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
// A --check that passes says so in one line, with the count the run would
// recommend where the long run can be worked out: silence alone cannot be
// told from a failure without the exit status. The long run of --verbose
// serves when there is one; else it is worked out here, told nothing of.
void TellTheVerdict(const std::string& path, const TScenario& s, const TLongRun* long_run,
                    const TTolerance& tolerance) {
  LongRunAnalysis analysed;
  if (long_run == nullptr && LongRunMemoryNeed(s) <= ObtainableMemory()) {
    AnalyseTheLongRun(s, tolerance, false, analysed);
    long_run = analysed.LongRun();
  }
  const int64_t counts = int64_t{s.MaxDrivers} - s.MinDrivers + 1;
  const std::string weeks = Format(TrN(s.WeekCount, "{1} week", "{1} weeks"), s.WeekCount);
  const std::string_view verdict =
      long_run ? TrN(counts, "{1}: the scenario would run: {2} count × {3}, recommended {4}",
                     "{1}: the scenario would run: {2} counts × {3}, recommended {4}")
               : TrN(counts, "{1}: the scenario would run: {2} count × {3}",
                     "{1}: the scenario would run: {2} counts × {3}");
  std::string line = Format(verdict, path, counts, weeks, long_run ? long_run->OptimumDrivers() : 0);
  // The recommendation is the range's; a cheaper count beyond it is said
  // beside it, as on every other channel.
  const std::optional<TTablesOptimum>* tables = long_run ? &long_run->TablesOptimum : nullptr;
  if (tables && *tables && !(*tables)->InsideRange && !(*tables)->MoreDriversAlwaysCheaper) {
    line += Format(Tr("; the optimum, {1}, lies outside the range"), (*tables)->Drivers);
  }
  WriteStderr(line + "\n");
}

int CheckOnly(const JudgedScenario& judged, const Options& options, uint64_t seed) {
  const TScenario& s = judged.scenario;
  LongRunAnalysis analysed;
  if (judged.accepted && !options.history_path.empty()) {
    const std::optional<RecordsJudgement> records = JudgeRecords(options, s, seed);
    if (!records) return 1;
    TellFindings(records->model.findings);
    WriteStderr(ResampledLine(records->resampled));
  }
  const bool asked = options.verbose || !options.vary.empty() || options.max_unserved;
  if (judged.accepted && asked) {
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
  const bool passed = judged.accepted && judged.report_clash.with.empty() && !warned;
  if (passed && !options.quiet) {
    TellTheVerdict(options.scenario_path, s, analysed.LongRun(), TTolerance(options.tolerance));
  }
  return passed ? 0 : 1;
}

int Run(int argc, char** argv) {
  PrepareProcess();
  PrepareOutputNotes();
  const CommandLine command_line = ReadCommandLine(argc, argv);
  if (!command_line.error.empty()) {
    return UsageError(command_line.error, HistoryHint(command_line.options));
  }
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
    const int status = InitScenario(
        {options.init_path, options.history_path, options.base_path, options.strict,
         options.encoding.value_or(EncodingOfLocale(CharacterSetLocale()))});
    if (status == 1) ReportWarningsOfStrictRun();
    return status;
  }
  const uint64_t seed = options.seed ? *options.seed : ClockSeed();
  const Xoshiro256 random(seed);
  const JudgedScenario judged = ReadAndJudge(options);
  if (options.check) return CheckOnly(judged, options, seed);
  const TScenario& scenario = judged.scenario;
  g_report_name = judged.report_clash.name;
  SetReportNameForNotes(g_report_name);
  if (const ReportClash& clash = judged.report_clash; !clash.with.empty()) {
    g_report_accounted = true;
    throw CreateError(clash.full_path, "It is also " + clash.with);
  }
  if (options.strict) StopOnWarnings();
  if (!judged.accepted) {
    const std::optional<uint64_t> older = ReportToBeLost(options);
    WriteErrorNote(scenario.ReportFileName);
    g_report_accounted = true;
    NoteTheErrorNote(older);
    WarnOfUnwrittenOutputs();
    return 1;
  }
  if (const std::string refused = WorkbookTooSmall(options, scenario); !refused.empty()) {
    ReportDiagnostic(Diagnostic{Severity::kError, "", 0, refused});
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
  std::string hint;  // said last, after what became of each file
  try {
    return Run(argc, argv);
  } catch (const StoppedByWarnings&) {
    ReportWarningsOfStrictRun();
    WarnOfUnwrittenOutputs();
    return 1;
  } catch (const Failure& failure) {
    EndIfAFileMetTheSizeLimit();
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
    ReportFailureNotes();
    hint = AFolderOfOnesOwn(failure);
  } catch (const std::bad_alloc&) {
    const OutOfMemory failure;
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
  } catch (const std::exception& e) {
    ReportFatal("Exception", e.what());
  } catch (...) {
    ReportFatal("Exception", "");
  }
  WarnOfUnwrittenOutputs(true);
  if (!TellOutputsAfterFailure()) NoteTheOlderReport();
  if (!hint.empty()) ReportDiagnostic(Diagnostic{Severity::kNote, "", 0, hint});
  return 1;
}
