// What the resampled figures promise against what they keep: histories of
// 28, 90 and 365 days drawn from known tables (the example's, and a set
// whose optimum is flat), each judged as --history judges records. For each
// set and length: how often the records' own optimum is the true optimum,
// against the share of resamples that names it; and how often the robust
// choice's true regret is within its 95 % bound.
//   staffplan_resampling_calibration [histories] [resamples]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/drawn_records.h"
#include "../tests/example_scenario.h"
#include "analysis/exact_analysis.h"
#include "records/resampling.h"

namespace {

// Demand uniform over 10..110: many counts cost nearly the same.
TScenario FlatOptimum() {
  TScenario s = ExampleScenario(52);
  s.DemandTable = TableOf({});
  for (int32_t v = 10; v <= 110; ++v) s.DemandTable.Add(v, 1);
  s.MinDrivers = 10;
  s.MaxDrivers = 110;
  s.DriverCost = 2500;
  s.HiredCost = 4500;
  s.PenaltyCost = 6000;
  return s;
}

TLongRun LongRunOf(const TScenario& s) {
  const ExactAnalysis analysis(s);
  return AnalyseLongRun(analysis, s, CostsOf(s), TTolerance(), false);
}

TScenario WithTablesOf(const TScenario& s, const HistoryTables& records) {
  TScenario counted = s;
  counted.DemandTable = TableOfDays(records.demand);
  counted.WeekdaySupply = TableOfDays(records.weekday);
  counted.WeekendSupply = TableOfDays(records.sunday);
  return counted;
}

void Measure(const char* name, const TScenario& truth, int days, int histories, int resamples) {
  const TLongRun true_run = LongRunOf(truth);
  double claimed = 0;
  int right = 0, covered = 0, judged = 0;
  for (int h = 0; h < histories; ++h) {
    const HistoryTables records = RecordsDrawnFrom(truth, days, 1000 + h);
    const ResampleVerdict v = ResampleRecords(records, truth, TTolerance(), resamples, 7 + h);
    if (!v.Judged()) continue;
    ++judged;
    const int64_t own = LongRunOf(WithTablesOf(truth, records)).OptimumDrivers();
    const auto at = [&v](int64_t drivers) {
      return v.counts[static_cast<std::size_t>(drivers - v.counts.front().drivers)];
    };
    claimed += static_cast<double>(at(own).optimal) / static_cast<double>(v.resamples);
    right += own == true_run.OptimumDrivers() ? 1 : 0;
    const auto robust = static_cast<std::size_t>(v.robust - true_run.First);
    const long double regret =
        100 * true_run.DiffVsOptimum(robust) / true_run.DayCost(true_run.Optimum);
    covered += regret <= at(v.robust).regret_p95_percent + 1e-9 ? 1 : 0;
  }
  const double n = judged > 0 ? judged : 1;
  std::printf(
      "%-8s %4d days: %4d histories; own optimum claimed %5.1f %%, right %5.1f %% "
      "(%+5.1f points); regret bound covers %5.1f %%\n",
      name, days, judged, 100 * claimed / n, 100 * right / n, 100 * (claimed - right) / n,
      100 * covered / n);
}

}  // namespace

int main(int argc, char** argv) {
  const int histories = argc > 1 ? std::atoi(argv[1]) : 200;
  const int resamples = argc > 2 ? std::atoi(argv[2]) : 1000;
  for (const int days : {28, 90, 365}) {
    Measure("example", ExampleScenario(52), days, histories, resamples);
    Measure("flat", FlatOptimum(), days, histories, resamples);
  }
  return 0;
}
