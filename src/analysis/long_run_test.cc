// What a whole run says about the long run: the warnings where the run and
// the truth disagree, their absence where they agree, and --check --verbose.
#include "analysis/long_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

// A 30-order day on 1 % of days: 26 weeks are likely to see none.
std::vector<std::string> RareDayData() {
  return {"Ежедневный спрос=19-30\t20-40\t21-29\t30-1",
          "Предложение в будни=0-50\t1-50",
          "Предложение в выходные=0-1\t1-1",
          "Мин водителей=10",
          "Макс водителей=40",
          "Расчетных недель=26",
          "Содержание водителя=2500",
          "Содержание наемника=3500",
          "Невыполненный заказ=400000"};
}

TEST(LongRunWarnings, SayWhereTheRunAndTheTruthDisagreeAndOnlyThere) {
  const struct {
    std::string name;
    std::vector<std::string> data;
    std::vector<std::string> args;
    std::vector<std::string> says;  // each a line of standard error
    std::size_t lines;
  } cases[] = {
      {"rare costly day",
       RareDayData(),
       {"--seed", "18"},
       {"staffplan: warning: days too rare for a simulation of 26 weeks to be likely to see them "
        "move the answer: 30 orders (1.00 % of days, about 1.8 in the simulation); without them "
        "the long-run "
        "optimum would be 21 drivers, with them it is 29 drivers\n",
        "staffplan: warning: the simulation's best count, 21 drivers, is not practically optimal: "
        "the long-run optimum is 29 drivers, and 21 costs 16.10 % (12,000 roubles a day) more in "
        "the long run; 95 % of simulations from 1,339 weeks on name a practically optimal count "
        "(this one: 26 weeks)\n"},
       2},
      {"quiet", RareDayData(), {"--seed", "18", "-q"}, {}, 0},
      // A plain run asks for no statistics, and says the same.
      {"plain",
       RareDayData(),
       {"--seed", "18", "--"},
       {"staffplan: warning: days too rare for a simulation of 26 weeks",
        "staffplan: warning: the simulation's best count, 21 drivers, is not practically optimal"},
       2},
      {"optimum above the range",
       ChangeKeys(ExampleData(), {"Мин водителей=8", "Макс водителей=12"}),
       {"--seed", "1"},
       {"staffplan: warning: the optimum is 16 drivers (48,230 roubles a day), outside the range "
        "studied, 8–12; within it 12 drivers cost the least (52,925 roubles a day): widen the "
        "range (\"Макс водителей\")\n"},
       1},
      {"optimum below the range",
       ChangeKeys(ExampleData(), {"Мин водителей=18", "Макс водителей=25"}),
       {"--seed", "1"},
       {"staffplan: warning: the optimum is 16 drivers (48,230 roubles a day), outside the range "
        "studied, 18–25; within it 18 drivers cost the least (",
        "(\"Мин водителей\")\n"},
       1},
      {"a long run over a wide range",
       ChangeKeys(ExampleData(), {"Мин водителей=1", "Макс водителей=60", "Расчетных недель=4000"}),
       {"--seed", "5"},
       {},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(c.data, {"Выводить таблицы=0"}));
    std::vector<std::string> args = c.args;
    if (args.back() != "--") args.insert(args.end(), {"--summary", "s.csv"});
    args.push_back("s.ini");
    const ProcessResult r = RunStaffplan(dir.path(), args);
    EXPECT_EQ(r.exit_status, 0);
    for (const std::string& line : c.says) EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    EXPECT_EQ(static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')), c.lines)
        << r.err;
  }
}

TEST(LongRunWarnings, CheckVerboseAnswersAtOnceAndWritesNothing) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--check", "-v"},
       0,
       "staffplan: long-run optimum 16 drivers, 48,230 roubles a day; practically optimal 16\n"},
      {{"--check", "-v", "--tolerance", "0.2"},
       0,
       "staffplan: long-run optimum 16 drivers, 48,230 roubles a day; practically optimal 16, 17\n"},
      {{"--check"}, 0, ""},
      {{"--check", "-v", "--tolerance", "100.5"},
       2,
       "staffplan: error: --tolerance needs a percentage from 0 to 100 (such as 0.1), not "
       "'100.5'\n"},
      {{"--check", "--tolerance=-1"},
       2,
       "staffplan: error: --tolerance needs a percentage from 0 to 100 (such as 0.1), not '-1'\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(ExampleData()));
    std::vector<std::string> args = c.args;
    args.push_back("s.ini");
    const ProcessResult r = RunStaffplan(dir.path(), args);
    EXPECT_EQ(r.exit_status, c.status) << c.args.back();
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(FileExists(dir / "output.htm"));
  }
}

// Frequencies adding up far past 2^31, as the reader accepts: 25 to 27
// drivers cost exactly the same, so the answer is the smaller count and
// nothing is cheaper beyond the range.
TEST(LongRunWarnings, LargeFrequencyTotalsAnswerExactly) {
  TempDir dir;
  WriteFile(
      dir / "s.ini",
      ScenarioText({"Ежедневный спрос=7-2031984963\t10-1946455270\t7-974469046\t6-490128074\t"
                    "10-1758821651\t10-521257453\t5-1416326347\t8-832046764\t8-271204196\t"
                    "8-1833022190\t5-909310330",
                    "Предложение в будни=3-2126970112\t2-317049452\t0-405065807\t3-1333120591\t"
                    "1-1629496392\t2-1686632806\t3-1697797218",
                    "Предложение в выходные=1-985024739\t0-660898012\t$FFFFFFFE-1541673871",
                    "Мин водителей=25", "Макс водителей=26", "Расчетных недель=1",
                    "Содержание водителя=0", "Содержание наемника=5795",
                    "Невыполненный заказ=14860"}));
  const ProcessResult r = RunStaffplan(dir.path(), {"--check", "-v", "s.ini"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.err,
            "staffplan: long-run optimum 25 drivers, 1,253 roubles a day; practically optimal "
            "25, 26\n"
            "s.ini: the scenario would run: 2 counts × 1 week, recommended 25\n");
}

// With --strict a warning of the long run or of the service level alone
// stops the run: status 1, the older report and summary left as they were,
// no other file. The one at the end of the range is known before anything
// is simulated, the best count's only after the simulation, whose report
// is then dropped.
TEST(LongRunWarnings, StrictStopsOnThemAndTouchesNothing) {
  const struct {
    std::string name;
    std::vector<std::string> data;
    std::vector<std::string> args;
    std::string warning;  // the start of the one warning
  } cases[] = {
      // A short run of the example: 16 and 17 differ by 0.11 % in the long run.
      {"best not practically optimal",
       ExampleData(),
       {"--seed", "3"},
       "staffplan: warning: the simulation's best count, 17 drivers, is not practically optimal"},
      {"optimum at the end of the range",
       ChangeKeys(ExampleData(), {"Мин водителей=8", "Макс водителей=12"}),
       {"--seed", "1"},
       "staffplan: warning: the optimum is 16 drivers (48,230 roubles a day), outside the range"},
      {"no count within the service level",
       ExampleData(),
       {"--seed", "1", "--max-unserved", "0"},
       "staffplan: warning: no count of 8–20 leaves at most 0 % of orders unserved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(c.data));
    WriteFile(dir / "output.htm", "older report");
    WriteFile(dir / "s.csv", "older summary");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--strict", "--summary", "s.csv", "s.ini"});
    const ProcessResult r = RunStaffplan(dir.path(), args);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err.rfind(c.warning, 0), 0u) << r.err;
    EXPECT_EQ(r.err.substr(r.err.find('\n') + 1),
              "staffplan: error: --strict: 1 warning; no file is written\n"
              "staffplan: warning: not updated: 's.csv' (--summary)\n");
    EXPECT_EQ(ReadFile(dir / "output.htm"), "older report");
    EXPECT_EQ(ReadFile(dir / "s.csv"), "older summary");
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"output.htm", "s.csv", "s.ini"}));
  }
}

}  // namespace
