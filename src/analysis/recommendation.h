// The one count every output recommends. Where the long run of the counts is
// known it is the answer, and the simulated run only checks it: a run of a
// few weeks may name a count by chance. Without the long run the run's own
// best is all there is.
#ifndef STAFFPLAN_ANALYSIS_RECOMMENDATION_H_
#define STAFFPLAN_ANALYSIS_RECOMMENDATION_H_

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/exact_analysis.h"

struct TRecommendation {
  int64_t Count = 0;         // the count to keep
  bool FromLongRun = false;  // the long-run optimum, else the run's best
  int64_t RunBest = 0;       // the simulated run's best count
  // The run's best is practically optimal in the long run (always so
  // without the long run): the run bears the answer out.
  bool Agree = true;
  // With the long run: its practically optimal counts as ranges, and how
  // much more the run's best costs a day than the optimum in the long run,
  // in roubles and as a share of the optimum's cost (empty when that is 0).
  std::vector<std::pair<int64_t, int64_t>> PracticallyOptimal;
  long double RunBestExtra = 0;
  std::optional<long double> RunBestExtraPercent;
  // With the long run: the cheapest count of all, which the outputs lead
  // with where it lies outside the range (Count stays the range's).
  std::optional<TTablesOptimum> TablesOptimum;
};

// long_run may be null; run_best is the run's best count, inside the long
// run's counts when there is one.
TRecommendation Recommend(const TLongRun* long_run, int64_t run_best);

#endif  // STAFFPLAN_ANALYSIS_RECOMMENDATION_H_
