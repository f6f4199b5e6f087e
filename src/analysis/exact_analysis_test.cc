#include "analysis/exact_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/findings.h"
#include "example_scenario.h"
#include "large_frequencies.h"
#include "platform/random.h"
#include "rational_long_run.h"
#include "sim/simulation.h"

namespace {

TFreqTable Table(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  TFreqTable table;
  for (const auto& [value, freq] : entries) table.Add(value, freq);
  return table;
}

TScenario Scenario(TFreqTable demand, TFreqTable weekday, TFreqTable sunday, int32_t min,
                   int32_t max, TUnitCosts costs) {
  return ScenarioOfTables(std::move(demand), std::move(weekday), std::move(sunday), min, max,
                          costs);
}

TScenario Example() {
  return ExampleScenario(1);
}

// A 30-order day on 1 % of days, and supply that is often none.
TScenario RareCostlyDay() {
  return Scenario(Table({{19, 30}, {20, 40}, {21, 29}, {30, 1}}), Table({{0, 50}, {1, 50}}),
                  Table({{0, 1}, {1, 1}}), 10, 40, {2500, 3500, 400000});
}

TEST(IndexCounts, FollowTheTablesOwnMapping) {
  // Zero and negative frequencies, a negative one that takes the indices of
  // the entries after it, and one that takes them back past the end.
  const TFreqTable tables[] = {
      Table({{1, 2}, {2, 3}}),
      Table({{1, 2}, {2, 0}, {3, 1}}),
      Table({{1, 3}, {2, -2}, {3, 1}, {4, 2}}),
      Table({{1, 1}, {2, 4}, {3, -3}, {4, 2}, {5, 1}}),
      Table({{1, -1}, {2, 3}}),
      Table({{7, 5}, {8, -4}, {9, 1}}),
  };
  for (const TFreqTable& table : tables) {
    std::vector<int64_t> brute(table.Entries.size(), 0);
    for (int64_t i = 0; i <= table.MaxIndex(); ++i) ++brute[table.EntryAt(i)];
    EXPECT_EQ(IndexCounts(table), brute) << "table of " << table.Entries.size() << " entries";
  }
}

// Answers the demand and supply draws so that the weekdays run through every
// pair of demand and weekday indices in turn, and the Sundays through every
// pair of demand and Sunday indices: over demand x weekday x Sunday indices
// weeks, every pair of a day type comes equally often.
class EveryPair : public RandomSource {
 public:
  EveryPair(uint64_t demand, uint64_t weekday, uint64_t sunday)
      : demand_(demand), weekday_(weekday), sunday_(sunday) {}
  uint64_t Below(uint64_t) override {
    const uint64_t day = draws_ / 2;
    const bool supply = draws_++ % 2 == 1;
    const bool is_sunday = day % 7 == 6;
    const uint64_t nth = is_sunday ? day / 7 : day / 7 * 6 + day % 7;
    const uint64_t other = is_sunday ? sunday_ : weekday_;
    const uint64_t pair = nth % (demand_ * other);
    return supply ? pair % other : pair / other;
  }
  std::unique_ptr<RandomSource> Clone() const override {
    return std::make_unique<EveryPair>(*this);
  }

 private:
  uint64_t demand_, weekday_, sunday_;
  uint64_t draws_ = 0;
};

// Every count's days as the simulation priced them.
class DayKeeper : public WeekSink {
 public:
  void BeginCount(int32_t) override { counts.emplace_back(); }
  void Week(int32_t, int64_t, const TWeekRecord& week) override {
    for (const TDayRecord& day : week.Days) counts.back().push_back(day);
  }
  void EndCount(const TDriverTotals&) override {}
  std::vector<std::vector<TDayRecord>> counts;
};

struct Enumerated {
  DayKeeper days;
  int64_t weeks = 0;
};

// Every pair of draw indices as a day, priced by the simulation itself.
Enumerated EnumerateDays(TScenario s) {
  const auto size = [](const TFreqTable& t) { return static_cast<uint64_t>(t.MaxIndex() + 1); };
  const uint64_t d = size(s.DemandTable), w = size(s.WeekdaySupply), u = size(s.WeekendSupply);
  Enumerated out;
  out.weeks = static_cast<int64_t>(d * w * u);
  s.WeekCount = static_cast<int32_t>(out.weeks);
  TDataTable totals;
  SimulationHooks hooks;
  hooks.weeks = &out.days;
  RunSimulation(s, EveryPair(d, w, u), totals, hooks);
  return out;
}

// Small tables with negative values, zero and negative frequencies, the
// overlap rule, negative supply and negative costs.
std::vector<TScenario> AwkwardScenarios() {
  return {
      Scenario(Table({{3, 2}, {5, 1}, {8, 3}}), Table({{0, 1}, {2, 2}}), Table({{1, 3}}), 0, 9,
               {100, 150, 400}),
      Scenario(Table({{-2, 2}, {4, 0}, {6, 3}, {9, -2}, {12, 2}}),
               Table({{-3, 2}, {1, -1}, {2, 2}, {0, 1}}), Table({{5, 1}, {-1, 2}, {0, 0}}), -4, 14,
               {70, -30, 250}),
      Scenario(Table({{10, 1}, {7, 3}, {10, 2}, {1, -3}, {4, 4}}), Table({{3, 2}, {3, 1}, {9, 1}}),
               Table({{0, 2}, {2, -1}, {6, 2}}), 2, 12, {-40, 90, 60}),
  };
}

TEST(ExactAnalysis, MeansEqualEveryPairOfIndicesPricedByTheSimulation) {
  for (const TScenario& s : AwkwardScenarios()) {
    const Enumerated run = EnumerateDays(s);
    const ExactAnalysis analysis(s);
    ASSERT_TRUE(analysis.Possible());
    const TUnitCosts costs = CostsOf(s);
    ASSERT_TRUE(analysis.Narrow(costs, s.MinDrivers, s.MaxDrivers));
    // The run's days are every pair of each day type, each as often, so its
    // sums are the numerators over 7 x weeks.
    ASSERT_EQ(analysis.Denominator(), __int128{7} * run.weeks);
    std::size_t i = 0;
    analysis.Sweep(costs, s.MinDrivers, s.MaxDrivers, [&](const TLongRunCount& count) {
      TPriced<__int128> brute;
      for (const TDayRecord& day : run.days.counts[i]) {
        brute.DriverPay += day.DriverPay;
        brute.HiredPay += day.HiredPay;
        brute.PenaltyPay += day.PenaltyPay;
        brute.ServedPermanent += day.Demand - day.Shortage;
        brute.ServedHired += day.HiredUsed;
        brute.Unserved += day.Unserved;
      }
      SCOPED_TRACE("drivers " + std::to_string(count.Drivers));
      EXPECT_EQ(count.Drivers, s.MinDrivers + static_cast<int64_t>(i));
      EXPECT_TRUE(count.Sums.DriverPay == brute.DriverPay);
      EXPECT_TRUE(count.Sums.HiredPay == brute.HiredPay);
      EXPECT_TRUE(count.Sums.PenaltyPay == brute.PenaltyPay);
      EXPECT_TRUE(count.Sums.ServedPermanent == brute.ServedPermanent);
      EXPECT_TRUE(count.Sums.ServedHired == brute.ServedHired);
      EXPECT_TRUE(count.Sums.Unserved == brute.Unserved);
      ++i;
    });
    EXPECT_EQ(i, run.days.counts.size());
  }
}

// A stretch's counts are figured from the sums at its start, so a hinge
// ending inside one would show as a count that differs from the sweep's.
TEST(ExactAnalysis, StretchesCoverTheCountsAndGiveTheSweepsFigures) {
  std::vector<TScenario> scenarios = AwkwardScenarios();
  scenarios.push_back(Example());
  scenarios.back().MinDrivers = -3;
  scenarios.back().MaxDrivers = 60;
  // Sums past 128 bits: the wide path.
  scenarios.push_back(Scenario(Table({{3, 2000000000}, {8, 2000000000}}),
                               Table({{0, 2000000000}, {2, 2000000000}}), Table({{1, 2000000000}}),
                               0, 12, {100000, 150000, 400000000}));
  for (const TScenario& s : scenarios) {
    const ExactAnalysis analysis(s);
    const TUnitCosts costs = CostsOf(s);
    std::vector<TLongRunCount> swept;
    analysis.Sweep(costs, s.MinDrivers, s.MaxDrivers,
                   [&](const TLongRunCount& count) { swept.push_back(count); });
    int64_t next = s.MinDrivers;
    std::size_t stretches = 0;
    analysis.SweepStretches(costs, s.MinDrivers, s.MaxDrivers, [&](const TLongRunStretch& st) {
      ASSERT_EQ(st.First, next);
      ASSERT_LE(st.First, st.Last);
      for (int64_t n = st.First; n <= st.Last; ++n) {
        const TLongRunCount at = st.At(n);
        const TLongRunCount& want = swept[static_cast<std::size_t>(n - s.MinDrivers)];
        SCOPED_TRACE("drivers " + std::to_string(n));
        EXPECT_EQ(at.Drivers, n);
        EXPECT_EQ(at.Wide, want.Wide);
        EXPECT_TRUE(at.Sums.Cost() == want.Sums.Cost() &&
                    at.Sums.ServedHired == want.Sums.ServedHired &&
                    at.Sums.Unserved == want.Sums.Unserved);
        EXPECT_TRUE(at.WideSums.Cost() == want.WideSums.Cost() &&
                    at.WideSums.ServedHired == want.WideSums.ServedHired &&
                    at.WideSums.Unserved == want.WideSums.Unserved);
        EXPECT_EQ(at.PerDay().Cost(), want.PerDay().Cost());
        EXPECT_EQ(at.PerDay().ServedPermanent, want.PerDay().ServedPermanent);
      }
      next = st.Last + 1;
      ++stretches;
    });
    EXPECT_EQ(next, int64_t{s.MaxDrivers} + 1);
    // Far fewer stretches than counts once the counts pass every hinge.
    if (s.MaxDrivers == 60) {
      EXPECT_LT(stretches, 30u);
    }
  }
}

// Var of one day type's cost from its days: every pair of that type comes
// equally often among them.
long double DayVariance(const std::vector<TDayRecord>& days, const std::vector<TDayRecord>* minus,
                        bool sunday) {
  long double sum = 0, squares = 0, n = 0;
  for (std::size_t k = 0; k < days.size(); ++k) {
    if ((k % 7 == 6) != sunday) continue;
    const long double x =
        static_cast<long double>(days[k].DayCost) - (minus != nullptr ? (*minus)[k].DayCost : 0);
    sum += x;
    squares += x * x;
    ++n;
  }
  return squares / n - (sum / n) * (sum / n);
}

TEST(ExactAnalysis, WeekVariancesEqualEveryPairOfIndices) {
  for (const TScenario& s : AwkwardScenarios()) {
    const Enumerated run = EnumerateDays(s);
    const ExactAnalysis analysis(s);
    for (const int64_t reference : {int64_t{s.MinDrivers}, int64_t{s.MinDrivers} + 3}) {
      const auto& base = run.days.counts[static_cast<std::size_t>(reference - s.MinDrivers)];
      analysis.SweepSpread(
          CostsOf(s), s.MinDrivers, s.MaxDrivers, reference, [&](const TLongRunSpread& spread) {
            const auto& days =
                run.days.counts[static_cast<std::size_t>(spread.Drivers - s.MinDrivers)];
            const long double own =
                6 * DayVariance(days, nullptr, false) + DayVariance(days, nullptr, true);
            const long double diff =
                6 * DayVariance(days, &base, false) + DayVariance(days, &base, true);
            SCOPED_TRACE("drivers " + std::to_string(spread.Drivers));
            EXPECT_NEAR(static_cast<double>(spread.WeekVariance), static_cast<double>(own),
                        1e-9 * static_cast<double>(own) + 1e-9);
            EXPECT_NEAR(static_cast<double>(spread.DiffWeekVariance), static_cast<double>(diff),
                        1e-9 * static_cast<double>(diff) + 1e-9);
          });
    }
  }
}

// Over a long seeded run, each count's mean day lies within five standard
// errors of its exact cost: for the example, and for it with tables of
// their own for Sunday's and Friday's demand and Friday's supply.
TEST(ExactAnalysis, MeansAgreeWithALongSimulation) {
  TScenario week = Example();
  week.DayDemand[6] = Table({{5, 3}, {8, 4}, {12, 1}});
  week.DayDemand[4] = Table({{14, 2}, {18, 3}, {22, 1}});
  week.DaySupply[4] = Table({{0, 1}, {1, 1}});
  for (TScenario s : {Example(), week}) {
    s.WeekCount = 20000;
    TDataTable totals;
    RunSimulation(s, Xoshiro256(2026), totals);
    const ExactAnalysis analysis(s);
    std::vector<long double> means, variances;
    analysis.Sweep(CostsOf(s), s.MinDrivers, s.MaxDrivers,
                   [&](const TLongRunCount& c) { means.push_back(c.Cost()); });
    analysis.SweepSpread(CostsOf(s), s.MinDrivers, s.MaxDrivers, s.MinDrivers,
                         [&](const TLongRunSpread& c) { variances.push_back(c.WeekVariance); });
    ASSERT_EQ(means.size(), totals.size());
    for (std::size_t i = 0; i < totals.size(); ++i) {
      const double mean = static_cast<double>(totals[i].TotalCost) / (7.0 * s.WeekCount);
      // The run's daily mean has the standard error sqrt(Var(week) / W) / 7;
      // five of them leave one failure in millions of seeds.
      const double se = std::sqrt(static_cast<double>(variances[i]) / s.WeekCount) / 7;
      EXPECT_NEAR(mean, static_cast<double>(means[i]), 5 * se) << "count " << totals[i].Drivers;
    }
  }
}

// One count's cost is 100 n + 150 max(10 - n, 0) a day: 9 drivers cost 5 %
// more than the optimum of 10, 11 drivers 10 % more, 8 drivers 10 % more.
TScenario Certain() {
  return Scenario(Table({{10, 2}}), Table({{0, 2}}), Table({{0, 2}}), 6, 12, {100, 0, 150});
}

TEST(LongRun, OptimumAndThePracticallyOptimalSetByTolerance) {
  const TScenario s = Certain();
  const ExactAnalysis analysis(s);
  const struct {
    TTolerance tolerance;
    std::vector<int64_t> set;
  } cases[] = {
      {{0, 1}, {10}},
      {{4999, 1000}, {10}},
      {{5, 1}, {9, 10}},  // exactly 5 % is within
      {{10, 1}, {8, 9, 10, 11}},
      {{100, 1}, {6, 7, 8, 9, 10, 11, 12}},
  };
  for (const auto& c : cases) {
    const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), c.tolerance);
    EXPECT_EQ(run.OptimumDrivers(), 10);
    EXPECT_EQ(run.DayCost(run.Optimum), 1000);
    std::vector<int64_t> set;
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (run.PracticallyOptimal[i]) set.push_back(run.Drivers(i));
    }
    EXPECT_EQ(set, c.set) << c.tolerance.Percent() << " %";
    // No spread at all: a single week tells every count apart.
    EXPECT_EQ(run.SuggestedWeeks,
              c.set.size() == run.size() ? std::nullopt : std::optional<int64_t>(1));
  }
}

TEST(LongRun, TiesGoToTheSmallerCount) {
  // Every count up to 10 costs 1000 a day.
  TScenario s = Certain();
  s.PenaltyCost = 100;
  const ExactAnalysis analysis(s);
  EXPECT_EQ(AnalyseLongRun(analysis, s, CostsOf(s), {}).OptimumDrivers(), 6);
  s.MinDrivers = 9;
  EXPECT_EQ(AnalyseLongRun(ExactAnalysis(s), s, CostsOf(s), {}).OptimumDrivers(), 9);
}

// The chance that a normal difference of mean ratio x sd over a week is not
// above 0 in W weeks, summed over the ratios.
double Risk(const std::vector<double>& ratios, int64_t weeks) {
  double sum = 0;
  for (const double r : ratios)
    sum += 0.5 * std::erfc(r * std::sqrt(double(weeks)) / std::sqrt(2.0));
  return sum;
}

TEST(WeeksForRisk, IsTheLeastNumberOfWeeksWithinTheRisk) {
  const std::vector<double> cases[] = {
      {0.1},                    // one count: (1.645 / 0.1)^2, rounded up
      {0.1, 0.1},               // two alike need more than one
      {0.05, 0.3, 2, 40, 1e6},  // far counts add nothing
      {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
      {1e-4},
  };
  for (const std::vector<double>& ratios : cases) {
    const std::optional<int64_t> weeks = WeeksForRisk(ratios, 0.05);
    ASSERT_TRUE(weeks);
    EXPECT_LE(Risk(ratios, *weeks), 0.05) << ratios[0];
    if (*weeks > 1) {
      EXPECT_GT(Risk(ratios, *weeks - 1), 0.05) << ratios[0];
    }
  }
  // A single week can be enough, and is the least there is.
  EXPECT_EQ(WeeksForRisk({5.0}, 0.05), 1);
  EXPECT_EQ(WeeksForRisk({std::numeric_limits<double>::infinity()}, 0.05), 1);
  EXPECT_EQ(WeeksForRisk({}, 0.05), std::nullopt);
}

// At the suggested weeks, seeded runs name a practically optimal count in at
// least 95 % of them, less the binomial margin of the batch.
TEST(LongRun, SuggestedWeeksKeepTheirPromise) {
  for (const TScenario& base : {Example(), RareCostlyDay()}) {
    const ExactAnalysis analysis(base);
    const TLongRun truth = AnalyseLongRun(analysis, base, CostsOf(base), {});
    ASSERT_TRUE(truth.SuggestedWeeks);
    TScenario s = base;
    s.WeekCount = static_cast<int32_t>(*truth.SuggestedWeeks);
    constexpr int kRuns = 400;
    int named = 0;
    for (int seed = 1; seed <= kRuns; ++seed) {
      TDataTable totals;
      RunSimulation(s, Xoshiro256(seed), totals);
      int32_t best = 0;
      int64_t cost = 0;
      SelectBest(totals, best, cost);
      named += truth.PracticallyOptimal[static_cast<std::size_t>(best - s.MinDrivers)] ? 1 : 0;
    }
    const double margin = 3 * std::sqrt(0.95 * 0.05 / kRuns);
    EXPECT_GE(named, (0.95 - margin) * kRuns) << s.WeekCount << " weeks";
  }
}

// The suggested weeks weigh every count that is not practically optimal;
// the analysis stops looking once the counts past the last hinge are surely
// too far off to matter. Here every count is looked at, and the answers
// must agree.
TEST(LongRun, SuggestedWeeksAsIfEveryCountWereLookedAt) {
  std::vector<std::pair<TScenario, TTolerance>> cases;
  for (TScenario s : AwkwardScenarios()) {
    s.MaxDrivers += 300;
    cases.push_back({s, {}});
  }
  // A rare rush of 50 orders, and a driver costs a little more than the
  // penalties he saves: the optimum keeps none, every count up to 50 is as
  // close to it, and the next few past the last hinge are nearly as close.
  const TScenario rush =
      Scenario(Table({{0, 99}, {50, 1}}), Table({{0, 1}}), Table({{0, 1}}), 0, 14000, {1, 200, 90});
  cases.push_back({rush, {}});
  TScenario wide = Example();  // the set reaches past the last hinge
  wide.MaxDrivers = 400;
  cases.push_back({wide, {30, 1}});
  cases.push_back({wide, {0, 1}});
  TScenario free = Example();
  free.DriverCost = 0;
  free.MaxDrivers = 200;
  cases.push_back({free, {0, 1}});
  cases.push_back({Certain(), {0, 1}});
  for (const auto& [s, tolerance] : cases) {
    const ExactAnalysis analysis(s);
    const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), tolerance);
    std::vector<double> every;
    analysis.SweepSpread(CostsOf(s), s.MinDrivers, s.MaxDrivers, run.OptimumDrivers(),
                         [&](const TLongRunSpread& spread) {
                           const auto i = static_cast<std::size_t>(spread.Drivers - run.First);
                           if (run.PracticallyOptimal[i]) return;
                           const long double sd = std::sqrt(spread.DiffWeekVariance);
                           every.push_back(sd > 0
                                               ? static_cast<double>(7 * run.DiffVsOptimum(i) / sd)
                                               : std::numeric_limits<double>::infinity());
                         });
    EXPECT_EQ(run.SuggestedWeeks, WeeksForRisk(every, kWeeksRisk))
        << s.MinDrivers << ".." << s.MaxDrivers << " at " << s.DriverCost;
  }
}

// Tables whose frequencies add up far past 2^31: every count's cost, the
// optimum with its ties and the practically optimal set at full precision
// as the long way in rationals gives them.
TEST(LongRun, LargeFrequencyTotalsAgreeWithRationals) {
  const auto rational = [](const TWideInt& num, const TWideInt& den) {
    return Rational(BigInt(num.str()), BigInt(den.str()));
  };
  for (const auto& [name, s] : LargeFrequencyCases()) {
    SCOPED_TRACE(name);
    const ExactAnalysis analysis(s);
    ASSERT_TRUE(analysis.Possible());
    EXPECT_FALSE(analysis.Narrow(CostsOf(s), s.MinDrivers, s.MaxDrivers));
    const std::vector<RationalDay> days = ExpectedDays(s, CostsOfScenario(s));
    const struct {
      TTolerance tolerance;
      Rational percent;
    } tolerances[] = {{{0, 1}, 0}, {{}, Rational(1, 10)}, {{5, 1}, 5}};
    for (const auto& t : tolerances) {
      const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), t.tolerance);
      EXPECT_TRUE(run.Wide);
      EXPECT_EQ(run.OptimumDrivers(), RationalOptimum(s, days));
      std::vector<int64_t> set;
      for (std::size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(rational(run.CostSum(i), run.Days()), days[i].cost) << run.Drivers(i);
        if (run.PracticallyOptimal[i]) set.push_back(run.Drivers(i));
      }
      EXPECT_EQ(set, RationalPracticallyOptimal(s, days, t.percent)) << t.percent;
    }
  }
  // The reported case: 25 and 26 drivers (and 27) cost exactly the same.
  const TScenario reported = LargeFrequencyCases()[0].scenario;
  EXPECT_EQ(ExpectedDay(reported, CostsOfScenario(reported), 25).cost,
            Rational(285209666135, 227685473));
  EXPECT_EQ(ExpectedDay(reported, CostsOfScenario(reported), 27).cost,
            Rational(285209666135, 227685473));
}

// The 128-bit sums are taken only with 16 times headroom below 2^125 over
// the denominator times the largest day the bound allows, whose hired pay
// counts twice the orders: a count's hired drivers are its shortage less
// its unserved orders, each as many as the orders. Here the denominator is
// 14 f^3 and the orders 3 (demand 1, supply 1, one driver), so the hired
// cost decides which side of the line the tables are on; both sides give
// the sums of the long way.
TEST(ExactAnalysis, TheNarrowSumsKeepTheirHeadroom) {
  constexpr int32_t f = 275190126;  // 14 f^3 between 2^121 / (6 H + 3) and 2^121 / (3 H + 3)
  TScenario s = Scenario(Table({{0, f}, {1, f}}), Table({{1, f}}), Table({{1, f}}), 0, 1, {});
  const struct {
    int32_t hired;
    bool narrow;
  } cases[] = {{INT32_MAX, false}, {INT32_MAX / 2 - 1, true}};
  for (const auto& c : cases) {
    s.HiredCost = c.hired;
    const ExactAnalysis analysis(s);
    EXPECT_EQ(analysis.Narrow(CostsOf(s), 0, 1), c.narrow) << c.hired;
    const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{});
    const std::vector<RationalDay> days = ExpectedDays(s, CostsOfScenario(s));
    for (std::size_t i = 0; i < run.size(); ++i) {
      EXPECT_EQ(Rational(BigInt(run.CostSum(i).str()), BigInt(run.Days().str())), days[i].cost);
    }
  }
}

// Scenarios whose days have tables of their own, each with what it shows.
struct DayTableCase {
  const char* name;
  TScenario scenario;
};

std::vector<DayTableCase> DayTableCases() {
  const TScenario base = Scenario(Table({{3, 2}, {5, 1}, {8, 3}}), Table({{0, 1}, {2, 2}}),
                                  Table({{1, 3}, {4, 1}}), 0, 12, {100, 150, 400});
  std::vector<DayTableCase> cases;
  TScenario sunday = base;
  sunday.DayDemand[6] = Table({{1, 2}, {2, 1}});
  cases.push_back({"a quiet Sunday", sunday});
  TScenario seven = base;
  for (int day = 0; day < 7; ++day) {
    seven.DayDemand[day] = Table({{day, 1}, {day + 4, 2}, {2 * day + 1, day + 1}});
  }
  cases.push_back({"every day its own demand", seven});
  TScenario supply = base;
  supply.DaySupply[2] = Table({{0, 3}, {5, 1}});
  supply.DaySupply[5] = Table({{-1, 1}, {3, 1}});  // a negative supply floors the unserved
  cases.push_back({"supply of Wednesday and Saturday", supply});
  TScenario both = base;
  both.DayDemand[4] = Table({{9, 1}, {11, 1}});
  both.DaySupply[4] = Table({{1, 1}});
  both.DaySupply[4]->Add(2, 1);
  cases.push_back({"demand and supply of Friday", both});
  // Seven demand tables of 2^30 indices: the product of every table's
  // indices leaves the judged widths, the common multiple does not.
  TScenario wide = base;
  for (int day = 0; day < 7; ++day) {
    wide.DayDemand[day] = Table({{day + 2, 1 << 29}, {day + 5, (1 << 29) - day}});
    wide.DayDemand[day]->Add(day + 9, day);
  }
  cases.push_back({"seven tables of huge frequencies", wide});
  return cases;
}

Rational AsRational(const TWideInt& num, const TWideInt& den) {
  return Rational(BigInt(num.str()), BigInt(den.str()));
}

// Every count's cost, the optimum and the set, and the spread of the weeks,
// against the day-by-day enumeration in rationals.
TEST(ExactAnalysis, DayTablesAgreeWithRationals) {
  for (const DayTableCase& c : DayTableCases()) {
    SCOPED_TRACE(c.name);
    const TScenario& s = c.scenario;
    const ExactAnalysis analysis(s);
    ASSERT_TRUE(analysis.Possible());
    const RationalCosts costs = CostsOfScenario(s);
    const std::vector<RationalDay> days = ExpectedDays(s, costs);
    for (const auto& [tolerance, percent] :
         {std::pair{TTolerance{0, 1}, Rational(0)}, std::pair{TTolerance{10, 1}, Rational(10)}}) {
      const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), tolerance);
      EXPECT_EQ(run.OptimumDrivers(), RationalOptimum(s, days));
      std::vector<int64_t> set;
      for (std::size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(AsRational(run.CostSum(i), run.Days()), days[i].cost) << run.Drivers(i);
        if (run.PracticallyOptimal[i]) set.push_back(run.Drivers(i));
      }
      EXPECT_EQ(set, RationalPracticallyOptimal(s, days, percent));
    }
    analysis.Sweep(CostsOf(s), s.MinDrivers, s.MaxDrivers, [&](const TLongRunCount& count) {
      const RationalDay& day = days[static_cast<std::size_t>(count.Drivers - s.MinDrivers)];
      const TLongRunCount wide = Widened(count);
      EXPECT_EQ(AsRational(wide.WideSums.ServedHired, wide.WideDenominator), day.hired);
      EXPECT_EQ(AsRational(wide.WideSums.Unserved, wide.WideDenominator), day.unserved);
    });
    const int64_t reference = s.MinDrivers + 4;
    analysis.SweepSpread(
        CostsOf(s), s.MinDrivers, s.MaxDrivers, reference, [&](const TLongRunSpread& spread) {
          const double own =
              WeekVariance(s, costs, spread.Drivers, std::nullopt).convert_to<double>();
          const double diff =
              WeekVariance(s, costs, spread.Drivers, reference).convert_to<double>();
          SCOPED_TRACE("drivers " + std::to_string(spread.Drivers));
          EXPECT_NEAR(static_cast<double>(spread.WeekVariance), own, 1e-9 * own + 1e-9);
          EXPECT_NEAR(static_cast<double>(spread.DiffWeekVariance), diff, 1e-9 * diff + 1e-9);
        });
  }
}

// Seven demand tables whose draw indices are distinct primes near 2^30 have
// no common multiple the sums can hold: the analysis is left out, and says
// why.
TEST(ExactAnalysis, DayTablesWithoutACommonMultipleWithinTheWidthsAreLeftOut) {
  TScenario s =
      Scenario(Table({{3, 2}}), Table({{0, 1}, {2, 2}}), Table({{1, 3}}), 0, 9, {100, 150, 400});
  const int32_t primes[] = {1073741789, 1073741783, 1073741741, 1073741723,
                            1073741719, 1073741717, 1073741689};
  for (int day = 0; day < 7; ++day) s.DayDemand[day] = Table({{day, primes[day]}});
  const ExactAnalysis analysis(s);
  EXPECT_FALSE(analysis.Possible());
  EXPECT_TRUE(analysis.IndicesTooMany());
  const std::vector<Finding> found = FindingsOfTheAnalysis(analysis);
  ASSERT_EQ(found.size(), 1U);
  EXPECT_TRUE(std::get<LongRunLeftOut>(found[0].values).indices_too_many);
  // Three of them fit: 7 x 3 x 2 x 2^90 stays below the widths judged.
  for (int day = 3; day < 7; ++day) s.DayDemand[day].reset();
  EXPECT_TRUE(ExactAnalysis(s).Possible());
}

// A Friday of twice the orders moves the optimum up from what the daily
// table alone gives; the same table given for every day is the daily one.
TEST(ExactAnalysis, ADaysTableMovesTheOptimumAndAWeekOfOneTableIsTheDailyOne) {
  const TScenario daily = Scenario(Table({{10, 1}, {12, 1}}), Table({{0, 1}, {1, 1}}),
                                   Table({{0, 1}, {1, 1}}), 5, 40, {100, 500, 900});
  const auto optimum = [](const TScenario& s) {
    const ExactAnalysis analysis(s);
    return AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{}).OptimumDrivers();
  };
  TScenario friday = daily;
  friday.DayDemand[4] = Table({{20, 1}, {24, 1}});
  EXPECT_EQ(optimum(daily), RationalOptimum(daily, ExpectedDays(daily, CostsOfScenario(daily))));
  EXPECT_GT(optimum(friday), optimum(daily));
  EXPECT_EQ(optimum(friday),
            RationalOptimum(friday, ExpectedDays(friday, CostsOfScenario(friday))));
  TScenario every = daily;
  for (auto& day : every.DayDemand) day = every.DemandTable;
  const ExactAnalysis a(daily), b(every);
  const TLongRun x = AnalyseLongRun(a, daily, CostsOf(daily), TTolerance{});
  const TLongRun y = AnalyseLongRun(b, every, CostsOf(every), TTolerance{});
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(AsRational(x.CostSum(i), x.Days()), AsRational(y.CostSum(i), y.Days()));
  }
  EXPECT_EQ(x.SuggestedWeeks, y.SuggestedWeeks);
}

}  // namespace
