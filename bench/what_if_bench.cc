// The what-if answers against the exact analysis they build on: the example
// tables over 1,000 counts. The baseline is the long run of one scenario
// (its costs, optimum, practically optimal set and weeks); the ranging of
// the three costs is timed on top of it, and a sweep of 100 points, each a
// whole answer, as a multiple of it. Best of several rounds each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "../tests/example_scenario.h"
#include "analysis/what_if.h"

namespace {

template <class F>
double BestSeconds(int rounds, F&& f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  TScenario s = ExampleScenario(52);
  s.MinDrivers = 0;
  s.MaxDrivers = 999;
  const TUnitCosts costs = CostsOf(s);
  const double analysis = BestSeconds(20, [&] {
    const ExactAnalysis a(s);
    benchmark::DoNotOptimize(AnalyseLongRun(a, s, costs, TTolerance{}));
  });
  const ExactAnalysis a(s);
  const int64_t optimum = AnalyseLongRun(a, s, costs, TTolerance{}).OptimumDrivers();
  const double ranging =
      BestSeconds(20, [&] { benchmark::DoNotOptimize(RangeCosts(a, s, costs, optimum)); });
  const std::vector<TSweepAxis> axes = {{TCostKind::kPenalty, 1000, 100000, 1000}};
  const double sweep = BestSeconds(5, [&] {
    SweepCosts(a, s, axes, TTolerance{}, nullptr,
               [](const TSweepPoint& p) { benchmark::DoNotOptimize(p.Optimum); });
  });
  std::printf("exact analysis of 1000 counts: %.3f ms\n", analysis * 1e3);
  std::printf("ranging of the three costs / exact analysis = %.2f\n", ranging / analysis);
  std::printf("sweep of %llu points / exact analysis = %.1f (%.1f ms)\n",
              static_cast<unsigned long long>(axes[0].Points()), sweep / analysis, sweep * 1e3);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
  return 0;
}
