#include "analysis/tables_optimum.h"

#include <algorithm>

#include "analysis/exact_analysis.h"

TTablesOptimum FindTablesOptimum(const ExactAnalysis& analysis, const TUnitCosts& costs,
                                 const TLongRun& range) {
  TTablesOptimum best;
  best.Days = range.Days();
  if (costs.Driver < 0) {
    best.InsideRange = false;
    best.MoreDriversAlwaysCheaper = true;
    return best;
  }
  best.Drivers = range.OptimumDrivers();
  best.CostSum = range.CostSum(range.Optimum);
  const int64_t top = std::max<int64_t>(analysis.LargestDemand(), 0);
  // Within a stretch every count's cost is linear in the count, so its
  // least is at one of its ends; the ascending sweep and the strict
  // comparison keep the smaller count of a tie.
  analysis.SweepStretches(costs, 0, top, [&best](const TLongRunStretch& stretch) {
    for (const int64_t n : {stretch.First, stretch.Last}) {
      const TWideInt cost = stretch.At(n).CostSum();
      if (cost < best.CostSum) {
        best.Drivers = n;
        best.CostSum = cost;
      }
    }
  });
  best.DayCost = NearestLongDouble(best.CostSum, best.Days);
  best.InsideRange =
      best.Drivers >= range.First && best.Drivers <= range.Drivers(range.size() - 1);
  return best;
}
