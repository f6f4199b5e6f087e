#include "analysis/tables_optimum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/exact_analysis.h"
#include "analysis/long_run.h"
#include "example_scenario.h"
#include "large_frequencies.h"

namespace {

TScenario Cut(TScenario s, int32_t min, int32_t max) {
  s.MinDrivers = min;
  s.MaxDrivers = max;
  return s;
}

TScenario WithCosts(TScenario s, int32_t driver, int32_t hired, int32_t penalty) {
  s.DriverCost = driver;
  s.HiredCost = hired;
  s.PenaltyCost = penalty;
  return s;
}

// Ten orders a day and never a hired driver: while the drivers are short of
// ten, each count costs the same as long as a driver costs what a missed
// order does.
TScenario FlatUpToTen(int32_t min, int32_t max) {
  return ScenarioOfTables(TableOf({{10, 1}}), TableOf({{0, 1}}), TableOf({{0, 1}}), min, max,
                          {500, 300, 500});
}

// A penalty below the hired cost makes the cost of a count bend both ways:
// the range's cheapest end need not point towards the optimum.
TScenario Bent() {
  return ScenarioOfTables(TableOf({{2, 3}, {9, 1}, {30, 2}}), TableOf({{0, 1}, {6, 2}}),
                          TableOf({{1, 1}, {20, 1}}), 12, 14, {100, 900, 400});
}

struct Case {
  std::string name;
  TScenario scenario;
  std::optional<int64_t> drivers;  // empty: more drivers always cost less
  bool inside = true;
};

std::vector<Case> Cases() {
  const TScenario example = ExampleScenario(1);
  std::vector<Case> cases = {
      {"inside the range", example, 16, true},
      {"above the range", Cut(example, 8, 12), 16, false},
      {"below the range", Cut(example, 18, 20), 16, false},
      {"a range far beyond the busiest day", Cut(example, 1000, 1010), 16, false},
      {"a tie across the edge keeps the range's count", FlatUpToTen(5, 8), 5, true},
      {"a tie outside takes the smaller count", Cut(FlatUpToTen(0, 20), 12, 20), 0, false},
      {"a negative driver cost", WithCosts(example, -1, 3500, 5000), std::nullopt, false},
      {"a free driver: the least count past which nothing changes",
       WithCosts(Cut(example, 8, 12), 0, 3500, 5000), 25, false},
      {"a free driver past the busiest day ties with it: the range keeps its count",
       WithCosts(Cut(example, 30, 40), 0, 3500, 5000), 30, true},
      {"a cost that bends both ways", Bent(), std::nullopt, false},
  };
  for (const TScenario& s : TwinnedScenarios()) {
    cases.push_back({"wide sums, range " + std::to_string(s.MinDrivers) + ".." +
                         std::to_string(s.MaxDrivers),
                     s, std::nullopt, false});
    cases.push_back({"wide sums, twin", ScaledTwin(s, 1 << 20), std::nullopt, false});
  }
  return cases;
}

// Every count from below 0 and the range to well past the largest demand
// value, one at a time.
struct Enumerated {
  int64_t first = 0;
  std::vector<TWideInt> costs;
  TWideInt Cost(int64_t n) const { return costs[static_cast<std::size_t>(n - first)]; }
};

Enumerated Enumerate(const ExactAnalysis& analysis, const TScenario& s) {
  Enumerated e;
  e.first = std::min<int64_t>(s.MinDrivers, 0);
  const int64_t last = std::max<int64_t>(s.MaxDrivers, analysis.LargestDemand()) + 40;
  analysis.Sweep(CostsOf(s), e.first, last,
                 [&e](const TLongRunCount& count) { e.costs.push_back(count.CostSum()); });
  return e;
}

TEST(TablesOptimum, IsTheCheapestOfAnExactEnumeration) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TScenario& s = c.scenario;
    const ExactAnalysis analysis(s);
    ASSERT_TRUE(analysis.Possible());
    const std::optional<TLongRun> range = AnalyseScenario(analysis, s, TTolerance());
    ASSERT_TRUE(range && range->TablesOptimum);
    const TTablesOptimum& found = *range->TablesOptimum;
    const Enumerated all = Enumerate(analysis, s);
    if (s.DriverCost < 0) {
      EXPECT_TRUE(found.MoreDriversAlwaysCheaper);
      EXPECT_FALSE(found.InsideRange);
      EXPECT_LT(all.costs.back(), all.costs[all.costs.size() - 2]);
      continue;
    }
    EXPECT_FALSE(found.MoreDriversAlwaysCheaper);
    if (c.drivers) {
      EXPECT_EQ(found.Drivers, *c.drivers);
      EXPECT_EQ(found.InsideRange, c.inside);
    }
    EXPECT_EQ(found.CostSum, all.Cost(found.Drivers));
    EXPECT_EQ(found.Days, analysis.WideDenominator());
    EXPECT_EQ(found.DayCost, NearestLongDouble(found.CostSum, found.Days));
    const bool inside = found.Drivers >= s.MinDrivers && found.Drivers <= s.MaxDrivers;
    EXPECT_EQ(found.InsideRange, inside);
    // Nothing costs less, among 0 .. past the largest demand and the range.
    for (std::size_t i = 0; i < all.costs.size(); ++i) {
      const int64_t n = all.first + static_cast<int64_t>(i);
      if (n < 0 && n < s.MinDrivers) continue;
      EXPECT_FALSE(all.costs[i] < found.CostSum) << n << " drivers cost less";
      // A count outside the range is named only where no smaller count and
      // none of the range costs as little.
      if (!inside && all.costs[i] == found.CostSum) {
        EXPECT_TRUE(n >= found.Drivers && (n < s.MinDrivers || n > s.MaxDrivers))
            << n << " drivers cost as little";
      }
    }
  }
}

}  // namespace
