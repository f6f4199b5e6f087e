/*
 * Pins how the text of a scenario file becomes a TScenario: defaults, number forms, table text,
 * the report's name, encodings and the tables of single days. Read goes from ScenarioText through
 * IniFile::FromText to ReadScenario without touching the disk; the checks about paths and
 * encodings write files into a TempDir first. Literals here are UTF-8, while a TScenario holds its
 * report name in windows-1251, so expected names pass through Cp or _cp. A bad integer is expected
 * to fall back to its default, a bad table to raise ConvertError.
 */
#include "scenario/scenario_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "test_util.h"

namespace {

// Each string is a whole "key=value" line, data for [DATA] and options for [OPTIONS], so a case
// can also vary the key's letter case, the blanks around "=" or the section.
TScenario Read(const std::vector<std::string>& data, const std::vector<std::string>& options = {}) {
  return ReadScenario(IniFile::FromText(ScenarioText(data, options)));
}

void ExpectDefaults(const TScenario& s) {
  EXPECT_TRUE(s.DemandTable.Entries.empty());
  EXPECT_TRUE(s.WeekdaySupply.Entries.empty());
  EXPECT_TRUE(s.WeekendSupply.Entries.empty());
  EXPECT_EQ(s.MinDrivers, 0);
  EXPECT_EQ(s.MaxDrivers, 0);
  EXPECT_EQ(s.WeekCount, 0);
  EXPECT_EQ(s.DriverCost, 0);
  EXPECT_EQ(s.HiredCost, 0);
  EXPECT_EQ(s.PenaltyCost, 0);
  // This field and the report's name have defaults that are neither zero nor empty, so a TScenario
  // that was merely zeroed would fail here.
  EXPECT_EQ(s.ShowTables, 1);
  EXPECT_EQ(s.ReportFileName, "output.htm");
}

TEST(ReadScenario, MissingInputGivesDefaults) {
  TempDir dir;
  // A readable file with a foreign section name: its 3 must not reach MinDrivers.
  WriteFile(dir / "other.ini", Cp("[ДАННЫЕ]\nМин водителей=3\n"));
  {
    SCOPED_TRACE("empty path");
    ExpectDefaults(ReadScenario(std::string()));
  }
  {
    SCOPED_TRACE("missing file");
    ExpectDefaults(ReadScenario(dir / "missing.ini"));
  }
  {
    SCOPED_TRACE("no section of ours");
    ExpectDefaults(ReadScenario(dir / "other.ini"));
  }
  {
    SCOPED_TRACE("a folder");
    // A path that exists but names a folder must act like a missing file instead of raising.
    ExpectDefaults(ReadScenario(dir.path()));
  }
  {
    SCOPED_TRACE("keys under another section");
    ExpectDefaults(ReadScenario(
        IniFile::FromText(Cp("[DATA2]\nЕжедневный спрос=1-2\nМин водителей=3\nМакс водителей=5\n"
                             "Расчетных недель=4\n"))));
  }
}

TEST(ReadScenario, ReadsEveryKey) {
  const TScenario s = Read({"Ежедневный спрос=10-2\t11-3", "Предложение в будни=0-5\t1-10\t2-20",
                            "Предложение в выходные=0-30\t1-35", "Мин водителей=8",
                            "Макс водителей=20", "Расчетных недель=52", "Содержание водителя=2500",
                            "Содержание наемника=3500", "Невыполненный заказ=5000"},
                           {"Выводить таблицы=0", "Имя файла=отчет.htm"});
  ASSERT_EQ(s.DemandTable.Entries.size(), 2u);
  EXPECT_EQ(s.DemandTable.Entries[1].Value, 11);
  // MaxIndex is the sum of the frequencies less one: 2 + 3 - 1 = 4 here, then 5 + 10 + 20 - 1 = 34
  // for weekdays and 30 + 35 - 1 = 64 for the weekend.
  EXPECT_EQ(s.DemandTable.MaxIndex(), 4);
  EXPECT_EQ(s.WeekdaySupply.Entries.size(), 3u);
  EXPECT_EQ(s.WeekdaySupply.MaxIndex(), 34);
  EXPECT_EQ(s.WeekendSupply.MaxIndex(), 64);
  EXPECT_EQ(s.MinDrivers, 8);
  EXPECT_EQ(s.MaxDrivers, 20);
  EXPECT_EQ(s.WeekCount, 52);
  EXPECT_EQ(s.DriverCost, 2500);
  EXPECT_EQ(s.HiredCost, 3500);
  EXPECT_EQ(s.PenaltyCost, 5000);
  EXPECT_EQ(s.ShowTables, 0);
  EXPECT_EQ(s.ReportFileName, "отчет.htm"_cp);
}

TEST(ReadScenario, IntegerKeysTakeTheirDefaultOnAnyBadText) {
  struct Case {
    bool in_options;
    const char* line;
    // A pointer to member, so that one loop can check a different integer field in each case.
    int32_t TScenario::*field;
    int32_t expected;
  };
  // Hexadecimal is taken with 0x, $ or x in front, with a minus sign before the prefix: -$10 is
  // -16. Text that is not a number as a whole (12abc, 1 2, 50.0) or is beyond int32_t (2147483648)
  // gives the default, not a partial or wrapped value. ShowTables keeps 2 as it is; only unusable
  // text or a missing key turns it into 1.
  const Case cases[] = {
      {true, "Выводить таблицы=0", &TScenario::ShowTables, 0},
      {true, "Выводить таблицы=2", &TScenario::ShowTables, 2},
      {true, "Выводить таблицы=да", &TScenario::ShowTables, 1},
      {true, "Выводить таблицы=", &TScenario::ShowTables, 1},
      {true, "Другой ключ=0", &TScenario::ShowTables, 1},
      {false, "Выводить таблицы=0", &TScenario::ShowTables, 1},  // wrong section
      {false, "Мин водителей=0x10", &TScenario::MinDrivers, 16},
      {false, "Мин водителей=$10", &TScenario::MinDrivers, 16},
      {false, "Мин водителей=x10", &TScenario::MinDrivers, 16},
      {false, "Мин водителей=-$10", &TScenario::MinDrivers, -16},
      {false, "Мин водителей=0x", &TScenario::MinDrivers, 0},
      {false, "Мин водителей=-2147483648", &TScenario::MinDrivers, INT32_MIN},
      {false, "МИН ВОДИТЕЛЕЙ=-3", &TScenario::MinDrivers, -3},
      {false, "Макс водителей=+5", &TScenario::MaxDrivers, 5},
      {false, "Расчетных недель=2147483647", &TScenario::WeekCount, INT32_MAX},
      {false, "Расчетных недель=2147483648", &TScenario::WeekCount, 0},
      {false, "Содержание водителя=12abc", &TScenario::DriverCost, 0},
      {false, "Содержание водителя=1 2", &TScenario::DriverCost, 0},
      {false, "Содержание водителя=007", &TScenario::DriverCost, 7},
      {false, "Содержание наемника=-15", &TScenario::HiredCost, -15},
      {false, "Невыполненный заказ=\"50\"", &TScenario::PenaltyCost, 50},
      {false, "Невыполненный заказ=50.0", &TScenario::PenaltyCost, 0},
  };
  for (const Case& c : cases) {
    const TScenario s = c.in_options ? Read({}, {c.line}) : Read({c.line});
    EXPECT_EQ(s.*c.field, c.expected) << c.line << (c.in_options ? " in OPTIONS" : " in DATA");
  }
}

TEST(ReadScenario, ReportFileName) {
  struct Case {
    std::vector<std::string> options;
    std::string expected;  // UTF-8
  };
  // A missing key gives output.htm, but a key with nothing after "=" gives an empty name: the two
  // must stay apart. Of two equal keys the first wins, and a path is kept as typed, with its ".."
  // unresolved.
  const Case cases[] = {
      {{}, "output.htm"},
      {{"Выводить таблицы=0"}, "output.htm"},
      {{"Имя файла="}, ""},
      {{"Имя файла=\"\""}, ""},
      {{"Имя файла=отчет.htm"}, "отчет.htm"},
      {{"имя ФАЙЛА = \"мой отчет.htm\" "}, "мой отчет.htm"},
      {{"Имя файла=a.htm", "Имя файла=b.htm"}, "a.htm"},
      {{"Имя файла=/tmp/x/../y.htm"}, "/tmp/x/../y.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read({}, c.options).ReportFileName, Cp(c.expected))
        << (c.options.empty() ? "no OPTIONS" : c.options[0]);
  }
}

TEST(ReadScenario, TableTextIsCutAfter2047Characters) {
  std::string text;
  // The cut falls inside the last entries: 2044 characters plus "2-3" make 2047, so "2-345" is
  // read as 2-3 and "9-9" is gone. That leaves 511 + 1 = 512 entries and a MaxIndex of 511 + 3 - 1
  // = 513.
  for (int i = 0; i < 511; ++i) text += "1-1\t";  // 2044 characters
  text += "2-345\t9-9";
  const TScenario s = Read({"Ежедневный спрос=" + text});
  ASSERT_EQ(s.DemandTable.Entries.size(), 512u);
  EXPECT_EQ(s.DemandTable.Entries.back().Value, 2);
  EXPECT_EQ(s.DemandTable.Entries.back().Freq, 3);
  EXPECT_EQ(s.DemandTable.MaxIndex(), 513);
}

TEST(ReadScenario, TableEndsKeepNoTabsOrBlanks) {
  // Without the trimming, a TAB at either end would start an empty entry, which does not convert.
  // With it the first table has 3 + 1 - 1 = 3 as its last index, and the quoted one 2 - 1 = 1.
  const TScenario s = Read({"Ежедневный спрос= \t5-3\t7-1\t ", "Предложение в будни=\"1-2\""});
  EXPECT_EQ(s.DemandTable.MaxIndex(), 3);
  EXPECT_EQ(s.WeekdaySupply.MaxIndex(), 1);
}

TEST(ReadScenario, FirstBadTableInKeyOrderIsReported) {
  struct Case {
    std::vector<std::string> data;
    const char* message;
  };
  // The lines stand in another order than the keys to show that key order decides, not file order.
  // "a-b" names 'b', so an entry's frequency is converted before its value, and an entry without
  // "-" fails on an empty frequency. Blanks inside the text are not trimmed, hence '4 ' before a
  // TAB and '2 ' within quotes. The bad driver count beside a bad table is not reported, as
  // integers do not raise.
  const Case cases[] = {
      {{"Предложение в выходные=1-y", "Предложение в будни=1-x", "Ежедневный спрос=1-2"},
       "'x' is not a valid integer value"},
      {{"Ежедневный спрос=a-b", "Предложение в будни=1-x"}, "'b' is not a valid integer value"},
      {{"Ежедневный спрос=1-2", "Предложение в будни=1-2", "Предложение в выходные=1-2\t3"},
       "'' is not a valid integer value"},
      {{"Предложение в выходные=1-2\t3-4 \t5-6", "Мин водителей=abc"},
       "'4 ' is not a valid integer value"},
      {{"Предложение в выходные=\"1-2 \""}, "'2 ' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.data);
      // Reached only when Read returns, so a table that is wrongly accepted cannot pass unnoticed.
      ADD_FAILURE() << "no failure for " << c.data[0];
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.data[0];
    }
  }
}

TEST(ReadScenario, Utf8AndWindows1251FilesReadAlike) {
  const std::string utf8 =
      "[DATA]\n"
      "Ежедневный спрос=1-2\t2-3\n"
      "Предложение в будни=0-1\t1-1\n"
      "Предложение в выходные=0-3\t$FFFFFFFF-1\n"
      "Мин водителей=-3\n"
      "Макс водителей=2\n"
      "Расчетных недель=4\n"
      "Содержание водителя=100\n"
      "Содержание наемника=0\n"
      "Невыполненный заказ=-5\n"
      "[OPTIONS]\n"
      "Выводить таблицы=7\n"
      "Имя файла=Отчёт №2.htm\n";
  TempDir dir;
  WriteFile(dir / "utf8.ini", utf8);
  // The same text in the other encoding; both files must give equal scenarios, including the
  // letters of the report's name.
  WriteFile(dir / "cp.ini", Cp(utf8));
  const TScenario a = ReadScenario(dir / "utf8.ini");
  const TScenario b = ReadScenario(dir / "cp.ini");
  const TFreqTable TScenario::*tables[] = {&TScenario::DemandTable, &TScenario::WeekdaySupply,
                                           &TScenario::WeekendSupply};
  for (auto table : tables) {
    // Stops the test before the loop below would index entries that are not there.
    ASSERT_EQ((a.*table).Entries.size(), 2u);
    ASSERT_EQ((b.*table).Entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ((a.*table).Entries[i].Value, (b.*table).Entries[i].Value);
      EXPECT_EQ((a.*table).Entries[i].Freq, (b.*table).Entries[i].Freq);
    }
  }
  // $FFFFFFFF is taken as the 32-bit pattern, which is -1 in int32_t, where the decimal 2147483648
  // is refused.
  EXPECT_EQ(a.WeekendSupply.Entries[1].Value, -1);
  const int32_t TScenario::*integers[] = {&TScenario::MinDrivers, &TScenario::MaxDrivers,
                                          &TScenario::WeekCount,  &TScenario::DriverCost,
                                          &TScenario::HiredCost,  &TScenario::PenaltyCost,
                                          &TScenario::ShowTables};
  // In the order of integers above: the two lists must be changed together.
  const int32_t expected[] = {-3, 2, 4, 100, 0, -5, 7};
  for (std::size_t i = 0; i < std::size(integers); ++i) {
    EXPECT_EQ(a.*integers[i], expected[i]) << "integer " << i;
    EXPECT_EQ(b.*integers[i], expected[i]) << "integer " << i;
  }
  EXPECT_EQ(a.ReportFileName, "Отчёт №2.htm"_cp);
  EXPECT_EQ(b.ReportFileName, "Отчёт №2.htm"_cp);
}

// Each day's key, in either encoding and any letter case, gives that day
// its own table; a day without one keeps the table of every day.
TEST(ReadScenario, EveryDayKeyGivesItsDayAndOnlyIt) {
  const char* const demand[] = {"Спрос в понедельник", "Спрос во вторник", "Спрос в среду",
                                "Спрос в четверг",     "Спрос в пятницу",  "Спрос в субботу",
                                "СПРОС В ВОСКРЕСЕНЬЕ"};
  // Six keys against seven for demand: Sunday's supply has no key here and comes from
  // WeekendSupply.
  const char* const supply[] = {"Предложение в понедельник", "Предложение во вторник",
                                "Предложение в среду",       "Предложение в четверг",
                                "Предложение в пятницу",     "предложение в субботу"};
  std::string all = "[DATA]\nЕжедневный спрос=1-2\nПредложение в будни=0-2\n";
  // Each day gets a value of its own, 10 to 16 for demand and 20 to 25 for supply, so a table that
  // lands on the wrong day shows up.
  for (int d = 0; d < 7; ++d) all += std::string(demand[d]) + "=" + std::to_string(10 + d) + "-2\n";
  for (int d = 0; d < 6; ++d) all += std::string(supply[d]) + "=" + std::to_string(20 + d) + "-3\n";
  TempDir dir;
  WriteFile(dir / "utf8.ini", all);
  WriteFile(dir / "cp.ini", Cp(all));
  for (const char* file : {"utf8.ini", "cp.ini"}) {
    SCOPED_TRACE(file);
    const TScenario s = ReadScenario(dir / file);
    for (int d = 0; d < 7; ++d) {
      // DemandOn falls back to the common table when the day has none, so the day's own table is
      // required first.
      ASSERT_TRUE(s.DayDemand[d]) << d;
      EXPECT_EQ(s.DemandOn(d).Entries[0].Value, 10 + d);
    }
    for (int d = 0; d < 6; ++d) {
      ASSERT_TRUE(s.DaySupply[d]) << d;
      EXPECT_EQ(s.SupplyOn(d).Entries[0].Value, 20 + d);
    }
    // Compares addresses: SupplyOn must hand out the table held in the scenario, not an equal
    // copy.
    EXPECT_EQ(&s.SupplyOn(6), &s.WeekendSupply);
  }
  // One day given: the others draw from the tables of every day.
  const TScenario one = Read({"Ежедневный спрос=1-2", "Предложение в четверг=7-2"});
  for (int d = 0; d < 7; ++d) {
    EXPECT_FALSE(one.DayDemand[d]);
    EXPECT_EQ(&one.DemandOn(d), &one.DemandTable);
    if (d < 6) {
      EXPECT_EQ(one.DaySupply[d].has_value(), d == 3) << d;
    }
  }
  // Saturday counts as a weekday for supply, so without a table of its own it uses WeekdaySupply.
  EXPECT_EQ(&one.SupplyOn(5), &one.WeekdaySupply);
  // One day's table is enough, and a supply table counts as much as a demand table.
  EXPECT_TRUE(one.HasDayTables());
  EXPECT_FALSE(Read({"Ежедневный спрос=1-2"}).HasDayTables());
}

}  // namespace
