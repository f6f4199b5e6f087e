/*
 * Fills the result in stages and returns once nothing more can be told: the run's best alone, then
 * the long run's answer, then how the run's best fares within it.
 */
#include "analysis/recommendation.h"

#include <cmath>

#include "analysis/what_if.h"

TRecommendation Recommend(const TLongRun* long_run, int64_t run_best) {
  TRecommendation r;
  r.Count = r.RunBest = run_best;
  if (long_run == nullptr || long_run->size() == 0) return r;
  r.FromLongRun = true;
  r.Count = long_run->OptimumDrivers();
  r.PracticallyOptimal = CountRanges(long_run->First, long_run->PracticallyOptimal);
  r.TablesOptimum = long_run->TablesOptimum;
  const int64_t i = run_best - long_run->First;
  if (i < 0 || i >= static_cast<int64_t>(long_run->size())) {
    r.Agree = false;
    return r;
  }
  const auto at = static_cast<std::size_t>(i);
  r.Agree = long_run->PracticallyOptimal[at];
  r.RunBestExtra = long_run->DiffVsOptimum(at);
  const long double optimum = long_run->DayCost(long_run->Optimum);
  // Dividing by the magnitude keeps the share's sign that of the extra when the optimum is
  // negative.
  if (optimum != 0) r.RunBestExtraPercent = 100 * r.RunBestExtra / std::fabs(optimum);
  return r;
}
