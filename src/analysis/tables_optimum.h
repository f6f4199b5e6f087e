// The count the tables themselves make cheapest, wherever it lies. A range
// is the planner's guess of where to look; the long run can price any count,
// and past the busiest day of the tables a count's day only grows by one
// driver's pay, so the least cost of all counts lies among 0 .. the largest
// demand value (or, with a driver cost below zero, there is none: every
// further driver costs less).
#ifndef STAFFPLAN_ANALYSIS_TABLES_OPTIMUM_H_
#define STAFFPLAN_ANALYSIS_TABLES_OPTIMUM_H_

#include <cstdint>

#include "platform/wide_int.h"
#include "sim/pricing.h"

class ExactAnalysis;
struct TLongRun;

struct TTablesOptimum {
  // The cheapest count over 0 .. the largest demand value and the range's
  // counts: the range's optimum on a tie (nothing is gained by leaving the
  // range), else the smaller count. 0 with MoreDriversAlwaysCheaper.
  int64_t Drivers = 0;
  // Its expected day cost exactly, as CostSum / Days over the analysis' one
  // denominator, and the nearest long double.
  TWideInt CostSum = 0;
  TWideInt Days = 1;
  long double DayCost = 0;
  bool InsideRange = true;
  // The driver cost is below zero: past the busiest day each driver more
  // lowers the cost, so no count is the cheapest (InsideRange is false).
  bool MoreDriversAlwaysCheaper = false;
};

// For the range's long run at these costs, from the same analysis (which is
// Possible()). O(pairs) work however far the largest demand value lies.
TTablesOptimum FindTablesOptimum(const ExactAnalysis& analysis, const TUnitCosts& costs,
                                 const TLongRun& range);

#endif  // STAFFPLAN_ANALYSIS_TABLES_OPTIMUM_H_
