#include "sim/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "example_scenario.h"
#include "platform/checked.h"
#include "platform/random.h"
#include "sim/simulation.h"
#include "sim/student_t.h"

namespace {

struct PricedDay {
  int64_t cost = 0;
  int64_t driver_pay = 0, hired_pay = 0, penalty = 0;
  int64_t served_permanent = 0, hired = 0, unserved = 0;
};

PricedDay PriceDay(const TScenario& s, int64_t drivers, int64_t demand, int64_t supply) {
  PricedDay day;
  const int64_t shortage = demand > drivers ? demand - drivers : 0;
  day.hired = shortage < supply ? shortage : supply;
  day.unserved = shortage - day.hired;
  day.served_permanent = demand - shortage;
  day.driver_pay = drivers * s.DriverCost;
  day.hired_pay = day.hired * s.HiredCost;
  day.penalty = day.unserved * s.PenaltyCost;
  day.cost = day.driver_pay + day.hired_pay + day.penalty;
  return day;
}

// Expected cost of one day of a table's supply, exactly: a finite sum over
// the drawable demand and supply values.
double ExpectedDayCost(const TScenario& s, int64_t drivers, const TFreqTable& supply) {
  const double demand_weight = static_cast<double>(s.DemandTable.MaxIndex() + 1);
  const double supply_weight = static_cast<double>(supply.MaxIndex() + 1);
  double sum = 0;
  for (const TFreqEntry& d : s.DemandTable.Entries) {
    for (const TFreqEntry& h : supply.Entries) {
      if (d.Freq <= 0 || h.Freq <= 0) continue;
      const double p = d.Freq / demand_weight * (h.Freq / supply_weight);
      sum += p * static_cast<double>(PriceDay(s, drivers, d.Value, h.Value).cost);
    }
  }
  return sum;
}

// Six weekdays and a Sunday.
std::vector<double> ExpectedDailyCosts(const TScenario& s) {
  std::vector<double> costs;
  for (int64_t n = s.MinDrivers; n <= s.MaxDrivers; ++n) {
    costs.push_back(
        (6 * ExpectedDayCost(s, n, s.WeekdaySupply) + ExpectedDayCost(s, n, s.WeekendSupply)) / 7);
  }
  return costs;
}

// A stand-in for the simulation's replay, written from the rules alone:
// draws week by week, Monday to Sunday, demand before supply, and every
// count priced on the same days.
struct ReferenceRun {
  std::size_t counts = 0;
  std::vector<int64_t> week_costs;  // week by week, count by count
  std::vector<TCountSplit> splits;
  TDataTable totals;
  int32_t best = 0;

  // The batches handed over group_size at a time.
  void Replay(int64_t batch_count, const BatchSink& consume, std::size_t group_size = 1) const {
    const auto weeks = static_cast<int64_t>(week_costs.size() / counts);
    const int64_t* week = week_costs.data();
    std::vector<std::vector<__int128>> costs;
    std::vector<int64_t> sizes;
    const auto hand_over = [&] {
      std::vector<CostList> lists;
      lists.reserve(costs.size());
      std::vector<BatchCosts*> group;
      for (const std::vector<__int128>& batch : costs) group.push_back(&lists.emplace_back(batch));
      consume({sizes, group});
      costs.clear();
      sizes.clear();
    };
    for (int64_t b = 0; b < batch_count; ++b) {
      const int64_t size = weeks / batch_count + (b < weeks % batch_count ? 1 : 0);
      std::vector<__int128>& batch = costs.emplace_back(counts, 0);
      for (int64_t w = 0; w < size; ++w, week += counts) {
        for (std::size_t i = 0; i < counts; ++i) batch[i] += week[i];
      }
      sizes.push_back(size);
      if (costs.size() == group_size) hand_over();
    }
    if (!costs.empty()) hand_over();
  }

  TRunStats Stats(uint64_t seed, std::size_t group_size = 1) const {
    return GatherRunStats(seed, static_cast<int64_t>(week_costs.size() / counts), totals, best,
                          [this, group_size](int64_t batches, const BatchSink& consume,
                                             std::vector<TCountSplit>& out) {
                            Replay(batches, consume, group_size);
                            out = splits;
                          });
  }
};

// The value of every draw index, so that the many runs below look values up
// by index.
std::vector<int32_t> ValuesByIndex(const TFreqTable& table) {
  std::vector<int32_t> values;
  for (int64_t i = 0; i <= table.MaxIndex(); ++i) values.push_back(table.ValueAt(i));
  return values;
}

ReferenceRun SimulateReference(const TScenario& s, uint64_t seed) {
  Xoshiro256 random(seed);
  const std::vector<int32_t> demands = ValuesByIndex(s.DemandTable);
  const std::vector<int32_t> weekday = ValuesByIndex(s.WeekdaySupply);
  const std::vector<int32_t> sunday = ValuesByIndex(s.WeekendSupply);
  ReferenceRun run;
  run.counts = static_cast<std::size_t>(s.MaxDrivers - s.MinDrivers + 1);
  run.week_costs.assign(static_cast<std::size_t>(s.WeekCount) * run.counts, 0);
  std::vector<PricedDay> sums(run.counts);
  for (int64_t* week = run.week_costs.data(); week != run.week_costs.data() + run.week_costs.size();
       week += run.counts) {
    for (int d = 0; d < kDaysPerWeek; ++d) {
      const std::vector<int32_t>& supplies = d == kSunday ? sunday : weekday;
      const int32_t demand = demands[random.Below(demands.size())];
      const int32_t supply = supplies[random.Below(supplies.size())];
      for (std::size_t i = 0; i < run.counts; ++i) {
        const PricedDay day = PriceDay(s, s.MinDrivers + static_cast<int64_t>(i), demand, supply);
        week[i] += day.cost;
        PricedDay& sum = sums[i];
        sum.driver_pay += day.driver_pay;
        sum.hired_pay += day.hired_pay;
        sum.penalty += day.penalty;
        sum.served_permanent += day.served_permanent;
        sum.hired += day.hired;
        sum.unserved += day.unserved;
      }
    }
  }
  run.totals = TDataTable(s.MinDrivers, s.WeekCount);
  for (std::size_t i = 0; i < run.counts; ++i) {
    const PricedDay& sum = sums[i];
    run.splits.push_back({sum.driver_pay, sum.hired_pay, sum.penalty, sum.served_permanent,
                          sum.hired, sum.unserved});
    run.totals.Add(sum.driver_pay + sum.hired_pay + sum.penalty);
  }
  int64_t best_cost = 0;
  SelectBest(run.totals, run.best, best_cost);
  return run;
}

// Feeds hand-made batches; weeks_and_costs[b] = {weeks, cost of count 0,
// cost of count 1, ...}.
TRunStats FromBatches(std::size_t best, const std::vector<std::vector<int64_t>>& weeks_and_costs,
                      std::vector<TCountSplit> splits = {}) {
  const std::size_t counts = weeks_and_costs.front().size() - 1;
  RunStatsAccumulator accumulator(counts, best);
  std::vector<int64_t> sums(counts);
  int64_t weeks = 0;
  for (const auto& batch : weeks_and_costs) {
    std::vector<__int128> costs;
    for (std::size_t i = 0; i < counts; ++i) {
      costs.push_back(batch[i + 1]);
      sums[i] += batch[i + 1];
    }
    weeks += batch[0];
    accumulator.AddBatch(batch[0], costs);
  }
  TDataTable totals(0, static_cast<int32_t>(weeks));
  for (const int64_t sum : sums) totals.Add(sum);
  splits.resize(counts);
  return accumulator.Finish(7, totals, splits);
}

TEST(ChooseBatchCount, EveryWeekWhenCheapElseBoundedWorkWithThirtyAtLeast) {
  const struct {
    int64_t weeks, counts, batches;
  } kCases[] = {
      {1, 13, 1},                // a single week: a single batch
      {52, 13, 52},              // the example: every week
      {5200, 13, 5200},          //
      {20, 1000000, 20},         // fewer weeks than the least number of batches
      {52, 1000000, 30},         // a million counts: the least number of batches
      {2147483647, 2, 1 << 22},  // many weeks, few counts: the work bound
      {2147483647, 13, 645277},  //
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ChooseBatchCount(c.weeks, c.counts), c.batches) << c.weeks << " x " << c.counts;
  }
}

// Every count priced over weeks of different length: the batch means are
// weighted by their weeks, so the weekly variance of a hand-worked case comes
// out exactly. Weekly values 5 (two weeks), 8, 2: mean 5, sum of weighted
// squares 0 + 9 + 9 = 18 over 2 degrees of freedom: 9 per week.
TEST(RunStatsAccumulator, WeightsUnequalBatchesByTheirWeeks) {
  const TRunStats stats = FromBatches(0, {{2, 10, 10}, {1, 8, 9}, {1, 2, 5}});
  ASSERT_EQ(stats.Counts.size(), 2u);
  const TCountStats& c = stats.Counts[0];
  EXPECT_EQ(stats.Weeks, 4);
  EXPECT_EQ(stats.Batches, 3);
  EXPECT_DOUBLE_EQ(c.MeanDayCost, 5.0 / 7);
  EXPECT_DOUBLE_EQ(c.SeDayCost, std::sqrt(9.0 / 4) / 7);
  const double t = StudentTQuantile(0.975, 2);
  EXPECT_DOUBLE_EQ(c.Ci95Low, 5.0 / 7 - t * 1.5 / 7);
  EXPECT_DOUBLE_EQ(c.Ci95High, 5.0 / 7 + t * 1.5 / 7);
  // Count 1 minus count 0, per week: 0, 1, 3 (mean 1, weighted squares
  // 2 + 0 + 4 = 6, variance 3 per week).
  const TCountStats& other = stats.Counts[1];
  EXPECT_DOUBLE_EQ(other.DiffVsBest, 1.0 / 7);
  EXPECT_DOUBLE_EQ(other.DiffCi95High - other.DiffVsBest, t * std::sqrt(3.0 / 4) / 7);
  EXPECT_DOUBLE_EQ(other.DiffVsBest - other.DiffCi95Low, t * std::sqrt(3.0 / 4) / 7);
}

// A count's figures come from its own batches and the best count's alone,
// so a run of many counts, whose later half a second thread gathers, must
// give each of them what a run of that count and the best gives.
TEST(RunStatsAccumulator, ManyCountsGetTheFiguresOfTheirOwnBatches) {
  constexpr std::size_t kCounts = 70000;
  constexpr std::size_t kBest = 40000;
  Xoshiro256 dice(12);
  std::vector<std::vector<int64_t>> batches;
  for (const int64_t weeks : {3, 2, 3, 3}) {
    std::vector<int64_t>& batch = batches.emplace_back(1, weeks);
    for (std::size_t i = 0; i < kCounts; ++i) {
      batch.push_back(weeks * 1000000 + static_cast<int64_t>(dice.Below(50000)));
    }
  }
  const TRunStats all = FromBatches(kBest, batches);
  for (const std::size_t i :
       {std::size_t{0}, kCounts / 2 - 1, kCounts / 2, kBest + 1, kCounts - 1}) {
    std::vector<std::vector<int64_t>> pair;
    for (const std::vector<int64_t>& batch : batches)
      pair.push_back({batch[0], batch[kBest + 1], batch[i + 1]});
    const TRunStats alone = FromBatches(0, pair);
    const TCountStats &got = all.Counts[i], &want = alone.Counts[1];
    const double figures[][2] = {{got.SeDayCost, want.SeDayCost},
                                 {got.Ci95Low, want.Ci95Low},
                                 {got.DiffVsBest, want.DiffVsBest},
                                 {got.DiffCi95Low, want.DiffCi95Low},
                                 {got.DiffCi95High, want.DiffCi95High}};
    for (const auto& [g, w] : figures) EXPECT_EQ(g, w) << "count " << i;
  }
}

// Costs near 2^59 a week that differ by a few roubles: the squares about a
// shift keep every digit that sums of raw squares in doubles would lose.
TEST(RunStatsAccumulator, KeepsSmallSpreadsOfLargeCosts) {
  const int64_t base = int64_t{1} << 59;
  const int64_t deviations[] = {3, -1, 4, -1, -5, 9, -2, 6};
  std::vector<std::vector<int64_t>> batches;
  double mean = 0;
  for (int64_t d : deviations) {
    batches.push_back({1, base + d, base});
    mean += static_cast<double>(d) / 8;
  }
  double squares = 0;
  for (int64_t d : deviations)
    squares += (static_cast<double>(d) - mean) * (static_cast<double>(d) - mean);
  const TRunStats stats = FromBatches(1, batches);
  EXPECT_NEAR(stats.Counts[0].SeDayCost, std::sqrt(squares / 7 / 8) / 7, 1e-12);
  EXPECT_NEAR(stats.Counts[0].DiffVsBest, mean / 7, 1e-12);
  EXPECT_EQ(stats.Counts[1].SeDayCost, 0);
}

TEST(RunStatsAccumulator, ConstantCostsGiveExactIntervalsAndAConstantGapIsTold) {
  // Count 1 costs 3 more every week: no spread, so it is surely worse.
  // Count 2 costs the same as the best every week: it cannot be told apart.
  const TRunStats stats = FromBatches(0, {{1, 70, 73, 70}, {1, 70, 73, 70}, {1, 70, 73, 70}});
  for (const TCountStats& c : stats.Counts) {
    EXPECT_EQ(c.SeDayCost, 0) << c.Drivers;
    EXPECT_EQ(c.Ci95Low, c.MeanDayCost) << c.Drivers;
    EXPECT_EQ(c.Ci95High, c.MeanDayCost) << c.Drivers;
    EXPECT_EQ(c.DiffCi95Low, c.DiffVsBest) << c.Drivers;
    EXPECT_EQ(c.DiffCi95High, c.DiffVsBest) << c.Drivers;
  }
  EXPECT_TRUE(stats.Counts[0].NearBest);
  EXPECT_FALSE(stats.Counts[1].NearBest);
  EXPECT_TRUE(stats.Counts[2].NearBest);
}

TEST(RunStatsAccumulator, OneBatchGivesNoSpreadAndTellsNothingApart) {
  const TRunStats stats = FromBatches(1, {{1, 900, 700, 800}});
  EXPECT_EQ(stats.Batches, 1);
  for (const TCountStats& c : stats.Counts) {
    EXPECT_TRUE(c.NearBest) << c.Drivers;
    EXPECT_TRUE(std::isnan(c.SeDayCost) && std::isnan(c.Ci95Low) && std::isnan(c.Ci95High));
    EXPECT_EQ(std::isnan(c.DiffCi95Low), c.Drivers != 1);
    EXPECT_EQ(std::isnan(c.DiffCi95High), c.Drivers != 1);
  }
  EXPECT_DOUBLE_EQ(stats.Counts[0].MeanDayCost, 900.0 / 7);
  EXPECT_DOUBLE_EQ(stats.Counts[2].DiffVsBest, 100.0 / 7);
  EXPECT_EQ(stats.Counts[1].DiffCi95Low, 0);
  EXPECT_FALSE(stats.SuggestedWeeks);
}

TEST(RunStatsAccumulator, SplitsPerDayAndSharesOfTheDemand) {
  TCountSplit split;
  split.DriverPay = 14000;
  split.HiredPay = 700;
  split.PenaltyPay = -70;
  split.ServedPermanent = 6;
  split.ServedHired = 3;
  split.Unserved = 1;
  TCountSplit no_demand;
  no_demand.DriverPay = 7;
  const TRunStats stats = FromBatches(0, {{1, 1, 1}, {1, 1, 1}}, {split, no_demand});
  const TCountStats& c = stats.Counts[0];
  EXPECT_DOUBLE_EQ(c.DriverPayPerDay, 1000);
  EXPECT_DOUBLE_EQ(c.HiredPayPerDay, 50);
  EXPECT_DOUBLE_EQ(c.PenaltyPerDay, -5);
  EXPECT_DOUBLE_EQ(c.SharePermanent, 0.6);
  EXPECT_DOUBLE_EQ(c.ShareHired, 0.3);
  EXPECT_DOUBLE_EQ(c.ShareUnserved, 0.1);
  const TCountStats& none = stats.Counts[1];
  EXPECT_DOUBLE_EQ(none.DriverPayPerDay, 0.5);
  EXPECT_EQ(none.SharePermanent, 0);
  EXPECT_EQ(none.ShareHired, 0);
  EXPECT_EQ(none.ShareUnserved, 0);
}

TEST(RunStatsAccumulator, SuggestsWeeksFromThePairedVarianceOfTheRunnerUp) {
  // Count 1 is the runner-up, 0 or 4 above the best every other week: mean
  // gap 2, variance 16/3 per week; one comparison among three counts is
  // one of two, so z is the 97.5 % point.
  const TRunStats stats = FromBatches(
      0, {{1, 100, 100, 200}, {1, 100, 104, 200}, {1, 100, 100, 200}, {1, 100, 104, 200}});
  const double z = NormalQuantile(0.975);
  ASSERT_TRUE(stats.SuggestedWeeks);
  EXPECT_EQ(*stats.SuggestedWeeks, static_cast<int64_t>(std::ceil(z * z * (16.0 / 3) / 4)));
  // Counts 1 and 2 tie as runner-up: the smaller one is taken. Count 2's gap
  // never varies, so taking it would suggest the least, 2 weeks.
  const TRunStats tie = FromBatches(
      0, {{1, 100, 100, 102}, {1, 100, 104, 102}, {1, 100, 100, 102}, {1, 100, 104, 102}});
  ASSERT_TRUE(tie.SuggestedWeeks);
  EXPECT_EQ(*tie.SuggestedWeeks, *stats.SuggestedWeeks);

  // A gap below 0.1 % of the best's total (20000): practically equal.
  const TRunStats equal = FromBatches(0, {{1, 10000, 10019}, {1, 10000, 10000}});
  EXPECT_FALSE(equal.SuggestedWeeks);
  const TRunStats tied = FromBatches(0, {{1, 0, 5}, {1, 0, -5}});
  EXPECT_FALSE(tied.SuggestedWeeks);
  // At 0.1 % exactly they are not.
  const TRunStats apart = FromBatches(0, {{1, 10000, 10020}, {1, 10000, 10000}});
  EXPECT_TRUE(apart.SuggestedWeeks);
  // A gap far above its spread would need under one week: never fewer than 2.
  const TRunStats clear = FromBatches(0, {{1, 100, 200, 300}, {1, 100, 201, 300}});
  EXPECT_EQ(clear.SuggestedWeeks, 2);
}

// Only a count dearer than the best is told apart, so the test is one-sided:
// its gap is set against the 95 % point of t, not the 97.5 % one. The gap
// alternates a and b over four weeks: gap / se = (a + b) / 2 * sqrt(12) / (a - b).
TEST(RunStatsAccumulator, NearBestIsAOneSidedTest) {
  const double one_sided = StudentTQuantile(0.95, 3);   // 2.353
  const double two_sided = StudentTQuantile(0.975, 3);  // 3.182
  const struct {
    int64_t a, b;
    bool near_best;
  } kCases[] = {
      {11, 1, true},   // 2.08 standard errors
      {13, 3, false},  // 2.77
  };
  for (const auto& c : kCases) {
    const double ratio = (c.a + c.b) / 2.0 * std::sqrt(12.0) / static_cast<double>(c.a - c.b);
    ASSERT_EQ(ratio < one_sided, c.near_best);
    ASSERT_LT(ratio, two_sided);
    const TRunStats stats = FromBatches(
        0, {{1, 100, 100 + c.a}, {1, 100, 100 + c.b}, {1, 100, 100 + c.a}, {1, 100, 100 + c.b}});
    EXPECT_EQ(stats.Counts[1].NearBest, c.near_best) << c.a << ", " << c.b;
  }
}

TEST(RunStatsAccumulator, RefusesBatchesThatDoNotMatchTheRun) {
  RunStatsAccumulator accumulator(2, 0);
  const __int128 one[] = {5};
  EXPECT_THROW(accumulator.AddBatch(1, one), std::invalid_argument);
  const __int128 two[] = {5, 6};
  accumulator.AddBatch(1, two);
  TDataTable totals(0, 1);
  totals.Add(5);
  totals.Add(7);  // the batches say 6
  const std::vector<TCountSplit> splits(2);
  EXPECT_THROW(accumulator.Finish(1, totals, splits), std::logic_error);
}

// Coverage over many seeds on the example scenario, against its exact
// expected costs. A correct interval covers in about 95 % of runs (a little
// less for the most skewed costs); the bounds sit about four standard errors
// of that rate away, while a missing square root or unpaired differences
// (far wider under common random numbers) cover in every run, and intervals
// widened for the number of comparisons in more than 99 %.
struct CoverageCase {
  int32_t weeks;
  int64_t batches;  // 30 of 100 weeks: ten batches of 4 weeks, twenty of 3
};

void PrintTo(const CoverageCase& c, std::ostream* os) {
  *os << c.weeks << " weeks in " << c.batches << " batches";
}

class Coverage : public testing::TestWithParam<CoverageCase> {};

TEST_P(Coverage, IntervalsCoverTheExactCosts) {
  constexpr int kRuns = 3000;
  const TScenario s = ExampleScenario(GetParam().weeks);
  const std::vector<double> expected = ExpectedDailyCosts(s);
  const auto optimum = static_cast<std::size_t>(std::min_element(expected.begin(), expected.end()) -
                                                expected.begin());
  ASSERT_EQ(s.MinDrivers + static_cast<int32_t>(optimum), 16);
  std::vector<int> covered(expected.size());
  std::vector<int> diff_covered(expected.size());
  for (int run = 0; run < kRuns; ++run) {
    const ReferenceRun reference = SimulateReference(s, 1000 + static_cast<uint64_t>(run));
    // Differences from the exact optimum, so that the chosen best's luck
    // does not bias them.
    RunStatsAccumulator accumulator(expected.size(), optimum);
    reference.Replay(GetParam().batches,
                     [&](const BatchGroup& group) { accumulator.AddBatches(group); });
    const TRunStats stats = accumulator.Finish(1, reference.totals, reference.splits);
    ASSERT_EQ(stats.Batches, GetParam().batches);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const TCountStats& c = stats.Counts[i];
      covered[i] += c.Ci95Low <= expected[i] && expected[i] <= c.Ci95High;
      const double gap = expected[i] - expected[optimum];
      diff_covered[i] += c.DiffCi95Low <= gap && gap <= c.DiffCi95High;
    }
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int32_t drivers = s.MinDrivers + static_cast<int32_t>(i);
    EXPECT_NEAR(covered[i] / double{kRuns}, 0.95, 0.025) << drivers << " drivers";
    if (i != optimum) {
      EXPECT_NEAR(diff_covered[i] / double{kRuns}, 0.95, 0.025) << drivers << " drivers";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WeeksAndBatchMeans, Coverage,
                         testing::Values(CoverageCase{52, 52}, CoverageCase{100, 30}),
                         [](const testing::TestParamInfo<CoverageCase>& info) {
                           return std::to_string(info.param.weeks) + "WeeksIn" +
                                  std::to_string(info.param.batches) + "Batches";
                         });

// The whole second pass on the run's own best: the near-best set holds the
// exact optimum at least 95 % of the time (Bonferroni makes it more), and
// rarely a count that is clearly worse.
TEST(GatherRunStats, NearBestSetHoldsTheExactOptimum) {
  constexpr int kRuns = 2000;
  const TScenario s = ExampleScenario(52);
  int optimum_kept = 0;
  int fifteen_kept = 0;  // 1 % dearer than the optimum
  int best_is_optimum = 0;
  for (int run = 0; run < kRuns; ++run) {
    const ReferenceRun reference = SimulateReference(s, 50000 + static_cast<uint64_t>(run));
    const TRunStats stats = reference.Stats(99);
    ASSERT_EQ(stats.Batches, 52);
    ASSERT_EQ(stats.Best, reference.best);
    optimum_kept += stats.Counts[16 - 8].NearBest;
    fifteen_kept += stats.Counts[15 - 8].NearBest;
    best_is_optimum += stats.Best == 16;
    EXPECT_TRUE(stats.Counts[static_cast<std::size_t>(stats.Best - 8)].NearBest);
  }
  EXPECT_GE(optimum_kept / double{kRuns}, 0.95);
  EXPECT_LT(fifteen_kept / double{kRuns}, 0.5);
  // The point of the set: the best alone is wrong far more often.
  EXPECT_LT(best_is_optimum / double{kRuns}, 0.9);
}

TEST(GatherRunStats, CarriesTheRunsTotalsSeedAndSplits) {
  const TScenario s = ExampleScenario(52);
  const ReferenceRun reference = SimulateReference(s, 5);
  const TRunStats stats = reference.Stats(18446744073709551615u);
  EXPECT_EQ(stats.Seed, 18446744073709551615u);
  EXPECT_EQ(stats.Weeks, 52);
  ASSERT_EQ(stats.Counts.size(), 13u);
  for (std::size_t i = 0; i < stats.Counts.size(); ++i) {
    const TCountStats& c = stats.Counts[i];
    const TDriverTotals& t = reference.totals[i];
    EXPECT_EQ(c.Drivers, t.Drivers);
    EXPECT_EQ(c.TotalCost, t.TotalCost);
    EXPECT_EQ(c.AvgWeekCost, t.AvgWeekCost);
    EXPECT_EQ(c.AvgDayCost, t.AvgDayCost);
    EXPECT_DOUBLE_EQ(c.MeanDayCost, static_cast<double>(t.TotalCost) / (7 * 52));
    EXPECT_NEAR(c.DriverPayPerDay + c.HiredPayPerDay + c.PenaltyPerDay, c.MeanDayCost, 1e-6);
    EXPECT_NEAR(c.SharePermanent + c.ShareHired + c.ShareUnserved, 1, 1e-12);
    EXPECT_GE(c.DiffVsBest, 0);
  }
}

// Each count's figures are added to batch by batch in the same order however
// the batches are grouped, so every figure is the same to the last bit.
TEST(GatherRunStats, TheSameHoweverTheBatchesAreGrouped) {
  TScenario s = ExampleScenario(52);
  s.MaxDrivers = 600;  // more counts than are read at a time
  const ReferenceRun reference = SimulateReference(s, 9);
  const TRunStats one_by_one = reference.Stats(1);
  ASSERT_EQ(one_by_one.Batches, 52);
  for (const std::size_t group_size : {2u, 7u, 52u}) {
    const TRunStats grouped = reference.Stats(1, group_size);
    ASSERT_EQ(grouped.Counts.size(), one_by_one.Counts.size());
    EXPECT_EQ(grouped.Batches, one_by_one.Batches);
    EXPECT_EQ(grouped.SuggestedWeeks, one_by_one.SuggestedWeeks);
    for (std::size_t i = 0; i < grouped.Counts.size(); ++i) {
      const TCountStats &g = grouped.Counts[i], &w = one_by_one.Counts[i];
      const double pairs[][2] = {{g.SeDayCost, w.SeDayCost},       {g.Ci95Low, w.Ci95Low},
                                 {g.Ci95High, w.Ci95High},         {g.DiffCi95Low, w.DiffCi95Low},
                                 {g.DiffCi95High, w.DiffCi95High}, {g.MeanDayCost, w.MeanDayCost}};
      for (const auto& [got, want] : pairs) EXPECT_EQ(got, want) << group_size << ", count " << i;
      EXPECT_EQ(g.NearBest, w.NearBest) << group_size << ", count " << i;
    }
  }
}

}  // namespace
