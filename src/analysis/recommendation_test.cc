/*
 * Recommend is checked against a long run built by hand, small enough for each expected figure to
 * be worked out on paper. A second long run changes only the cost sums, so both share the optimum
 * and the practically optimal set.
 */
#include "analysis/recommendation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Counts 10..14 costing 100, 90, 80, 80.05 and 120 a day (numerators over
// 20): 12 is the optimum, 13 within its 0.1 %.
TLongRun FiveCounts() {
  // Optimum is an index, not a count: 2 means 10 + 2 = 12 drivers.
  TLongRun run;
  run.First = 10;
  run.Denominator = 20;
  run.CostSums = {2000, 1800, 1600, 1601, 2400};
  run.Optimum = 2;
  run.PracticallyOptimal = {false, false, true, true, false};
  return run;
}

TEST(Recommend, TheLongRunAnswersAndTheRunChecksIt) {
  const TLongRun run = FiveCounts();
  TLongRun free_optimum = run;  // an optimum that costs nothing
  // Over 20 the last sum is 40 a day, so count 14 costs 40 more than the free optimum.
  free_optimum.CostSums = {400, 200, 0, 1, 800};
  const struct {
    const char* name;
    const TLongRun* long_run;
    int64_t run_best;
    int64_t count;
    bool from_long_run, agree;
    long double extra;
    std::optional<long double> percent;
  } kCases[] = {
      {"no long run: the run's best", nullptr, 11, 11, false, true, 0, std::nullopt},
      {"the run names the optimum", &run, 12, 12, true, true, 0, 0},
      {"the run names another practically optimal count", &run, 13, 12, true, true, 0.05L, 0.0625L},
      {"the run names a dearer count", &run, 10, 12, true, false, 20, 25},
      {"an optimum costing nothing gives no share", &free_optimum, 14, 12, true, false, 40,
       std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRecommendation r = Recommend(c.long_run, c.run_best);
    EXPECT_EQ(r.Count, c.count);
    EXPECT_EQ(r.RunBest, c.run_best);
    EXPECT_EQ(r.FromLongRun, c.from_long_run);
    EXPECT_EQ(r.Agree, c.agree);
    // For 13 the extra is (1601 - 1600) / 20 = 0.05, and its share 100 * 0.05 / 80 = 0.0625.
    EXPECT_NEAR(static_cast<double>(r.RunBestExtra), static_cast<double>(c.extra), 1e-9);
    // Must stop the test on a mismatch, as the optional is dereferenced below.
    ASSERT_EQ(r.RunBestExtraPercent.has_value(), c.percent.has_value());
    if (c.percent) {
      EXPECT_NEAR(static_cast<double>(*r.RunBestExtraPercent), static_cast<double>(*c.percent),
                  1e-9);
    }
    // The flags at indices 2 and 3 join into the single range 12..13.
    const std::vector<std::pair<int64_t, int64_t>> set =
        c.long_run != nullptr ? std::vector<std::pair<int64_t, int64_t>>{{12, 13}}
                              : std::vector<std::pair<int64_t, int64_t>>{};
    EXPECT_EQ(r.PracticallyOptimal, set);
  }
}

}  // namespace
