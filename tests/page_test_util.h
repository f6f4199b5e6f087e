// Synthetic statistics for the companion page's tests: a cost curve with the
// usual shape (the drivers' pay rising with the count, the hired drivers'
// pay and the penalties falling), so that pages can be drawn for any range
// of counts and any costs, negative ones included, without a simulation.
#ifndef STAFFPLAN_TESTS_PAGE_TEST_UTIL_H_
#define STAFFPLAN_TESTS_PAGE_TEST_UTIL_H_

#include <cstdint>
#include <string>

#include "sim/run_stats.h"
#include "sim/scenario.h"

struct TStatsShape {
  int32_t First = 8;
  int32_t Count = 13;
  double DriverCost = 2500;
  double HiredCost = 3500;
  double PenaltyCost = 5000;
  double Demand = 16;  // mean orders per day
  int64_t Weeks = 52;
  double SeShare = 0.004;  // standard error as a share of the mean
};

// Statistics shaped like a run's: the best count has the least mean, the
// counts within two standard errors of it are near-best.
TRunStats ShapedStats(const TStatsShape& shape);

// The same statistics handed to sink count by count, without holding them:
// pages of a million counts at the memory of one.
void StreamShapedStats(const TStatsShape& shape, RunStatsSink& sink);

// A scenario that matches the shape, with report_name (UTF-8) as its
// "Имя файла".
TScenario ShapedScenario(const TStatsShape& shape, const std::string& report_name);

#endif  // STAFFPLAN_TESTS_PAGE_TEST_UTIL_H_
