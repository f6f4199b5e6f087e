/*
 * Checks CountLines against the long-run analysis on randomly drawn scenarios. Each trial builds
 * one ExactAnalysis, takes the lines from it once, without any costs, and then prices those same
 * lines under many random cost sets. AnalyseLongRun, run on the same analysis, supplies the
 * optimum and the exact cost of a day to compare with. A line set that depended on the costs, or
 * missed a possible optimum, would therefore fail.
 */
#include "analysis/count_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "example_scenario.h"

namespace {

// Weights start at 1, so the table has something to draw and the analysis is possible. Values may
// repeat, which leaves the analysis to merge them.
TFreqTable RandomTable(std::mt19937& random, int32_t low, int32_t high) {
  TFreqTable table;
  const int entries = std::uniform_int_distribution<int>(1, 5)(random);
  for (int k = 0; k < entries; ++k) {
    table.Add(std::uniform_int_distribution<int32_t>(low, high)(random),
              std::uniform_int_distribution<int32_t>(1, 20)(random));
  }
  return table;
}

// A count's cost as the page finds it again: the dot product of its line
// with the costs.
long double DotCost(const TCountLine& line, const TUnitCosts& costs) {
  return static_cast<long double>(costs.Driver) * line.Drivers +
         static_cast<long double>(costs.Hired) * line.Hired +
         static_cast<long double>(costs.Penalty) * line.Unserved;
}

// On random scenarios and random positive costs, the optimum is always one
// of the candidates, and the lines price every count as the long run does.
TEST(CountLines, EveryOptimumAtSomeCostsIsACandidate) {
  std::mt19937 random(38);
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    TScenario s = ExampleScenario(52);
    s.DemandTable = RandomTable(random, 0, 40);
    s.WeekdaySupply = RandomTable(random, 0, 12);
    s.WeekendSupply = RandomTable(random, 0, 12);
    s.MinDrivers = std::uniform_int_distribution<int32_t>(0, 10)(random);
    s.MaxDrivers = s.MinDrivers + std::uniform_int_distribution<int32_t>(0, 60)(random);
    const ExactAnalysis analysis(s);
    ASSERT_TRUE(analysis.Possible());
    // The midpoint rounds down: for 4..5 it is 9 / 2 = 4, the same as MinDrivers. The list then
    // holds a repeat, which must still give a single line.
    const std::vector<int64_t> wanted = {s.MinDrivers, (s.MinDrivers + s.MaxDrivers) / 2};
    const std::vector<TCountLine> lines = CountLines(analysis, s, wanted);
    ASSERT_FALSE(lines.empty());
    // Comparing with <= makes equal neighbours count as unsorted, so a count listed twice fails
    // here.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                               [](const auto& a, const auto& b) { return a.Drivers <= b.Drivers; }));
    // The orders a day are the demand's mean, whoever serves them.
    long double demand = 0, weight = 0;
    for (const TFreqEntry& e : s.DemandTable.Entries) {
      demand += static_cast<long double>(e.Value) * std::max(e.Freq, 0);
      weight += std::max(e.Freq, 0);
    }
    for (const TCountLine& line : lines) {
      EXPECT_NEAR(static_cast<double>(line.Orders), static_cast<double>(demand / weight), 1e-9);
    }
    EXPECT_EQ(lines.front().Drivers, s.MinDrivers);
    EXPECT_EQ(lines.back().Drivers, s.MaxDrivers);
    for (int64_t n : wanted) {
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [n](const TCountLine& l) { return l.Drivers == n; }))
          << n;
    }
    for (int k = 0; k < 20; ++k) {
      TUnitCosts costs;
      costs.Driver = std::uniform_int_distribution<int64_t>(1, 5000)(random);
      costs.Hired = std::uniform_int_distribution<int64_t>(1, 8000)(random);
      costs.Penalty = std::uniform_int_distribution<int64_t>(1, 20000)(random);
      // The last argument skips the estimate of weeks, which this test does not use.
      const TLongRun run = AnalyseLongRun(analysis, s, costs, {}, false);
      const int64_t optimum = run.OptimumDrivers();
      const auto found = std::find_if(lines.begin(), lines.end(),
                                      [&](const TCountLine& l) { return l.Drivers == optimum; });
      ASSERT_NE(found, lines.end()) << optimum;
      // Being listed is not enough: the midpoint is there because it was asked for, candidate or
      // not.
      EXPECT_TRUE(found->Candidate) << optimum;
      for (const TCountLine& line : lines) {
        const long double exact = run.DayCost(static_cast<std::size_t>(line.Drivers - run.First));
        // The tolerance is relative, but never below 1e-9: a cost of 50000 allows 0.00005.
        EXPECT_NEAR(static_cast<double>(DotCost(line, costs)), static_cast<double>(exact),
                    1e-9 * std::max(1.0L, std::fabs(exact)));
      }
    }
  }
}

}  // namespace
