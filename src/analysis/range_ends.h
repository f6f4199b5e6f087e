// Where the answer goes once a cost leaves its range: the long-run optimum
// one whole rouble beyond each end of each cost's range, the other two
// costs as written. A planner watching a cost wants to know not only how far
// it may move but what to do when it does.
#ifndef STAFFPLAN_ANALYSIS_RANGE_ENDS_H_
#define STAFFPLAN_ANALYSIS_RANGE_ENDS_H_

#include <cstdint>
#include <optional>

#include "analysis/exact_analysis.h"
#include "analysis/what_if.h"
#include "sim/scenario.h"

// The optimum just below the range's low end and just above its high end;
// empty for an end left open as the outputs word it (PlainRange).
struct TRangeEnd {
  std::optional<int64_t> Below;
  std::optional<int64_t> Above;
};

struct TRangeEnds {
  TRangeEnd Driver;
  TRangeEnd Hired;
  TRangeEnd Penalty;
};

// For an analysis that is Possible(); ranges as RangeCosts gave them for s.
TRangeEnds OptimaBeyondRanges(const ExactAnalysis& analysis, const TScenario& s,
                              const TTolerance& tolerance, const TCostRanges& ranges);

#endif  // STAFFPLAN_ANALYSIS_RANGE_ENDS_H_
