// The report as the program writes it: the built binary runs as a process
// in a fresh folder on a small scenario, with its clock-seeded draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_test_util.h"
#include "test_util.h"

namespace {

using Names = std::vector<std::string>;

// A scenario file's settings; the defaults give three demand entries, two
// supply entries of each kind, drivers 3 to 5 and two weeks.
struct Settings {
  std::string demand = "3-2\t5-3\t7-1";
  std::string weekday = "0-1\t2-3";
  std::string weekend = "1-2\t0-1";
  std::string min_drivers = "3";
  std::string max_drivers = "5";
  std::string weeks = "2";
  std::string driver_cost = "10";
  std::string hired_cost = "15";
  std::string penalty_cost = "50";
  std::vector<std::string> options;  // UTF-8 "key=value" lines of [OPTIONS]

  std::string Text() const {
    return ScenarioText({"Ежедневный спрос=" + demand, "Предложение в будни=" + weekday,
                         "Предложение в выходные=" + weekend, "Мин водителей=" + min_drivers,
                         "Макс водителей=" + max_drivers, "Расчетных недель=" + weeks,
                         "Содержание водителя=" + driver_cost, "Содержание наемника=" + hired_cost,
                         "Невыполненный заказ=" + penalty_cost},
                        options);
  }
};

// A scenario that the program rejects: no weeks.
Settings Rejected(std::vector<std::string> options = {}) {
  return {.weeks = "0", .options = std::move(options)};
}

class ReportRun : public ::testing::Test {
 protected:
  // Writes scenario.ini into the folder and runs the program on it.
  ProcessResult Run(const Settings& settings) {
    WriteFile(dir_ / "scenario.ini", settings.Text());
    return RunStaffplan(dir_.path(), {"scenario.ini"});
  }

  // Runs an accepted scenario; returns its report, output.htm unless named.
  std::string Report(const Settings& settings, const std::string& name = "output.htm") {
    const ProcessResult result = Run(settings);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return ReadFile(dir_ / name);
  }

  std::string Note() const { return Cp("Введены неверные данные") + "\r\n"; }

  TempDir dir_;
};

struct ShowTablesCase {
  const char* value;
  bool tables;
};

TEST_F(ReportRun, ShowTablesDecidesTheWeeklyTables) {
  const ShowTablesCase cases[] = {
      {"1", true}, {"0", false}, {"2", false}, {"-1", false}, {"всегда", true},
  };
  for (const ShowTablesCase& c : cases) {
    const std::string bytes = Report({.options = {std::string("Выводить таблицы=") + c.value}});
    // 14 + 3 + 2 + 2 lines around three blocks of 5 + 11 * 2 or of 5 lines.
    EXPECT_EQ(SplitLines(bytes).size(), c.tables ? 102u : 36u) << "value " << c.value;
    const ParsedReport report = ParseReport(bytes);
    ExpectConsistentReport(report, c.tables);
    if (c.tables) {
      for (const ParsedBlock& block : report.blocks) {
        ASSERT_EQ(block.weeks.size(), 2u);
        EXPECT_EQ(block.weeks[0].number, 1);
        EXPECT_EQ(block.weeks[1].number, 2);
      }
    }
  }
}

TEST_F(ReportRun, RestatesTheScenarioAsWritten) {
  const Settings s = {.demand = "4-5\t6-0\t8-$FFFFFFFD\t7-4",
                      .weekday = "$FFFFFFFE-2\t3-0\t1-1",
                      .weekend = "0-0\t2-2",
                      .min_drivers = "-1",
                      .max_drivers = "1",
                      .weeks = "1",
                      .driver_cost = "-5",
                      .hired_cost = "0",
                      .penalty_cost = "$10",
                      .options = {}};
  const std::string bytes = Report(s);
  EXPECT_TRUE(bytes.starts_with("<PRE>\r\n")) << "nothing may come before the first line";
  EXPECT_TRUE(bytes.ends_with("</BIG></B>\r\n")) << "nothing may follow the last CR LF";
  const std::vector<std::string> lines = SplitLines(bytes);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 19);
  const std::vector<std::string> expected = {
      "<PRE>",
      Cp("<BIG>ИСХОДНЫЕ ДАННЫЕ:</BIG>"),
      Cp("Содержание постоянного водителя: -5"),
      Cp("Содержание водителя-наемника: 0"),
      Cp("Оплата невыполненного задания: 16"),
      Cp("Расчетный диапозон количества постоянных водителей: -1..1"),
      Cp("Количество расчетных недель: 1"),
      Cp("<B>Спрос:</B><TABLE><TR><TD>Спрос:<BR>Частота:"),
      "<TD>4<BR>5",
      "<TD>6<BR>0",
      "<TD>8<BR>-3",
      "<TD>7<BR>4",
      Cp("</TABLE><B>Предложение по будням:</B><TABLE><TR><TD>Предложение:<BR>Частота:"),
      "<TD>-2<BR>2",
      "<TD>3<BR>0",
      "<TD>1<BR>1",
      Cp("</TABLE><B>Предложение по выходным:</B><TABLE><TR><TD>Предложение:<BR>Частота:"),
      "<TD>0<BR>0",
      "<TD>2<BR>2",
  };
  EXPECT_EQ(head, expected);
  const ParsedReport report = ParseReport(bytes);
  ExpectConsistentReport(report, true);
  // With a negative DriverCost every further driver saves money.
  EXPECT_EQ(report.blocks[0].weeks[0].days[0].driver_pay, 5);
  EXPECT_EQ(report.blocks[2].weeks[0].days[0].driver_pay, -5);
}

TEST_F(ReportRun, ReplacesALongerOlderFileCompletely) {
  WriteFile(dir_ / "output.htm", std::string(3 << 20, '~'));
  const std::string bytes = Report(Settings{});
  EXPECT_EQ(bytes.find('~'), std::string::npos);
  ExpectConsistentReport(ParseReport(bytes), true);
  EXPECT_EQ(ListDir(dir_.path()), (Names{"output.htm", "scenario.ini"}));
}

struct OverwriteCase {
  const char* label;
  bool first_accepted;
  bool second_accepted;
};

TEST_F(ReportRun, SecondRunOverwritesTheFirst) {
  const OverwriteCase cases[] = {
      {"report over report", true, true},
      {"report over error note", false, true},
      {"error note over report", true, false},
  };
  for (const OverwriteCase& c : cases) {
    const ProcessResult first = Run(c.first_accepted ? Settings{} : Rejected());
    EXPECT_EQ(first.exit_status, c.first_accepted ? 0 : 1) << c.label;
    const std::string before = ReadFile(dir_ / "output.htm");
    const ProcessResult second = Run(c.second_accepted ? Settings{} : Rejected());
    EXPECT_EQ(second.exit_status, c.second_accepted ? 0 : 1) << c.label;
    const std::string after = ReadFile(dir_ / "output.htm");
    if (c.second_accepted) {
      ExpectConsistentReport(ParseReport(after), true);
      EXPECT_NE(after, before) << c.label << ": the draws of two runs should differ";
    } else {
      EXPECT_EQ(after, Note()) << c.label;
    }
    EXPECT_EQ(ListDir(dir_.path()), (Names{"output.htm", "scenario.ini"})) << c.label;
  }
}

TEST_F(ReportRun, ErrorNoteUnderACustomNameReplacesAnOlderReport) {
  const std::string option = "Имя файла=итоги.htm";
  ExpectConsistentReport(ParseReport(Report({.options = {option}}, "итоги.htm")), true);
  EXPECT_EQ(Run(Rejected({option})).exit_status, 1);
  ASSERT_EQ(Note().size(), 25u);  // 23 bytes of text and CR LF
  EXPECT_EQ(ReadFile(dir_ / "итоги.htm"), Note());
  EXPECT_EQ(ListDir(dir_.path()), (Names{"scenario.ini", "итоги.htm"}));
}

TEST_F(ReportRun, CyrillicNameIsUtf8OnDisk) {
  const std::string bytes =
      Report({.options = {"Выводить таблицы=0", "Имя файла=отчет.htm"}}, "отчет.htm");
  ExpectConsistentReport(ParseReport(bytes), false);
  EXPECT_EQ(ListDir(dir_.path()), (Names{"scenario.ini", "отчет.htm"}));
}

TEST_F(ReportRun, ClockSeededReportHoldsTogether) {
  // The second driver cost makes permanent drivers free: every count at or
  // above the highest demand then costs nothing, so the best count is the
  // smallest of several equal totals.
  for (const char* driver_cost : {"10", "0"}) {
    // A negative frequency makes later demand entries overlap earlier ones.
    const Settings s = {.demand = "2-3\t6-$FFFFFFFE\t4-4\t9-0\t5-2\t8-1",
                        .weekday = "0-1\t1-2\t3-2",
                        .weekend = "0-3\t2-1",
                        .min_drivers = "1",
                        .max_drivers = "9",
                        .weeks = "4",
                        .driver_cost = driver_cost,
                        .options = {}};
    const ParsedReport report = ParseReport(Report(s));
    ExpectConsistentReport(report, true);
    // 9 drivers cover every demand: their days cost the drivers alone.
    EXPECT_EQ(report.blocks.back().total_cost, 9 * report.driver_cost * 7 * 4);
  }
}

}  // namespace
