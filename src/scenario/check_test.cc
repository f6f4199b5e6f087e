/*
 * Applies small edits to one accepted scenario and compares CheckScenario's verdict on each with
 * the expected one. Since the unedited scenario passes, a refusal comes from the row's own edit.
 */
#include "scenario/check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "freq/freq_text.h"

namespace {

// Sits at the lower edge of the rules: each table's frequencies add up to 2, the range holds two
// driver counts, and one week runs.
TScenario Usable() {
  TScenario s;
  s.DemandTable = ParseFreqTable("1-1\t2-1");
  // A single value is enough, as the rule looks at the total frequency, not at distinct values.
  s.WeekdaySupply = ParseFreqTable("0-2");
  s.WeekendSupply = ParseFreqTable("0-1\t1-1");
  s.MinDrivers = 1;
  s.MaxDrivers = 2;
  s.WeekCount = 1;
  // CheckScenario reads no cost, so zero or negative ones pass.
  s.DriverCost = 10;
  s.HiredCost = 15;
  s.PenaltyCost = 50;
  return s;
}

TEST(CheckScenario, AcceptsOnlyWhenEveryRuleHolds) {
  struct Case {
    const char* name;
    std::function<void(TScenario&)> change;
    bool accepted;
  };
  // A $ frequency is hex read as signed 32-bit: $FFFFFFFC is -4, and 5 - 4 = 1 is refused, while
  // $FFFFFFFE is -2 and leaves 3. The sum 2147483647 + 2 has last index 2^31, which would turn
  // negative in a signed 32-bit index and be refused.
  const Case cases[] = {
      {"usable as it is", [](TScenario&) {}, true},
      {"demand frequencies add up to 1",
       [](TScenario& s) { s.DemandTable = ParseFreqTable("5-1"); }, false},
      {"weekday supply empty", [](TScenario& s) { s.WeekdaySupply = TFreqTable(); }, false},
      {"weekend supply adds up to 1",
       [](TScenario& s) { s.WeekendSupply = ParseFreqTable("0-1\t1-0"); }, false},
      {"a negative frequency brings the total down to 1",
       [](TScenario& s) { s.DemandTable = ParseFreqTable("1-5\t2-$FFFFFFFC"); }, false},
      {"a negative frequency that leaves a total of 3",
       [](TScenario& s) { s.DemandTable = ParseFreqTable("4-5\t6-$FFFFFFFE"); }, true},
      {"a total beyond 32 bits",
       [](TScenario& s) { s.DemandTable = ParseFreqTable("1-2147483647\t2-2147483647"); }, true},
      {"a total whose last index is 2^31",
       [](TScenario& s) { s.WeekendSupply = ParseFreqTable("1-2147483647\t2-2"); }, true},
      {"equal driver counts", [](TScenario& s) { s.MinDrivers = s.MaxDrivers = 5; }, false},
      {"driver counts reversed", [](TScenario& s) { s.MinDrivers = 3, s.MaxDrivers = 2; }, false},
      {"negative driver counts", [](TScenario& s) { s.MinDrivers = -3, s.MaxDrivers = 2; }, true},
      {"the widest driver range",
       [](TScenario& s) { s.MinDrivers = INT32_MIN, s.MaxDrivers = INT32_MAX; }, true},
      {"no weeks", [](TScenario& s) { s.WeekCount = 0; }, false},
      {"negative weeks", [](TScenario& s) { s.WeekCount = -1; }, false},
      {"the most weeks", [](TScenario& s) { s.WeekCount = INT32_MAX; }, true},
      {"zero and negative costs",
       [](TScenario& s) { s.DriverCost = 0, s.HiredCost = -1, s.PenaltyCost = INT32_MIN; }, true},
      {"any ShowTables and file name",
       [](TScenario& s) { s.ShowTables = -9, s.ReportFileName.clear(); }, true},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so that no edit carries over.
    TScenario s = Usable();
    c.change(s);
    EXPECT_EQ(CheckScenario(s), c.accepted) << c.name;
  }
}

}  // namespace
