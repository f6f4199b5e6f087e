#include "records/resampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawn_records.h"
#include "example_scenario.h"
#include "platform/random.h"
#include "platform/translation.h"

namespace {

// Records of days days from a Monday, drawn from the example's tables.
HistoryTables RecordsFromTheExample(int days, uint64_t seed) {
  return RecordsDrawnFrom(ExampleScenario(52), days, seed);
}

int64_t ExampleOptimum() {
  const TScenario s = ExampleScenario(52);
  const ExactAnalysis analysis(s);
  return AnalyseLongRun(analysis, s, CostsOf(s), TTolerance(), false).OptimumDrivers();
}

const ResampledCount& At(const ResampleVerdict& v, int64_t drivers) {
  return v.counts[static_cast<std::size_t>(drivers - v.counts.front().drivers)];
}

// With many days the tables are close to the truth and so is every
// resample's answer; with four weeks the answers spread.
TEST(ResampleRecords, ManyDaysAgreeOnTheOptimumFewDaysSpread) {
  const TScenario s = ExampleScenario(52);
  const int64_t optimum = ExampleOptimum();
  const ResampleVerdict many =
      ResampleRecords(RecordsFromTheExample(2000, 1), s, TTolerance(), 1000, 7);
  ASSERT_TRUE(many.Judged());
  EXPECT_EQ(many.days, 2000);
  EXPECT_EQ(many.resamples, 1000);
  ASSERT_EQ(many.counts.size(), static_cast<std::size_t>(s.MaxDrivers - s.MinDrivers + 1));
  int64_t optimal = 0, practical = 0;
  for (const ResampledCount& c : many.counts) optimal += c.optimal;
  EXPECT_EQ(optimal, 1000);
  // 16 and 17 are 0.12 % apart, and 2,000 days still tell them apart:
  // nothing further away is ever the optimum, nor practically optimal.
  for (const ResampledCount& c : many.counts) {
    if (std::abs(c.drivers - optimum) > 1) {
      EXPECT_EQ(c.optimal, 0) << c.drivers;
      practical += c.practical;
    }
  }
  EXPECT_EQ(practical, 0);
  EXPECT_GE(At(many, optimum).optimal, 950);
  EXPECT_EQ(many.robust, optimum);
  EXPECT_LT(At(many, many.robust).regret_p95_percent, 1);

  const ResampleVerdict few =
      ResampleRecords(RecordsFromTheExample(28, 2), s, TTolerance(), 1000, 7);
  ASSERT_TRUE(few.Judged());
  int64_t most = 0, seen = 0;
  for (const ResampledCount& c : few.counts) {
    most = std::max(most, c.optimal);
    seen += c.optimal > 0;
  }
  EXPECT_LT(most, 800);
  EXPECT_GE(seen, 3);
}

// The progress line hears of every resample, the share done rising to 1;
// telling it moves no figure.
TEST(ResampleRecords, TellsItsProgressAfterEachResample) {
  const TScenario s = ExampleScenario(52);
  const HistoryTables records = RecordsFromTheExample(112, 3);
  std::vector<double> shares;
  const ResampleVerdict told = ResampleRecords(
      records, s, TTolerance(), 200, 5, [&shares](double share) { shares.push_back(share); });
  ASSERT_EQ(shares.size(), 200u);
  EXPECT_DOUBLE_EQ(shares.front(), 1.0 / 200);
  EXPECT_DOUBLE_EQ(shares[99], 0.5);
  EXPECT_DOUBLE_EQ(shares.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  const ResampleVerdict untold = ResampleRecords(records, s, TTolerance(), 200, 5);
  EXPECT_EQ(told.robust, untold.robust);
  EXPECT_EQ(told.counts[8].optimal, untold.counts[8].optimal);
}

TEST(ResampleRecords, TheSeedGivesTheSameFiguresAnotherSeedOthers) {
  const TScenario s = ExampleScenario(52);
  const HistoryTables records = RecordsFromTheExample(112, 3);
  const auto figures = [&](uint64_t seed) {
    std::vector<double> out;
    const ResampleVerdict v = ResampleRecords(records, s, TTolerance(), 200, seed);
    for (const ResampledCount& c : v.counts) {
      out.insert(out.end(),
                 {static_cast<double>(c.optimal), static_cast<double>(c.practical), c.regret_mean,
                  c.regret_p95, c.regret_mean_percent, c.regret_p95_percent});
    }
    out.push_back(static_cast<double>(v.robust));
    return out;
  };
  EXPECT_EQ(figures(11), figures(11));
  EXPECT_NE(figures(11), figures(12));
}

TEST(ResampleRecords, TooFewDaysOrNoSundayCannotJudge) {
  const TScenario s = ExampleScenario(52);
  EXPECT_EQ(ResampleRecords(RecordsFromTheExample(27, 4), s, TTolerance(), 100, 1).outcome,
            ResampleVerdict::Outcome::kTooFewDays);
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < 60; ++i) {
    const CivilDate date = DateOfDay(DayNumber({2024, 1, 1}) + i);
    if (!IsSunday(date)) text += DateText(date) + "," + std::to_string(10 + i % 7) + ",2\n";
  }
  const ResampleVerdict none =
      ResampleRecords(ReadHistory(text, "r.csv").tables, s, TTolerance(), 100, 1);
  EXPECT_EQ(none.outcome, ResampleVerdict::Outcome::kNoSundays);
  EXPECT_EQ(CannotJudgeMessage(none),
            "the records give 52 days, 0 of them Sundays, with hired drivers counted on both "
            "kinds of day: too few to judge how sure the answer is (at least 28 days are needed, "
            "Sundays among them)");
  std::string constant = "date,orders,hired\n";
  for (int i = 0; i < 60; ++i) {
    constant +=
        DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + ",15," + std::to_string(i % 4) + "\n";
  }
  const ResampleVerdict same =
      ResampleRecords(ReadHistory(constant, "r.csv").tables, s, TTolerance(), 100, 1);
  EXPECT_EQ(same.outcome, ResampleVerdict::Outcome::kConstantOrders);
  TScenario wide = s;
  wide.MinDrivers = 0;
  wide.MaxDrivers = 1000;
  const ResampleVerdict much =
      ResampleRecords(RecordsFromTheExample(60, 4), wide, TTolerance(), 100000, 1);
  EXPECT_EQ(much.outcome, ResampleVerdict::Outcome::kTooMuchWork);
  EXPECT_EQ(CannotJudgeMessage(much),
            "100,000 resamples of 1,001 counts are too many to judge; narrow the range or ask for "
            "fewer resamples");
  EXPECT_EQ(CannotJudgeMessage(same),
            "the orders are 15 on every day of the records: they say nothing of how the orders "
            "vary, so how sure the answer is cannot be judged");
  // Pairs of values past what the analysis of one resample takes: refused
  // before the first resample (no resample could ever be analysed).
  std::string vast = "date,orders,hired\n";
  for (int i = 0; i < 6000; ++i) {
    vast += DateText(DateOfDay(DayNumber({2000, 1, 1}) + i)) + "," + std::to_string(i) + "," +
            std::to_string(i * 7 % 400) + "\n";
  }
  const ResampleVerdict big =
      ResampleRecords(ReadHistory(vast, "r.csv").tables, s, TTolerance(), kMostResamples, 1);
  EXPECT_EQ(big.outcome, ResampleVerdict::Outcome::kTooManyPairs);
  EXPECT_EQ(big.pairs, 6000u * 800u);
  EXPECT_EQ(CannotJudgeMessage(big),
            "the records give 6,000 distinct orders, 400 distinct counts of hired drivers on "
            "weekdays and 400 on Sundays: 4,800,000 pairs of values, more than the 1,048,576 the "
            "exact analysis of a resample can hold; count in units of several orders (for example "
            "divide the column by 10 and round) so that fewer distinct values remain");
  // At the limit exactly the pairs pass (and the work asked is what stops
  // these); one distinct order more and they do not.
  for (const int orders : {1024, 1025}) {
    std::string text = "date,orders,hired\n";
    int weekdays = 0, sundays = 0;
    for (int i = 0; i < 7 * 512; ++i) {
      const CivilDate date = DateOfDay(DayNumber({2024, 1, 1}) + i);
      const int hired = IsSunday(date) ? sundays++ % 512 : weekdays++ % 512;
      text +=
          DateText(date) + "," + std::to_string(i % orders) + "," + std::to_string(hired) + "\n";
    }
    const HistoryTables records = ReadHistory(text, "r.csv").tables;
    EXPECT_EQ(PairsOf(records), static_cast<uint64_t>(orders) * 1024);
    EXPECT_EQ(ResampleRecords(records, wide, TTolerance(), kMostResamples, 1).outcome,
              orders == 1024 ? ResampleVerdict::Outcome::kTooMuchWork
                             : ResampleVerdict::Outcome::kTooManyPairs);
  }
}

// The tally against the figures computed directly: hand-made long runs of
// three counts over seven resamples (whole roubles over a denominator of
// 1), sorted to read the percentiles.
TEST(ResampleTally, PercentilesAndTheRobustChoiceAsComputedDirectly) {
  const std::vector<std::vector<long double>> costs = {
      {100, 101, 130}, {120, 100, 101}, {100, 140, 100}, {110, 100, 103},
      {100, 102, 150}, {105, 100, 100}, {100, 100, 160},
  };
  ResampleTally tally(8, 3, static_cast<int64_t>(costs.size()));
  std::vector<std::vector<double>> regrets(3), percents(3);
  std::vector<int64_t> optimal(3), practical(3);
  for (const std::vector<long double>& c : costs) {
    TLongRun run;
    run.First = 8;
    for (const long double cost : c) run.CostSums.push_back(static_cast<__int128>(cost));
    run.Optimum = static_cast<std::size_t>(std::min_element(c.begin(), c.end()) - c.begin());
    const long double least = c[run.Optimum];
    for (std::size_t i = 0; i < 3; ++i) {
      run.PracticallyOptimal.push_back(c[i] - least <= 1);
      regrets[i].push_back(static_cast<double>(c[i] - least));
      percents[i].push_back(static_cast<double>(100 * (c[i] - least) / least));
      practical[i] += c[i] - least <= 1;
    }
    ++optimal[run.Optimum];
    tally.Add(run);
  }
  const ResampleVerdict v = tally.Result();
  ASSERT_EQ(v.counts.size(), 3U);
  // Nearest rank: the ceil(0.95 x 7) = 7th of 7, the largest.
  for (std::size_t i = 0; i < 3; ++i) {
    std::vector<double> sorted = regrets[i];
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (const double r : sorted) sum += r;
    EXPECT_EQ(v.counts[i].drivers, 8 + static_cast<int64_t>(i));
    EXPECT_EQ(v.counts[i].optimal, optimal[i]);
    EXPECT_EQ(v.counts[i].practical, practical[i]);
    EXPECT_DOUBLE_EQ(v.counts[i].regret_p95, sorted[6]);
    EXPECT_DOUBLE_EQ(v.counts[i].regret_mean, sum / 7);
    EXPECT_DOUBLE_EQ(v.counts[i].regret_p95_percent,
                     *std::max_element(percents[i].begin(), percents[i].end()));
  }
  EXPECT_EQ(v.robust, 8);  // 20 against 40 and 60
  // Of 40 resamples the ceil(0.95 x 40) = 38th smallest: of the regrets
  // 0..39, in a shuffled order, 37.
  ResampleTally forty(0, 2, 40);
  for (int b = 0; b < 40; ++b) {
    TLongRun run;
    run.CostSums = {0, (b * 17) % 40};
    run.PracticallyOptimal = {true, false};
    forty.Add(run);
  }
  EXPECT_EQ(forty.Result().counts[1].regret_p95, 37);
  EXPECT_EQ(forty.Result().counts[1].regret_mean, 19.5);
}

// Where the robust choice and the regrets turn: a tie of 95th percentiles
// goes to the smaller count, a subsidy's negative optimum still gives
// regrets of zero or more, in per cent of the optimum's size, and a range
// of two counts names only the count that was ever optimal.
TEST(ResampleTally, TiesSubsidiesAndTwoCountsAtTheirEdges) {
  struct Case {
    const char* name;
    std::vector<std::vector<long double>> costs;  // per resample, counts 8, 9, ...
    int64_t robust;
    std::vector<double> p95_percent, mean_percent;
    const char* shares;
  };
  const Case cases[] = {
      // Regrets 5, 2, 2: 9 and 10 tie, 9 is chosen.
      {"a tie in the middle",
       {{105, 100, 102}, {103, 102, 100}},
       9,
       {5, 2, 2},
       {4, 1, 1},
       "9 drivers is the optimum in 50 % of resampled histories, 10 in 50 %"},
      {"a tie at the start",
       {{100, 100, 110}, {100, 100, 120}},
       8,
       {0, 0, 20},
       {0, 0, 15},
       "8 drivers is the optimum in 100 % of resampled histories\n"},
      // Optima of -200: regrets 20 and 10 are 10 % and 5 % of its size.
      {"a subsidy",
       {{-200, -190, -100}, {-180, -200, -150}},
       9,
       {10, 5, 50},
       {5, 2.5, 37.5},
       "8 drivers is the optimum in 50 % of resampled histories, 9 in 50 %"},
      {"a subsidy on one resample",
       {{-20, -10}, {40, 50}},
       8,
       {0, 50},
       {0, 37.5},
       "8 drivers is the optimum in 100 % of resampled histories\n"},
      {"a range of two counts, one never optimal",
       {{110, 100}, {105, 100}},
       9,
       {10, 0},
       {7.5, 0},
       "9 drivers is the optimum in 100 % of resampled histories\n"},
  };
  const ScopedMessageLanguage english(Language::kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t counts = c.costs.front().size();
    ResampleTally tally(8, counts, static_cast<int64_t>(c.costs.size()));
    for (const std::vector<long double>& resample : c.costs) {
      TLongRun run;
      run.First = 8;
      for (const long double cost : resample) {
        run.CostSums.push_back(static_cast<__int128>(cost));
        run.PracticallyOptimal.push_back(false);
      }
      run.Optimum = static_cast<std::size_t>(std::min_element(resample.begin(), resample.end()) -
                                             resample.begin());
      run.PracticallyOptimal[run.Optimum] = true;
      tally.Add(run);
    }
    ResampleVerdict v = tally.Result();
    EXPECT_EQ(v.robust, c.robust);
    for (std::size_t i = 0; i < counts; ++i) {
      EXPECT_GE(v.counts[i].regret_p95, 0) << i;
      EXPECT_GE(v.counts[i].regret_mean, 0) << i;
      EXPECT_DOUBLE_EQ(v.counts[i].regret_p95_percent, c.p95_percent[i]) << i;
      EXPECT_DOUBLE_EQ(v.counts[i].regret_mean_percent, c.mean_percent[i]) << i;
    }
    v.days = 90;
    const std::string line = ResampledLine(v);
    EXPECT_NE(line.find("choosing " + std::to_string(c.robust) + " costs "), std::string::npos)
        << line;
    // No minus of either kind: no regret below zero, no "-0.0 %".
    EXPECT_EQ(line.find("-"), std::string::npos) << line;
    EXPECT_EQ(line.find("\u2212"), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("is: ") + c.shares), std::string::npos) << line;
  }
}

}  // namespace

namespace {

// The line as people read it: shares never rounded to 100 % or 0 %, a
// percentile too small for one decimal never "0.0 %", and "100 %" only
// where the records hold the days to say so.
TEST(ResampledLine, SaysNoMoreThanTheResamplesShow) {
  const auto verdict = [](int64_t first, int64_t second, double p95, bool held_only) {
    ResampleVerdict v;
    v.days = 90;
    v.resamples = 1000;
    v.robust = 21;
    v.covers_held_days_only = held_only;
    v.counts = {{20, second, 0, 0, 5, 0, 1.5}, {21, first, 0, 0, 0, 0, p95}};
    return v;
  };
  const struct {
    const char* name;
    ResampleVerdict v;
    std::string regret, shares;
  } cases[] = {
      {"every resample, days enough", verdict(1000, 0, 0.04, false), "less than 0.1 %",
       "21 drivers is the optimum in 100 % of resampled histories\n"},
      {"every resample, days missing", verdict(1000, 0, 0.04, true), "less than 0.1 %",
       "21 drivers is the optimum in every resample drawn; these figures cover only the kinds of "
       "day the records hold\n"},
      {"nearly every resample", verdict(996, 4, 0.1, false), "at most 0.1 %",
       "21 drivers is the optimum in over 99 % of resampled histories, 20 in under 1 %\n"},
      {"the edges of rounding", verdict(995, 5, 0.1, false), "at most 0.1 %",
       "21 drivers is the optimum in over 99 % of resampled histories, 20 in 1 %\n"},
      {"most", verdict(994, 6, 0.0999, true), "less than 0.1 %",
       "21 drivers is the optimum in 99 % of resampled histories, 20 in 1 %; these figures"},
  };
  const ScopedMessageLanguage english(Language::kEnglish);
  for (const auto& c : cases) {
    const std::string line = ResampledLine(c.v);
    // The bound the resamples keep leads; the shares follow, named as such.
    EXPECT_EQ(line.rfind("staffplan: given 90 days of records, choosing 21 costs " + c.regret +
                             " more than each resampled history's optimum in 95 % of them; "
                             "shares of the resamples, which overstate how sure a count is: " +
                             c.shares,
                         0),
              0u)
        << c.name << "\n"
        << line;
  }
}

}  // namespace

namespace {

// What the line leads with must hold over histories drawn from known
// tables: the robust choice's true regret is within its 95 % bound in
// about 95 % of them (bench/resampling_calibration.cc gives the full
// figures; here a few dozen histories, with room for their chance).
TEST(ResampleRecords, TheRegretBoundCoversTheTrueRegret) {
  const TScenario truth = ExampleScenario(52);
  const ExactAnalysis analysis(truth);
  const TLongRun true_run = AnalyseLongRun(analysis, truth, CostsOf(truth), TTolerance(), false);
  constexpr int kHistories = 60;
  int covered = 0;
  for (int h = 0; h < kHistories; ++h) {
    const ResampleVerdict v = ResampleRecords(RecordsFromTheExample(90, 1000 + h), truth,
                                              TTolerance(), kFewestResamples, 7 + h);
    ASSERT_TRUE(v.Judged());
    const auto robust = static_cast<std::size_t>(v.robust - true_run.First);
    const long double regret =
        100 * true_run.DiffVsOptimum(robust) / true_run.DayCost(true_run.Optimum);
    if (regret <= At(v, v.robust).regret_p95_percent + 1e-9) ++covered;
  }
  EXPECT_GE(covered, kHistories * 85 / 100);
}

}  // namespace

namespace {

// Five weeks from a Monday, each day's orders and hired drivers as the day
// of the week (0 Monday .. 6 Sunday) and the week (0 .. 4) give them; a day
// answering false to keep is left out.
HistoryTables FiveWeeks(
    const std::function<std::pair<int, int>(int, int)>& day,
    const std::function<bool(int)>& keep = [](int) { return true; }) {
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < 35; ++i) {
    if (!keep(i % 7)) continue;
    const auto [orders, hired] = day(i % 7, i / 7);
    text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + "," + std::to_string(orders) + "," +
            std::to_string(hired) + "\n";
  }
  return ReadHistory(text, "week.csv").tables;
}

int64_t Sum(const std::vector<int64_t>& counts) {
  int64_t sum = 0;
  for (const int64_t c : counts) sum += c;
  return sum;
}

}  // namespace

// A quiet Sunday with its own table: each resample counts Sunday's demand
// from Sundays alone and the daily table from the other days, each day of
// the week in the records' number of its days; a Friday with its own hired
// drivers takes only Fridays'.
TEST(WeekResample, EachDayTableCountsOnlyItsOwnDays) {
  // Orders: weekdays 10 or 12, Sundays 3 or 4; hired: Fridays 5, other
  // weekdays 1 or 2, Sundays 0 or 1.
  const HistoryTables records = FiveWeeks([](int d, int w) {
    if (d == 6) return std::pair{3 + w % 2, w % 2};
    return std::pair{10 + 2 * (w % 2), d == 4 ? 5 : 1 + w % 2};
  });
  TScenario s = ExampleScenario(52);
  s.DayDemand[6] = TableOf({{3, 1}});
  s.DaySupply[4] = TableOf({{5, 1}});
  WeekResample week(records, s);
  ASSERT_TRUE(week.Drawable());
  // Entries in ascending order of value: orders 3, 4, 10, 12; hired on
  // weekdays 1, 2, 5 (and the slot of days without them).
  Xoshiro256 random(11);
  bool moved = false;
  for (int b = 0; b < 50; ++b) {
    week.Draw(random);
    const std::vector<int64_t>& sunday = week.DemandCountsOn(6);
    const std::vector<int64_t>& shared = week.DemandCountsOn(0);
    EXPECT_EQ(&shared, &week.DemandCountsOn(5));
    ASSERT_EQ(sunday.size(), 4u);
    EXPECT_EQ(sunday[2] + sunday[3], 0);
    EXPECT_EQ(Sum(sunday), 5);
    EXPECT_EQ(shared[0] + shared[1], 0);
    EXPECT_EQ(Sum(shared), 30);
    const std::vector<int64_t>& friday = week.SupplyCountsOn(4);
    EXPECT_EQ(friday[2], 5);
    EXPECT_EQ(Sum(friday), 5);
    const std::vector<int64_t>& weekday = week.SupplyCountsOn(0);
    EXPECT_EQ(weekday[2], 0);
    EXPECT_EQ(Sum(weekday), 25);
    EXPECT_EQ(Sum(week.SupplyCountsOn(6)), 5);
    moved = moved || sunday[0] != 3;  // the records hold three Sundays of 3
  }
  EXPECT_TRUE(moved);
  // The analysis of a resample takes each day's own counts for its table.
  const ExactAnalysis::Override& counts = week.Counts();
  ASSERT_EQ(counts.tables.size(), 2u);
  EXPECT_EQ(counts.tables[0].first, &*week.Base().DayDemand[6]);
  EXPECT_EQ(counts.tables[0].second, &week.DemandCountsOn(6));
  EXPECT_EQ(counts.tables[1].first, &*week.Base().DaySupply[4]);
  EXPECT_EQ(counts.tables[1].second, &week.SupplyCountsOn(4));
  EXPECT_EQ(counts.demand, &week.DemandCountsOn(0));
  EXPECT_EQ(counts.sunday, &week.SupplyCountsOn(6));
}

// Days of the week each alike within themselves: every resample is the
// records, and the robust choice is the optimum of the records' own day
// tables. Counted by hand: a weekday's 10 orders are cheaper hired (100)
// than driven (120), a Sunday's 3 have no hired driver and cost 1,000
// each unserved, so 3 drivers serve Sunday. Pooled, Sunday's orders would
// be 10 on six days in seven and the answer near 10.
TEST(WeekResample, TheRobustChoiceIsTheDayTablesOptimum) {
  const HistoryTables records = FiveWeeks([](int d, int) {
    return d == 6 ? std::pair{3, 0} : std::pair{10, 10};
  });
  TScenario s = ExampleScenario(52);
  s.MinDrivers = 0;
  s.MaxDrivers = 12;
  s.DriverCost = 120;
  s.HiredCost = 100;
  s.PenaltyCost = 1000;
  s.DayDemand[6] = TableOf({{7, 1}});
  const ResampleVerdict v = ResampleRecords(records, s, TTolerance(), 100, 3);
  ASSERT_TRUE(v.Judged());
  TScenario direct = s;
  direct.DemandTable = TableOf({{10, 1}});
  direct.DayDemand[6] = TableOf({{3, 1}});
  direct.WeekdaySupply = TableOf({{10, 1}});
  direct.WeekendSupply = TableOf({{0, 1}});
  const ExactAnalysis analysis(direct);
  const int64_t optimum =
      AnalyseLongRun(analysis, direct, CostsOf(direct), TTolerance(), false).OptimumDrivers();
  EXPECT_EQ(optimum, 3);
  EXPECT_EQ(v.robust, optimum);
  EXPECT_EQ(At(v, optimum).optimal, 100);
  EXPECT_DOUBLE_EQ(At(v, optimum).regret_p95, 0);
  // Without the Sunday table the same records judge the pooled model.
  s.DayDemand[6].reset();
  EXPECT_GE(ResampleRecords(records, s, TTolerance(), 100, 3).robust, 9);
}

// A day's own table the records cannot count: no such day, or none of
// them with hired drivers for a table of hired drivers.
TEST(WeekResample, ADayTableWithoutItsDaysCannotJudge) {
  const auto plain = [](int d, int w) { return std::pair{10 + d + w % 2, 1 + w % 2}; };
  const HistoryTables no_saturday = FiveWeeks(plain, [](int d) { return d != 5; });
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < 35; ++i) {
    text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + "," + std::to_string(10 + i % 3) +
            "," + (i % 7 == 1 ? "" : std::to_string(1 + i % 2)) + "\n";
  }
  const HistoryTables no_tuesday_hired = ReadHistory(text, "r.csv").tables;
  TScenario saturday = ExampleScenario(52), tuesday = saturday, saturday_kept = saturday;
  saturday.DayDemand[5] = TableOf({{10, 1}});
  tuesday.DaySupply[1] = TableOf({{1, 1}});
  saturday_kept.DayDemand[0] = TableOf({{10, 1}});
  TScenario no_monday = saturday;
  no_monday.DayDemand[5].reset();
  no_monday.DayDemand[0] = TableOf({{10, 1}});
  const HistoryTables mondayless = FiveWeeks(plain, [](int d) { return d != 0; });
  const struct {
    const HistoryTables& records;
    const TScenario& s;
    bool judged;
  } cases[] = {{no_saturday, saturday, false},
               {no_tuesday_hired, tuesday, false},
               {no_saturday, saturday_kept, true},
               {no_tuesday_hired, saturday, true},
               {mondayless, no_monday, false}};
  for (const auto& c : cases) {
    const ResampleVerdict v = ResampleRecords(c.records, c.s, TTolerance(), 100, 1);
    EXPECT_EQ(v.Judged(), c.judged);
    if (!c.judged) {
      EXPECT_EQ(v.outcome, ResampleVerdict::Outcome::kNoDaysForTable);
      EXPECT_EQ(CannotJudgeMessage(v),
                "the scenario gives a table for a day of the week that the records hold no day "
                "for (with hired drivers counted, for a table of hired drivers): how sure the "
                "answer is cannot be judged");
    }
  }
}
