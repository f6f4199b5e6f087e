// The statistics' second pass at its widest: a million driver counts in the
// least number of batches, handed over in one group and the figures handed
// on count by count, as the run does.
// Each cost is formed as it is read, as the run forms it from the batch's
// days, so that nothing but the statistics is held per count. The baseline
// reads the same costs once and keeps one running total per count, the
// least any per-count statistic must do; the ratio (of wall-clock times, as
// many counts are shared with a second thread) says what the variances and
// paired differences add on top.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "ratio_reporter.h"
#include "sim/statistics.h"

namespace {

constexpr std::size_t kCounts = 1000000;
constexpr int64_t kWeeks = 52;

// A batch's cost of count i, from a hash of the two.
__int128 MadeCost(uint64_t batch, std::size_t i) {
  uint64_t x = (batch + 1) * 0x9E3779B97F4A7C15u ^ (static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9u);
  x ^= x >> 31;
  x *= 0x94D049BB133111EBu;
  x ^= x >> 29;
  return 100000000 + static_cast<int64_t>(x % 1000000);
}

class MadeCosts final : public BatchCosts {
 public:
  MadeCosts(uint64_t batch, std::size_t first, std::size_t count)
      : BatchCosts(count), batch_(batch), first_(first) {}
  __int128 At(std::size_t i) const override { return MadeCost(batch_, first_ + i); }

 private:
  void Fill(std::size_t first, std::span<__int128> out) override {
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = MadeCost(batch_, first_ + first + k);
  }
  std::unique_ptr<BatchCosts> Part(std::size_t first) const override {
    return std::make_unique<MadeCosts>(batch_, first_ + first, size() - first);
  }

  uint64_t batch_;
  std::size_t first_;
};

struct Batches {
  int64_t count = ChooseBatchCount(kWeeks, kCounts);
  std::vector<int64_t> weeks;
  TDataTable totals;
  std::vector<TCountSplit> splits;

  Batches() : totals(0, kWeeks), splits(kCounts) {
    std::vector<int64_t> sums(kCounts);
    for (int64_t b = 0; b < count; ++b) {
      weeks.push_back(kWeeks / count + (b < kWeeks % count ? 1 : 0));
      for (std::size_t i = 0; i < kCounts; ++i) {
        sums[i] += static_cast<int64_t>(MadeCost(static_cast<uint64_t>(b), i));
      }
    }
    totals.reserve(kCounts);
    for (const int64_t sum : sums) totals.Add(sum);
  }
};

// Takes each count's figures and keeps nothing but a sum of one of them.
struct Discard : RunStatsSink {
  void Begin(const TRunFigures&, const std::vector<int32_t>&) override {}
  void Count(const TCountStats& count) override { sum += count.Ci95High; }
  void End() override {}
  double sum = 0;
};

const Batches& TheBatches() {
  static const Batches batches;
  return batches;
}

void BM_StatisticsMillionCounts(benchmark::State& state) {
  const Batches& b = TheBatches();
  for (auto _ : state) {
    RunStatsAccumulator accumulator(kCounts, kCounts / 2);
    std::vector<MadeCosts> costs;
    std::vector<BatchCosts*> group;
    costs.reserve(b.weeks.size());
    for (std::size_t i = 0; i < b.weeks.size(); ++i) {
      group.push_back(&costs.emplace_back(i, 0, kCounts));
    }
    accumulator.AddBatches({b.weeks, group});
    // Handed on count by count, as the run streams them to its files.
    Discard sink;
    accumulator.Begin(1, b.totals, sink);
    for (std::size_t i = 0; i < kCounts; ++i) accumulator.Count(i, b.splits[i], sink);
    benchmark::DoNotOptimize(sink.sum);
  }
}

void BM_ReadEveryCostOnce(benchmark::State& state) {
  const Batches& b = TheBatches();
  for (auto _ : state) {
    std::vector<__int128> sums(kCounts);
    __int128 piece[256];
    for (std::size_t batch = 0; batch < b.weeks.size(); ++batch) {
      MadeCosts costs(batch, 0, kCounts);
      for (std::size_t start = 0; start < kCounts; start += std::size(piece)) {
        const std::size_t size = std::min(std::size(piece), kCounts - start);
        costs.Next({piece, size});
        for (std::size_t k = 0; k < size; ++k) sums[start + k] += piece[k];
      }
    }
    benchmark::DoNotOptimize(sums.data());
  }
}

BENCHMARK(BM_StatisticsMillionCounts)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_ReadEveryCostOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheBatches();  // made before any timing
  RatioReporter reporter(RatioReporter::Time::kWallClock);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("statistics of %zu counts in %lld batches / reading their costs once = %.2f\n",
              kCounts, static_cast<long long>(TheBatches().count), reporter.Ratio());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
  benchmark::Shutdown();
  return 0;
}
