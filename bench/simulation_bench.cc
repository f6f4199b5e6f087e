// Simulation speed against the draws it stands on. The totals of 1,000
// counts over 200,000 weeks come from one pass over the days, so they are
// measured against drawing those days alone; the weekly days of 100 counts
// over 2,000 weeks (priced, not formatted) against drawing them 100 times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "freq/freq_text.h"
#include "platform/random.h"
#include "sim/batches.h"
#include "sim/day_draws.h"
#include "sim/simulation.h"

namespace {

// The driver range runs from 1 to counts, so the scenario holds exactly that many driver counts.
// Each table entry is value-frequency, so 17-17 gives a demand of 17 a weight of 17 out of 165 in
// all.
TScenario BenchScenario(int counts, int weeks) {
  TScenario s;
  s.DemandTable = ParseFreqTable(
      "10-2\t11-3\t12-5\t13-8\t14-11\t15-14\t16-16\t17-17\t18-16\t19-14\t20-11\t21-8\t22-6\t23-4"
      "\t24-3\t25-2\t26-2\t27-1\t28-1\t29-1\t30-1\t31-1\t32-1\t33-1\t34-1\t35-1\t36-1\t37-1\t38-1"
      "\t39-1\t40-1\t41-1\t42-1\t43-1\t44-1\t45-1\t46-1\t47-1\t48-1\t49-1");
  s.WeekdaySupply = ParseFreqTable("0-5\t1-10\t2-20\t3-25\t4-20");
  s.WeekendSupply = ParseFreqTable("0-30\t1-35\t2-20");
  s.MinDrivers = 1;
  s.MaxDrivers = counts;
  s.WeekCount = weeks;
  s.DriverCost = 2500;
  s.HiredCost = 3500;
  s.PenaltyCost = 5000;
  return s;
}

constexpr int kManyCounts = 1000;
constexpr int kManyWeeks = 200000;
constexpr int kTableCounts = 100;
constexpr int kTableWeeks = 2000;

// The days of a run drawn once, values looked up, nothing else.
int64_t DrawOnly(const TScenario& s, Xoshiro256 random) {
  // The drawer is built inside the timed work, so the hundredfold baseline pays for building it
  // 100 times as well.
  const DayDrawer drawer(s);
  TDrawnDay days[kDaysPerWeek];
  int64_t sum = 0;
  for (int w = 0; w < s.WeekCount; ++w) {
    drawer.DrawWeek(random, days);
    for (const TDrawnDay& day : days) sum += day.Demand + day.Supply;
  }
  // Returned so that the caller can pass it to DoNotOptimize; with no use of the sum the compiler
  // could drop the lookups.
  return sum;
}

void BM_DrawsAlone(benchmark::State& state) {
  const TScenario s = BenchScenario(kManyCounts, kManyWeeks);
  for (auto _ : state) benchmark::DoNotOptimize(DrawOnly(s, Xoshiro256(42)));
}

void BM_TotalsOfEveryCount(benchmark::State& state) {
  const TScenario s = BenchScenario(kManyCounts, kManyWeeks);
  // Declared outside the loop, so that making and destroying the table is not timed.
  TDataTable data_table;
  for (auto _ : state) {
    // The same seed as the baseline's, in every iteration, so each one repeats the same work.
    RunSimulation(s, Xoshiro256(42), data_table);
    benchmark::DoNotOptimize(data_table[kManyCounts - 1].TotalCost);
  }
}

void BM_BatchesOfEveryCount(benchmark::State& state) {
  const TScenario s = BenchScenario(kManyCounts, kManyWeeks);
  std::vector<TCountSplit> splits;
  for (auto _ : state) {
    __int128 sum = 0;
    SimulateBatches(
        s, Xoshiro256(42), 100,
        [&sum](const BatchGroup& group) {
          for (BatchCosts* costs : group.costs) {
            // As long as the batch's costs, so that the single Next below reads them all. The
            // allocation is part of the measured time.
            std::vector<__int128> all(costs->size());
            costs->Next(all);
            sum += all.back();
          }
        },
        splits);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_DrawsOfEveryCount(benchmark::State& state) {
  const TScenario s = BenchScenario(kTableCounts, kTableWeeks);
  for (auto _ : state) {
    // 100 passes of 2,000 weeks make 200,000 weeks an iteration. The generator is passed by value,
    // so each pass starts again from seed 42 and draws the same days.
    for (int i = 0; i < kTableCounts; ++i) benchmark::DoNotOptimize(DrawOnly(s, Xoshiro256(42)));
  }
}

// Receives the weeks and keeps nothing but a sum.
class WeekSum : public WeekSink {
 public:
  void BeginCount(int32_t) override {}
  void Week(int32_t, int64_t, const TWeekRecord& week) override { sum += week.WeekCost; }
  void EndCount(const TDriverTotals&) override {}
  // Runs on across iterations, as nothing resets it; it only gives the weeks a visible use.
  int64_t sum = 0;
};

void BM_WeeklyDaysOfEveryCount(benchmark::State& state) {
  const TScenario s = BenchScenario(kTableCounts, kTableWeeks);
  TDataTable data_table;
  WeekSum weeks;
  SimulationHooks hooks;
  // The hooks hold a bare pointer, so the sink must outlive every run that uses them.
  hooks.weeks = &weeks;
  for (auto _ : state) {
    RunSimulation(s, Xoshiro256(42), data_table, hooks);
    benchmark::DoNotOptimize(weeks.sum);
  }
}

// MinTime becomes part of the reported name, and PrintRatio looks names up with that suffix:
// change the two together. The unit must also match between a benchmark and its baseline, since
// the adjusted times are expressed in it.
BENCHMARK(BM_DrawsAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TotalsOfEveryCount)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BatchesOfEveryCount)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawsOfEveryCount)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WeeklyDaysOfEveryCount)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints as usual and remembers each benchmark's time per iteration, so that
// the ratio to the baseline measured in the same run can be printed last.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Wall-clock time. Should a benchmark be repeated under one name, the last run replaces the
    // earlier ones.
    for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void PrintRatio(const std::string& subject, const std::string& baseline) const {
    const std::string suffix = "/min_time:1.000";
    const auto s = seconds_.find(subject + suffix), b = seconds_.find(baseline + suffix);
    // A benchmark left out by a command-line filter has no entry, and its ratio is silently
    // skipped; so is one whose baseline time is zero. Otherwise 60 ms over 40 ms prints 1.50.
    if (s == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
    std::printf("%s / %s = %.2f\n", subject.c_str(), baseline.c_str(), s->second / b->second);
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The reporter has times only once the benchmarks have run, so the ratios come after that call.
  reporter.PrintRatio("BM_TotalsOfEveryCount", "BM_DrawsAlone");
  reporter.PrintRatio("BM_BatchesOfEveryCount", "BM_DrawsAlone");
  reporter.PrintRatio("BM_WeeklyDaysOfEveryCount", "BM_DrawsOfEveryCount");
  benchmark::Shutdown();
  return 0;
}
