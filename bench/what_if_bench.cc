// The what-if answers against the exact analysis they build on: the example
// tables over 1,000 counts. The baseline is the long run of one scenario
// (its costs, optimum, practically optimal set and weeks); the ranging of
// the three costs is timed on top of it, and a sweep of 100 points, each a
// whole answer, as a multiple of it; then the long run and the ranging of
// tables whose sums need 256 bits. Best of several rounds each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "../tests/example_scenario.h"
#include "../tests/large_frequencies.h"
#include "analysis/what_if.h"
#include "best_seconds.h"

namespace {

// The long run of counts 0..999 of s, and the ranging of its optimum.
struct Timings {
  double analysis = 0;
  double ranging = 0;
};

Timings TimeAnswers(TScenario s, int rounds) {
  s.MinDrivers = 0;
  s.MaxDrivers = 999;
  const TUnitCosts costs = CostsOf(s);
  Timings t;
  t.analysis = BestSeconds(rounds, [&] {
    const ExactAnalysis a(s);
    benchmark::DoNotOptimize(AnalyseLongRun(a, s, costs, TTolerance{}));
  });
  const ExactAnalysis a(s);
  const int64_t optimum = AnalyseLongRun(a, s, costs, TTolerance{}).OptimumDrivers();
  t.ranging =
      BestSeconds(rounds, [&] { benchmark::DoNotOptimize(RangeCosts(a, s, costs, optimum)); });
  return t;
}

}  // namespace

int main() {
  const Timings narrow = TimeAnswers(ExampleScenario(52), 20);
  TScenario s = ExampleScenario(52);
  s.MinDrivers = 0;
  s.MaxDrivers = 999;
  const ExactAnalysis a(s);
  const std::vector<TSweepAxis> axes = {{TCostKind::kPenalty, 1000, 100000, 1000}};
  const double sweep = BestSeconds(5, [&] {
    SweepCosts(a, s, axes, TTolerance{}, nullptr,
               [](const TSweepPoint& p) { benchmark::DoNotOptimize(p.Optimum); });
  });
  std::printf("exact analysis of 1000 counts: %.3f ms\n", narrow.analysis * 1e3);
  std::printf("ranging of the three costs / exact analysis = %.2f\n",
              narrow.ranging / narrow.analysis);
  std::printf("sweep of %llu points / exact analysis = %.1f (%.1f ms)\n",
              static_cast<unsigned long long>(axes[0].Points()), sweep / narrow.analysis,
              sweep * 1e3);
  // The same over tables whose frequencies add up far past 2^31, summed in
  // 256 bits, against the 128-bit analysis above.
  const Timings wide = TimeAnswers(LargeFrequencyCases()[1].scenario, 5);
  std::printf("256-bit analysis of 1000 counts / exact analysis = %.1f (%.3f ms)\n",
              wide.analysis / narrow.analysis, wide.analysis * 1e3);
  std::printf("256-bit ranging / exact analysis = %.1f\n", wide.ranging / narrow.analysis);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
  return 0;
}
