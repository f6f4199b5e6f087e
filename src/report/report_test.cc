#include "report/report.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cli/simulate_and_report.h"
#include "freq/freq_text.h"
#include "platform/failure.h"
#include "platform/ini_file.h"
#include "platform/random.h"
#include "report/report_size.h"
#include "report_test_util.h"
#include "scenario/check.h"
#include "scenario/scenario_reader.h"
#include "sim/simulation.h"
#include "test_util.h"

namespace {

// Always draws the last index: every draw is known in advance.
class LastIndexRandom : public RandomSource {
 public:
  uint64_t Below(uint64_t bound) override { return bound - 1; }
  std::unique_ptr<RandomSource> Clone() const override {
    return std::make_unique<LastIndexRandom>();
  }
};

// A scenario read from INI lines (UTF-8, "key=value") as the program reads
// its file; its report goes to the path report.
TScenario Scenario(const std::vector<std::string>& data_lines,
                   const std::vector<std::string>& option_lines, const std::string& report) {
  TScenario s = ReadScenario(IniFile::FromText(ScenarioText(data_lines, option_lines)));
  s.ReportFileName = Cp(report);
  return s;
}

std::string WriteReportFile(const TScenario& scenario, const RandomSource& random) {
  TDataTable data_table;
  int32_t best_drivers = 0;
  int64_t best_cost = 0;
  SimulateAndReport(scenario, random, data_table, best_drivers, best_cost);
  return ReadFile(cp1251::ToUtf8(scenario.ReportFileName));
}

// One line of the report: its literal (UTF-8 here, windows-1251 in the
// file), the literal's length in windows-1251 bytes, and what follows it.
struct LineCase {
  const char* literal;
  std::size_t bytes;
  std::string rest;
};

TEST(Report, EveryLineCarriesItsLiteralByteForByte) {
  TempDir dir;
  const TScenario scenario =
      Scenario({"Ежедневный спрос=6-2", "Предложение в будни=2-3", "Предложение в выходные=1-2",
                "Мин водителей=3", "Макс водителей=4", "Расчетных недель=1",
                "Содержание водителя=-5", "Содержание наемника=7", "Невыполненный заказ=100"},
               {}, dir / "report.htm");
  LastIndexRandom random;  // DemandIndex 1, SupplyIndex 2 on weekdays and 1 on Sunday
  const std::vector<std::string> lines = SplitLines(WriteReportFile(scenario, random));

  const char* const kHead =
      "<TABLE border=1><TR><TD>День<TD>Постоянных водителей<TD>N Спроса<TD>Спрос"
      "<TD>Нехватка водителей<TD>N Предложения<TD>Предложение<TD>Использовано наемников"
      "<TD>Нехватка водителей<TD>Зарплата водителей<TD>Зарплата наемников"
      "<TD>Невыполненные заказы<TD>Общие затраты";
  const char* const kWeekSummary =
      "<TR><TD colspan=12 align=right>Общие затраты в неделю<BR>Средние затраты в день<TD>";
  const char* const kRule = "<HR style=\"Margin: 20px;\">";
  // Demand 6, Supply 2 (weekdays) or 1 (Sunday); with 3 drivers a weekday
  // costs -15 + 2 * 7 + 1 * 100 = 99 and Sunday -15 + 7 + 200 = 192; with
  // 4 drivers -20 + 14 = -6 and -20 + 7 + 100 = 87.
  const std::string three = "<TD>3<TD>1<TD>6<TD>3<TD>2<TD>2<TD>2<TD>1<TD>-15<TD>14<TD>100<TD>99";
  const std::string three_sunday =
      "<TD>3<TD>1<TD>6<TD>3<TD>1<TD>1<TD>1<TD>2<TD>-15<TD>7<TD>200<TD>192";
  const std::string four = "<TD>4<TD>1<TD>6<TD>2<TD>2<TD>2<TD>2<TD>0<TD>-20<TD>14<TD>0<TD>-6";
  const std::string four_sunday =
      "<TD>4<TD>1<TD>6<TD>2<TD>1<TD>1<TD>1<TD>1<TD>-20<TD>7<TD>100<TD>87";
  const std::vector<LineCase> expected = {
      {"<PRE>", 5, ""},
      {"<BIG>ИСХОДНЫЕ ДАННЫЕ:</BIG>", 27, ""},
      {"Содержание постоянного водителя: ", 33, "-5"},
      {"Содержание водителя-наемника: ", 30, "7"},
      {"Оплата невыполненного задания: ", 31, "100"},
      {"Расчетный диапозон количества постоянных водителей: ", 52, "3..4"},
      {"Количество расчетных недель: ", 29, "1"},
      {"<B>Спрос:</B><TABLE><TR><TD>Спрос:<BR>Частота:", 46, ""},
      {"<TD>", 4, "6<BR>2"},
      {"</TABLE><B>Предложение по будням:</B><TABLE><TR><TD>Предложение:<BR>Частота:", 76, ""},
      {"<TD>", 4, "2<BR>3"},
      {"</TABLE><B>Предложение по выходным:</B><TABLE><TR><TD>Предложение:<BR>Частота:", 78, ""},
      {"<TD>", 4, "1<BR>2"},
      {"</TABLE>", 8, ""},
      {"<BR><BIG>РАСЧЕТНЫЕ ДАННЫЕ:</BIG>", 32, ""},
      {"<B>Расчетное количество водителей: ", 35, "3</B>"},
      {"Неделя №", 8, "1"},
      {kHead, 260, ""},
      {"<TR><TD>Пн", 10, three},
      {"<TR><TD>Вт", 10, three},
      {"<TR><TD>Ср", 10, three},
      {"<TR><TD>Чт", 10, three},
      {"<TR><TD>Пт", 10, three},
      {"<TR><TD>Сб", 10, three},
      {"<TR><TD>Вс", 10, three_sunday},
      {kWeekSummary, 83, "786<BR>112"},
      {"</TABLE>", 8, ""},
      {"Общие затраты за все недели: ", 29, "786"},
      {"Средние затраты в неделю: ", 26, "786"},
      {"Среднесуточные затраты: ", 24, "112"},
      {kRule, 26, ""},
      {"<B>Расчетное количество водителей: ", 35, "4</B>"},
      {"Неделя №", 8, "1"},
      {kHead, 260, ""},
      {"<TR><TD>Пн", 10, four},
      {"<TR><TD>Вт", 10, four},
      {"<TR><TD>Ср", 10, four},
      {"<TR><TD>Чт", 10, four},
      {"<TR><TD>Пт", 10, four},
      {"<TR><TD>Сб", 10, four},
      {"<TR><TD>Вс", 10, four_sunday},
      {kWeekSummary, 83, "51<BR>7"},
      {"</TABLE>", 8, ""},
      {"Общие затраты за все недели: ", 29, "51"},
      {"Средние затраты в неделю: ", 26, "51"},
      {"Среднесуточные затраты: ", 24, "7"},
      {kRule, 26, ""},
      {"<BR><BIG>ПОДВЕДЕНИЕ ИТОГОВ:</BIG>", 33, ""},
      {"Оптимальное количество постоянных водителей: <B><BIG>", 53, "4</BIG></B>"},
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const LineCase& c = expected[i];
    const std::string literal = Cp(c.literal);
    EXPECT_EQ(literal.size(), c.bytes) << "literal of line " << i + 1 << ": " << c.literal;
    EXPECT_EQ(lines[i], literal + Cp(c.rest)) << "line " << i + 1 << ": " << c.literal;
  }
}

// A day's own tables follow the three in their form, headed by their keys,
// and their days are drawn and priced from them.
TEST(Report, DayTablesFollowTheThreeHeadedByTheirKeys) {
  TempDir dir;
  const TScenario scenario =
      Scenario({"Ежедневный спрос=6-2", "Предложение в будни=2-3", "Предложение в выходные=1-2",
                "Мин водителей=3", "Макс водителей=4", "Расчетных недель=1",
                "Содержание водителя=-5", "Содержание наемника=7", "Невыполненный заказ=100",
                "Предложение в пятницу=5-2\t0-1", "Спрос в воскресенье=2-2"},
               {"Выводить таблицы=0"}, dir / "report.htm");
  LastIndexRandom random;
  const std::vector<std::string> lines = SplitLines(WriteReportFile(scenario, random));
  // With 3 drivers a weekday costs 99, Friday (no hired driver) -15 + 300
  // and Sunday (2 orders) -15; with 4 drivers -6, -20 + 200 and -20.
  const std::vector<std::string> expected = {
      "<B>Спрос:</B><TABLE><TR><TD>Спрос:<BR>Частота:",
      "<TD>6<BR>2",
      "</TABLE><B>Предложение по будням:</B><TABLE><TR><TD>Предложение:<BR>Частота:",
      "<TD>2<BR>3",
      "</TABLE><B>Предложение по выходным:</B><TABLE><TR><TD>Предложение:<BR>Частота:",
      "<TD>1<BR>2",
      "</TABLE><B>Спрос в воскресенье:</B><TABLE><TR><TD>Спрос:<BR>Частота:",
      "<TD>2<BR>2",
      "</TABLE><B>Предложение в пятницу:</B><TABLE><TR><TD>Предложение:<BR>Частота:",
      "<TD>5<BR>2",
      "<TD>0<BR>1",
      "</TABLE>",
      "<BR><BIG>РАСЧЕТНЫЕ ДАННЫЕ:</BIG>",
      "<B>Расчетное количество водителей: 3</B>",
      "Общие затраты за все недели: 765",
      "Средние затраты в неделю: 765",
      "Среднесуточные затраты: 109",
      "<HR style=\"Margin: 20px;\">",
      "<B>Расчетное количество водителей: 4</B>",
      "Общие затраты за все недели: 130",
      "Средние затраты в неделю: 130",
      "Среднесуточные затраты: 19",
      "<HR style=\"Margin: 20px;\">",
      "<BR><BIG>ПОДВЕДЕНИЕ ИТОГОВ:</BIG>",
      "Оптимальное количество постоянных водителей: <B><BIG>4</BIG></B>",
  };
  ASSERT_EQ(lines.size(), expected.size() + 7);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i + 7], Cp(expected[i])) << "line " << i + 8;
  }
}

// 4 demand entries, a zero and a negative frequency among them: indices 0
// and 1 give 3, index 2 gives 5. Sunday's supply may be -1.
const std::vector<std::string> kGoldenData = {
    "Ежедневный спрос=3-2\t9-0\t6-$FFFFFFFD\t5-4",
    "Предложение в будни=0-1\t2-3",
    "Предложение в выходные=1-2\t$FFFFFFFF-1",
    "Мин водителей=3",
    "Макс водителей=5",
    "Расчетных недель=2",
    "Содержание водителя=-2",
    "Содержание наемника=7",
    "Невыполненный заказ=11",
};
// Xoshiro256's draws for a seed are fixed by its algorithm, so the report of
// this seed never changes. The golden file was made by this code once and
// then checked line by line by hand: every literal, the order of the lines,
// each day's fields from its Demand, Supply and the costs, the sums and the
// averages (-61 over 2 weeks gives -30), and 103 lines in all.
constexpr uint64_t kGoldenSeed = 1;

TEST(Report, MatchesTheGoldenFileForAFixedSeed) {
  TempDir dir;
  const TScenario scenario = Scenario(kGoldenData, {"Выводить таблицы=1"}, dir / "golden.htm");
  Xoshiro256 random(kGoldenSeed);
  const std::string actual = WriteReportFile(scenario, random);
  const std::string golden = ReadFile(STAFFPLAN_TEST_DATA "/report_golden.htm");
  if (actual == golden) return;
  const std::vector<std::string> a = SplitLines(actual), g = SplitLines(golden);
  for (std::size_t i = 0; i < std::min(a.size(), g.size()); ++i) {
    ASSERT_EQ(cp1251::ToUtf8(a[i]), cp1251::ToUtf8(g[i])) << "first difference at line " << i + 1;
  }
  FAIL() << "the report has " << a.size() << " lines, the golden file " << g.size();
}

// A report of several buffers' worth goes through the writer intact.
TEST(Report, LargeReportHoldsTogether) {
  TempDir dir;
  const TScenario scenario =
      Scenario({"Ежедневный спрос=2-3\t9-0\t4-5\t7-$FFFFFFFE\t6-4\t11-1",
                "Предложение в будни=0-2\t1-3\t3-1", "Предложение в выходные=0-1\t2-1",
                "Мин водителей=-1", "Макс водителей=18", "Расчетных недель=200",
                "Содержание водителя=25", "Содержание наемника=40", "Невыполненный заказ=-7"},
               {}, dir / "large.htm");
  Xoshiro256 random(7);
  const std::string bytes = WriteReportFile(scenario, random);
  ASSERT_GT(bytes.size(), 3 * LineWriter::kBufferSize);
  const ParsedReport report = ParseReport(bytes);
  ExpectConsistentReport(report, true);
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"large.htm"});
}

// The file-size limit stops the write part-way, as a full disk would.
void WriteReportUnderSizeLimit(const TScenario& scenario, rlim_t bytes) {
  ExitOnWriteErrorUnderSizeLimit(bytes, [&] {
    Xoshiro256 random(3);
    WriteReportFile(scenario, random);
  });
}

TEST(Report, WriteStoppedPartWayFailsAndLeavesTheOlderFile) {
  TempDir dir;
  const std::string target = dir / "report.htm";
  WriteFile(target, "older report");
  std::vector<std::string> data = kGoldenData;
  std::replace(data.begin(), data.end(), std::string("Расчетных недель=2"),
               std::string("Расчетных недель=3000"));  // a report of some 8 MB
  const TScenario scenario = Scenario(data, {}, target);
  // Stopped in the last write, and in a write while later lines are still
  // being formatted.
  for (rlim_t limit : {rlim_t{100}, rlim_t{3} << 20}) {
    EXPECT_EXIT(WriteReportUnderSizeLimit(scenario, limit), testing::ExitedWithCode(0), "")
        << "limit " << limit;
    EXPECT_EQ(ReadFile(target), "older report");
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"report.htm"});
  }
}

// A number as a scenario may write it: a negative one only in hex (the "-"
// of a table separates value and frequency), others in decimal or hex.
std::string NumberText(int64_t value, uint64_t style) {
  char text[24];
  const auto bits = static_cast<uint32_t>(value);
  if (value < 0 || style % 3 == 1) {
    std::snprintf(text, sizeof text, "$%08X", bits);
  } else if (style % 3 == 2) {
    std::snprintf(text, sizeof text, "0x%x", bits);
  } else {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  }
  return text;
}

// The report of a run without weekly tables whose totals are priced day by
// day, every count on its own: the reference for the totals from the pairs.
// "overflow" when the run overflows.
std::string DayByDayReport(const TScenario& s, uint64_t seed) {
  try {
    Report report(s);
    report.WriteInput();
    TDataTable data_table;
    SimulationHooks hooks;
    hooks.day_by_day = true;
    RunSimulation(s, Xoshiro256(seed), data_table, hooks);
    int32_t best_drivers = 0;
    int64_t best_cost = 0;
    SelectBest(data_table, best_drivers, best_cost);
    report.WriteCounts(data_table);
    report.WriteSummary(best_drivers);
    report.Save();
  } catch (const OverflowError&) {
    return "overflow";
  }
  return ReadFile(cp1251::ToUtf8(s.ReportFileName));
}

// Random scenarios of small tables with negative values and frequencies,
// numbers in hex, driver ranges around the demand values, negative costs
// and, now and then, costs from the whole 32-bit range that overflow: the
// program's report is byte for byte the day-by-day one for the same seed.
TEST(Report, TotalsFromThePairsGiveTheDayByDayReport) {
  Xoshiro256 dice(909);
  const auto uniform = [&dice](int64_t low, int64_t high) {
    return low + static_cast<int64_t>(dice.Below(static_cast<uint64_t>(high - low + 1)));
  };
  bool wide = false;
  // In a wide scenario a third of the values come from the whole 32-bit
  // range, so the bound cannot rule out an overflow.
  const auto table = [&](const char* key) {
    std::string text = std::string(key) + "=";
    const int64_t entries = uniform(1, 4);
    for (int64_t e = 0; e < entries; ++e) {
      if (e > 0) text += "\t";
      const int64_t value =
          wide && uniform(0, 2) == 0 ? uniform(INT32_MIN, INT32_MAX) : uniform(-5, 15);
      text += NumberText(value, dice.Below(3)) + "-" +
              NumberText(uniform(0, 9) == 0 ? -1 : uniform(0, 4), dice.Below(3));
    }
    return text;
  };
  TempDir dir;
  int compared = 0, overflowed = 0, checked = 0;
  while (compared < 150) {
    wide = uniform(0, 3) == 0;
    const auto cost = [&] { return wide ? uniform(INT32_MIN, INT32_MAX) : uniform(-40, 90); };
    const int64_t min_drivers = uniform(-8, 16);
    const std::vector<std::string> data = {
        table("Ежедневный спрос"),
        table("Предложение в будни"),
        table("Предложение в выходные"),
        "Мин водителей=" + NumberText(min_drivers, dice.Below(3)),
        "Макс водителей=" + NumberText(min_drivers + uniform(1, 12), dice.Below(3)),
        "Расчетных недель=" + std::to_string(uniform(0, 3) == 0 ? uniform(30, 80) : uniform(1, 6)),
        "Содержание водителя=" + NumberText(cost(), dice.Below(3)),
        "Содержание наемника=" + NumberText(cost(), dice.Below(3)),
        "Невыполненный заказ=" + NumberText(cost(), dice.Below(3)),
    };
    TScenario scenario = Scenario(data, {"Выводить таблицы=0"}, dir / "pairs.htm");
    if (!CheckScenario(scenario)) continue;
    const uint64_t seed = dice.Next();
    SCOPED_TRACE(testing::Message() << "scenario " << compared << ", seed " << seed);
    std::string from_pairs;
    try {
      from_pairs = WriteReportFile(scenario, Xoshiro256(seed));
    } catch (const OverflowError&) {
      from_pairs = "overflow";
      ++overflowed;
    }
    scenario.ReportFileName = Cp(dir / "days.htm");
    const std::string day_by_day = DayByDayReport(scenario, seed);
    ASSERT_TRUE(from_pairs == day_by_day)
        << "first difference at byte "
        << std::mismatch(from_pairs.begin(), from_pairs.end(), day_by_day.begin(), day_by_day.end())
                   .first -
               from_pairs.begin();
    ++compared;
    checked += wide && from_pairs != "overflow";
  }
  // Both ends of the checked path were taken.
  EXPECT_GT(overflowed, 0);
  EXPECT_GT(checked, 0);
}

// Every number of this report has one digit, so its least size is its size;
// a fixed text left out of the bound, or counted twice, shows.
TEST(ReportSizeFloor, IsTheSizeOfAReportOfOneDigitNumbers) {
  // Only 1 writes the weekly tables; 2 and -1 leave them out like 0.
  for (const char* tables :
       {"Выводить таблицы=1", "Выводить таблицы=0", "Выводить таблицы=2", "Выводить таблицы=-1"}) {
    SCOPED_TRACE(tables);
    TempDir dir;
    const TScenario scenario = Scenario(
        {"Ежедневный спрос=2-3\t5-1", "Предложение в будни=1-2\t0-1", "Предложение в выходные=3-2",
         "Мин водителей=6", "Макс водителей=9", "Расчетных недель=9", "Содержание водителя=0",
         "Содержание наемника=0", "Невыполненный заказ=0"},
        {tables}, dir / "report.htm");
    const std::string bytes = WriteReportFile(scenario, Xoshiro256(5));
    EXPECT_TRUE(ReportSizeFloor(scenario) == bytes.size()) << bytes.size();
    // A day's own tables, demand and supply, with their headings.
    TScenario week = scenario;
    week.DayDemand[6] = ParseFreqTable("1-2\t3-1");
    week.DaySupply[0] = ParseFreqTable("4-2");
    const std::string week_bytes = WriteReportFile(week, Xoshiro256(5));
    EXPECT_TRUE(ReportSizeFloor(week) == week_bytes.size()) << week_bytes.size();
  }
}

TEST(ReportSizeFloor, StaysBelowTheSizeAndHoldsTheWidestScenario) {
  TempDir dir;
  TScenario scenario = Scenario(kGoldenData, {"Выводить таблицы=1"}, dir / "golden.htm");
  EXPECT_LT(ReportSizeFloor(scenario), WriteReportFile(scenario, Xoshiro256(kGoldenSeed)).size());
  // 2^32 counts of 2^31 - 1 weeks: far beyond 64 bits, yet exact.
  scenario.MinDrivers = INT32_MIN;
  scenario.MaxDrivers = INT32_MAX;
  scenario.WeekCount = INT32_MAX;
  const unsigned __int128 counts = uint64_t{1} << 32;
  const unsigned __int128 floor = ReportSizeFloor(scenario);
  EXPECT_GT(floor, counts * INT32_MAX * 878);  // at least 878 bytes a week
  EXPECT_LT(floor, counts * INT32_MAX * 879);
  scenario.ShowTables = 0;
  EXPECT_TRUE(ReportSizeFloor(scenario) > counts * 150);
}

// Pieces of every kind, many buffers' worth, each kind crossing the end of
// the buffer on its own: the file holds exactly the bytes appended.
TEST(LineWriter, EveryKindOfPieceCrossesTheBufferIntact) {
  TempDir dir;
  const std::string path = dir / "lines.txt";
  std::string expected;
  {
    FileSave file(path);
    LineWriter out(file);
    auto piece = [](std::size_t size, std::size_t i) {
      return std::string(size, static_cast<char>('a' + i % 26));
    };
    // Text pieces of uneven sizes up to a table head.
    for (std::size_t i = 0; expected.size() < 2 * LineWriter::kBufferSize; ++i) {
      const std::string text = piece(1 + i * 37 % 263, i);
      out.Append(text);
      expected += text;
      if (i % 5 == 0) {
        out.EndLine();
        expected += "\r\n";
      }
    }
    // Numbers only, the longest ones included.
    const int64_t numbers[] = {0,
                               -1,
                               7,
                               std::numeric_limits<int64_t>::min(),
                               std::numeric_limits<int64_t>::max(),
                               -2147483648,
                               1234567890123};
    for (std::size_t i = 0; expected.size() < 4 * LineWriter::kBufferSize; ++i) {
      const int64_t n = numbers[i % std::size(numbers)];
      out.AppendInt(n);
      expected += std::to_string(n);
    }
    // Whole rows formatted in reserved room.
    for (std::size_t i = 0; expected.size() < 6 * LineWriter::kBufferSize; ++i) {
      const std::string row = piece(250 + i % 50, i);
      char* p = out.Reserve(row.size());
      out.Advance(std::copy(row.begin(), row.end(), p));
      expected += row;
    }
    // A piece larger than the buffer, after a partly filled one.
    const std::string huge = piece(LineWriter::kBufferSize + 123, 3);
    out.Append(huge);
    expected += huge;
    out.Append("end");
    out.EndLine();
    expected += "end\r\n";
    out.Finish();
  }
  const std::string actual = ReadFile(path);
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_TRUE(actual == expected)
      << "the bytes differ first at offset "
      << std::mismatch(actual.begin(), actual.end(), expected.begin()).first - actual.begin();
}

// A file written out long before it is put in place, as the report waits
// for the statistics: every byte stays, and the name only comes with Finish.
TEST(LineWriter, WrittenOutEarlyKeepsEveryByteUntilFinish) {
  TempDir dir;
  const std::string path = dir / "early.txt";
  const std::string text(LineWriter::kBufferSize + 1000, 'x');
  FileSave file(path);
  LineWriter out(file);
  out.Append(text);
  out.Append("end");
  out.WriteOut();
  out.WriteOut();
  EXPECT_EQ(out.Size(), text.size() + 3);
  const std::vector<std::string> before = ListDir(dir.path());
  EXPECT_EQ(std::count(before.begin(), before.end(), "early.txt"), 0);
  out.Finish();
  EXPECT_EQ(ReadFile(path), text + "end");
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"early.txt"});
}

}  // namespace
