#include "records/check_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/random.h"
#include "rational_long_run.h"
#include "records/model_checks.h"

namespace {

// Eight weeks from a Monday with quiet Sundays and busier later weeks;
// the hired drivers fall as the orders rise on weekdays.
HistoryTables SmallRecords() {
  Xoshiro256 random(36);
  std::string text = "date,orders,hired\n";
  const int64_t monday = DayNumber({2024, 1, 1});
  for (int i = 0; i < 56; ++i) {
    const bool sunday = i % 7 == 6;
    const int64_t orders = (sunday ? 6 : 14) + i / 14 + static_cast<int64_t>(random.Below(5));
    const int64_t hired = sunday ? static_cast<int64_t>(random.Below(3)) : 22 - orders;
    text += DateText(DateOfDay(monday + i)) + "," + std::to_string(orders) + "," +
            std::to_string(hired) + "\n";
  }
  const HistoryReading reading = ReadHistory(text, "r.csv");
  EXPECT_TRUE(reading.ok);
  return reading.tables;
}

// The scenario a planner counts from the records, at these costs.
TScenario ScenarioOf(const HistoryTables& r) {
  TScenario s;
  s.DemandTable = FreqTableOf(r.demand);
  s.WeekdaySupply = FreqTableOf(r.weekday);
  s.WeekendSupply = FreqTableOf(r.sunday);
  s.MinDrivers = 0;
  s.MaxDrivers = 30;
  s.WeekCount = 52;
  s.DriverCost = 100;
  s.HiredCost = 150;
  s.PenaltyCost = 1000;
  return s;
}

// The optimum of costs by count from MinDrivers, and the answer's cost
// above it in % of its magnitude.
void ExpectEffect(const std::optional<ModelEffect>& effect, const std::vector<Rational>& costs,
                  int64_t first, int64_t answer) {
  ASSERT_TRUE(effect);
  std::size_t best = 0;
  for (std::size_t i = 1; i < costs.size(); ++i) {
    if (costs[i] < costs[best]) best = i;
  }
  EXPECT_EQ(effect->optimum, first + static_cast<int64_t>(best));
  EXPECT_EQ(effect->answer, answer);
  const Rational above = costs[static_cast<std::size_t>(answer - first)] - costs[best];
  ASSERT_TRUE(effect->cost_of_ignoring_percent);
  EXPECT_NEAR(*effect->cost_of_ignoring_percent,
              (100 * above / abs(costs[best])).convert_to<double>(), 1e-9);
}

std::vector<Rational> CostsOf(const std::vector<RationalDay>& days) {
  std::vector<Rational> costs;
  for (const RationalDay& d : days) costs.push_back(d.cost);
  return costs;
}

// Each model's optimum and the answer's extra cost there, against the
// model built and priced the long way: the day tables and the later half
// by rational enumeration, the records' own days one by one.
TEST(CheckEffects, EachModelsOptimumAgainstADirectComputation) {
  const HistoryTables r = SmallRecords();
  const TScenario s = ScenarioOf(r);
  const std::optional<int64_t> answer = LongRunAnswer(s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, RationalOptimum(s, ExpectedDays(s, CostsOfScenario(s))));

  TScenario by_day = s;
  DayCounts days[7];
  for (const HistoryDay& day : r.rows) ++days[WeekdayOf(day.day)][day.orders];
  for (int d = 0; d < 7; ++d) by_day.DayDemand[d] = FreqTableOf(days[d]);
  const std::optional<ModelEffect> weekday = WeekdayEffect(r, s, *answer);
  ExpectEffect(weekday, CostsOf(ExpectedDays(by_day, CostsOfScenario(s))), s.MinDrivers, *answer);

  TScenario later = s;
  DayCounts demand, weekdays, sundays;
  for (std::size_t k = 28; k < 56; ++k) {
    const HistoryDay& day = r.rows[k];
    ++demand[day.orders];
    ++(day.sunday ? sundays : weekdays)[*day.hired];
  }
  later.DemandTable = FreqTableOf(demand);
  later.WeekdaySupply = FreqTableOf(weekdays);
  later.WeekendSupply = FreqTableOf(sundays);
  ExpectEffect(DriftEffect(r, s, *answer), CostsOf(ExpectedDays(later, CostsOfScenario(s))),
               s.MinDrivers, *answer);

  std::vector<Rational> own;
  for (int64_t n = s.MinDrivers; n <= s.MaxDrivers; ++n) {
    Rational weekday_sum, sunday_sum;
    int weekday_days = 0, sunday_days = 0;
    for (const HistoryDay& day : r.rows) {
      const int64_t shortage = std::max<int64_t>(day.orders - n, 0);
      const int64_t hired = std::min<int64_t>(shortage, *day.hired);
      const Rational cost = Rational(100 * n + 150 * hired + 1000 * (shortage - hired));
      (day.sunday ? sunday_sum : weekday_sum) += cost;
      ++(day.sunday ? sunday_days : weekday_days);
    }
    own.push_back(weekday_sum / weekday_days * 6 / 7 + sunday_sum / sunday_days / 7);
  }
  ExpectEffect(HiredEffect(r, s, *answer), own, s.MinDrivers, *answer);
}

// Where every count costs nothing the answer costs 0 % more, not an
// undefined share of nothing.
TEST(CheckEffects, AnAnswerOfTheOptimumsCostIsZeroPercentMore) {
  const HistoryTables r = SmallRecords();
  TScenario s = ScenarioOf(r);
  s.DriverCost = s.HiredCost = s.PenaltyCost = 0;
  for (const auto& effect : {WeekdayEffect(r, s, 0), DriftEffect(r, s, 0), HiredEffect(r, s, 0)}) {
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->optimum, 0);
    EXPECT_EQ(effect->cost_of_ignoring_percent, std::optional<double>(0.0));
  }
}

// Records with a weekday lacking, or no Sunday with hired drivers, give no
// model to solve.
TEST(CheckEffects, AModelTheRecordsCannotGiveIsNone) {
  HistoryTables r = SmallRecords();
  const TScenario s = ScenarioOf(r);
  std::erase_if(r.rows, [](const HistoryDay& day) { return WeekdayOf(day.day) == 5; });
  EXPECT_FALSE(WeekdayEffect(r, s, 10));
  EXPECT_TRUE(HiredEffect(r, s, 10));
  std::erase_if(r.rows, [](const HistoryDay& day) { return day.sunday; });
  EXPECT_FALSE(HiredEffect(r, s, 10));
  // Orders spread over more than 2^20 counts of the range are not priced
  // one count at a time.
  HistoryTables wide = SmallRecords();
  wide.rows[0].orders = 1'500'000;
  TScenario far = s;
  far.MaxDrivers = 2'000'000;
  EXPECT_FALSE(HiredEffect(wide, far, 10));
  wide.rows[0].orders = 1'000'000;
  EXPECT_TRUE(HiredEffect(wide, far, 10));
}

}  // namespace

namespace {

// A range above every count the records' days would choose: the optimum
// under the check is the range's, never a count below it.
TEST(CheckEffects, TheOptimumUnderACheckIsTheRanges) {
  const HistoryTables r = SmallRecords();
  for (const int32_t min : {0, 25}) {
    TScenario s = ScenarioOf(r);
    s.MinDrivers = min;
    const std::optional<ModelEffect> effect = HiredEffect(r, s, min);
    ASSERT_TRUE(effect) << min;
    EXPECT_GE(effect->optimum, s.MinDrivers) << min;
    EXPECT_LE(effect->optimum, s.MaxDrivers) << min;
    if (min == 25) {
      EXPECT_EQ(effect->optimum, 25);
    }
  }
}

}  // namespace
