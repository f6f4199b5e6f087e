#include "records/rare_days.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/finding_text.h"
#include "drawn_records.h"
#include "example_scenario.h"

namespace {

int Fired(const TScenario& truth, int days) {
  int fired = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    if (RecordsMayMissRareDaysOf(RecordsDrawnFrom(truth, days, seed), truth)) ++fired;
  }
  return fired;
}

TEST(RecordsMayMissRareDays, SpeaksWhereTheAnswerRestsOnTheBusiestDaysAndOnlyThere) {
  // Most 90-day histories of the rare costly day hold none: nearly all
  // must be told. A year of the example's days holds all its kinds.
  EXPECT_GE(Fired(RareCostlyDay(52), 90), 18);
  EXPECT_LE(Fired(ExampleScenario(52), 365), 2);
}

TEST(RecordsMayMissRareDays, CarriesItsFigures) {
  // 90 days of 19 to 21 orders: a day of 22 on 3.3 % of days moves 21 to 22.
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < 90; ++i) {
    text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + "," + std::to_string(19 + i % 3) +
            "," + std::to_string(i % 2) + "\n";
  }
  const std::optional<Finding> found =
      RecordsMayMissRareDaysOf(ReadHistory(text, "r.csv").tables, RareCostlyDay(52));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Code(), "records_may_miss_rare_days");
  const auto& f = std::get<RecordsMayMissRareDays>(found->values);
  EXPECT_EQ(f.days, 90);
  EXPECT_NEAR(f.share, 1 - std::pow(0.05, 1.0 / 90), 1e-12);
  EXPECT_NEAR(std::pow(1 - f.share, 90), 0.05, 1e-12);
  EXPECT_TRUE(f.busier);
  EXPECT_EQ(f.held, 21);
  EXPECT_EQ(f.added, 22);
  EXPECT_EQ(f.answer, 21);
  EXPECT_EQ(f.optimum_with, 22);
  const ScopedMessageLanguage english(Language::kEnglish);
  EXPECT_EQ(FindingMessage(*found),
            "the records, 90 days, hold no day busier than 21 orders, yet a kind of day on 3.3 % "
            "of days can be missing from that many days (in 1 history of 20); were days of 22 "
            "orders that common, the optimum would be 22 drivers, and 21 would cost 7.5 % (4,105 "
            "roubles a day) more: the resampled figures cannot show such days");
  // Below the costly penalty a missed day moves the answer less: from 1 %
  // on it is told.
  const struct {
    int32_t penalty;
    const char* more;  // empty: nothing told
  } penalties[] = {{5000, ""}, {150000, ""}, {200000, "1.5 %"}, {250000, "3.0 %"}};
  for (const auto& p : penalties) {
    TScenario milder = RareCostlyDay(52);
    milder.PenaltyCost = p.penalty;
    const std::optional<Finding> told =
        RecordsMayMissRareDaysOf(ReadHistory(text, "r.csv").tables, milder);
    EXPECT_EQ(told.has_value(), *p.more != 0) << p.penalty;
    if (told) {
      EXPECT_NE(FindingMessage(*told).find(std::string("21 would cost ") + p.more),
                std::string::npos)
          << FindingMessage(*told);
    }
  }
}

}  // namespace
