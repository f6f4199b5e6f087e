// Prints the runs as usual and keeps their times, for a ratio of one run to
// another, its baseline: processor time by default (the machine
// is shared, and page faults count there too), or wall-clock time where the
// work is shared with other threads.
#ifndef STAFFPLAN_BENCH_RATIO_REPORTER_H_
#define STAFFPLAN_BENCH_RATIO_REPORTER_H_

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  enum class Time { kProcessor, kWallClock };
  explicit RatioReporter(Time time = Time::kProcessor) : time_(time) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      seconds_.push_back(time_ == Time::kWallClock ? run.GetAdjustedRealTime()
                                                   : run.GetAdjustedCPUTime());
    }
  }
  double Ratio() const { return seconds_.size() == 2 ? Ratio(0, 1) : 0; }
  // The run-th run's time over the baseline-th, in the order they ran.
  double Ratio(std::size_t run, std::size_t baseline) const {
    return run < seconds_.size() && baseline < seconds_.size() ? seconds_[run] / seconds_[baseline]
                                                               : 0;
  }

 private:
  Time time_;
  std::vector<double> seconds_;
};

#endif  // STAFFPLAN_BENCH_RATIO_REPORTER_H_
