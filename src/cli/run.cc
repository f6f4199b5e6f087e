#include "cli/run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/long_run.h"
#include "analysis/what_if.h"
#include "cli/command_line.h"
#include "cli/judge.h"
#include "cli/output_names.h"
#include "cli/progress.h"
#include "messages/diagnostics.h"
#include "page/companion_page.h"
#include "platform/background_task.h"
#include "platform/checked.h"
#include "platform/failure.h"
#include "platform/fatal.h"
#include "platform/file_save.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/translation.h"
#include "report/error_note.h"
#include "report/report.h"
#include "report/report_room.h"
#include "scenario/init_scenario.h"
#include "sim/batches.h"
#include "sim/records.h"
#include "sim/simulation.h"
#include "sim/statistics.h"
#include "summary/summary.h"
#include "summary/what_if_output.h"

namespace {

// The run's results, kept until the process ends.
TDataTable DataTable;
int32_t BestDrivers = 0;
int64_t BestCost = 0;

// The command line of the run, once it is known, and the extra files put
// in place so far: a run that ends early names the others.
Options g_options;
std::vector<std::string> g_written;

// Ends a --strict run that has warnings; caught where the run ends.
struct StoppedByWarnings {};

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

void StopOnWarnings() {
  if (WarningCount() > 0) throw StoppedByWarnings{};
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

int Run(int argc, char** argv) {
  PrepareProcess();
  SetMessageLanguage(UserLanguage());
  CommandLine command_line = ParseCommandLine(argc, argv);
  // Once --lang is known the line is read again, so that its own usage
  // error speaks the language asked for.
  if (const auto language = command_line.options.language;
      language && *language != MessageLanguage()) {
    SetMessageLanguage(*language);
    command_line = ParseCommandLine(argc, argv);
  }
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
  const TScenario& scenario = judged.scenario;
  const TTolerance tolerance(options.tolerance);
  if (options.check) {
    // The fast way to the long-run answer: nothing drawn, nothing written.
    if (judged.accepted && options.verbose) {
      RequireMemory(LongRunMemoryNeed(scenario));
      const ExactAnalysis analysis(scenario);
      if (const std::optional<TLongRun> truth = AnalyseScenario(analysis, scenario, tolerance)) {
        WarnAboutTheScenario(analysis, scenario, *truth);
        WriteStderr("staffplan: " + LongRunText(*truth) + "\n");
      }
    }
    const bool warned = ReportWarningsOfStrictRun();
    return judged.accepted && judged.report_clash.with.empty() && !warned ? 0 : 1;
  }
  if (const ReportClash& clash = judged.report_clash; !clash.with.empty()) {
    throw CreateError(clash.full_path, "It is also " + clash.with);
  }
  if (options.strict) StopOnWarnings();
  if (!judged.accepted) {
    WriteErrorNote(scenario.ReportFileName);
    WarnOfUnwrittenOutputs();
    return 1;
  }
  RunExtras extras{&random, seed, options.summary_path, options.html_path, options.verbose};
  extras.strict = options.strict;
  extras.written = &g_written;
  extras.vary = options.vary;
  extras.sweep_path = options.sweep_path;
  if (options.max_unserved) {
    extras.max_unserved = *options.max_unserved;
  }
  // One analysis of the tables serves the long run and the what-if. The long
  // run goes with the statistics: a plain run stays silent on success.
  std::optional<ExactAnalysis> analysis;
  std::optional<TLongRun> truth;
  if (extras.Wanted() || extras.WhatIfWanted()) {
    RequireMemory(LongRunMemoryNeed(scenario));
    analysis.emplace(scenario);
    truth = AnalyseScenario(*analysis, scenario, tolerance, extras.Wanted());
  }
  if (truth) {
    extras.analysis = &*analysis;
    extras.long_run = &*truth;
  }
  SimulateAndReport(scenario, random, DataTable, BestDrivers, BestCost, &extras);
  return 0;
}

}  // namespace

namespace {

// A file written beside the report, opened before the run so that a name
// that cannot be created fails before anything is simulated.
void OpenBeside(std::optional<FileSave>& file, const std::string& path_utf8) {
  if (!path_utf8.empty()) file.emplace(path_utf8, FileSave::NameText::kUtf8);
}

// Hands the statistics to every file that wants them, with the long run
// beside the run's own figures, and keeps the parts of the answer that the
// verbose line names.
class StatsFanOut : public RunStatsSink {
 public:
  // ready is called before the first file is put in place.
  StatsFanOut(const TLongRun* long_run, std::vector<std::string>* written,
              std::function<void()> ready)
      : long_run_(long_run), written_(written), ready_(std::move(ready)) {}
  // path: the file sink puts in place at its end, noted in written then.
  void Add(RunStatsSink& sink, const std::string& path) { sinks_.push_back({&sink, path}); }
  void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) override {
    run_ = run;
    if (long_run_ != nullptr) {
      run_.LongRun = long_run_;
      run_.SuggestedWeeks = long_run_->SuggestedWeeks;
    }
    near_best_ = near_best;
    for (const Output& output : sinks_) output.sink->Begin(run_, near_best);
  }
  void Count(const TCountStats& count) override {
    if (count.Drivers == run_.Best) best_ = count;
    for (const Output& output : sinks_) output.sink->Count(count);
  }
  void End() override {
    ready_();
    for (const Output& output : sinks_) {
      output.sink->End();
      if (written_ != nullptr) written_->push_back(output.path);
    }
  }
  std::string VerboseLine(std::string_view report_name) const {
    return ::VerboseLine(run_, best_ ? &*best_ : nullptr, near_best_, report_name);
  }

 private:
  struct Output {
    RunStatsSink* sink;
    std::string path;
  };
  const TLongRun* long_run_;
  std::vector<std::string>* written_;
  std::function<void()> ready_;
  std::vector<Output> sinks_;
  TRunFigures run_;
  std::vector<int32_t> near_best_;
  std::optional<TCountStats> best_;
};

bool EndsWithJson(const std::string& path) {
  std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : path;
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".json";
}

// The long run's answers about moving costs, and the counts that meet the
// service level asked for; none when no output wants them or the tables are
// beyond the exact analysis.
struct WhatIfAnswers {
  std::optional<TWhatIf> answer;
  std::optional<TServiceCounts> service;
};

WhatIfAnswers AnswerWhatIf(const TScenario& s, const RunExtras& extras) {
  WhatIfAnswers out;
  if (!extras.WhatIfWanted() || extras.long_run == nullptr) return out;
  const ExactAnalysis& analysis = *extras.analysis;
  const TLongRun& run = *extras.long_run;
  TWhatIf& answer = out.answer.emplace();
  answer.Ranges = RangeCosts(analysis, s, CostsOf(s), run.OptimumDrivers());
  answer.OptimumDayCost = run.DayCost(run.Optimum);
  answer.Days = run.Days();
  answer.OptimumCost = run.CostSum(run.Optimum);
  if (extras.max_unserved) {
    const TServiceCounts& service =
        out.service.emplace(CountsMeeting(analysis, s, *extras.max_unserved));
    answer.Limit = extras.max_unserved;
    answer.SharesDefined = service.SharesDefined;
    answer.ServiceOptimum = ServiceOptimum(run, service);
    answer.LargestShare = service.LargestShare;
    answer.LargestUnserved = service.LargestUnserved;
    answer.Orders = service.Orders;
    if (answer.ServiceOptimum) {
      const auto i = static_cast<std::size_t>(*answer.ServiceOptimum - run.First);
      answer.ServiceDayCost = run.DayCost(i);
      answer.ServiceCost = run.CostSum(i);
    }
  }
  return out;
}

void WarnOfTheServiceLevel(const TScenario& s, const WhatIfAnswers& what_if) {
  if (what_if.answer && what_if.answer->Limit && !what_if.answer->ServiceOptimum) {
    Warn(NoCountMeetsText(s, *what_if.answer));
  }
}

// The sweep asked for, written point by point to its file, or as a table on
// standard error when neither a file nor the page takes it; the page's
// chart keeps each point's optimum and band.
void WriteSweep(const TScenario& s, const RunExtras& extras, const WhatIfAnswers& what_if,
                std::optional<FileSave>& sweep_file, TSweepChartData& chart) {
  if (extras.vary.empty() || extras.long_run == nullptr) return;
  const TTolerance& tolerance = extras.long_run->Tolerance;
  const bool page = !extras.html_path.empty();
  std::optional<SweepOutput> output;
  if (sweep_file || !page) {
    const SweepOutput::Form form = !sweep_file                       ? SweepOutput::Form::kTable
                                   : EndsWithJson(extras.sweep_path) ? SweepOutput::Form::kJson
                                                                     : SweepOutput::Form::kCsv;
    output.emplace(form, sweep_file ? &*sweep_file : nullptr, s, extras.vary, tolerance,
                   what_if.service.has_value());
  }
  if (page) chart.Axes = extras.vary;
  SweepCosts(*extras.analysis, s, extras.vary, tolerance,
             what_if.service ? &*what_if.service : nullptr, [&](const TSweepPoint& point) {
               if (output) output->Add(point);
               if (!page) return;
               TSweepChartData::Point& kept = chart.Points.emplace_back();
               kept.Optimum = kept.BandLow = kept.BandHigh = point.Optimum;
               if (!point.PracticallyOptimal.empty()) {
                 kept.BandLow = point.PracticallyOptimal.front().first;
                 kept.BandHigh = point.PracticallyOptimal.back().second;
               }
             });
  if (output) output->Finish();
  if (sweep_file && extras.written != nullptr) extras.written->push_back(extras.sweep_path);
}

// The same days again, in batches of weeks, for the confidence figures;
// each count's figures go to sink as they are formed. The progress line
// follows the batches, then the counts written (writing names what is
// written, empty for nothing). check is called at every group of batches
// and every 4,096 counts, and may raise to end the replay early.
void ReplayForStatistics(const TScenario& s, const RunExtras& extras, const TDataTable& data_table,
                         int32_t best_drivers, std::string_view writing,
                         const std::function<void()>& check, ProgressLine& progress,
                         RunStatsSink& sink) {
  const auto counts = static_cast<double>(data_table.size());
  progress.StartPhase(Tr("statistics"));
  const int64_t step = std::max<int64_t>(s.WeekCount / 1000, 1);  // a clock read per step
  int64_t weeks_done = 0, next_step = step;
  GatherRunStatsInto(
      extras.seed, s.WeekCount, data_table, best_drivers,
      [&](int64_t batch_count, const BatchSink& consume, const SplitSink& split) {
        const auto counted = [&](const BatchGroup& group) {
          check();
          consume(group);
          for (const int64_t weeks : group.weeks) weeks_done += weeks;
          if (weeks_done < next_step) return;
          next_step = weeks_done + step;
          progress.Update(static_cast<double>(weeks_done) / s.WeekCount, 0);
        };
        const auto written = [&](uint64_t i, const TCountSplit& count_split) {
          if (i == 0 && !writing.empty()) progress.StartPhase(writing);
          split(i, count_split);
          if (i % 4096 != 0) return;
          check();
          if (!writing.empty()) progress.Update(static_cast<double>(i) / counts, 0);
        };
        SimulateBatches(s, *extras.start, batch_count, counted, written);
      },
      sink);
}

}  // namespace

bool RunExtras::WhatIfWanted() const {
  return verbose || EndsWithJson(summary_path) || !html_path.empty() || max_unserved ||
         !vary.empty();
}

void SimulateAndReport(const TScenario& s, const RandomSource& start, TDataTable& data_table,
                       int32_t& best_drivers, int64_t& best_cost, const RunExtras* extras) {
  const bool statistics = extras != nullptr && extras->Wanted();
  const uint64_t counts = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  RequireMemory(SizeAdd(SimulationMemoryNeed(s), statistics ? RunStatsMemoryNeed(counts) : 0));
  CheckReportRoom(s);
  // The look at the disk may have warned too, and so may the long run and
  // the service level. The long run's warnings go with the statistics.
  const bool strict = extras != nullptr && extras->strict;
  const TLongRun* long_run = statistics ? extras->long_run : nullptr;
  const WhatIfAnswers what_if = extras != nullptr ? AnswerWhatIf(s, *extras) : WhatIfAnswers{};
  if (strict && long_run != nullptr) WarnAboutTheScenario(*extras->analysis, s, *long_run);
  if (strict) WarnOfTheServiceLevel(s, what_if);
  if (strict) StopOnWarnings();
  ProgressLine progress(ProgressLine::StderrIsTerminal());
  Report report(s);
  std::optional<FileSave> summary, page, sweep;
  if (extras != nullptr) {
    OpenBeside(summary, extras->summary_path);
    OpenBeside(page, extras->html_path);
    OpenBeside(sweep, extras->sweep_path);
  }
  report.WriteInput();
  const bool tables = s.ShowTables == 1;
  SimulationHooks hooks;
  if (tables) hooks.weeks = &report;
  hooks.progress = [&](double share) { progress.Update(share, tables ? report.Size() : 0); };
  RunSimulation(s, start, data_table, hooks);
  SelectBest(data_table, best_drivers, best_cost);
  if (strict && long_run != nullptr) {
    // Stopped before anything is put in place: the temporary files go.
    WarnAboutTheBest(s, *long_run, best_drivers);
    StopOnWarnings();
  }
  // With statistics to follow, the report's counts are written on a second
  // thread while the same days are replayed for them: the two take about as
  // long. Nothing is put in place or told before the report is written, and
  // a failure of the report is the one told, as if it had been written
  // first.
  const auto write_report = [&] {
    if (!tables) report.WriteCounts(data_table);
    report.WriteSummary(best_drivers);
  };
  std::optional<BackgroundTask> report_writing;
  if (statistics) {
    report_writing.emplace([&] {
      write_report();
      report.WriteOut();  // its memory given back while the statistics are written
    });
  } else {
    write_report();
  }
  const auto report_written = [&] {
    if (report_writing) report_writing->Wait();
  };
  TSweepChartData sweep_chart;
  if (extras != nullptr) {
    progress.Clear();
    if (!extras->vary.empty()) report_written();  // the sweep's file is put in place at once
    WriteSweep(s, *extras, what_if, sweep, sweep_chart);
  }
  if (!statistics) {
    report.Save();
    if (extras != nullptr && !strict) WarnOfTheServiceLevel(s, what_if);
    return;
  }
  // Each count's figures go to the files as they are formed, and are not kept.
  StatsFanOut fan_out(long_run, extras->written, report_written);
  std::optional<SummaryCsvWriter> csv;
  std::optional<SummaryJsonWriter> json;
  std::optional<CompanionPageWriter> page_writer;
  if (summary && EndsWithJson(extras->summary_path)) {
    fan_out.Add(json.emplace(s, *summary, what_if.answer ? &*what_if.answer : nullptr),
                extras->summary_path);
  }
  if (summary && !json) fan_out.Add(csv.emplace(*summary), extras->summary_path);
  const TPageWhatIf page_what_if{what_if.answer ? &*what_if.answer : nullptr, &sweep_chart};
  if (page) fan_out.Add(page_writer.emplace(s, *page, page_what_if), extras->html_path);
  const std::string_view writing = summary && page ? Tr("summary and page")
                                   : summary       ? Tr("summary")
                                   : page          ? Tr("page")
                                                   : std::string_view();
  // A report that failed ends the statistics early.
  const auto stop_if_report_failed = [&] {
    if (report_writing->Failed()) report_writing->Wait();
  };
  try {
    ReplayForStatistics(s, *extras, data_table, best_drivers, writing, stop_if_report_failed,
                        progress, fan_out);
  } catch (...) {
    report_written();  // the report's failure, had it one, came first
    throw;
  }
  report_written();
  progress.Clear();
  report.Save();
  // Told after the report is in place, so a failure's line stays the first.
  if (!strict && long_run != nullptr) {
    WarnAboutTheScenario(*extras->analysis, s, *long_run);
    WarnAboutTheBest(s, *long_run, best_drivers);
  }
  if (!strict) WarnOfTheServiceLevel(s, what_if);
  if (extras->verbose) WriteStderr(fan_out.VerboseLine(s.ReportFileName) + "\n");
  if (extras->verbose && what_if.answer) WriteStderr(WhatIfLine(*what_if.answer) + "\n");
}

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
