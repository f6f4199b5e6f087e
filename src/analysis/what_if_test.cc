#include "analysis/what_if.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "example_scenario.h"
#include "large_frequencies.h"
#include "rational_long_run.h"

namespace {

TFreqTable Table(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  TFreqTable table;
  for (const auto& [value, freq] : entries) table.Add(value, freq);
  return table;
}

// One demand value, so that the cost of every count is plain: with 2 orders
// a day, one hired driver at hand and every cost 2, counts 0, 1 and 2 cost
// 4 a day each and the smaller count takes the tie.
TScenario ThreeWayTie() {
  TScenario s;
  s.DemandTable = Table({{2, 1}});
  s.WeekdaySupply = Table({{1, 1}});
  s.WeekendSupply = Table({{1, 1}});
  s.MinDrivers = 0;
  s.MaxDrivers = 4;
  s.WeekCount = 1;
  s.DriverCost = s.HiredCost = s.PenaltyCost = 2;
  return s;
}

// Demand with a rare peak, and negative supply on some Sundays.
TScenario RarePeak() {
  TScenario s = ExampleScenario(1);
  s.DemandTable = Table({{19, 30}, {20, 40}, {21, 29}, {30, 1}});
  s.WeekdaySupply = Table({{0, 50}, {1, 50}});
  s.WeekendSupply = Table({{-2, 1}, {1, 3}});
  s.MinDrivers = 10;
  s.MaxDrivers = 40;
  s.DriverCost = 2500;
  s.HiredCost = 3500;
  s.PenaltyCost = 40000;
  return s;
}

TUnitCosts With(TUnitCosts costs, TCostKind kind, int64_t value) {
  (kind == TCostKind::kDriver  ? costs.Driver
   : kind == TCostKind::kHired ? costs.Hired
                               : costs.Penalty) = value;
  return costs;
}

int64_t OptimumAt(const ExactAnalysis& analysis, const TScenario& s, const TUnitCosts& costs) {
  return AnalyseLongRun(analysis, s, costs, TTolerance{}, false).OptimumDrivers();
}

// At a finite end the best count is the same, one rouble beyond it another;
// an open end keeps the best count however far the cost goes.
TEST(RangeCosts, TheBestCountChangesJustBeyondEachEnd) {
  for (const TScenario& s : {ExampleScenario(1), ThreeWayTie(), RarePeak()}) {
    const ExactAnalysis analysis(s);
    const TUnitCosts costs = CostsOf(s);
    const int64_t optimum = OptimumAt(analysis, s, costs);
    const TCostRanges ranges = RangeCosts(analysis, s, costs, optimum);
    EXPECT_EQ(ranges.Optimum, optimum);
    const std::pair<TCostKind, const TWholeRange*> kinds[] = {
        {TCostKind::kDriver, &ranges.Driver},
        {TCostKind::kHired, &ranges.Hired},
        {TCostKind::kPenalty, &ranges.Penalty}};
    for (const auto& [kind, range] : kinds) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " of the scenario with " +
                   std::to_string(s.MinDrivers) + ".." + std::to_string(s.MaxDrivers));
      const auto at = [&](__int128 value) {
        return OptimumAt(analysis, s, With(costs, kind, static_cast<int64_t>(value)));
      };
      constexpr int64_t kFar = 1'000'000'000;
      const __int128 low = range->Low.value_or(-kFar), high = range->High.value_or(kFar);
      for (const __int128 inside : {low, high, (low + high) / 2}) EXPECT_EQ(at(inside), optimum);
      if (range->Low) {
        EXPECT_NE(at(low - 1), optimum);
      }
      if (range->High) {
        EXPECT_NE(at(high + 1), optimum);
      }
    }
  }
  // The tie: the penalty may rise to 2 and no further, since 1 driver then
  // costs less than none; nothing makes a smaller count best.
  const TScenario tie = ThreeWayTie();
  const TCostRanges ranges = RangeCosts(ExactAnalysis(tie), tie, CostsOf(tie), 0);
  EXPECT_EQ(ranges.Penalty.Low, std::nullopt);
  EXPECT_EQ(ranges.Penalty.High, 2);
  EXPECT_EQ(ranges.Driver.Low, 2);
  EXPECT_EQ(ranges.Driver.High, std::nullopt);
}

// The ranges fed every count's line, the long way.
TCostRanges RangeByEveryCount(const ExactAnalysis& analysis, const TScenario& s,
                              const TUnitCosts& costs, int64_t optimum) {
  using Lines = std::array<TCostLine<__int128>, 3>;
  const auto lines_of = [&](const TLongRunCount& c) {
    const TPriced<__int128>& p = c.Sums;
    return Lines{{{p.HiredPay + p.PenaltyPay, analysis.Denominator() * c.Drivers},
                  {p.DriverPay + p.PenaltyPay, p.ServedHired},
                  {p.DriverPay + p.HiredPay, p.Unserved}}};
  };
  Lines best;
  analysis.Sweep(costs, optimum, optimum, [&](const TLongRunCount& c) { best = lines_of(c); });
  std::array<CostRanging<__int128>, 3> ranging = {
      {{optimum, best[0]}, {optimum, best[1]}, {optimum, best[2]}}};
  analysis.Sweep(costs, s.MinDrivers, s.MaxDrivers, [&](const TLongRunCount& c) {
    const Lines lines = lines_of(c);
    for (std::size_t k = 0; k < 3; ++k) ranging[k].Add(c.Drivers, lines[k]);
  });
  return {optimum, ranging[0].Range(), ranging[1].Range(), ranging[2].Range()};
}

// Only the ends of the stretches where nothing changes are tried: random
// small scenarios, with negative values and costs, ties and flat stretches,
// must give what every count's line gives.
TEST(RangeCosts, EqualTheRangesOfEveryCountsLine) {
  std::mt19937 random(18);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto table = [&](int low, int high) {
    TFreqTable t;
    for (int k = pick(1, 5); k > 0; --k) t.Add(pick(low, high), pick(-1, 6));
    t.Add(pick(low, high), 1);
    return t;
  };
  for (int round = 0; round < 400; ++round) {
    TScenario s;
    s.DemandTable = table(-3, 30);
    s.WeekdaySupply = table(-2, 8);
    s.WeekendSupply = table(-2, 5);
    s.MinDrivers = pick(-5, 15);
    s.MaxDrivers = s.MinDrivers + pick(0, 45);
    s.WeekCount = 1;
    s.DriverCost = pick(-20, 300);
    s.HiredCost = pick(-20, 400);
    s.PenaltyCost = pick(0, 1) != 0 ? s.HiredCost : pick(-20, 900);
    const ExactAnalysis analysis(s);
    if (!analysis.Possible()) continue;
    const TUnitCosts costs = CostsOf(s);
    ASSERT_TRUE(analysis.Narrow(costs, s.MinDrivers, s.MaxDrivers));
    const int64_t optimum = OptimumAt(analysis, s, costs);
    const TCostRanges got = RangeCosts(analysis, s, costs, optimum);
    const TCostRanges want = RangeByEveryCount(analysis, s, costs, optimum);
    SCOPED_TRACE(round);
    for (const auto& [g, w] : {std::pair{got.Driver, want.Driver}, std::pair{got.Hired, want.Hired},
                               std::pair{got.Penalty, want.Penalty}}) {
      EXPECT_TRUE(g.Low == w.Low) << (g.Low ? WholeText(*g.Low) : "open") << " against "
                                  << (w.Low ? WholeText(*w.Low) : "open");
      EXPECT_TRUE(g.High == w.High) << (g.High ? WholeText(*g.High) : "open") << " against "
                                    << (w.High ? WholeText(*w.High) : "open");
    }
  }
}

// Each point against a separate analysis of the scenario edited to its
// costs; the first axis turns slowest.
TEST(SweepCosts, EveryPointIsTheAnswerOfTheEditedScenario) {
  const TScenario s = RarePeak();
  const std::vector<TSweepAxis> axes = {{TCostKind::kPenalty, 1000, 90000, 29000},
                                        {TCostKind::kHired, 3000, 5000, 1000}};
  const ExactAnalysis analysis(s);
  std::vector<std::pair<int64_t, int64_t>> seen;
  SweepCosts(analysis, s, axes, TTolerance{}, nullptr, [&](const TSweepPoint& point) {
    seen.push_back({point.Costs.Penalty, point.Costs.Hired});
    EXPECT_EQ(point.Costs.Driver, s.DriverCost);
    TScenario edited = s;
    edited.PenaltyCost = static_cast<int32_t>(point.Costs.Penalty);
    edited.HiredCost = static_cast<int32_t>(point.Costs.Hired);
    const ExactAnalysis own(edited);
    const TLongRun run = AnalyseLongRun(own, edited, CostsOf(edited), TTolerance{});
    EXPECT_EQ(point.Optimum, run.OptimumDrivers());
    EXPECT_EQ(point.OptimumDayCost(), run.DayCost(run.Optimum));
    EXPECT_EQ(point.PracticallyOptimal, CountRanges(run.First, run.PracticallyOptimal));
    EXPECT_TRUE(point.SharesDefined());
    EXPECT_TRUE(point.Days == run.Days());
    EXPECT_FALSE(point.ServiceOptimum.has_value());
  });
  const std::vector<std::pair<int64_t, int64_t>> grid = {
      {1000, 3000},  {1000, 4000},  {1000, 5000},  {30000, 3000}, {30000, 4000}, {30000, 5000},
      {59000, 3000}, {59000, 4000}, {59000, 5000}, {88000, 3000}, {88000, 4000}, {88000, 5000}};
  EXPECT_EQ(seen, grid);
}

// Expected unserved orders and demand of every count over every pair of
// table values, and the cost, done the long way: nonnegative supply only.
struct Scanned {
  std::vector<long double> share_unserved, cost;
};
Scanned ScanEveryDay(const TScenario& s) {
  Scanned out;
  const int64_t d = s.DemandTable.MaxIndex() + 1, w = s.WeekdaySupply.MaxIndex() + 1,
                u = s.WeekendSupply.MaxIndex() + 1;
  for (int64_t n = s.MinDrivers; n <= s.MaxDrivers; ++n) {
    long double unserved = 0, demand = 0, cost = 0;
    for (int64_t i = 0; i < d; ++i) {
      const int64_t orders = s.DemandTable.ValueAt(i);
      for (const auto& [table, weight, count] :
           {std::tuple{&s.WeekdaySupply, 6.0L / w, w}, std::tuple{&s.WeekendSupply, 1.0L / u, u}}) {
        for (int64_t j = 0; j < count; ++j) {
          const int64_t shortage = std::max<int64_t>(orders - n, 0);
          const int64_t left = std::max<int64_t>(shortage - table->ValueAt(j), 0);
          unserved += weight * left;
          demand += weight * orders;
          cost +=
              weight * (n * s.DriverCost + (shortage - left) * s.HiredCost + left * s.PenaltyCost);
        }
      }
    }
    out.share_unserved.push_back(unserved / demand);
    out.cost.push_back(cost / d / 7);
  }
  return out;
}

TEST(ServiceOptimum, IsTheCheapestCountWithinTheLimit) {
  TScenario s = RarePeak();
  s.WeekendSupply = Table({{0, 1}, {1, 3}});
  const ExactAnalysis analysis(s);
  const Scanned scanned = ScanEveryDay(s);
  const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{});
  for (const TServiceLimit limit : {TServiceLimit{0, 1}, TServiceLimit{1, 10}, TServiceLimit{2, 1},
                                    TServiceLimit{5, 1}, TServiceLimit{100, 1}}) {
    SCOPED_TRACE(limit.Percent());
    std::optional<int64_t> expected;
    long double least = 0;
    for (std::size_t i = 0; i < scanned.cost.size(); ++i) {
      if (scanned.share_unserved[i] * 100 > limit.Percent() + 1e-12) continue;
      if (!expected || scanned.cost[i] < least - 1e-9) {
        expected = s.MinDrivers + static_cast<int64_t>(i);
        least = scanned.cost[i];
      }
    }
    const TServiceCounts counts = CountsMeeting(analysis, s, limit);
    EXPECT_EQ(ServiceOptimum(run, counts), expected);
    EXPECT_EQ(counts.Any(), expected.has_value());
  }
  // No count of a short range keeps unserved orders at 0.1 %: the largest
  // count's share is given for the warning.
  s.MaxDrivers = 20;
  const ExactAnalysis short_range(s);
  const TServiceCounts none = CountsMeeting(short_range, s, TServiceLimit{1, 10});
  EXPECT_FALSE(none.Any());
  EXPECT_NEAR(none.LargestShare, ScanEveryDay(s).share_unserved.back(), 1e-15);
  EXPECT_FALSE(
      ServiceOptimum(AnalyseLongRun(short_range, s, CostsOf(s), TTolerance{}), none).has_value());
}

std::string EndText(const std::optional<TWholeEnd>& end) {
  return end ? WholeText(*end) : "open";
}

std::string EndText(const std::optional<BigInt>& end) {
  return end ? end->str() : "open";
}

// Each cost's range as the long way in rationals finds it.
void ExpectRationalRanges(const TCostRanges& got, const TScenario& s, int64_t optimum) {
  const TWholeRange* ranges[] = {&got.Driver, &got.Hired, &got.Penalty};
  for (int kind = 0; kind < 3; ++kind) {
    const RationalRange want = RationalCostRange(s, CostsOfScenario(s), kind, optimum);
    EXPECT_EQ(EndText(ranges[kind]->Low), EndText(want.low)) << "cost " << kind;
    EXPECT_EQ(EndText(ranges[kind]->High), EndText(want.high)) << "cost " << kind;
  }
}

// Ranging on tables whose sums outgrow 128 bits: every end as the long way
// in rationals finds it over every count of the range.
TEST(RangeCosts, LargeFrequencyTotalsAgreeWithRationals) {
  for (const auto& [name, s] : LargeFrequencyCases()) {
    SCOPED_TRACE(name);
    const ExactAnalysis analysis(s);
    const RationalCosts costs = CostsOfScenario(s);
    const int64_t optimum = RationalOptimum(s, ExpectedDays(s, costs));
    ExpectRationalRanges(RangeCosts(analysis, s, CostsOf(s), optimum), s, optimum);
  }
  // Where every count serves every order itself, the penalty and the hired
  // cost cannot matter, and the driver cost only below 0.
  const TScenario served = LargeFrequencyCases()[2].scenario;
  const TCostRanges r = RangeCosts(ExactAnalysis(served), served, CostsOf(served), 5);
  EXPECT_FALSE(r.Penalty.Low || r.Penalty.High || r.Hired.Low || r.Hired.High);
  EXPECT_EQ(EndText(r.Driver.Low), "0");
  EXPECT_EQ(EndText(r.Driver.High), "open");
}

// Random tables of large frequencies, negative values and costs, zero and
// negative frequencies and driver costs of 0 among them: the optimum, the
// practically optimal set and every ranging end as the long way finds them.
TEST(RangeCosts, RandomLargeTablesAgreeWithRationals) {
  std::mt19937 random(30);
  const auto pick = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  const auto table = [&](int low, int high) {
    TFreqTable t;
    for (int64_t k = pick(2, 7); k > 0; --k) {
      const int64_t freq = pick(0, 9) == 0 ? pick(-3, 0) : pick(1, INT32_MAX);
      t.Add(static_cast<int32_t>(pick(low, high)), static_cast<int32_t>(freq));
    }
    t.Add(static_cast<int32_t>(pick(low, high)), static_cast<int32_t>(pick(1, INT32_MAX)));
    return t;
  };
  int wide = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    TScenario s;
    s.DemandTable = table(-2, 14);
    s.WeekdaySupply = table(-2, 5);
    s.WeekendSupply = table(-2, 4);
    s.MinDrivers = static_cast<int32_t>(pick(-2, 8));
    s.MaxDrivers = s.MinDrivers + static_cast<int32_t>(pick(1, 14));
    s.WeekCount = 1;
    // Costs of a few thousand roubles or of any 32-bit size.
    const auto cost = [&](int64_t low, int64_t high) {
      return static_cast<int32_t>(pick(0, 1) == 0 ? pick(low, high) : pick(INT32_MIN, INT32_MAX));
    };
    s.DriverCost = pick(0, 2) == 0 ? 0 : cost(-100, 3000);
    s.HiredCost = cost(-500, 6000);
    s.PenaltyCost = cost(-500, 20000);
    const ExactAnalysis analysis(s);
    if (!analysis.Possible()) continue;
    wide += analysis.Narrow(CostsOf(s), s.MinDrivers, s.MaxDrivers) ? 0 : 1;
    const RationalCosts costs = CostsOfScenario(s);
    const std::vector<RationalDay> days = ExpectedDays(s, costs);
    const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{}, false);
    const int64_t optimum = RationalOptimum(s, days);
    ASSERT_EQ(run.OptimumDrivers(), optimum);
    std::vector<int64_t> set;
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (run.PracticallyOptimal[i]) set.push_back(run.Drivers(i));
    }
    EXPECT_EQ(set, RationalPracticallyOptimal(s, days, Rational(1, 10)));
    ExpectRationalRanges(RangeCosts(analysis, s, CostsOf(s), optimum), s, optimum);
  }
  EXPECT_GT(wide, 20);
}

// A sweep over such tables: each point's answer and shares exactly.
TEST(SweepCosts, LargeFrequencyTotalsAgreeWithRationals) {
  const TScenario s = LargeFrequencyCases()[1].scenario;
  const ExactAnalysis analysis(s);
  const std::vector<TSweepAxis> axes = {{TCostKind::kDriver, -3000, 9000, 4000}};
  int points = 0;
  SweepCosts(analysis, s, axes, TTolerance{}, nullptr, [&](const TSweepPoint& point) {
    RationalCosts costs = CostsOfScenario(s);
    costs.driver = point.Costs.Driver;
    const std::vector<RationalDay> days = ExpectedDays(s, costs);
    const int64_t optimum = RationalOptimum(s, days);
    const RationalDay& day = days[static_cast<std::size_t>(optimum - s.MinDrivers)];
    const auto rational = [&point](const TWideInt& num) {
      return Rational(BigInt(num.str()), BigInt(point.Days.str()));
    };
    EXPECT_EQ(point.Optimum, optimum);
    EXPECT_EQ(rational(point.OptimumCost), day.cost);
    EXPECT_EQ(rational(point.Permanent), day.permanent);
    EXPECT_EQ(rational(point.Hired), day.hired);
    EXPECT_EQ(rational(point.Unserved), day.unserved);
    const std::vector<int64_t> set = RationalPracticallyOptimal(s, days, Rational(1, 10));
    EXPECT_EQ(point.PracticallyOptimal.front().first, set.front());
    EXPECT_EQ(point.PracticallyOptimal.back().second, set.back());
    ++points;
  });
  EXPECT_EQ(points, 4);
}

// Hired drivers serve most orders here, so a share of the orders that left
// theirs out would be far off: the counts within each limit are those the
// long way finds, on narrow sums and on wide ones.
TEST(CountsMeeting, TheShareIsOfEveryOrderServedOrNot) {
  const TScenario narrow = [] {
    TScenario s = ThreeWayTie();
    s.DemandTable = Table({{6, 3}, {12, 1}, {2, 2}});
    s.WeekdaySupply = Table({{5, 2}, {0, 1}, {9, 1}});
    s.WeekendSupply = Table({{2, 1}, {7, 1}});
    s.MaxDrivers = 12;
    return s;
  }();
  for (const TScenario& s :
       {narrow, LargeFrequencyCases()[0].scenario, LargeFrequencyCases()[1].scenario}) {
    const ExactAnalysis analysis(s);
    const std::vector<RationalDay> days = ExpectedDays(s, CostsOfScenario(s));
    for (const TServiceLimit limit : {TServiceLimit{0, 1}, TServiceLimit{1, 1}, TServiceLimit{5, 1},
                                      TServiceLimit{125, 10}, TServiceLimit{30, 1}}) {
      std::vector<bool> want;
      for (const RationalDay& day : days) {
        const Rational orders = day.permanent + day.hired + day.unserved;
        want.push_back(day.unserved * 100 <= Rational(limit.numerator, limit.denominator) * orders);
      }
      const TServiceCounts got = CountsMeeting(analysis, s, limit);
      EXPECT_TRUE(got.SharesDefined);
      EXPECT_EQ(got.Meets, want) << limit.Percent() << " % of " << s.MinDrivers << ".."
                                 << s.MaxDrivers;
    }
  }
}

// Counts 4 to 10 all cost 1000 a day: within any limit, the cheapest is
// the smallest count that meets it.
TEST(ServiceOptimum, TiesGoToTheSmallerCount) {
  TScenario s;
  s.DemandTable = Table({{10, 2}});
  s.WeekdaySupply = Table({{4, 1}});
  s.WeekendSupply = Table({{4, 1}});
  s.MinDrivers = 4;
  s.MaxDrivers = 12;
  s.DriverCost = s.HiredCost = s.PenaltyCost = 100;
  const ExactAnalysis analysis(s);
  const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{});
  // 4 and 5 drivers leave 2 and 1 of 10 orders unserved.
  const struct {
    TServiceLimit limit;
    int64_t optimum;
  } cases[] = {{{100, 1}, 4}, {{10, 1}, 5}, {{0, 1}, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(ServiceOptimum(run, CountsMeeting(analysis, s, c.limit)), c.optimum)
        << c.limit.Percent();
  }
}

// An expected demand of no orders, or fewer: a share of it means nothing,
// so no count meets any limit and the sweep's shares are none.
TEST(CountsMeeting, NoExpectedOrdersNoShares) {
  for (const int32_t sunday : {0, -30}) {
    TScenario s = ThreeWayTie();
    s.DemandTable = Table({{-1, 6}, {1, 5}, {sunday, 1}});
    const ExactAnalysis analysis(s);
    const TServiceCounts counts = CountsMeeting(analysis, s, TServiceLimit{100, 1});
    EXPECT_FALSE(counts.SharesDefined) << sunday;
    EXPECT_FALSE(counts.Any()) << sunday;
    EXPECT_FALSE(ServiceOptimum(AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{}), counts));
    SweepCosts(analysis, s, {{TCostKind::kPenalty, 0, 2, 1}}, TTolerance{}, &counts,
               [](const TSweepPoint& point) {
                 EXPECT_FALSE(point.SharesDefined());
                 EXPECT_FALSE(point.ServiceOptimum);
               });
  }
}

// The wide sums against the 128-bit ones on tables where both apply: a
// scenario and its scaled twin draw every value as often, so every answer
// must be the same, to the last digit of every figure.
TEST(WideSums, GiveWhatNarrowOnesDo) {
  const auto rational = [](const TWideInt& num, const TWideInt& den) {
    return Rational(BigInt(num.str()), BigInt(den.str()));
  };
  for (const TScenario& small : TwinnedScenarios()) {
    const TScenario twin = ScaledTwin(small, 2000000000);
    SCOPED_TRACE(std::to_string(small.MinDrivers) + ".." + std::to_string(small.MaxDrivers));
    const ExactAnalysis narrow(small), wide(twin);
    const TUnitCosts costs = CostsOf(small);
    ASSERT_TRUE(narrow.Narrow(costs, small.MinDrivers, small.MaxDrivers));
    ASSERT_FALSE(wide.Narrow(costs, small.MinDrivers, small.MaxDrivers));
    for (const TTolerance tolerance : {TTolerance{0, 1}, TTolerance{}, TTolerance{5, 1}}) {
      const TLongRun a = AnalyseLongRun(narrow, small, costs, tolerance);
      const TLongRun b = AnalyseLongRun(wide, twin, costs, tolerance);
      ASSERT_FALSE(a.Wide);
      ASSERT_TRUE(b.Wide);
      EXPECT_EQ(a.Optimum, b.Optimum);
      EXPECT_EQ(a.PracticallyOptimal, b.PracticallyOptimal);
      EXPECT_EQ(a.SuggestedWeeks, b.SuggestedWeeks);
      for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(rational(a.CostSum(i), a.Days()), rational(b.CostSum(i), b.Days())) << i;
        EXPECT_EQ(a.DayCost(i), b.DayCost(i)) << i;
      }
    }
    const int64_t optimum = AnalyseLongRun(narrow, small, costs, {}).OptimumDrivers();
    const TCostRanges ra = RangeCosts(narrow, small, costs, optimum);
    const TCostRanges rb = RangeCosts(wide, twin, costs, optimum);
    for (const auto& [x, y] : {std::pair{ra.Driver, rb.Driver}, std::pair{ra.Hired, rb.Hired},
                               std::pair{ra.Penalty, rb.Penalty}}) {
      EXPECT_EQ(EndText(x.Low), EndText(y.Low));
      EXPECT_EQ(EndText(x.High), EndText(y.High));
    }
    for (const TServiceLimit limit :
         {TServiceLimit{0, 1}, TServiceLimit{5, 1}, TServiceLimit{40, 1}}) {
      const TServiceCounts ca = CountsMeeting(narrow, small, limit);
      const TServiceCounts cb = CountsMeeting(wide, twin, limit);
      EXPECT_EQ(ca.Meets, cb.Meets);
      EXPECT_EQ(ca.LargestShare, cb.LargestShare);
    }
    const std::vector<TSweepAxis> axes = {{TCostKind::kPenalty, 0, 9000000, 3000000}};
    std::vector<TSweepPoint> points;
    SweepCosts(narrow, small, axes, TTolerance{}, nullptr,
               [&](const TSweepPoint& p) { points.push_back(p); });
    std::size_t k = 0;
    SweepCosts(wide, twin, axes, TTolerance{}, nullptr, [&](const TSweepPoint& p) {
      const TSweepPoint& q = points[k++];
      EXPECT_EQ(p.Optimum, q.Optimum);
      EXPECT_EQ(p.PracticallyOptimal, q.PracticallyOptimal);
      EXPECT_EQ(rational(p.OptimumCost, p.Days), rational(q.OptimumCost, q.Days));
      EXPECT_EQ(rational(p.Unserved, p.Days), rational(q.Unserved, q.Days));
    });
    EXPECT_EQ(k, points.size());
  }
}

}  // namespace
