// A plain run (no option but the scenario) now has the long run analysed
// beside the simulation, for its findings. This measures the whole run of an
// accepted scenario, report written and put in place, with the findings and
// without them (the run before they were told), for the example and for a
// million counts, in wall-clock time: the analysis runs on a thread of its
// own, so the processor time grows while the run should not take longer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/example_scenario.h"
#include "cli/simulate_and_report.h"
#include "platform/random.h"
#include "ratio_reporter.h"

namespace {

// The folder the reports are written to, made once and removed at the end.
const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/staffplan-plain-bench-XXXXXX";
    return std::string(mkdtemp(name));
  }();
  return folder;
}

TScenario Scenario(int32_t max_drivers, int32_t show_tables) {
  TScenario s = ExampleScenario(52);
  s.MaxDrivers = max_drivers;
  s.ShowTables = show_tables;
  s.ReportFileName = Folder() + "/report.htm";
  return s;
}

void PlainRun(benchmark::State& state, int32_t max_drivers, bool findings,
              int32_t show_tables = 0) {
  const TScenario s = Scenario(max_drivers, show_tables);
  const Xoshiro256 random(1);
  for (auto _ : state) {
    TDataTable table;
    int32_t best = 0;
    int64_t cost = 0;
    RunExtras extras{&random, 1, "", "", false};
    if (findings) extras.findings_tolerance = TTolerance();
    SimulateAndReport(s, random, table, best, cost, &extras);
    benchmark::DoNotOptimize(best);
  }
  std::remove(s.ReportFileName.c_str());
}

// As shipped, the weekly tables in the report; and without them, where the
// findings weigh most.
void BM_ExampleWithoutFindings(benchmark::State& state) { PlainRun(state, 20, false, 1); }
void BM_ExampleWithFindings(benchmark::State& state) { PlainRun(state, 20, true, 1); }
void BM_ExampleNoTablesWithoutFindings(benchmark::State& state) { PlainRun(state, 20, false); }
void BM_ExampleNoTablesWithFindings(benchmark::State& state) { PlainRun(state, 20, true); }
void BM_MillionCountsWithoutFindings(benchmark::State& state) {
  PlainRun(state, 1'000'007, false);
}
void BM_MillionCountsWithFindings(benchmark::State& state) { PlainRun(state, 1'000'007, true); }

BENCHMARK(BM_ExampleWithoutFindings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ExampleWithFindings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ExampleNoTablesWithoutFindings)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK(BM_ExampleNoTablesWithFindings)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK(BM_MillionCountsWithoutFindings)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_MillionCountsWithFindings)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(RatioReporter::Time::kWallClock);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("example with findings / without = %.3f\n", reporter.Ratio(1, 0));
  std::printf("example without weekly tables, with findings / without = %.3f\n",
              reporter.Ratio(3, 2));
  std::printf("1,000,000 counts with findings / without = %.3f\n", reporter.Ratio(5, 4));
  std::printf("peak memory of the whole bench: %.1f MiB\n", usage.ru_maxrss / 1024.0);
  benchmark::Shutdown();
  rmdir(Folder().c_str());
  return 0;
}
