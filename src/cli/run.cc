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
#include "messages/diagnostics.h"
#include "platform/failure.h"
#include "platform/fatal.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/translation.h"
#include "report/error_note.h"
#include "scenario/init_scenario.h"
#include "sim/records.h"
#include "summary/summary.h"

namespace {

// The run's results, kept until the process ends.
TDataTable DataTable;
int32_t BestDrivers = 0;
int64_t BestCost = 0;

// The command line of the run, once it is known, and the extra files put
// in place so far: a run that ends early names the others.
Options g_options;
std::vector<std::string> g_written;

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
// report that no longer matches it.
void WarnOfUnwrittenOutputs() noexcept {
  try {
    for (const NamedOutput& output : CommandLineOutputs(g_options)) {
      if (std::find(g_written.begin(), g_written.end(), output.path) != g_written.end()) continue;
      Warn(Format(Tr("not updated: '{1}' ({2})"), output.path, output.option));
    }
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
  AnalyseTheLongRun(s, tolerance, true, out);
  TellFindings(out.findings);
}

// --check: the judgement alone, and with --verbose the long-run answer at
// once, with nothing drawn and nothing written.
int CheckOnly(const JudgedScenario& judged, const Options& options) {
  const TScenario& s = judged.scenario;
  if (judged.accepted && options.verbose) {
    LongRunAnalysis analysed;
    Analyse(s, TTolerance(options.tolerance), analysed);
    if (const TLongRun* truth = analysed.LongRun()) {
      TellFindings(FindingsOfTheScenario(analysed.Analysis(), s, truth, nullptr));
      WriteStderr("staffplan: " + LongRunText(*truth) + "\n");
    }
  }
  const bool warned = ReportWarningsOfStrictRun();
  return judged.accepted && judged.report_clash.with.empty() && !warned ? 0 : 1;
}

// What the run writes besides the report, from the command line.
RunExtras ExtrasOf(const Options& options, const Xoshiro256& random, uint64_t seed) {
  RunExtras extras{&random, seed, options.summary_path, options.html_path, options.verbose};
  extras.strict = options.strict;
  extras.written = &g_written;
  extras.vary = options.vary;
  extras.sweep_path = options.sweep_path;
  if (options.max_unserved) extras.max_unserved = *options.max_unserved;
  return extras;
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
    return InitScenario({options.init_path, options.history_path, options.base_path});
  }
  const uint64_t seed = options.seed ? *options.seed : ClockSeed();
  const Xoshiro256 random(seed);
  const JudgedScenario judged = ReadAndJudge(options);
  if (options.check) return CheckOnly(judged, options);
  const TScenario& scenario = judged.scenario;
  if (const ReportClash& clash = judged.report_clash; !clash.with.empty()) {
    throw CreateError(clash.full_path, "It is also " + clash.with);
  }
  if (options.strict) StopOnWarnings();
  if (!judged.accepted) {
    WriteErrorNote(scenario.ReportFileName);
    WarnOfUnwrittenOutputs();
    return 1;
  }
  RunExtras extras = ExtrasOf(options, random, seed);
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
  return 1;
}
