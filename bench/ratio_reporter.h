// Prints the runs as usual and keeps their processor times (the machine is
// shared, and page faults count there too), for a ratio of the first run
// to the second, its baseline.
#ifndef STAFFPLAN_BENCH_RATIO_REPORTER_H_
#define STAFFPLAN_BENCH_RATIO_REPORTER_H_

#include <benchmark/benchmark.h>

#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) seconds_.push_back(run.GetAdjustedCPUTime());
  }
  double Ratio() const { return seconds_.size() == 2 ? seconds_[0] / seconds_[1] : 0; }

 private:
  std::vector<double> seconds_;
};

#endif  // STAFFPLAN_BENCH_RATIO_REPORTER_H_
