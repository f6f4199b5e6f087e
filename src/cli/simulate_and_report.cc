#include "cli/simulate_and_report.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/finding_text.h"
#include "analysis/findings.h"
#include "analysis/long_run.h"
#include "cli/output_notes.h"
#include "cli/progress.h"
#include "cli/run_findings.h"
#include "cli/warnings.h"
#include "cli/what_if_step.h"
#include "page/companion_page.h"
#include "platform/background_task.h"
#include "platform/checked.h"
#include "platform/file_save.h"
#include "platform/memory.h"
#include "platform/output_ledger.h"
#include "platform/process.h"
#include "platform/translation.h"
#include "report/report.h"
#include "report/report_room.h"
#include "sim/batches.h"
#include "sim/simulation.h"
#include "sim/statistics.h"
#include "summary/summary.h"
#include "summary/summary_xlsx.h"
#include "summary/what_if_output.h"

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
      if (written_ != nullptr) NoteWhenPlaced(*written_, output.path);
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

// The files of one run: the report, and the statistics' files and the
// sweep's, opened before a day is drawn.
struct RunFiles {
  Report report;
  std::optional<FileSave> summary, page, sweep;
  RunFiles(const TScenario& s, const RunExtras* extras) : report(s) {
    if (extras == nullptr) return;
    OpenBeside(summary, extras->summary_path);
    OpenBeside(page, extras->html_path);
    OpenBeside(sweep, extras->sweep_path);
  }
};

// The memory of the whole run and the report's room on the disk, before
// anything is created.
void MakeRoom(const TScenario& s, bool statistics) {
  const uint64_t counts = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  RequireMemory(SizeAdd(SimulationMemoryNeed(s), statistics ? RunStatsMemoryNeed(counts) : 0));
  CheckReportRoom(s);
}

// Every count over the same days, the weekly tables written as they come.
void SimulateDays(const TScenario& s, const RandomSource& start, TDataTable& data_table,
                  Report& report, ProgressLine& progress) {
  report.WriteInput();
  const bool tables = s.ShowTables == 1;
  SimulationHooks hooks;
  if (tables) hooks.weeks = &report;
  hooks.progress = [&](double share) { progress.Update(share, tables ? report.Size() : 0); };
  RunSimulation(s, start, data_table, hooks);
}

// The statistics' second pass, streamed to the summary and the page while
// the report is written by report_written's thread; ends with the files
// put in place and the verbose line kept in fan_out.
// The report's counts and its summary. With statistics to follow they are
// written on a second thread while the same days are replayed for them: the
// two take about as long. Nothing is put in place or told before the report
// is written, and a failure of the report is the one told, as if it had
// been written first.
class ReportWriting {
 public:
  ReportWriting(const TScenario& s, Report& report, const TDataTable& data_table,
                int32_t best_drivers, bool beside_statistics) {
    const auto write = [&s, &report, &data_table, best_drivers] {
      if (s.ShowTables != 1) report.WriteCounts(data_table);
      report.WriteSummary(best_drivers);
    };
    if (!beside_statistics) {
      write();
      return;
    }
    task_.emplace([write, &report] {
      write();
      report.WriteOut();  // its memory given back while the statistics are written
    });
  }
  bool Failed() const { return task_ && task_->Failed(); }
  // Raises the report's failure, once.
  void Wait() {
    if (task_) task_->Wait();
  }

 private:
  std::optional<BackgroundTask> task_;
};

// The phases the progress line counts the time left over.
std::vector<ProgressPhase> PhasesOf(const RunExtras* extras) {
  const bool statistics = extras != nullptr && extras->Wanted();
  return RunPhases(statistics,
                   statistics && (!extras->summary_path.empty() || !extras->html_path.empty()));
}

// The lines that give the answers asked for, after the findings: how sure
// the records make it, the verbose line with the costs' ranges, or the
// service level alone.
void TellTheAnswer(const TScenario& s, const RunExtras* extras, const WhatIfAnswers& what_if,
                   const StatsFanOut* fan_out) {
  if (extras == nullptr) return;
  if (extras->records != nullptr) WriteStderr(ResampledLine(extras->records->resampled));
  if (fan_out != nullptr && extras->verbose) {
    WriteStderr(fan_out->VerboseLine(s.ReportFileName) + "\n");
    if (what_if.answer) {
      const TLongRun* truth = extras->long_run;
      const bool range_only = truth != nullptr && truth->TablesOptimum &&
                              !truth->TablesOptimum->InsideRange;
      WriteStderr(WhatIfLine(*what_if.answer, s, range_only) + "\n");
    }
  } else if (what_if.answer && what_if.answer->ServiceOptimum) {
    WriteStderr(ServiceLine(*what_if.answer) + "\n");  // the answer --max-unserved asked for
  }
}

void WriteStatistics(const TScenario& s, const RunExtras& extras, const TDataTable& data_table,
                     int32_t best_drivers, const WhatIfAnswers& what_if,
                     const WordedFindings& english, const WordedFindings& own,
                     const TSweepChartData& sweep_chart,
                     RunFiles& files, ReportWriting& report_writing, ProgressLine& progress,
                     StatsFanOut& fan_out) {
  std::optional<SummaryCsvWriter> csv;
  std::optional<SummaryJsonWriter> json;
  std::optional<SummaryXlsxWriter> xlsx;
  std::optional<CompanionPageWriter> page_writer;
  const TWhatIf* answer = what_if.answer ? &*what_if.answer : nullptr;
  if (files.summary && EndsWithJson(extras.summary_path)) {
    json.emplace(s, *files.summary, answer, &english).SetRecords(extras.records);
    fan_out.Add(*json, extras.summary_path);
  }
  if (files.summary && EndsWithXlsx(extras.summary_path)) {
    fan_out.Add(xlsx.emplace(s, *files.summary, own), extras.summary_path);
  }
  if (files.summary && !json && !xlsx) {
    fan_out.Add(csv.emplace(*files.summary), extras.summary_path);
  }
  const TPageExtras page_what_if{answer, &sweep_chart, &english.findings, extras.records,
                                 what_if.ends ? &*what_if.ends : nullptr, extras.analysis};
  if (files.page) fan_out.Add(page_writer.emplace(s, *files.page, page_what_if), extras.html_path);
  const std::string_view writing = files.summary && files.page ? Tr("summary and page")
                                   : files.summary             ? Tr("summary")
                                   : files.page                ? Tr("page")
                                                               : std::string_view();
  // A report that failed ends the statistics early.
  const auto stop_if_report_failed = [&] {
    if (report_writing.Failed()) report_writing.Wait();
  };
  try {
    ReplayForStatistics(s, extras, data_table, best_drivers, writing, stop_if_report_failed,
                        progress, fan_out);
  } catch (...) {
    report_writing.Wait();  // the report's failure, had it one, came first
    throw;
  }
  report_writing.Wait();
}

}  // namespace

bool RunExtras::WhatIfWanted() const {
  return verbose || EndsWithJson(summary_path) || !html_path.empty() || max_unserved ||
         !vary.empty();
}

void SimulateAndReport(const TScenario& s, const RandomSource& start, TDataTable& data_table,
                       int32_t& best_drivers, int64_t& best_cost, const RunExtras* extras) {
  const bool statistics = extras != nullptr && extras->Wanted();
  MakeRoom(s, statistics);
  const WhatIfAnswers what_if = extras != nullptr ? AnswerWhatIf(s, *extras) : WhatIfAnswers{};
  RunFindings findings(s, extras, what_if);
  ProgressLine progress(ProgressLine::StderrIsTerminal(), PhasesOf(extras));
  // The files take their names together at the end, in the order they are
  // finished: the sweep, the summary, the page, the report last.
  PlacementHold placement;
  RunFiles files(s, extras);
  WarnOfInPlaceRewrites();
  // A file rewritten in place is untouched until its first byte: --strict
  // stops here, on that warning too, before any is written.
  if (extras != nullptr && extras->strict) StopOnWarnings();
  SimulateDays(s, start, data_table, files.report, progress);
  SelectBest(data_table, best_drivers, best_cost);
  findings.AddTheRun(best_drivers);
  // Worded for the summary before a second thread starts: the language is
  // set for the process.
  const WordedFindings english =
      statistics ? WordFindings(findings.Known(), Language::kEnglish) : WordedFindings{};
  // The workbook is for the planner, in the planner's language.
  const WordedFindings own = statistics && EndsWithXlsx(extras->summary_path)
                                 ? WordFindings(findings.Known(), MessageLanguage())
                                 : WordedFindings{};
  ReportWriting report(s, files.report, data_table, best_drivers, statistics);
  TSweepChartData sweep_chart;
  if (extras != nullptr) {
    progress.Clear();
    // The sweep's file is finished once the report is written.
    if (!extras->vary.empty()) report.Wait();
    WriteSweep(s, *extras, what_if, files.sweep, sweep_chart);
  }
  std::optional<StatsFanOut> fan_out;
  if (statistics) {
    // Each count's figures go to the files as they are formed, and are not kept.
    fan_out.emplace(extras->long_run, extras->written, [&] { report.Wait(); });
    WriteStatistics(s, *extras, data_table, best_drivers, what_if, english, own, sweep_chart, files,
                    report, progress, *fan_out);
    progress.Clear();
  }
  files.report.Save();
  placement.PlaceAll();
  if (extras != nullptr && extras->report_in_place != nullptr) *extras->report_in_place = true;
  findings.Tell();
  TellTheAnswer(s, extras, what_if, fan_out ? &*fan_out : nullptr);
}
