#include "scenario/init_scenario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "platform/random.h"
#include "platform/text_decode.h"
#include "records/model_checks.h"
#include "scenario/scenario_reader.h"
#include "test_util.h"

namespace {

using Args = std::vector<std::string>;
using Names = std::vector<std::string>;
using Entries = std::vector<std::pair<int32_t, int32_t>>;

const std::string kExamples = STAFFPLAN_TEST_DATA "/../../examples";

// Seven days, a Tuesday without hired drivers and two Saturdays and Sundays
// among them, out of order at the end.
struct Day {
  const char* iso;
  const char* orders;
  const char* hired;
};
constexpr Day kDays[] = {
    {"2024-01-01", "12", "3"}, {"2024-01-02", "12", ""}, {"2024-01-03", "15", "1"},
    {"2024-01-06", "12", "3"}, {"2024-01-07", "9", "0"}, {"2024-01-14", "9", "2"},
    {"2024-01-13", "15", "1"},
};

// YYYY-MM-DD taken apart, for the forms spreadsheets write a date in.
std::string Year(const std::string& iso) { return iso.substr(0, 4); }
std::string Month(const std::string& iso) { return iso.substr(5, 2); }
std::string Day2(const std::string& iso) { return iso.substr(8, 2); }
std::string NoZero(const std::string& two) { return two[0] == '0' ? two.substr(1) : two; }

// How a spreadsheet might have saved kDays.
struct Dialect {
  const char* name;
  char separator = ',';
  std::vector<std::string> names = {"date", "orders", "hired"};  // UTF-8
  std::vector<int> order = {0, 1, 2};  // the column of date, orders and hired
  enum { kUtf8, kUtf8Mark, kCp1251 } encoding = kUtf8;
  // How each date is written, from its YYYY-MM-DD.
  std::string (*date)(const std::string& iso) = [](const std::string& iso) { return iso; };
  std::string line_end = "\n";
  std::string extra_name = "";  // a column of no interest, placed second
  std::string extra_value = "";
  bool quote_all = false;
  std::string tail = "";  // after the last row
};

std::string Records(const Dialect& d) {
  const auto cell = [&d](const std::string& text) {
    return d.quote_all ? "\"" + text + "\"" : text;
  };
  const auto row = [&](const std::vector<std::string>& roles, const std::string& extra) {
    std::vector<std::string> cells(3);
    for (int role = 0; role < 3; ++role) cells[d.order[role]] = cell(roles[role]);
    if (!d.extra_name.empty()) cells.insert(cells.begin() + 1, extra);
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      line += (i == 0 ? "" : std::string(1, d.separator)) + cells[i];
    }
    return line + d.line_end;
  };
  std::string text = row(d.names, d.extra_name);
  for (const Day& day : kDays) {
    text += row({d.date(day.iso), day.orders, day.hired}, d.extra_value);
  }
  text += d.tail;
  switch (d.encoding) {
    case Dialect::kUtf8:
      return text;
    case Dialect::kUtf8Mark:
      return "\xEF\xBB\xBF" + text;
    case Dialect::kCp1251:
      return Cp(text);
  }
  return text;
}

std::string ScenarioFor(const std::string& records) {
  const InitDraft init = DraftScenario("r.csv", records, "");
  EXPECT_TRUE(init.ok);
  return ScenarioFileText(init.draft);
}

TEST(InitScenario, EveryDialectOfTheRecordsGivesTheSameScenario) {
  const std::string expected = ScenarioFor(Records({"comma, English, UTF-8"}));
  Dialect semicolon{"semicolon, Russian, windows-1251, DD.MM.YYYY, CR LF"};
  semicolon.separator = ';';
  semicolon.names = {"Дата", "Заказы", "Наемники"};
  semicolon.encoding = Dialect::kCp1251;
  semicolon.date = [](const std::string& iso) { return Day2(iso) + "." + Month(iso) + "." + Year(iso); };
  semicolon.line_end = "\r\n";
  Dialect tab{"TAB, upper case, UTF-8 with a mark"};
  tab.separator = '\t';
  tab.names = {"DATE", "ORDERS", "Hired"};
  tab.encoding = Dialect::kUtf8Mark;
  Dialect reordered{"other order, спрос, an extra column holding the separator in quotes"};
  reordered.names = {"дата", "спрос", "наемники"};
  reordered.order = {2, 0, 1};
  reordered.extra_name = "примечание";
  reordered.extra_value = "\"праздник, выходной\"";
  Dialect quoted{"every cell quoted, an empty spreadsheet row and blank lines at the end"};
  quoted.separator = ';';
  quoted.quote_all = true;
  quoted.extra_name = "Note";
  quoted.extra_value = " \"a \"\"b\"\"; c\" ";
  quoted.tail = ";;;\n\n \n";
  Dialect russian_tab{"TAB, Russian, windows-1251, columns turned"};
  russian_tab.separator = '\t';
  russian_tab.names = {"ДАТА", "заказы", "НАЕМНИКИ"};
  russian_tab.order = {1, 2, 0};
  russian_tab.encoding = Dialect::kCp1251;
  russian_tab.date = semicolon.date;
  Dialect mac{"CR alone at the line ends, as older Mac spreadsheets save"};
  mac.line_end = "\r";
  // As Excel and LibreOffice save in a Russian locale: short dates, the
  // headers people type, and the sums under the days.
  Dialect excel{"DD.MM.YY, Заказов, Наёмников (чел.), Итого"};
  excel.separator = ';';
  excel.names = {"День", "Заказов", " Наёмников (чел.) "};
  excel.date = [](const std::string& iso) {
    return Day2(iso) + "." + Month(iso) + "." + Year(iso).substr(2);
  };
  excel.tail = "Итого;84;10\r\n";
  Dialect calc{"D.M.YYYY, Кол-во заказов, кол-во наемников, Всего:"};
  calc.separator = ';';
  calc.encoding = Dialect::kCp1251;
  calc.names = {"дата", "Кол-во  заказов", "кол-во наемников"};
  calc.date = [](const std::string& iso) {
    return NoZero(Day2(iso)) + "." + NoZero(Month(iso)) + "." + Year(iso);
  };
  calc.tail = "ВСЕГО:;84;10\n";
  Dialect short_year{"D.M.YY, число заказов, Hired drivers, an empty date beside the sums"};
  short_year.names = {"Day", "число заказов", "Hired drivers"};
  short_year.date = [](const std::string& iso) {
    return NoZero(Day2(iso)) + "." + NoZero(Month(iso)) + "." + Year(iso).substr(2);
  };
  short_year.tail = ",84,10\n";
  Dialect slash{"DD/MM/YYYY, Orders [pcs], Total"};
  slash.names = {"date", "Orders [pcs]", "hired"};
  slash.date = [](const std::string& iso) { return Day2(iso) + "/" + Month(iso) + "/" + Year(iso); };
  slash.tail = "Total,84,10\n";
  Dialect us{"MM/DD/YYYY, told by the 13th and 14th"};
  us.date = [](const std::string& iso) { return Month(iso) + "/" + Day2(iso) + "/" + Year(iso); };
  Dialect clock{"YYYY-MM-DD 00:00:00, a date-and-time column"};
  clock.date = [](const std::string& iso) { return iso + " 00:00:00"; };
  for (const Dialect& d :
       {semicolon, tab, reordered, quoted, russian_tab, mac, excel, calc, short_year, slash, us,
        clock}) {
    EXPECT_EQ(ScenarioFor(Records(d)), expected) << d.name << "\n" << Records(d);
  }
}

Entries EntriesOf(const TFreqTable& table) {
  Entries entries;
  for (const TFreqEntry& e : table.Entries) entries.emplace_back(e.Value, e.Freq);
  return entries;
}

// The file the program writes, read back as the program reads a scenario:
// the tables are the counts of the records, the range spans the orders.
TEST(InitScenario, TheFileWrittenReadsBackAsTheCountsOfTheRecords) {
  struct Case {
    const char* name;
    std::string records;
    Entries demand, weekday, sunday;
    int32_t min, max;
  };
  std::string same_orders = "date;orders;hired\n";
  for (int day = 1; day <= 14; ++day) {
    same_orders += "2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ";12;1\n";
  }
  const Case cases[] = {
      {"seven days",
       Records({"plain"}),
       {{9, 2}, {12, 3}, {15, 2}},
       {{1, 2}, {3, 2}},
       {{0, 1}, {2, 1}},
       9,
       15},
      {"the same orders every day", same_orders, {{12, 14}}, {{1, 12}}, {{1, 2}}, 12, 13},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "r.csv", c.records);
    const ProcessResult r = RunStaffplan(dir.path(), {"--init", "out.ini", "--history", "r.csv"});
    ASSERT_EQ(r.exit_status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    const TScenario s = ReadScenario(dir / "out.ini");
    EXPECT_EQ(EntriesOf(s.DemandTable), c.demand) << c.name;
    EXPECT_EQ(EntriesOf(s.WeekdaySupply), c.weekday) << c.name;
    EXPECT_EQ(EntriesOf(s.WeekendSupply), c.sunday) << c.name;
    EXPECT_EQ(s.MinDrivers, c.min) << c.name;
    EXPECT_EQ(s.MaxDrivers, c.max) << c.name;
    EXPECT_EQ(s.WeekCount, 52) << c.name;
    EXPECT_EQ(ListDir(dir.path()), (Names{"out.ini", "r.csv"})) << c.name;
  }
}

// The bundled records read cleanly; their quieter Sundays, the one
// contradiction of the model, get a table of their own, said after the
// summary, and the week check has nothing left to warn of.
TEST(InitScenario, TheBundledRecordsGiveTheirSundaysAndTheSummaryLine) {
  TempDir dir;
  const ProcessResult r =
      RunStaffplan(dir.path(), {"--init", "plan.ini", "--history", kExamples + "/history.csv"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "staffplan: wrote plan.ini from " + kExamples +
                "/history.csv: 112 days from 2024-01-08 to 2024-04-28, 16 of them "
                "Sundays; distinct values: 17 in \"Ежедневный спрос\", 7 in "
                "\"Предложение в будни\", 5 in \"Предложение в выходные\"\n"
                "staffplan: Sunday has a table of its own, \"Спрос в воскресенье\": its orders "
                "differ from the other days' (-25 %, 16 records, p < 0.0001)\n");
  EXPECT_TRUE(ReadScenario(dir / "plan.ini").DayDemand[6]);
  const std::string text = ReadFile(dir / "plan.ini");
  EXPECT_NE(text.find(Cp("; Затраты взяты из примера staffplan: замените их своими.\r\n")),
            std::string::npos);
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_EQ(text[at - 1], '\r') << "a line without CR, at byte " << at;
  }
}

// The summary in Russian: the days agree with their number, the key names
// stand in «», and the file written is the same.
TEST(InitScenario, TheSummaryLineInRussian) {
  TempDir dir;
  const ProcessResult r = RunStaffplan(
      dir.path(), {"--lang", "ru", "--init", "plan.ini", "--history", kExamples + "/history.csv"});
  EXPECT_EQ(r.exit_status, 0);
  const std::string summary = "staffplan: файл plan.ini записан по " + kExamples +
                              "/history.csv: 112 дней с 2024-01-08 по 2024-04-28, из них "
                              "воскресений — 16; разных значений: в «Ежедневный спрос» — 17, в "
                              "«Предложение в будни» — 7, в «Предложение в выходные» — 5\n";
  // The bundled records' Sundays, split off, are said after it.
  EXPECT_TRUE(r.err.starts_with(summary)) << r.err;
  EXPECT_TRUE(
      r.err.ends_with("staffplan: воскресенье — своя таблица «Спрос в воскресенье»: заказы "
                      "в этот день отличаются от остальных дней (−25\u00a0%, записей: 16, "
                      "p < 0,0001)\n"))
      << r.err;
  TempDir english;
  RunStaffplan(english.path(), {"--init", "plan.ini", "--history", kExamples + "/history.csv"});
  EXPECT_EQ(ReadFile(dir / "plan.ini"), ReadFile(english / "plan.ini"));
}

TEST(InitScenario, WithoutRecordsTheFileRunsLikeTheBundledExample) {
  TempDir made, bundled;
  const ProcessResult init = RunStaffplan(made.path(), {"--init", "new.ini"});
  ASSERT_EQ(init.exit_status, 0) << init.err;
  EXPECT_EQ(init.out + init.err, "");
  EXPECT_EQ(ListDir(made.path()), Names{"new.ini"});
  EXPECT_NE(ReadFile(made / "new.ini").find(Cp("; Это пример: таблицы и затраты")),
            std::string::npos);
  WriteFile(bundled / "scenario.ini", ReadFile(kExamples + "/scenario.ini"));
  for (const char* seed : {"7", "12345"}) {
    const ProcessResult a = RunStaffplan(made.path(), {"--seed", seed, "new.ini"});
    const ProcessResult b = RunStaffplan(bundled.path(), {"--seed", seed, "scenario.ini"});
    ASSERT_EQ(a.exit_status, 0) << a.err;
    ASSERT_EQ(b.exit_status, 0) << b.err;
    EXPECT_EQ(a.err, b.err);  // the file written draws no warning of its own
    EXPECT_EQ(ReadFile(made / "output.htm"), ReadFile(bundled / "output.htm")) << seed;
  }
}

// The new file is in the encoding the user's system reads text in: UTF-8
// (no byte-order mark) under a UTF-8 locale, windows-1251 under a
// windows-1251 locale or none; --encoding chooses whatever the locale.
// Either way the same text, which a run reads as the same scenario.
TEST(InitScenario, WritesTheEncodingOfTheLocaleOrOfEncoding) {
  struct Case {
    const char* name;
    std::vector<std::string> locale;
    std::vector<std::string> extra;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", {"LANG=C.UTF-8"}, {}, true},
      {"ru_RU.UTF-8 by LC_CTYPE", {"LANG=C", "LC_CTYPE=ru_RU.UTF-8"}, {}, true},
      {"LC_ALL over LANG", {"LANG=C.UTF-8", "LC_ALL=ru_RU.CP1251"}, {}, false},
      {"windows-1251", {"LANG=ru_RU.CP1251"}, {}, false},
      {"no character set", {"LANG=C"}, {}, false},
      {"--encoding utf-8", {"LANG=C"}, {"--encoding", "utf-8"}, true},
      {"--encoding windows-1251", {"LANG=C.UTF-8"}, {"--encoding", "windows-1251"}, false},
      {"--encoding CP1251", {"LANG=C.UTF-8"}, {"--encoding", "CP1251"}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {"--init", "plan.ini", "--history", kExamples + "/history.csv"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProcessResult r = RunStaffplanInLocale(dir.path(), args, c.locale);
    ASSERT_EQ(r.exit_status, 0) << c.name << "\n" << r.err;
    const std::string bytes = ReadFile(dir / "plan.ini");
    const std::string heading = "; Сценарий staffplan.";
    EXPECT_EQ(bytes.substr(0, c.utf8 ? heading.size() : Cp(heading).size()),
              c.utf8 ? heading : Cp(heading))
        << c.name;
    EXPECT_EQ(LooksLikeUtf8(bytes), c.utf8) << c.name;
    const ProcessResult check = RunStaffplan(dir.path(), {"--check", "plan.ini"});
    EXPECT_EQ(check.exit_status, 0) << c.name << "\n" << check.err;
  }
  // Both encodings hold the same text.
  TempDir utf8, cp;
  const std::vector<std::string> args = {"--init", "plan.ini"};
  ASSERT_EQ(RunStaffplanInLocale(utf8.path(), args, {"LANG=C.UTF-8"}).exit_status, 0);
  ASSERT_EQ(RunStaffplanInLocale(cp.path(), args, {"LANG=C"}).exit_status, 0);
  EXPECT_EQ(ReadFile(utf8 / "plan.ini"), cp1251::ToUtf8(ReadFile(cp / "plan.ini")));
}

TEST(InitScenario, NeverWritesOverAnythingThatHasTheName) {
  for (const char* taken : {"plain", "folder", "dangling link", "the records"}) {
    TempDir dir;
    WriteFile(dir / "r.csv", Records({"plain"}));
    std::string target = dir / "plan.ini";
    const std::string what = taken;
    if (what == "plain") {
      WriteFile(target, "old");
    } else if (what == "folder") {
      ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    } else if (what == "dangling link") {
      ASSERT_EQ(symlink("nowhere.ini", target.c_str()), 0);
    } else {
      target = dir / "r.csv";
    }
    const Names before = ListDir(dir.path());
    const std::string name = target.substr(dir.path().size() + 1);
    const ProcessResult r = RunStaffplan(dir.path(), {"--init", name, "--history", "r.csv"});
    EXPECT_EQ(r.exit_status, 2) << taken;
    EXPECT_EQ(r.out, "") << taken;
    EXPECT_EQ(r.err, "staffplan: error: '" + name +
                         "' already exists; --init never writes over a file: give a new name, "
                         "or move the old file away first\n")
        << taken;
    EXPECT_EQ(ListDir(dir.path()), before) << taken;
    if (what == "plain") {
      EXPECT_EQ(ReadFile(target), "old");
    } else if (what == "the records") {
      EXPECT_EQ(ReadFile(target), Records({"plain"}));
    }
  }
}

// Whatever stops the scenario, the run ends with status 1 and leaves the
// folder as it found it: no file, no temporary.
TEST(InitScenario, AnErrorWritesNothing) {
  std::string long_table = "date,orders,hired\n";
  for (int i = 0; i < 400; ++i) {
    const int day = i % 28 + 1;
    const int month = i / 28 % 12 + 1;
    const int year = 2000 + i / 336;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    long_table += std::string(date) + "," + std::to_string(1000 + i) + ",1\n";
  }
  struct Case {
    const char* name;
    std::string records;
    Args extra;
    std::string error;  // the last line of standard error
  };
  const Case cases[] = {
      {"a column that cannot be found",
       "date,orders\n2024-01-01,5\n",
       {},
       "r.csv:1: error: no column of the hired drivers; name one \"hired\" or \"наемники\" (the "
       "header has \"date\", \"orders\")\n"},
      {"a table longer than a line holds",
       long_table,
       {},
       "r.csv: error: \"Ежедневный спрос\" would be 2,799 characters long with its 400 distinct "
       "values, but a scenario line holds 2,047 and the rest would be lost; count in units of "
       "several orders (for example divide the column by 10 and round) so that fewer distinct "
       "values remain\n"},
      {"records that cannot be read",
       "",
       {"--history", "missing.csv"},
       "missing.csv: error: cannot read the records: No such file or directory\n"},
      {"a base that cannot be read",
       Records({"plain"}),
       {"--base", "missing.ini"},
       "missing.ini: error: cannot read the scenario file: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "r.csv", c.records);
    Args args = {"--init", "plan.ini", "--history", "r.csv"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProcessResult r = RunStaffplan(dir.path(), args);
    EXPECT_EQ(r.exit_status, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    ASSERT_GE(r.err.size(), c.error.size()) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - c.error.size()), c.error) << c.name << "\n" << r.err;
    EXPECT_EQ(ListDir(dir.path()), Names{"r.csv"}) << c.name;
  }
}

// --strict holds --init to the run's rule: a warning, and nothing is written.
TEST(InitScenario, StrictWritesNothingOnAWarning) {
  TempDir dir;
  std::string records = ReadFile(kExamples + "/history.csv");
  const std::size_t day = records.find("10.01.2024;");
  ASSERT_NE(day, std::string::npos);
  records.erase(day, records.find('\n', day) + 1 - day);  // a gap in the dates
  WriteFile(dir / "h.csv", records);
  const ProcessResult r =
      RunStaffplan(dir.path(), {"--strict", "--init", "plan.ini", "--history", "h.csv"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("h.csv: warning: "), std::string::npos) << r.err;
  // The gap; the bundled records' Sundays get a table of their own.
  const std::string last = "staffplan: error: --strict: 1 warning; no file is written\n";
  ASSERT_GE(r.err.size(), last.size()) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err;
  EXPECT_EQ(ListDir(dir.path()), Names{"h.csv"});
  EXPECT_EQ(RunStaffplan(dir.path(), {"--init", "plan.ini", "--history", "h.csv"}).exit_status, 0);
}

// A scenario line holds 2047 characters: a table of exactly that many is
// written and reads back whole, one more is refused.
TEST(InitScenario, ATableAtTheLineLimitIsWrittenOneBeyondIsNot) {
  // 256 distinct orders of five digits, a day each: 256 x "10000-1" and
  // 255 TABs, 2047 characters; a six-digit value makes it 2048.
  const auto records = [](int64_t last_value) {
    std::string text = "date,orders,hired\n";
    for (int i = 0; i < 256; ++i) {
      const int64_t orders = i == 255 ? last_value : 10000 + i;
      text += DateText(DateOfDay(DayNumber({2000, 1, 1}) + i)) + "," + std::to_string(orders) +
              "," + std::to_string(i % 3) + "\n";
    }
    return text;
  };
  const InitDraft at = DraftScenario("r.csv", records(10255), "");
  ASSERT_TRUE(at.ok);
  ASSERT_EQ(FreqTableText(at.draft.demand).size(), 2047U);
  EXPECT_EQ(ReadBackMismatch(ScenarioFileText(at.draft), at.draft), "");
  const InitDraft beyond = DraftScenario("r.csv", records(100000), "");
  EXPECT_FALSE(beyond.ok);
  ASSERT_FALSE(beyond.diagnostics.empty());
  EXPECT_NE(beyond.diagnostics.back().message.find("would be 2,048 characters long"),
            std::string::npos)
      << beyond.diagnostics.back().message;
}

TEST(InitScenario, TheBaseGivesTheCostsAndOptions) {
  TempDir dir;
  WriteFile(dir / "r.csv", Records({"plain"}));
  WriteFile(dir / "base.ini", ScenarioText({"Ежедневный спрос=1-1", "Расчетных недель=10",
                                            "Содержание водителя=100", "Содержание наемника=$FF"},
                                           {"Выводить таблицы=0", "Имя файла='\"план\"'"}));
  const ProcessResult r =
      RunStaffplan(dir.path(), {"--init", "plan.ini", "--history", "r.csv", "--base", "base.ini"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // The base's own table, which a run would reject, is not read: only its
  // missing cost is told.
  EXPECT_NE(r.err.find("\nbase.ini: warning: \"Невыполненный заказ\" is missing, so the new "
                       "scenario takes 0\nstaffplan: wrote plan.ini from r.csv: "),
            std::string::npos)
      << r.err;
  const TScenario s = ReadScenario(dir / "plan.ini");
  EXPECT_EQ(EntriesOf(s.DemandTable), (Entries{{9, 2}, {12, 3}, {15, 2}}));
  EXPECT_EQ(s.WeekCount, 52);
  EXPECT_EQ(s.DriverCost, 100);
  EXPECT_EQ(s.HiredCost, 255);
  EXPECT_EQ(s.PenaltyCost, 0);
  EXPECT_EQ(s.ShowTables, 0);
  EXPECT_EQ(s.ReportFileName, Cp("\"план\""));
  EXPECT_NE(ReadFile(dir / "plan.ini").find(Cp("; Затраты и параметры отчёта взяты из base.ini.")),
            std::string::npos);
}

// A report's name with a control byte in the base cannot be carried into
// the new file's line: refused with its line, nothing written.
TEST(InitScenario, ABaseReportNameWithAControlByteIsRefused) {
  TempDir dir;
  WriteFile(dir / "r.csv", Records({"plain"}));
  WriteFile(dir / "base.ini", ScenarioText({"Содержание водителя=100"},
                                           {"Имя файла=\"отчёт.ht\rm\""}));
  const ProcessResult r =
      RunStaffplan(dir.path(), {"--init", "plan.ini", "--history", "r.csv", "--base", "base.ini"});
  EXPECT_EQ(r.exit_status, 1) << r.err;
  EXPECT_NE(r.err.find(": error: \"Имя файла\" holds a control character, which a line of the "
                       "new scenario cannot keep: correct the name here first\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ListDir(dir.path()), (Names{"base.ini", "r.csv"}));
}

// A year of days from a Monday, orders about 20 (sd 3) with one day of the
// week scaled, and hired drivers 0..5 (0..1 on short_of_hired), drawn from
// the seed.
std::string YearOfRecords(int weekday, double scale, uint64_t seed, int days = 364,
                          int short_of_hired = -1) {
  Xoshiro256 random(seed);
  const auto uniform = [&random] {
    return (static_cast<double>(random.Below(1 << 30)) + 0.5) / (1 << 30);
  };
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < days; ++i) {
    const double normal =
        std::sqrt(-2 * std::log(uniform())) * std::cos(2 * 3.14159265358979 * uniform());
    const double orders = (20 + 3 * normal) * (i % 7 == weekday ? scale : 1);
    text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + "," +
            std::to_string(std::max<int64_t>(0, std::llround(orders))) + "," +
            std::to_string(random.Below(i % 7 == short_of_hired ? 2 : 6)) + "\n";
  }
  return text;
}

// The day split takes off the day whose records differ and only it, counted
// from its own records, the daily table from the others; records without a
// pattern give the file written without the split, byte for byte.
TEST(InitScenario, ByDayGivesADayThatDiffersItsOwnTable) {
  const struct {
    const char* name;
    int weekday;
    double scale;
    std::vector<int> split;
    int short_of_hired = -1;
  } cases[] = {
      {"a quiet Sunday", 6, 0.7, {6}},
      {"a Friday peak", 4, 1.4, {4}},
      {"no pattern", 2, 1, {}},
      {"a Wednesday short of hired drivers", 2, 1, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string records = YearOfRecords(c.weekday, c.scale, 36, 364, c.short_of_hired);
    const InitDraft by_day = DraftScenario("r.csv", records, "", true);
    EXPECT_TRUE(DraftScenario("r.csv", records, "").draft.day_demand.empty());
    ASSERT_TRUE(by_day.ok);
    std::vector<int> split, supply;
    for (const auto& [day, counts] : by_day.draft.day_demand) split.push_back(day);
    for (const auto& [day, counts] : by_day.draft.day_supply) supply.push_back(day);
    EXPECT_EQ(split, c.split);
    EXPECT_EQ(supply, c.short_of_hired < 0 ? std::vector<int>{} : std::vector<int>{2});
    EXPECT_EQ(by_day.split.size(), c.split.size() + supply.size());
    if (c.short_of_hired >= 0) {
      // Read back, Wednesday's hired drivers are its own, the weekday
      // table holds the other weekdays'.
      const TScenario s =
          ReadScenario(IniFile::FromText(DecodeToCp1251(ScenarioFileText(by_day.draft))));
      DayCounts own, rest;
      for (const HistoryDay& day : by_day.history.rows) {
        if (day.sunday) continue;
        ++(WeekdayOf(day.day) == 2 ? own : rest)[*day.hired];
      }
      ASSERT_TRUE(s.DaySupply[2]);
      EXPECT_EQ(EntriesOf(*s.DaySupply[2]), Entries(own.begin(), own.end()));
      EXPECT_EQ(EntriesOf(s.WeekdaySupply), Entries(rest.begin(), rest.end()));
      EXPECT_NE(by_day.split[0].find("Wednesday has a table of its own, \"Предложение в "
                                     "среду\": its hired drivers differ"),
                std::string::npos)
          << by_day.split[0];
      continue;
    }
    const std::string text = ScenarioFileText(by_day.draft);
    EXPECT_EQ(ReadBackMismatch(text, by_day.draft), "");
    if (c.split.empty()) {
      EXPECT_EQ(text, ScenarioFileText(DraftScenario("r.csv", records, "").draft));
      continue;
    }
    // Read back, each day's table holds that day's orders, the daily one
    // the other days'.
    const TScenario s = ReadScenario(IniFile::FromText(DecodeToCp1251(text)));
    DayCounts own, rest;
    for (const HistoryDay& day : by_day.history.rows) {
      ++(WeekdayOf(day.day) == c.weekday ? own : rest)[day.orders];
    }
    ASSERT_TRUE(s.DayDemand[c.weekday]);
    EXPECT_EQ(EntriesOf(*s.DayDemand[c.weekday]), Entries(own.begin(), own.end()));
    EXPECT_EQ(EntriesOf(s.DemandTable), Entries(rest.begin(), rest.end()));
    for (int d = 0; d < 7; ++d) EXPECT_EQ(s.DayDemand[d].has_value(), d == c.weekday) << d;
  }
}

// Every weekday its own orders: the weekdays are split off while three or
// more still share the daily table, the last two keep it, and Sunday goes
// apart from them.
TEST(InitScenario, ByDayStopsAtTwoWeekdaysSharingTheDailyTable) {
  std::string text = "date,orders,hired\n";
  for (int i = 0; i < 70; ++i) {
    const int weekday = i % 7;
    text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + "," +
            std::to_string(weekday == 6 ? 5 : 10 * (weekday + 1) + i % 3) + ",1\n";
  }
  const InitDraft by_day = DraftScenario("r.csv", text, "", true);
  ASSERT_TRUE(by_day.ok);
  EXPECT_EQ(by_day.draft.day_demand.size(), 5U);
  EXPECT_TRUE(by_day.draft.day_demand.count(6));
  EXPECT_EQ(ReadBackMismatch(ScenarioFileText(by_day.draft), by_day.draft), "");
}

// A day that differs but rests on fewer than 8 records keeps the daily
// table, and the line says so; the day split off is named on standard error.
TEST(InitScenario, ByDayTellsWhatItSplitAndWhatItKept) {
  TempDir dir;
  // Sundays of 10 orders, every other day 20: 7 Sundays are too few, 8 not.
  const auto weeks = [](int count) {
    std::string text = "date,orders,hired\n";
    for (int i = 0; i < 7 * count; ++i) {
      text += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + (i % 7 == 6 ? ",10," : ",20,") +
              std::to_string(i % 3) + "\n";
    }
    return text;
  };
  WriteFile(dir / "few.csv", weeks(7));
  WriteFile(dir / "eight.csv", weeks(8));
  const ProcessResult eight =
      RunStaffplan(dir.path(), {"--init", "eight.ini", "--history", "eight.csv"});
  EXPECT_NE(eight.err.find("staffplan: Sunday has a table of its own, \"Спрос в воскресенье\": "
                           "its orders differ from the other days' (-50 %, 8 records, p < "
                           "0.0001)\n"),
            std::string::npos)
      << eight.err;
  EXPECT_TRUE(ReadScenario(dir / "eight.ini").DayDemand[6]);
  const ProcessResult few =
      RunStaffplan(dir.path(), {"--init", "few.ini", "--history", "few.csv"});
  ASSERT_EQ(few.exit_status, 0) << few.err;
  EXPECT_NE(few.err.find("staffplan: Sunday's orders differ from the other days' (-50 %, p < "
                         "0.0001), but 7 records"),
            std::string::npos)
      << few.err;
  EXPECT_NE(few.err.find("but 7 records are too few for a table of its own (8 are needed): it "
                         "keeps the daily table\n"),
            std::string::npos)
      << few.err;
  EXPECT_FALSE(ReadScenario(dir / "few.ini").DayDemand[6]);
  WriteFile(dir / "year.csv", YearOfRecords(6, 0.7, 36));
  const ProcessResult year =
      RunStaffplan(dir.path(), {"--init", "year.ini", "--history", "year.csv"});
  ASSERT_EQ(year.exit_status, 0) << year.err;
  EXPECT_NE(year.err.find("staffplan: Sunday has a table of its own, \"Спрос в воскресенье\": its "
                          "orders differ from the other days' (-"),
            std::string::npos)
      << year.err;
  // The summary counts the values of the daily table as written.
  const std::size_t values = ReadScenario(dir / "year.ini").DemandTable.Entries.size();
  EXPECT_NE(
      year.err.find("distinct values: " + std::to_string(values) + " in \"Ежедневный спрос\""),
      std::string::npos)
      << year.err;
}

}  // namespace
