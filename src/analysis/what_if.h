// What the long-run answer does when the unit costs move: how far each may
// move before the best count changes, the cheapest count that keeps the
// unserved share within a limit, and the answer at every point of a sweep.
#ifndef STAFFPLAN_ANALYSIS_WHAT_IF_H_
#define STAFFPLAN_ANALYSIS_WHAT_IF_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/cost_ranging.h"
#include "analysis/cost_sweep.h"
#include "analysis/exact_analysis.h"
#include "analysis/percent.h"
#include "sim/pricing.h"
#include "sim/scenario.h"

// Each unit cost's whole-rouble values, the other two held, at which the
// best count stays the same.
struct TCostRanges {
  int64_t Optimum = 0;
  TWholeRange Driver;
  TWholeRange Hired;
  TWholeRange Penalty;
};

// For an analysis that is Possible(); optimum is the long run's best count
// at these costs.
TCostRanges RangeCosts(const ExactAnalysis& analysis, const TScenario& s, const TUnitCosts& costs,
                       int64_t optimum);

// A limit on the expected share of orders nobody serves, in per cent:
// numerator / denominator.
using TServiceLimit = TPercent;

// Which counts of MinDrivers..MaxDrivers keep the expected unserved share
// within the limit (the share does not depend on the costs), and the share
// of the largest count, for when none does. A share of an expected demand
// of 0 orders or fewer is none at all: then no count meets any limit.
struct TServiceCounts {
  std::vector<bool> Meets;  // by count, from MinDrivers
  bool SharesDefined = true;
  long double LargestShare = 0;
  TWideInt LargestUnserved = 0, Orders = 1;  // the same share, exactly
  bool Any() const;
};
TServiceCounts CountsMeeting(const ExactAnalysis& analysis, const TScenario& s,
                             const TServiceLimit& limit);

// The cheapest count of the long run that meets the limit: least expected
// cost, the smaller on a tie. Empty when none does.
std::optional<int64_t> ServiceOptimum(const TLongRun& run, const TServiceCounts& counts);

// What the run says beside its report about moving costs: the ranges, and
// with a limit asked for, the cheapest count within it.
struct TWhatIf {
  TCostRanges Ranges;
  std::optional<TServiceLimit> Limit;
  bool SharesDefined = true;  // false: the limit cannot apply
  std::optional<int64_t> ServiceOptimum;
  long double ServiceDayCost = 0;
  long double OptimumDayCost = 0;
  long double LargestShare = 0;  // of the largest count, when no count meets the limit
  // The same figures exactly, for text rounded once: the costs as
  // numerators over Days, the share as unserved over all orders.
  TWideInt Days = 1, ServiceCost = 0, OptimumCost = 0;
  TWideInt LargestUnserved = 0, Orders = 1;
};

// The long-run answer at one point of a sweep.
struct TSweepPoint {
  TUnitCosts Costs;
  int64_t Optimum = 0;
  // The optimum's expected day as numerators over Days: its cost, and the
  // orders that permanent drivers, hired ones and nobody serve.
  TWideInt Days = 1;
  TWideInt OptimumCost, Permanent, Hired, Unserved;
  std::vector<std::pair<int64_t, int64_t>> PracticallyOptimal;  // ranges of counts
  std::optional<int64_t> ServiceOptimum;  // with a limit that some count meets

  long double OptimumDayCost() const;  // the nearest long double
  // Whether the expected orders are more than 0, so that shares of them are
  // defined.
  bool SharesDefined() const;
};

// The costs at a point: the scenario's, with the swept ones replaced.
TUnitCosts CostsAt(const TScenario& s, const std::vector<TSweepAxis>& axes,
                   const std::vector<uint64_t>& indices);

// Calls out for every point of the grid in order, the first axis the
// slowest; one point is kept at a time. service may be null.
void SweepCosts(const ExactAnalysis& analysis, const TScenario& s,
                const std::vector<TSweepAxis>& axes, const TTolerance& tolerance,
                const TServiceCounts* service, const std::function<void(const TSweepPoint&)>& out);

// The ranges of counts set in a per-count flag list, as [first, last].
std::vector<std::pair<int64_t, int64_t>> CountRanges(int64_t first, const std::vector<bool>& set);

#endif  // STAFFPLAN_ANALYSIS_WHAT_IF_H_
