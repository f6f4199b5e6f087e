// What a count's expected day is made of, apart from the prices: its
// permanent drivers (the count itself), the hired drivers it uses and the
// orders nobody serves, per day. A count's long-run cost is their dot
// product with the three unit costs, so an output can find the answer again
// for other costs without the tables.
#ifndef STAFFPLAN_ANALYSIS_COUNT_LINES_H_
#define STAFFPLAN_ANALYSIS_COUNT_LINES_H_

#include <cstdint>
#include <vector>

#include "analysis/exact_analysis.h"
#include "sim/scenario.h"

struct TCountLine {
  int64_t Drivers = 0;
  long double Hired = 0;     // expected hired drivers a day
  long double Unserved = 0;  // expected unserved orders a day
  long double Orders = 0;    // expected orders a day: the same for every count
  // Ends a stretch of counts over which every figure is linear in the
  // count: only such counts can be the optimum, at any costs.
  bool Candidate = false;
};

// The lines of the counts wanted (ascending, within MinDrivers..MaxDrivers)
// and of every count that may be the optimum at some costs, ascending, each
// once. Within a stretch a count's cost is linear in the count, so its least
// lies at an end of it (the first on a tie): the candidates are the ends of
// the stretches, a handful per table value whatever the range.
std::vector<TCountLine> CountLines(const ExactAnalysis& analysis, const TScenario& s,
                                   const std::vector<int64_t>& wanted);

#endif  // STAFFPLAN_ANALYSIS_COUNT_LINES_H_
