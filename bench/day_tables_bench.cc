// The tables of single days against the one daily table, in the same run:
// the exact long run of a million counts (what --check -v computes) and the
// totals of 1,000 counts over 200,000 weeks without the weekly tables, each
// with one demand table and with one for every day of the week. The ratios
// print last; the long run's own time is the figure to hold at 0.3 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "analysis/exact_analysis.h"
#include "freq/freq_text.h"
#include "platform/random.h"
#include "ratio_reporter.h"
#include "sim/simulation.h"

namespace {

TScenario Week(int32_t counts, int32_t weeks, bool by_day) {
  TScenario s;
  s.DemandTable = ParseFreqTable(
      "10-2\t11-3\t12-5\t13-8\t14-11\t15-14\t16-16\t17-17\t18-16\t19-14\t20-11\t21-8\t22-6\t23-4"
      "\t24-3\t25-2");
  s.WeekdaySupply = ParseFreqTable("0-5\t1-10\t2-20\t3-25\t4-20\t5-12\t6-8");
  s.WeekendSupply = ParseFreqTable("0-30\t1-35\t2-20\t3-10\t4-5");
  if (by_day) {
    // Each day's orders shifted by its own amount, as records of a week give.
    for (int d = 0; d < 7; ++d) {
      std::string text;
      for (int v = 0; v < 16; ++v) {
        if (v > 0) text += '\t';
        text += std::to_string(8 + 2 * d + v);
        text += '-';
        text += std::to_string(1 + (v * 7 + d) % 17);
      }
      s.DayDemand[d] = ParseFreqTable(text);
    }
  }
  s.MinDrivers = 1;
  s.MaxDrivers = counts;
  s.WeekCount = weeks;
  s.DriverCost = 2500;
  s.HiredCost = 3500;
  s.PenaltyCost = 5000;
  return s;
}

void LongRun(benchmark::State& state, bool by_day) {
  const TScenario s = Week(1'000'000, 52, by_day);
  for (auto _ : state) {
    const ExactAnalysis analysis(s);
    const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{});
    benchmark::DoNotOptimize(run.Optimum);
  }
}

void Totals(benchmark::State& state, bool by_day) {
  const TScenario s = Week(1000, 200'000, by_day);
  TDataTable data_table;
  for (auto _ : state) {
    RunSimulation(s, Xoshiro256(42), data_table);
    benchmark::DoNotOptimize(data_table[999].TotalCost);
  }
}

void BM_LongRunOneTable(benchmark::State& state) {
  LongRun(state, false);
}
void BM_LongRunSevenTables(benchmark::State& state) {
  LongRun(state, true);
}
void BM_TotalsOneTable(benchmark::State& state) {
  Totals(state, false);
}
void BM_TotalsSevenTables(benchmark::State& state) {
  Totals(state, true);
}

BENCHMARK(BM_LongRunOneTable)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LongRunSevenTables)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TotalsOneTable)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TotalsSevenTables)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("long run, seven demand tables / one = %.2f\n", reporter.Ratio(1, 0));
  std::printf("totals, seven demand tables / one = %.2f\n", reporter.Ratio(3, 2));
  benchmark::Shutdown();
  return 0;
}
