#include "scenario/scenario_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp1251.h"

namespace {

// Names the reader would trim or unquote are written so that they read
// back as they are.
TEST(ScenarioWriter, ReportNamesReadBackWithTheirBlanksAndQuotes) {
  for (const char* name : {"plan.htm", " plan.htm", "plan.htm ", "plan.htm\t", "\"plan.htm\"",
                           "'plan.htm'", "a b.htm"}) {
    ScenarioDraft draft = ExampleDraft();
    draft.report_file = name;
    EXPECT_EQ(ReadBackMismatch(ScenarioFileText(draft), draft), "") << "[" << name << "]";
  }
}

// The read-back check compares every value it wrote: the bytes of one draft
// judged against a draft that differs in one place are a mismatch.
TEST(ScenarioWriter, TheReadBackCheckSeesEveryValue) {
  const ScenarioDraft written = ExampleDraft();
  const std::string text = ScenarioFileText(written);
  ASSERT_EQ(ReadBackMismatch(text, written), "");
  struct Case {
    const char* name;
    void (*change)(ScenarioDraft&);
  };
  const Case cases[] = {
      {"a frequency", [](ScenarioDraft& d) { ++d.demand[15]; }},
      {"a value", [](ScenarioDraft& d) { d.weekday_supply[7] = d.weekday_supply[6]; }},
      {"an entry left out", [](ScenarioDraft& d) { d.weekend_supply.erase(4); }},
      {"a Sunday frequency", [](ScenarioDraft& d) { d.weekend_supply[0] = 31; }},
      {"a weekday frequency", [](ScenarioDraft& d) { d.weekday_supply[3] = 26; }},
      {"the range", [](ScenarioDraft& d) { ++d.max_drivers; }},
      {"a cost", [](ScenarioDraft& d) { ++d.penalty_cost; }},
      {"the report's name", [](ScenarioDraft& d) { d.report_file += "x"; }},
  };
  for (const Case& c : cases) {
    ScenarioDraft expected = written;
    c.change(expected);
    EXPECT_NE(ReadBackMismatch(text, expected), "") << c.name;
  }
  // Lines the reader takes for nothing are named by the first of them.
  EXPECT_EQ(ReadBackMismatch(text + "stray\r\nstray again\r\n", written),
            "line " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) +
                " is read as nothing");
}

// A day's own tables read back where they were written, and only there.
TEST(ScenarioWriter, TheReadBackCheckSeesEveryDayTable) {
  ScenarioDraft written = ExampleDraft();
  written.day_demand[0] = DayCounts({{9, 4}, {12, 3}});
  written.day_demand[6] = DayCounts({{5, 8}});
  written.day_supply[0] = DayCounts({{1, 6}, {2, 2}});
  written.day_supply[4] = DayCounts({{0, 9}});
  const std::string text = ScenarioFileText(written);
  ASSERT_EQ(ReadBackMismatch(text, written), "");
  struct Case {
    const char* name;
    void (*change)(ScenarioDraft&);
  };
  const Case cases[] = {
      {"Monday's demand", [](ScenarioDraft& d) { ++d.day_demand[0][9]; }},
      {"Sunday's demand", [](ScenarioDraft& d) { d.day_demand[6][5] = 7; }},
      {"a demand day lost",
       [](ScenarioDraft& d) {
         d.day_demand[3] = DayCounts({{1, 2}});
       }},
      {"a demand day not written", [](ScenarioDraft& d) { d.day_demand.erase(6); }},
      {"Monday's supply", [](ScenarioDraft& d) { ++d.day_supply[0][2]; }},
      {"Friday's supply", [](ScenarioDraft& d) { d.day_supply[4][0] = 8; }},
      {"a supply day lost",
       [](ScenarioDraft& d) {
         d.day_supply[5] = DayCounts({{1, 2}});
       }},
      {"a supply day not written", [](ScenarioDraft& d) { d.day_supply.erase(0); }},
  };
  for (const Case& c : cases) {
    ScenarioDraft expected = written;
    c.change(expected);
    EXPECT_NE(ReadBackMismatch(text, expected), "") << c.name;
  }
}

}  // namespace
