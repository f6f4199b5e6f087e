// The statistics' second pass at its widest: a million driver counts in the
// least number of batches. The baseline reads the same batch costs once and
// keeps one running total per count, the least any per-count statistic must
// do; the ratio says what the variances and paired differences add on top.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <vector>

#include "ratio_reporter.h"
#include "sim/statistics.h"

namespace {

constexpr std::size_t kCounts = 1000000;
constexpr int64_t kWeeks = 52;

struct Batches {
  int64_t count = ChooseBatchCount(kWeeks, kCounts);
  std::vector<std::vector<__int128>> costs;
  TDataTable totals;
  std::vector<TCountSplit> splits;

  Batches() : costs(static_cast<std::size_t>(count)), totals(0, kWeeks), splits(kCounts) {
    uint64_t x = 88172645463325252u;
    std::vector<int64_t> sums(kCounts);
    for (auto& batch : costs) {
      batch.resize(kCounts);
      for (std::size_t i = 0; i < kCounts; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        batch[i] = 100000000 + static_cast<int64_t>(x % 1000000);
        sums[i] += static_cast<int64_t>(batch[i]);
      }
    }
    totals.reserve(kCounts);
    for (const int64_t sum : sums) totals.Add(sum);
  }
};

const Batches& TheBatches() {
  static const Batches batches;
  return batches;
}

void BM_StatisticsMillionCounts(benchmark::State& state) {
  const Batches& b = TheBatches();
  const int64_t weeks_per_batch = kWeeks / b.count;  // the rest spread over the first batches
  for (auto _ : state) {
    RunStatsAccumulator accumulator(kCounts, kCounts / 2);
    for (std::size_t i = 0; i < b.costs.size(); ++i) {
      accumulator.AddBatch(weeks_per_batch + (static_cast<int64_t>(i) < kWeeks % b.count),
                           b.costs[i]);
    }
    TRunStats stats = accumulator.Finish(1, b.totals, b.splits);
    benchmark::DoNotOptimize(stats.Counts.data());
  }
}

void BM_ReadEveryCostOnce(benchmark::State& state) {
  const Batches& b = TheBatches();
  for (auto _ : state) {
    std::vector<__int128> sums(kCounts);
    for (const auto& batch : b.costs) {
      for (std::size_t i = 0; i < kCounts; ++i) sums[i] += batch[i];
    }
    benchmark::DoNotOptimize(sums.data());
  }
}

BENCHMARK(BM_StatisticsMillionCounts)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadEveryCostOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheBatches();  // made before any timing
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("statistics of %zu counts in %lld batches / reading their costs once = %.2f\n",
              kCounts, static_cast<long long>(TheBatches().count), reporter.Ratio());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld MiB (the batch costs alone: %zu MiB)\n",
              usage.ru_maxrss / 1024,
              static_cast<std::size_t>(TheBatches().count) * kCounts * sizeof(__int128) >> 20);
  benchmark::Shutdown();
  return 0;
}
