#include "app/run.h"

#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/diagnostics.h"
#include "app/error_note.h"
#include "app/judge.h"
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
#include "sim/batches.h"
#include "sim/records.h"
#include "sim/simulation.h"
#include "sim/statistics.h"

namespace {

// The run's results, kept until the process ends.
TDataTable DataTable;
int32_t BestDrivers = 0;
int64_t BestCost = 0;

void WriteOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int Run(int argc, char** argv) {
  PrepareProcess();
  const CommandLine command_line = ParseCommandLine(argc, argv);
  if (!command_line.error.empty()) {
    ReportDiagnostic(Diagnostic{Severity::kError, "", 0, command_line.error});
    std::fputs((UsageLine() + "\n").c_str(), stderr);
    return 2;
  }
  const Options& options = command_line.options;
  if (options.help || options.version) {
    WriteOut(options.help ? HelpText() : VersionText());
    return 0;
  }
  SetQuiet(options.quiet);
  const uint64_t seed = options.seed ? *options.seed : ClockSeed();
  const Xoshiro256 random(seed);
  const JudgedScenario judged = ReadAndJudge(options);
  if (options.check) return judged.accepted ? 0 : 1;
  const TScenario& scenario = judged.scenario;
  if (!judged.accepted) {
    WriteErrorNote(scenario.ReportFileName);
    return 1;
  }
  RunExtras extras{&random, seed, options.summary_path, options.html_path, options.verbose};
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

// Hands the statistics to every file that wants them, and keeps the parts
// of the answer that the verbose line names.
class StatsFanOut : public RunStatsSink {
 public:
  void Add(RunStatsSink& sink) { sinks_.push_back(&sink); }
  void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) override {
    run_ = run;
    near_best_ = near_best;
    for (RunStatsSink* sink : sinks_) sink->Begin(run, near_best);
  }
  void Count(const TCountStats& count) override {
    if (count.Drivers == run_.Best) best_ = count;
    for (RunStatsSink* sink : sinks_) sink->Count(count);
  }
  void End() override {
    for (RunStatsSink* sink : sinks_) sink->End();
  }
  std::string VerboseLine(std::string_view report_name) const {
    return ::VerboseLine(run_, best_ ? &*best_ : nullptr, near_best_, report_name);
  }

 private:
  std::vector<RunStatsSink*> sinks_;
  TRunFigures run_;
  std::vector<int32_t> near_best_;
  std::optional<TCountStats> best_;
};

bool EndsWithJson(const std::string& path) {
  std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : path;
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".json";
}

}  // namespace

void SimulateAndReport(const TScenario& s, const RandomSource& start, TDataTable& data_table,
                       int32_t& best_drivers, int64_t& best_cost, const RunExtras* extras) {
  const bool statistics = extras != nullptr && extras->Wanted();
  const uint64_t counts = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  RequireMemory(SizeAdd(SimulationMemoryNeed(s), statistics ? RunStatsMemoryNeed(counts) : 0));
  CheckReportRoom(s);
  ProgressLine progress(ProgressLine::StderrIsTerminal());
  Report report(s);
  std::optional<FileSave> summary, page;
  if (extras != nullptr) {
    OpenBeside(summary, extras->summary_path);
    OpenBeside(page, extras->html_path);
  }
  report.WriteInput();
  const bool tables = s.ShowTables == 1;
  SimulationHooks hooks;
  if (tables) hooks.weeks = &report;
  hooks.progress = [&](double share) { progress.Update(share, tables ? report.Size() : 0); };
  RunSimulation(s, start, data_table, hooks);
  SelectBest(data_table, best_drivers, best_cost);
  if (!tables) report.WriteCounts(data_table);
  report.WriteSummary(best_drivers);
  if (!statistics) {
    report.Save();
    return;
  }
  // The same days again, in batches of weeks, for the confidence figures;
  // each count's figures go to the files as they are formed, and are not kept.
  StatsFanOut fan_out;
  std::optional<SummaryCsvWriter> csv;
  std::optional<SummaryJsonWriter> json;
  std::optional<CompanionPageWriter> page_writer;
  if (summary && EndsWithJson(extras->summary_path)) fan_out.Add(json.emplace(s, *summary));
  if (summary && !json) fan_out.Add(csv.emplace(*summary));
  if (page) fan_out.Add(page_writer.emplace(s, *page));
  const std::string writing = summary && page ? "summary and page"
                              : summary       ? "summary"
                              : page          ? "page"
                                              : "statistics";
  GatherRunStatsInto(
      extras->seed, s.WeekCount, data_table, best_drivers,
      [&](int64_t batch_count, const BatchSink& consume, const SplitSink& split) {
        int64_t done = 0;
        progress.BeginPhase("statistics");
        SimulateBatches(
            s, *extras->start, batch_count,
            [&](int64_t weeks, std::span<const __int128> costs) {
              consume(weeks, costs);
              progress.Update(static_cast<double>(++done) / static_cast<double>(batch_count), 0);
            },
            [&](uint64_t i, const TCountSplit& count_split) {
              if (i == 0) progress.BeginPhase(writing);
              split(i, count_split);
              if (i % 4096 == 0)
                progress.Update(static_cast<double>(i) / static_cast<double>(counts), 0);
            });
      },
      fan_out);
  progress.Clear();
  report.Save();
  if (extras->verbose) WriteStderr(fan_out.VerboseLine(s.ReportFileName) + "\n");
}

int RunProgram(int argc, char** argv) noexcept {
  try {
    return Run(argc, argv);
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
  return 1;
}
