#include "records/model_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "analysis/finding_text.h"
#include "platform/random.h"

namespace {

// A year of days from a Monday: orders about 17 (sd 3), hired drivers 0..6
// drawn apart from them, each pattern laid over.
struct Pattern {
  double monday = 1;  // Mondays' orders times this
  double trend = 0;   // the last day's orders times 1 + this, growing evenly
  bool hired_fall_with_orders = false;
  double sunday = 1;                   // Sundays' orders times this
  bool fewer_hired_on_sunday = false;  // Sundays' hired drivers 0..2, not 0..6
};

HistoryTables Records(const Pattern& p, uint64_t seed, int days = 365) {
  Xoshiro256 random(seed);
  const auto uniform = [&random] {
    return (static_cast<double>(random.Below(1 << 30)) + 0.5) / (1 << 30);
  };
  std::string text = "date,orders,hired\n";
  const int64_t monday = DayNumber({2024, 1, 1});
  for (int i = 0; i < days; ++i) {
    const double normal =
        std::sqrt(-2 * std::log(uniform())) * std::cos(2 * 3.14159265358979 * uniform());
    double orders = 17 + 3 * normal;
    if (i % 7 == 0) orders *= p.monday;
    if (i % 7 == 6) orders *= p.sunday;
    orders *= 1 + p.trend * i / (days - 1);
    const auto o = static_cast<int64_t>(std::max(0.0, std::round(orders)));
    int64_t hired = static_cast<int64_t>(random.Below(7));
    if (p.fewer_hired_on_sunday && i % 7 == 6) hired %= 3;
    if (p.hired_fall_with_orders)
      hired = std::clamp<int64_t>(3 - (o - 17) / 2 + hired % 3 - 1, 0, 9);
    text += DateText(DateOfDay(monday + i)) + "," + std::to_string(o) + "," +
            std::to_string(hired) + "\n";
  }
  const HistoryReading reading = ReadHistory(text, "r.csv");
  EXPECT_TRUE(reading.ok);
  return reading.tables;
}

int Fired(const ModelChecks& checks, std::string_view code) {
  return static_cast<int>(std::count_if(checks.findings.begin(), checks.findings.end(),
                                        [code](const Finding& f) { return f.Code() == code; }));
}

// Each pattern fires its own check on nearly every year drawn with it; on
// years drawn with none, each check fires at about its level of 1 %.
TEST(CheckModel, EachCheckFiresOnItsPatternAndRarelyOnNone) {
  struct Case {
    const char* code;
    Pattern pattern;
  };
  const Case cases[] = {
      {"demand_differs_by_weekday", {1.3, 0, false}},
      {"demand_drifts", {1, 0.2, false}},
      {"demand_tracks_hired", {1, 0, true}},
  };
  constexpr int kRepetitions = 20;
  for (const Case& c : cases) {
    int fired = 0;
    for (int seed = 1; seed <= kRepetitions; ++seed) {
      fired += Fired(CheckModel(Records(c.pattern, seed)), c.code);
    }
    EXPECT_GE(fired, kRepetitions - 1) << c.code;
  }
  constexpr int kPlain = 300;
  int silent[3] = {0, 0, 0};
  for (int seed = 1; seed <= kPlain; ++seed) {
    const ModelChecks checks = CheckModel(Records({}, 1000 + seed));
    for (int k = 0; k < 3; ++k) silent[k] += Fired(checks, cases[k].code) == 0;
  }
  // At 1 %, three in 300 are expected; ten would be a p-value of 0.0003.
  for (int k = 0; k < 3; ++k) EXPECT_GE(silent[k], kPlain - 10) << cases[k].code;
}

TEST(CheckModel, TheWeekdayFindingNamesThePeakAndSaysWhatItMeans) {
  const ModelChecks checks = CheckModel(Records({1.3, 0, false}, 5));
  ASSERT_EQ(checks.findings.size(), 1U);
  const auto& f = std::get<DemandDiffersByWeekday>(checks.findings[0].values);
  ASSERT_FALSE(f.named.empty());
  EXPECT_EQ(f.named[0].weekday, 0);
  EXPECT_NEAR(f.named[0].from_mean, 0.3 * 6 / 7.3, 0.06);
  const std::string text = FindingMessage(checks.findings[0]);
  EXPECT_EQ(text.find("the records' orders differ by the day of the week (Kruskal-Wallis H = "), 0U)
      << text;
  EXPECT_NE(text.find("Monday +"), std::string::npos) << text;
  EXPECT_NE(text.find("check the answer for that day alone"), std::string::npos) << text;
}

// The drift and the relation say which way they go and what that means.
TEST(CheckModel, TheOtherFindingsSayTheirDirectionAndWhatItMeans) {
  struct Case {
    Pattern pattern;
    const char* says;
    const char* means;
  };
  const Case cases[] = {
      {{1, 0.2, false}, "the later half of the days averages", "count a scenario from the recent"},
      {{1, -0.2, false}, "earlier half (-", "the answer fits neither"},
      {{1, 0, true}, "(Spearman's rho -0.", "fewer hired drivers come on busy days"},
  };
  for (const Case& c : cases) {
    const ModelChecks checks = CheckModel(Records(c.pattern, 9));
    ASSERT_EQ(checks.findings.size(), 1U) << c.says;
    const std::string text = FindingMessage(checks.findings[0]);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find(c.means), std::string::npos) << text;
  }
  const ModelChecks rising = CheckModel(Records({1, 0.2, false}, 9));
  const auto& drift = std::get<DemandDrifts>(rising.findings[0].values);
  // Halves of a 20 % rise average 1.05 and 1.15 of the start.
  EXPECT_NEAR(drift.second_half_mean / drift.first_half_mean, 1.15 / 1.05, 0.03);
}

// The halves the drift is told by: with an odd number of days the middle
// day belongs to neither, so that both halves span the same number of days.
TEST(CheckModel, TheDriftsHalvesLeaveAnOddCountsMiddleDayOut) {
  const struct {
    int days;
    double first, second;  // orders 10, 11, ... one a day: the halves' means
  } cases[] = {
      {29, 16.5, 31.5},  // 10..23 and 25..38, 24 left out
      {30, 17, 32},      // 10..24 and 25..39
      {31, 17, 33},      // 10..24 and 26..40, 25 left out
  };
  for (const auto& c : cases) {
    std::string text = "date,orders,hired\n";
    for (int i = 0; i < c.days; ++i) {
      text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + "," + std::to_string(10 + i) +
              "," + std::to_string(i % 3) + "\n";
    }
    const ModelChecks checks = CheckModel(ReadHistory(text, "r.csv").tables);
    ASSERT_EQ(Fired(checks, "demand_drifts"), 1) << c.days;
    for (const Finding& f : checks.findings) {
      if (f.Code() != "demand_drifts") continue;
      const auto& drift = std::get<DemandDrifts>(f.values);
      EXPECT_DOUBLE_EQ(drift.first_half_mean, c.first) << c.days;
      EXPECT_DOUBLE_EQ(drift.second_half_mean, c.second) << c.days;
    }
  }
}

TEST(CheckModel, TooFewDaysOrAConstantColumnIsNoCheck) {
  EXPECT_TRUE(CheckModel(Records({1.5, 0.5, true}, 1, 27)).findings.empty());
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < 70; ++i) {
    text +=
        DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + ",15," + std::to_string(i % 5) + "\n";
  }
  const ModelChecks constant = CheckModel(ReadHistory(text, "r.csv").tables);
  EXPECT_FALSE(constant.weekday.made);
  EXPECT_FALSE(constant.drift.made);
  EXPECT_FALSE(constant.hired.made);
  EXPECT_TRUE(constant.findings.empty());
}

// Sundays with both fewer orders and fewer hired drivers, unrelated within
// each kind of day, are no relation: tested within weekdays and within
// Sundays, the check stays near its level, where pooling them fired on most
// years.
TEST(CheckModel, ASundayEffectInBothColumnsIsNoRelation) {
  const Pattern sunday{1, 0, false, 0.6, true};
  constexpr int kYears = 100;
  int fired = 0;
  for (int seed = 1; seed <= kYears; ++seed) {
    fired += Fired(CheckModel(Records(sunday, 500 + seed)), "demand_tracks_hired");
  }
  EXPECT_LE(fired, 5);
  // The within-day relation still fires with the Sunday effect laid over.
  Pattern related = sunday;
  related.hired_fall_with_orders = true;
  EXPECT_EQ(Fired(CheckModel(Records(related, 7)), "demand_tracks_hired"), 1);
}

// At 28 days, 4 a weekday, the chi-square tail tests far below its 1 %;
// relabellings hold the level. Of 1000 plain histories about 10 fire.
TEST(CheckModel, TheWeekdayTestHoldsItsLevelAtFourWeeks) {
  constexpr int kHistories = 1000;
  int fired = 0;
  for (int seed = 1; seed <= kHistories; ++seed) {
    const ModelChecks checks = CheckModel(Records({}, 7000 + seed, 28), nullptr, seed);
    ASSERT_TRUE(checks.weekday.made);
    EXPECT_EQ(checks.weekday.permutations, kWeekdayPermutations);
    fired += Fired(checks, "demand_differs_by_weekday");
  }
  EXPECT_GE(fired, 4);
  EXPECT_LE(fired, 20);
  // The seed draws the relabellings: the same seed, the same p-value.
  const HistoryTables records = Records({1.3, 0, false}, 3, 28);
  EXPECT_EQ(CheckModel(records, nullptr, 5).weekday.p_value,
            CheckModel(records, nullptr, 5).weekday.p_value);
  EXPECT_NE(CheckModel(records, nullptr, 5).weekday.p_value,
            CheckModel(records, nullptr, 6).weekday.p_value);
  // 15 a weekday take the tail again.
  EXPECT_EQ(CheckModel(Records({}, 3, 105)).weekday.permutations, 0);
}

// A check that cannot be made says which and why.
TEST(CheckModel, ACheckNotMadeSaysWhy) {
  const auto without_saturdays = [](HistoryTables r) {
    std::erase_if(r.rows, [](const HistoryDay& day) { return WeekdayOf(day.day) == 5; });
    return r;
  };
  const ModelChecks no_saturday = CheckModel(without_saturdays(Records({}, 1, 140)));
  EXPECT_EQ(no_saturday.weekday.skipped, TestSkipped::kTooFewOnAWeekday);
  EXPECT_TRUE(no_saturday.drift.made);
  EXPECT_EQ(SkippedCheckNotes(no_saturday),
            std::vector<std::string>{"the check of the orders by the day of the week is not "
                                     "made: a day of the week has fewer than 2 records"});
  const ModelChecks few = CheckModel(Records({}, 1, 27));
  EXPECT_EQ(SkippedCheckNotes(few).size(), 3U);
  EXPECT_EQ(few.hired.skipped, TestSkipped::kTooFewDays);
  // 28 days are enough, and 2 records of a weekday.
  const ModelChecks enough = CheckModel(Records({}, 1, 28));
  EXPECT_TRUE(enough.hired.made);
  EXPECT_EQ(enough.hired_days, 28);
  HistoryTables two_saturdays = Records({}, 1, 140);
  int saturdays = 0;
  std::erase_if(two_saturdays.rows, [&saturdays](const HistoryDay& day) {
    return WeekdayOf(day.day) == 5 && ++saturdays > 2;
  });
  EXPECT_TRUE(CheckModel(two_saturdays).weekday.made);
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < 70; ++i) {
    text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + "," + std::to_string(10 + i % 4) +
            ",3\n";
  }
  const ModelChecks constant = CheckModel(ReadHistory(text, "r.csv").tables);
  EXPECT_EQ(constant.hired.skipped, TestSkipped::kHiredConstant);
  EXPECT_EQ(SkippedCheckNotes(constant),
            std::vector<std::string>{"the check of the orders against the hired drivers is not "
                                     "made: the hired drivers are the same on every day"});
}

// With a scenario, a contradiction says what its model does to the answer.
TEST(CheckModel, AContradictionSaysWhatItDoesToTheAnswer) {
  const HistoryTables records = Records({1.6, 0, false}, 5);
  TScenario s;
  s.DemandTable = FreqTableOf(records.demand);
  s.WeekdaySupply = FreqTableOf(records.weekday);
  s.WeekendSupply = FreqTableOf(records.sunday);
  s.MinDrivers = 5;
  s.MaxDrivers = 40;
  s.WeekCount = 52;
  s.DriverCost = 2500;
  s.HiredCost = 3500;
  s.PenaltyCost = 5000;
  const ModelChecks checks = CheckModel(records, &s);
  ASSERT_EQ(checks.findings.size(), 1U);
  const auto& f = std::get<DemandDiffersByWeekday>(checks.findings[0].values);
  ASSERT_TRUE(f.effect);
  const std::string text = FindingMessage(checks.findings[0]);
  const std::string said =
      f.effect->optimum == f.effect->answer
          ? "counted for each day of the week, the optimum is the same: the answer stays "
          : "counted for each day of the week, the optimum is " +
                std::to_string(f.effect->optimum) + " drivers; keeping " +
                std::to_string(f.effect->answer) + " drivers would cost ";
  EXPECT_NE(text.find(said), std::string::npos) << text;
  EXPECT_EQ(text.find("check the answer for that day alone"), std::string::npos) << text;
  // Without a scenario there is nothing to solve, and the advice stands;
  // the figures before it are the same.
  const ModelChecks alone = CheckModel(records);
  EXPECT_FALSE(std::get<DemandDiffersByWeekday>(alone.findings[0].values).effect);
  const std::string plain = FindingMessage(alone.findings[0]);
  const std::size_t advice = plain.find("; the tables average over the week");
  ASSERT_NE(advice, std::string::npos) << plain;
  EXPECT_EQ(text.substr(0, advice + 2), plain.substr(0, advice) + "; ") << text;
  // The drift and the relation: the figures of the plain text, then the effect in
  // place of the advice.
  const struct {
    Pattern pattern;
    const char* advice;  // of the text without a scenario, which the effect replaces
    const char* effect;
  } others[] = {
      {{1, 0.2, false},
       "; the tables mix both, so the answer fits neither",
       "; counted from the later half of the records, the optimum is "},
      {{1, 0, true},
       "; the model draws them independently",
       "; priced on the records' own days, orders and hired drivers together, the optimum is "},
  };
  for (const auto& o : others) {
    const HistoryTables r = Records(o.pattern, 9);
    TScenario of_r = s;
    of_r.DemandTable = FreqTableOf(r.demand);
    of_r.WeekdaySupply = FreqTableOf(r.weekday);
    of_r.WeekendSupply = FreqTableOf(r.sunday);
    const ModelChecks with = CheckModel(r, &of_r), without = CheckModel(r);
    ASSERT_EQ(with.findings.size(), 1U) << o.effect;
    const std::string plain = FindingMessage(without.findings[0]);
    const std::string said = FindingMessage(with.findings[0]);
    const std::size_t head = plain.find(o.advice);
    ASSERT_NE(head, std::string::npos) << plain;
    EXPECT_EQ(said.substr(0, head), plain.substr(0, head)) << said;
    EXPECT_EQ(said.find(o.effect), head) << said;
  }
  const ModelChecks related = CheckModel(Records({1, 0, true}, 9));
  EXPECT_EQ(std::get<DemandTracksHired>(related.findings[0].values).days, 365);
}

}  // namespace
