// Simulation speed against the memory-bandwidth limit for its data: the
// baseline writes as many bytes into a buffer of the same size as the
// simulation writes day records, and does nothing else.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "freq/freq_text.h"
#include "platform/random.h"
#include "sim/simulation.h"

namespace {

constexpr int kDriverCounts = 100;
constexpr int kWeeks = 2000;
constexpr int64_t kDayRecords = int64_t{kDriverCounts} * kWeeks * kDaysPerWeek;

TScenario BenchScenario() {
  TScenario s;
  s.DemandTable = ParseFreqTable(
      "10-2\t11-3\t12-5\t13-8\t14-11\t15-14\t16-16\t17-17\t18-16\t19-14\t20-11\t21-8\t22-6\t23-4"
      "\t24-3\t25-2");
  s.WeekdaySupply = ParseFreqTable("0-5\t1-10\t2-20\t3-25\t4-20\t5-12\t6-8");
  s.WeekendSupply = ParseFreqTable("0-30\t1-35\t2-20\t3-10\t4-5");
  s.MinDrivers = 1;
  s.MaxDrivers = kDriverCounts;
  s.WeekCount = kWeeks;
  s.DriverCost = 2500;
  s.HiredCost = 3500;
  s.PenaltyCost = 5000;
  return s;
}

void BM_Simulation(benchmark::State& state) {
  const TScenario scenario = BenchScenario();
  Xoshiro256 random(42);
  TDataTable data_table;
  int64_t checksum = 0;
  for (auto _ : state) {
    RunSimulation(scenario, random, data_table,
                  [&](const TDriverTable& entry) { checksum += entry.Weeks.back().WeekCost; });
    benchmark::DoNotOptimize(checksum);
  }
  state.counters["day_records/s"] = benchmark::Counter(
      static_cast<double>(kDayRecords), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BandwidthBaseline(benchmark::State& state) {
  std::vector<TWeekRecord> weeks(kWeeks);
  const std::size_t bytes = weeks.size() * sizeof(TWeekRecord);
  for (auto _ : state) {
    for (int i = 0; i < kDriverCounts; ++i) {
      std::memset(static_cast<void*>(weeks.data()), i, bytes);
      benchmark::ClobberMemory();
    }
  }
  state.counters["day_records/s"] = benchmark::Counter(
      static_cast<double>(kDayRecords), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Simulation)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BandwidthBaseline)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints as usual and remembers each benchmark's time per iteration, so that
// the ratio to the baseline measured in the same run can be printed last.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void PrintRatio(const std::string& subject, const std::string& baseline) const {
    const auto s = seconds_.find(subject), b = seconds_.find(baseline);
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
  reporter.PrintRatio("BM_Simulation/min_time:1.000", "BM_BandwidthBaseline/min_time:1.000");
  benchmark::Shutdown();
  return 0;
}
