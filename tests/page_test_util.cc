/*
 * Computes a made-up cost curve over a range of driver counts and hands it out as one TRunStats,
 * as a stream into a sink, or as a matching scenario. ShapedCount fills in what depends on one
 * count alone; ShapedFigures has to pass over the whole range for the lowest mean before Relate
 * can measure a count against it. Both forms of the statistics use these helpers, so their numbers
 * agree.
 */
#include "page_test_util.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/cp1251.h"

namespace {

// Orders left to hired drivers and penalties with d permanent drivers: a
// smooth version of max(0, demand - d).
double Shortage(double demand, double d) {
  // An excess of 0 gives 1, an excess of 3 about 3.30 and one of -3 about 0.30, so the curve bends
  // without a kink.
  const double excess = demand - d;
  return 0.5 * (excess + std::sqrt(excess * excess + 4));
}

// The i-th count of the shape, all but the figures relative to the best.
TCountStats ShapedCount(const TStatsShape& shape, int32_t i) {
  TCountStats c;
  c.Drivers = shape.First + i;
  const double shortage = Shortage(shape.Demand, c.Drivers);
  const double hired = shortage * 0.7;
  c.DriverPayPerDay = shape.DriverCost * c.Drivers;
  c.HiredPayPerDay = shape.HiredCost * hired;
  c.PenaltyPerDay = shape.PenaltyCost * (shortage - hired);
  c.MeanDayCost = c.DriverPayPerDay + c.HiredPayPerDay + c.PenaltyPerDay;
  // fabs and the added 0.01 keep the error above zero for negative costs and for a mean of 0.
  c.SeDayCost = shape.SeShare * std::fabs(c.MeanDayCost) + 0.01;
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
  return c;
}

void Relate(TCountStats& c, double best_mean) {
  // With the default shape the best count is 15, at about 43891. Count 16 lies 59 above it, less
  // than its SeDayCost of about 176, so it is near-best; count 14 lies 645 above and is not.
  c.DiffVsBest = c.MeanDayCost - best_mean;
  c.DiffCi95Low = c.DiffVsBest - c.SeDayCost;
  c.DiffCi95High = c.DiffVsBest + c.SeDayCost;
  c.NearBest = c.DiffCi95Low <= 0;
}

TRunFigures ShapedFigures(const TStatsShape& shape, double& best_mean) {
  TRunFigures run;
  run.Seed = 18446744073709551615u;
  run.Weeks = shape.Weeks;
  run.Batches = shape.Weeks;
  run.SuggestedWeeks = shape.Weeks * 3;
  best_mean = INFINITY;
  for (int32_t i = 0; i < shape.Count; ++i) {
    const TCountStats c = ShapedCount(shape, i);
    // Strictly less, so of equal means the smallest count is kept.
    if (c.MeanDayCost < best_mean) {
      best_mean = c.MeanDayCost;
      run.Best = c.Drivers;
    }
  }
  return run;
}

}  // namespace

TRunStats ShapedStats(const TStatsShape& shape) {
  double best_mean = 0;
  TRunStats stats;
  static_cast<TRunFigures&>(stats) = ShapedFigures(shape, best_mean);
  for (int32_t i = 0; i < shape.Count; ++i) {
    stats.Counts.push_back(ShapedCount(shape, i));
    Relate(stats.Counts.back(), best_mean);
  }
  return stats;
}

void StreamShapedStats(const TStatsShape& shape, RunStatsSink& sink) {
  double best_mean = 0;
  const TRunFigures run = ShapedFigures(shape, best_mean);
  // Begin takes the near-best list ahead of the first count, so the curve is computed again for
  // each pass instead of being stored.
  std::vector<int32_t> near_best;
  for (int32_t i = 0; i < shape.Count; ++i) {
    TCountStats c = ShapedCount(shape, i);
    Relate(c, best_mean);
    if (c.NearBest) near_best.push_back(c.Drivers);
  }
  sink.Begin(run, near_best);
  for (int32_t i = 0; i < shape.Count; ++i) {
    TCountStats c = ShapedCount(shape, i);
    Relate(c, best_mean);
    sink.Count(c);
  }
  sink.End();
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
  // MaxDrivers is inclusive: 8 + 13 - 1 = 20 by default.
  s.MaxDrivers = shape.First + shape.Count - 1;
  s.WeekCount = static_cast<int32_t>(shape.Weeks);
  s.DriverCost = static_cast<int32_t>(shape.DriverCost);
  s.HiredCost = static_cast<int32_t>(shape.HiredCost);
  s.PenaltyCost = static_cast<int32_t>(shape.PenaltyCost);
  s.ReportFileName = cp1251::FromUtf8(report_name);
  return s;
}
