/*
 * Carries a run from the command line to the saved report and turns its outcome into an exit
 * status. Run parses the options, has the scenario judged and passes an accepted one to
 * SimulateAndReport, which simulates, picks the best count and writes the outputs. Checks that can
 * stop a run come before files are opened. RunProgram wraps all this and turns exceptions into
 * messages and status 1. The options and the list of finished extra files are kept at file scope,
 * so that its handlers can still name what was not updated.
 */
#include "app/run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/diagnostics.h"
#include "app/error_note.h"
#include "app/judge.h"
#include "app/output_names.h"
#include "app/progress.h"
#include "app/report_room.h"
#include "platform/checked.h"
#include "platform/failure.h"
#include "platform/fatal.h"
#include "platform/file_save.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/random.h"
#include "report/companion_page.h"
#include "report/report.h"
#include "report/summary.h"
#include "report/what_if_output.h"
#include "sim/batches.h"
#include "sim/records.h"
#include "sim/simulation.h"
#include "sim/statistics.h"
#include "sim/what_if.h"

namespace {

// The run's results, kept until the process ends.
TDataTable DataTable;
int32_t BestDrivers = 0;
int64_t BestCost = 0;

// The command line of the run, once it is known, and the extra files put
// in place so far: a run that ends early names the others.
Options g_options;
// Holds the paths just as the options give them, because WarnOfUnwrittenOutputs looks them up by
// plain string comparison.
std::vector<std::string> g_written;

// Ends a --strict run that has warnings; caught where the run ends.
struct StoppedByWarnings {};

void WriteOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Status 2 sets a wrong command line apart from a rejected scenario or a failure, which end with
// 1.
int UsageError(const std::string& message) {
  ReportDiagnostic(Diagnostic{Severity::kError, "", 0, message});
  std::fputs((UsageLine() + "\n").c_str(), stderr);
  return 2;
}

// With --strict, one line for all the warnings, those not shown included.
// Returns whether there were any.
bool ReportWarningsOfStrictRun() noexcept {
  const int64_t count = WarningCount();
  // Without --strict the answer is false whatever the count, so the --check branch can call this
  // unconditionally.
  if (!g_options.strict || count == 0) return false;
  try {
    ReportDiagnostic(
        Diagnostic{Severity::kError, "", 0,
                   Cat({"--strict: ", std::to_string(count), count == 1 ? " warning" : " warnings",
                        g_options.quiet ? " (not shown: --quiet)" : "", "; no file is written"})});
  } catch (...) {
  }
  // Reached also when building the line threw: the warnings still count against the run even if
  // they could not be reported.
  return true;
}

// Callers test for --strict themselves. It is called once after judging and again after the look
// at the disk, since either step can add warnings.
void StopOnWarnings() {
  if (WarningCount() > 0) throw StoppedByWarnings{};
}

// A summary or page left as an earlier run wrote it would stand beside a
// report that no longer matches it.
void WarnOfUnwrittenOutputs() noexcept {
  try {
    for (const NamedOutput& output : CommandLineOutputs(g_options)) {
      if (std::find(g_written.begin(), g_written.end(), output.path) != g_written.end()) continue;
      Warn(Cat({"not updated: '", output.path, "' (", output.option, ")"}));
    }
  } catch (...) {
  }
}

int Run(int argc, char** argv) {
  PrepareProcess();
  const CommandLine command_line = ParseCommandLine(argc, argv);
  if (!command_line.error.empty()) return UsageError(command_line.error);
  const Options& options = command_line.options;
  // Answered before the clash check and before any scenario is read. With both options given, the
  // help wins.
  if (options.help || options.version) {
    WriteOut(options.help ? HelpText() : VersionText());
    return 0;
  }
  if (const std::string clash = CommandLineClash(options); !clash.empty()) {
    return UsageError(clash);
  }
  // Set before ReadAndJudge, whose warnings must already follow --quiet.
  SetQuiet(options.quiet);
  // A copy at file scope, because the local options are gone by the time a handler in RunProgram
  // runs.
  g_options = options;
  // Tests whether a seed was given, not its value, so "--seed 0" is used as it stands.
  const uint64_t seed = options.seed ? *options.seed : ClockSeed();
  const Xoshiro256 random(seed);
  const JudgedScenario judged = ReadAndJudge(options);
  if (options.check) {
    const bool warned = ReportWarningsOfStrictRun();
    // Status 0 takes all three: an accepted scenario, no clash over the report's name and no
    // warnings under --strict. One that fails is enough for 1.
    return judged.accepted && judged.report_clash.with.empty() && !warned ? 0 : 1;
  }
  const TScenario& scenario = judged.scenario;
  // Comes ahead of the rejection branch because the error note is written under the report's file
  // name too, and would land on the clashing file.
  if (const ReportClash& clash = judged.report_clash; !clash.with.empty()) {
    throw CreateError(clash.full_path, "It is also " + clash.with);
  }
  // Must precede the error note below: a strict run with warnings promises that no file is
  // written, even for a rejected scenario.
  if (options.strict) StopOnWarnings();
  if (!judged.accepted) {
    WriteErrorNote(scenario.ReportFileName);
    WarnOfUnwrittenOutputs();
    return 1;
  }
  // Holds pointers to the local generator and to g_written, so it must not be kept beyond the call
  // below.
  RunExtras extras{&random, seed, options.summary_path, options.html_path, options.verbose};
  extras.strict = options.strict;
  extras.written = &g_written;
  extras.vary = options.vary;
  extras.sweep_path = options.sweep_path;
  if (options.max_unserved) {
    extras.max_unserved =
        TServiceLimit{options.max_unserved->numerator, options.max_unserved->denominator};
  }
  SimulateAndReport(scenario, random, DataTable, BestDrivers, BestCost, &extras);
  return 0;
}

}  // namespace

namespace {

// A file written beside the report, opened before the run so that a name
// that cannot be created fails before anything is simulated.
void OpenBeside(std::optional<FileSave>& file, const std::string& path_utf8) {
  // An empty path leaves the optional empty, and later steps test it to see whether the output was
  // asked for.
  if (!path_utf8.empty()) file.emplace(path_utf8, FileSave::NameText::kUtf8);
}

bool EndsWithJson(const std::string& path) {
  // Compares the last five characters in lower case: "STATS.JSON" gives ".json" and matches. A
  // shorter name is compared whole and cannot match. The cast to unsigned char is needed because
  // tolower is undefined for negative values other than EOF.
  std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : path;
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".json";
}

// The long run's answers about moving costs, when some output wants them,
// and the sweep asked for, written as it goes. Empty when the tables are
// beyond the exact analysis.
std::optional<TWhatIf> AnswerWhatIf(const TScenario& s, const RunExtras& extras,
                                    std::optional<FileSave>& sweep_file) {
  // The analysis is done only if something will use it: the verbose line, a JSON summary, a
  // service limit or a sweep. A CSV summary alone does not ask for it.
  const bool wanted = extras.verbose || EndsWithJson(extras.summary_path) || extras.max_unserved ||
                      !extras.vary.empty();
  if (!wanted) return std::nullopt;
  const ExactAnalysis analysis(s);
  if (!analysis.Possible()) return std::nullopt;
  const TUnitCosts costs = CostsOf(s);
  const TTolerance tolerance;
  const TLongRun run = AnalyseLongRun(analysis, s, costs, tolerance, false);
  TWhatIf answer;
  answer.Ranges = RangeCosts(analysis, s, costs, run.OptimumDrivers());
  answer.OptimumDayCost = run.DayCost(run.Optimum);
  std::optional<TServiceCounts> service;
  if (extras.max_unserved) {
    service = CountsMeeting(analysis, s, *extras.max_unserved);
    answer.Limit = extras.max_unserved;
    answer.ServiceOptimum = ServiceOptimum(run, *service);
    answer.LargestShare = service->LargestShare;
    if (answer.ServiceOptimum) {
      // DayCost takes a position in the analysed range, not a count of drivers. If the range
      // starts at 10 and the chosen count is 12, the position is 2.
      answer.ServiceDayCost =
          run.DayCost(static_cast<std::size_t>(*answer.ServiceOptimum - run.First));
    } else {
      Warn(NoCountMeetsText(s, answer));
    }
  }
  if (!extras.vary.empty()) {
    // The sweep becomes a table when no file was opened for it; otherwise the ending decides
    // between JSON and CSV.
    const SweepOutput::Form form = !sweep_file                       ? SweepOutput::Form::kTable
                                   : EndsWithJson(extras.sweep_path) ? SweepOutput::Form::kJson
                                                                     : SweepOutput::Form::kCsv;
    SweepOutput output(form, sweep_file ? &*sweep_file : nullptr, s, extras.vary, tolerance,
                       service.has_value());
    SweepCosts(analysis, s, extras.vary, tolerance, service ? &*service : nullptr,
               [&output](const TSweepPoint& point) { output.Add(point); });
    // The path is noted only after Finish returns, so a sweep broken off by an exception is still
    // named as not updated.
    output.Finish();
    if (sweep_file && extras.written != nullptr) extras.written->push_back(extras.sweep_path);
  }
  return answer;
}

}  // namespace

// Works with or without extras; a null pointer gives the plain report. The order matters: room for
// memory and disk is checked first, then the output files are opened, then the simulation runs,
// and the report is saved after the extra files.
void SimulateAndReport(const TScenario& s, const RandomSource& start, TDataTable& data_table,
                       int32_t& best_drivers, int64_t& best_cost, const RunExtras* extras) {
  const bool statistics = extras != nullptr && extras->Wanted();
  // Widened to 64 bits before subtracting, so extreme limits cannot overflow. Both ends are
  // included: 10 to 15 drivers make 6 counts.
  const uint64_t counts = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  RequireMemory(SizeAdd(SimulationMemoryNeed(s), statistics ? RunStatsMemoryNeed(counts) : 0));
  CheckReportRoom(s);
  // The look at the disk may have warned too.
  if (extras != nullptr && extras->strict) StopOnWarnings();
  ProgressLine progress(ProgressLine::StderrIsTerminal());
  Report report(s);
  std::optional<FileSave> summary, page, sweep;
  if (extras != nullptr) {
    OpenBeside(summary, extras->summary_path);
    OpenBeside(page, extras->html_path);
    OpenBeside(sweep, extras->sweep_path);
  }
  report.WriteInput();
  // With tables on, the report receives the weeks while they are simulated. With tables off, the
  // counts are written in one go afterwards from data_table.
  const bool tables = s.ShowTables == 1;
  SimulationHooks hooks;
  if (tables) hooks.weeks = &report;
  // Passes 0 when tables are off, which tells the progress line to leave the report's size out.
  hooks.progress = [&](double share) { progress.Update(share, tables ? report.Size() : 0); };
  RunSimulation(s, start, data_table, hooks);
  // Must follow the simulation that fills data_table and precede WriteSummary, which needs the
  // best count.
  SelectBest(data_table, best_drivers, best_cost);
  if (!tables) report.WriteCounts(data_table);
  report.WriteSummary(best_drivers);
  if (!statistics) {
    if (extras != nullptr) {
      // Clears the progress line first, because the answers may print warnings or a sweep table.
      progress.Clear();
      // The returned answer is not needed here; the call is made for the sweep and for the warning
      // about an unmet limit.
      AnswerWhatIf(s, *extras, sweep);
    }
    report.Save();
    return;
  }
  // The same days again, in batches of weeks, for the confidence figures.
  const TRunStats stats = GatherRunStats(
      extras->seed, s.WeekCount, data_table, best_drivers,
      [&](int64_t batch_count, const BatchSink& consume, std::vector<TCountSplit>& splits) {
        // Starts from the same random source as the main simulation. The dereference holds because
        // statistics is true only when extras is not null.
        SimulateBatches(s, *extras->start, batch_count, consume, splits);
      });
  progress.Clear();
  const std::optional<TWhatIf> what_if = AnswerWhatIf(s, *extras, sweep);
  if (summary) {
    if (EndsWithJson(extras->summary_path)) {
      // Passes null when the exact analysis was not possible, so the JSON writer must cope without
      // those answers.
      WriteSummaryJson(s, stats, *summary, what_if ? &*what_if : nullptr);
    } else {
      WriteSummaryCsv(stats, *summary);
    }
    if (extras->written != nullptr) extras->written->push_back(extras->summary_path);
  }
  if (page) {
    page->Write(CompanionPageHtml(s, stats));
    page->Commit();
    // Noted only after the commit, so a page that failed on the way is listed among the outputs
    // not updated.
    if (extras->written != nullptr) extras->written->push_back(extras->html_path);
  }
  report.Save();
  if (extras->verbose) WriteStderr(VerboseLine(stats, s.ReportFileName) + "\n");
  if (extras->verbose && what_if) WriteStderr(WhatIfLine(*what_if) + "\n");
}

// The order of the handlers matters: bad_alloc derives from std::exception and would be caught by
// that handler if it stood first. Normal returns from Run, including status 1 and 2, bypass the
// lines after the handlers.
int RunProgram(int argc, char** argv) noexcept {
  try {
    return Run(argc, argv);
  } catch (const StoppedByWarnings&) {
    ReportWarningsOfStrictRun();
  } catch (const Failure& failure) {
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
    // Prints the notes that ReadAndJudge leaves set when reading the scenario throws.
    ReportFailureNotes();
  } catch (const std::bad_alloc&) {
    // Stands in for the bad_alloc so that running out of memory is reported with the same three
    // details as any other Failure.
    const OutOfMemory failure;
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
  } catch (const std::exception& e) {
    ReportFatal("Exception", e.what());
  } catch (...) {
    ReportFatal("Exception", "");
  }
  // Every handler falls through to here, so a run ended by an exception also names the summary,
  // page or sweep it left untouched.
  WarnOfUnwrittenOutputs();
  return 1;
}
