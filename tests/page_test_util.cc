#include "page_test_util.h"

#include <algorithm>
#include <cmath>

#include "platform/cp1251.h"

namespace {

// Orders left to hired drivers and penalties with d permanent drivers: a
// smooth version of max(0, demand - d).
double Shortage(double demand, double d) {
  const double excess = demand - d;
  return 0.5 * (excess + std::sqrt(excess * excess + 4));
}

}  // namespace

TRunStats ShapedStats(const TStatsShape& shape) {
  TRunStats stats;
  stats.Seed = 18446744073709551615u;
  stats.Weeks = shape.Weeks;
  stats.Batches = shape.Weeks;
  double best_mean = INFINITY;
  for (int32_t i = 0; i < shape.Count; ++i) {
    TCountStats c;
    c.Drivers = shape.First + i;
    const double shortage = Shortage(shape.Demand, c.Drivers);
    const double hired = shortage * 0.7;
    c.DriverPayPerDay = shape.DriverCost * c.Drivers;
    c.HiredPayPerDay = shape.HiredCost * hired;
    c.PenaltyPerDay = shape.PenaltyCost * (shortage - hired);
    c.MeanDayCost = c.DriverPayPerDay + c.HiredPayPerDay + c.PenaltyPerDay;
    c.SeDayCost = 0.004 * std::fabs(c.MeanDayCost) + 0.01;
    c.Ci95Low = c.MeanDayCost - 1.96 * c.SeDayCost;
    c.Ci95High = c.MeanDayCost + 1.96 * c.SeDayCost;
    c.AvgDayCost = std::llround(c.MeanDayCost);
    c.AvgWeekCost = c.AvgDayCost * 7;
    c.TotalCost = c.AvgWeekCost * shape.Weeks;
    const double served = std::max(0.0, shape.Demand - shortage);
    const double orders = served + shortage;
    c.SharePermanent = served / orders;
    c.ShareHired = hired / orders;
    c.ShareUnserved = (shortage - hired) / orders;
    if (c.MeanDayCost < best_mean) {
      best_mean = c.MeanDayCost;
      stats.Best = c.Drivers;
    }
    stats.Counts.push_back(c);
  }
  for (TCountStats& c : stats.Counts) {
    c.DiffVsBest = c.MeanDayCost - best_mean;
    c.DiffCi95Low = c.DiffVsBest - c.SeDayCost;
    c.DiffCi95High = c.DiffVsBest + c.SeDayCost;
    c.NearBest = c.DiffCi95Low <= 0;
  }
  stats.SuggestedWeeks = shape.Weeks * 3;
  return stats;
}

TScenario ShapedScenario(const TStatsShape& shape, const std::string& report_name) {
  TScenario s;
  for (int value = 10; value <= 22; ++value) s.DemandTable.Add(value, 1 + value % 5);
  s.WeekdaySupply.Add(0, 1);
  s.WeekdaySupply.Add(1, 3);
  s.WeekdaySupply.Add(2, 4);
  s.WeekendSupply.Add(0, 3);
  s.WeekendSupply.Add(1, -2);
  s.MinDrivers = shape.First;
  s.MaxDrivers = shape.First + shape.Count - 1;
  s.WeekCount = static_cast<int32_t>(shape.Weeks);
  s.DriverCost = static_cast<int32_t>(shape.DriverCost);
  s.HiredCost = static_cast<int32_t>(shape.HiredCost);
  s.PenaltyCost = static_cast<int32_t>(shape.PenaltyCost);
  s.ReportFileName = cp1251::FromUtf8(report_name);
  return s;
}
