#include "records/history_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

CivilDate FromChrono(year_month_day ymd) {
  return CivilDate{static_cast<int32_t>(static_cast<int>(ymd.year())),
                   static_cast<int32_t>(static_cast<unsigned>(ymd.month())),
                   static_cast<int32_t>(static_cast<unsigned>(ymd.day()))};
}

std::string Diagnostics(const HistoryReading& reading) {
  std::string text;
  for (const Diagnostic& d : reading.diagnostics) text += FormatDiagnostic(d);
  return text;
}

// "date,orders,hired" rows for count days from first, the standard library
// doing the calendar: orders 10 + the day's number mod 5, hired the same mod
// 3 (empty on Sundays when sunday_hired is false).
std::string Days(sys_days first, int count, bool sunday_hired = true) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    const sys_days day = first + std::chrono::days{i};
    const bool sunday = std::chrono::weekday(day) == std::chrono::Sunday;
    rows += DateText(FromChrono(year_month_day(day))) + "," + std::to_string(10 + i % 5) + "," +
            (sunday && !sunday_hired ? "" : std::to_string(i % 3)) + "\n";
  }
  return rows;
}

constexpr sys_days kMonday = sys_days(std::chrono::year(2024) / 1 / 1);

const std::string kNoTables =
    "r.csv: error: records with rows that cannot be read give no tables: correct those rows or "
    "delete them\n";

TEST(ParseDate, TakesTheFormsSpreadsheetsWriteOfRealDaysOnly) {
  struct Case {
    const char* text;
    const char* day;  // nullptr: not a day
  };
  const Case cases[] = {
      {"2024-02-29", "2024-02-29"},
      {"29.02.2024", "2024-02-29"},
      {"2000-02-29", "2000-02-29"},
      {"0001-01-01", "0001-01-01"},
      {"31.12.9999", "9999-12-31"},
      {"07.03.2024", "2024-03-07"},  // day first, not month first
      {"7.3.2024", "2024-03-07"},
      {"05.01.24", "2024-01-05"},
      {"5.1.29", "2029-01-05"},  // two-digit years end at 2029
      {"5.1.30", "1930-01-05"},
      {"29.02.00", "2000-02-29"},
      {"07/03/2024", "2024-03-07"},
      {"7/3/24", "2024-03-07"},
      {"2024-01-05 00:00:00", "2024-01-05"},
      {"2024-01-05T10:00", "2024-01-05"},
      {"05.01.2024 0:00", "2024-01-05"},
      {"2023-02-29", nullptr},
      {"1900-02-29", nullptr},
      {"29.02.2100", nullptr},
      {"29.02.01", nullptr},
      {"2024-04-31", nullptr},
      {"2024-13-01", nullptr},
      {"0000-01-01", nullptr},
      {"2024-1-5", nullptr},
      {"2024/01/05", nullptr},
      {"05.01.024", nullptr},
      {"005.01.2024", nullptr},
      {"5..2024", nullptr},
      {"05.01.2024.", nullptr},
      {"13/13/2024", nullptr},
      {"2024-01-05 24:00", nullptr},
      {"2024-01-05 10:60", nullptr},
      {"2024-01-05 10:00:60", nullptr},
      {"2024-01-05 10:0", nullptr},
      {"2024-01-05 10:00:0", nullptr},
      {"2024-01-05 noon", nullptr},
      {"2024-01-05 ", nullptr},
      {" 2024-01-05", nullptr},
      {"2024-0a-05", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<CivilDate> date = ParseDate(c.text);
    EXPECT_EQ(date ? DateText(*date) : "none", c.day ? c.day : "none") << c.text;
  }
  const std::optional<CivilDate> month_first = ParseDate("07/03/2024", SlashOrder::kMonthFirst);
  ASSERT_TRUE(month_first);
  EXPECT_EQ(DateText(*month_first), "2024-07-03");
  EXPECT_FALSE(ParseDate("13/01/2024", SlashOrder::kMonthFirst));
}

// The calendar against the standard library's over every day a date can be
// written for: the day numbers follow each other and Sundays fall where it
// says.
TEST(ParseDate, DayNumbersAndSundaysAgreeWithTheStandardCalendar) {
  const sys_days first = sys_days(std::chrono::year(1) / 1 / 1);
  const sys_days last = sys_days(std::chrono::year(9999) / 12 / 31);
  for (sys_days day = first; day <= last; day += std::chrono::days{1}) {
    const CivilDate date = FromChrono(year_month_day(day));
    const int64_t number = DayNumber(date);
    ASSERT_EQ(number, day.time_since_epoch().count()) << DateText(date);
    ASSERT_EQ(DateText(DateOfDay(number)), DateText(date));
    ASSERT_EQ(IsSunday(date), std::chrono::weekday(day) == std::chrono::Sunday) << DateText(date);
  }
}

// Each day's hired drivers are unique, so the tables show where every day
// went: Saturdays and leap days to the weekday table, Sundays to their own,
// across the turn of a year and the end of a leap February.
TEST(ReadHistory, SplitsMondayToSaturdayFromSundayAcrossAYearEndAndALeapDay) {
  const std::string records =
      "date,orders,hired\n"
      "30.12.2023,5,10\n"    // Saturday
      "2023-12-31,5,20\n"    // Sunday
      "01.01.2024,5,30\n"    // Monday
      "2024-02-28,5,40\n"    // Wednesday
      "29.02.2024,5,50\n"    // Thursday
      "2024-03-01,5,60\n"    // Friday
      "2024-03-03,5,70\n"    // Sunday
      "2000-02-29,5,80\n"    // Tuesday
      "1999-12-31,5,90\n"    // Friday
      "2000-01-02,5,100\n";  // Sunday
  const HistoryReading reading = ReadHistory(records, "r.csv");
  ASSERT_TRUE(reading.ok) << Diagnostics(reading);
  EXPECT_EQ(reading.tables.weekday,
            (DayCounts{{10, 1}, {30, 1}, {40, 1}, {50, 1}, {60, 1}, {80, 1}, {90, 1}}));
  EXPECT_EQ(reading.tables.sunday, (DayCounts{{20, 1}, {70, 1}, {100, 1}}));
  EXPECT_EQ(reading.tables.days, 10);
  EXPECT_EQ(reading.tables.sundays, 3);
  EXPECT_EQ(DateText(reading.tables.first), "1999-12-31");
  EXPECT_EQ(DateText(reading.tables.last), "2024-03-03");
  EXPECT_EQ(Diagnostics(reading).find("error"), std::string::npos) << Diagnostics(reading);
}

// Ten weeks from a Monday: enough days of each kind to raise no warning of
// its own, so each case shows only what its rows add. The header is line 1,
// 2024-01-01 line 2, the first added row line 72.
TEST(ReadHistory, WarningsAndErrorsNameTheFileAndLine) {
  const std::string enough = "date,orders,hired\n" + Days(kMonday, 70);
  const HistoryTables plain = ReadHistory(enough, "r.csv").tables;
  struct Case {
    const char* name;
    std::string records;
    std::string diagnostics;
    bool ok;
    bool same_tables;  // every added row is skipped
  };
  const Case cases[] = {
      {"a row with a cell too few", enough + "2024-03-11,5\n",
       "r.csv:72: error: row is malformed (2 cells, the header has 3)\n" + kNoTables, false, false},
      {"a quote that is not closed", enough + "\"2024-03-11,5,1\n",
       "r.csv:72: error: row is malformed (a quote is not closed, or text follows a closing "
       "quote)\n" +
           kNoTables,
       false, false},
      {"a day that does not exist", enough + "2024-02-30,5,1\n",
       "r.csv:72: error: row is malformed (the date \"2024-02-30\" is not a day written "
       "YYYY-MM-DD or DD.MM.YYYY)\n" +
           kNoTables,
       false, false},
      {"no orders", enough + "2024-03-11,,1\n",
       "r.csv:72: error: row is malformed (its \"orders\" cell is empty)\n" + kNoTables, false,
       false},
      {"a date given twice: the first counts", enough + "2024-01-05,99,99\n",
       "r.csv:72: warning: the date 2024-01-05 is given again; the first one (line 6) counts "
       "and this row is skipped\n",
       true, true},
      {"negative orders", enough + "2024-03-11,-2,1\n",
       "r.csv:72: error: \"orders\" is \"-2\", not a whole number from 0 to 2147483647\n" +
           kNoTables,
       false, false},
      {"hired drivers that are not whole", enough + "2024-03-11,5,1.5\n",
       "r.csv:72: error: \"hired\" is \"1.5\", a fraction; a count of orders or drivers is "
       "whole\n" +
           kNoTables,
       false, false},
      {"orders beyond 32 bits", enough + "2024-03-11,2147483648,1\n",
       "r.csv:72: error: \"orders\" is \"2147483648\", not a whole number from 0 to "
       "2147483647\n" +
           kNoTables,
       false, false},
      {"a decimal mark with nothing after it", enough + "2024-03-11,5.,1\n",
       "r.csv:72: error: \"orders\" is \"5.\", not a whole number from 0 to 2147483647\n" +
           kNoTables,
       false, false},
      {"missing dates", enough + "2024-03-14,5,1\n2024-03-17,5,1\n",
       "r.csv: warning: 5 days between 2024-01-01 and 2024-03-17 have no row, the first of them "
       "2024-03-11; the tables count only the days given\n",
       true, false},
      {"too few Sundays", "date,orders,hired\n" + Days(kMonday, 42),
       "r.csv: warning: \"Предложение в выходные\" rests on only 6 days (Sundays with hired "
       "drivers): too few to trust (8 or more are wanted)\n",
       true, false},
      {"too few days of both kinds", "date,orders,hired\n" + Days(kMonday, 33),
       "r.csv: warning: \"Предложение в будни\" rests on only 29 days (Monday to Saturday, with "
       "hired drivers): too few to trust (30 or more are wanted)\n"
       "r.csv: warning: \"Предложение в выходные\" rests on only 4 days (Sundays with hired "
       "drivers): too few to trust (8 or more are wanted)\n",
       true, false},
      {"a table of one day, which would be rejected",
       "date,orders,hired\n" + Days(kMonday, 6) + "2024-01-07,5,1\n",
       "r.csv: warning: \"Предложение в будни\" rests on only 6 days (Monday to Saturday, with "
       "hired drivers): too few to trust (30 or more are wanted)\n"
       "r.csv: error: \"Предложение в выходные\" would rest on 1 day (Sundays with hired "
       "drivers), and a table needs at least 2 to be accepted\n",
       false, false},
      {"a table that would be rejected", "date,orders,hired\n" + Days(kMonday, 70, false),
       "r.csv: error: \"Предложение в выходные\" would rest on 0 days (Sundays with hired "
       "drivers), and a table needs at least 2 to be accepted\n",
       false, false},
      {"a column that cannot be found", "date,orders,count\n" + Days(kMonday, 70),
       "r.csv:1: error: no column of the hired drivers; name one \"hired\" or \"наемники\" (the "
       "header has \"date\", \"orders\", \"count\")\n",
       false, false},
      {"no column of the orders", "date,sales,hired\n" + Days(kMonday, 70),
       "r.csv:1: error: no column of the orders; name one \"orders\" or \"заказы\" or \"спрос\" "
       "(the header has \"date\", \"sales\", \"hired\")\n",
       false, false},
      {"no column of the dates", "when,orders,hired\n" + Days(kMonday, 70),
       "r.csv:1: error: no column of the dates; name one \"date\" or \"дата\" (the header has "
       "\"when\", \"orders\", \"hired\")\n",
       false, false},
      {"no header", "\r\n  \n",
       "r.csv: error: the records are empty; the first row must name the columns \"date\", "
       "\"orders\" and \"hired\"\n",
       false, false},
      {"a totals row at the end", enough + "Итого,840,70\n",
       "r.csv:72: warning: the last row, \"Итого\", holds the totals and is skipped\n", true,
       true},
      {"an empty date beside the sum of the orders", enough + ",840,\n",
       "r.csv:72: warning: the last row has no date and its \"orders\", 840, is the sum of the "
       "rows above: it is taken for the totals and skipped\n",
       true, true},
      {"an empty date beside another count", enough + ",839,70\n",
       "r.csv:72: error: row is malformed (the date \"\" is not a day written YYYY-MM-DD or "
       "DD.MM.YYYY)\n" +
           kNoTables,
       false, false},
      {"totals above a day", enough + "Total,840,70\n2024-03-11,5,1\n",
       "r.csv:72: error: row is malformed (the date \"Total\" is not a day written YYYY-MM-DD or "
       "DD.MM.YYYY)\n" +
           kNoTables,
       false, false},
      {"a header alone", "date,orders,hired\n,,\n",
       "r.csv: error: no row of the records gives a day to count\n", false, false},
  };
  for (const Case& c : cases) {
    const HistoryReading reading = ReadHistory(c.records, "r.csv");
    EXPECT_EQ(Diagnostics(reading), c.diagnostics) << c.name;
    EXPECT_EQ(reading.ok, c.ok) << c.name;
    if (c.same_tables) {
      EXPECT_EQ(reading.tables.demand, plain.demand) << c.name;
      EXPECT_EQ(reading.tables.weekday, plain.weekday) << c.name;
      EXPECT_EQ(reading.tables.sunday, plain.sunday) << c.name;
    }
  }
}

// What a spreadsheet writes when its cells are numbers or its headers are
// typed by hand: the same days, the same tables.
TEST(ReadHistory, ReadsCountsAndHeadersAsSpreadsheetsWriteThem) {
  const std::string plain =
      "date;orders;hired\n2024-01-06;15;2\n2024-01-07;14;1\n2024-01-08;15;0\n2024-01-14;16;3\n";
  const HistoryReading expected = ReadHistory(plain, "r.csv");
  ASSERT_TRUE(expected.ok) << Diagnostics(expected);
  struct Case {
    const char* name;
    std::string records;
  };
  const Case cases[] = {
      {"a comma and zeros",
       "date;orders;hired\n2024-01-06;15,00;2,00\n2024-01-07;14,00;1,00\n2024-01-08;15,00;0,00\n"
       "2024-01-14;16,00;3,00\n"},
      {"a point and a zero in some rows only",
       "date;orders;hired\n2024-01-06;15.0;2\n2024-01-07;14;1\n2024-01-08;15.0;0\n"
       "2024-01-14;16;3.000\n"},
      {"ё in the header, as typed", "Дата;Заказы;Наёмники\n" + plain.substr(plain.find('\n') + 1)},
      {"Ё in capitals", "ДАТА;ЗАКАЗЫ;НАЁМНИКИ\n" + plain.substr(plain.find('\n') + 1)},
      // A CR left at the end of the last cell would make every hired count
      // unreadable.
      {"CR LF line ends",
       "date;orders;hired\r\n2024-01-06;15;2\r\n2024-01-07;14;1\r\n"
       "2024-01-08;15;0\r\n2024-01-14;16;3\r\n"},
  };
  for (const Case& c : cases) {
    const HistoryReading reading = ReadHistory(c.records, "r.csv");
    EXPECT_TRUE(reading.ok) << c.name << "\n" << Diagnostics(reading);
    EXPECT_EQ(reading.tables.demand, expected.tables.demand) << c.name;
    EXPECT_EQ(reading.tables.weekday, expected.tables.weekday) << c.name;
    EXPECT_EQ(reading.tables.sunday, expected.tables.sunday) << c.name;
    EXPECT_EQ(reading.tables.rows.size(), 4U) << c.name;
  }
}

// Rows "YYYY-MM-DD,..." with their dates written with slashes.
std::string Slashed(const std::string& rows, bool day_first) {
  std::string out;
  for (std::size_t pos = 0; pos < rows.size();) {
    const std::size_t end = rows.find('\n', pos) + 1;
    const std::string row = rows.substr(pos, end - pos);
    const std::string day = row.substr(8, 2), month = row.substr(5, 2);
    out += (day_first ? day + "/" + month : month + "/" + day) + "/" + row.substr(0, 4) +
           row.substr(10);
    pos = end;
  }
  return out;
}

// A file is read in one order of day and month: a date above 12 tells it,
// or else the order that leaves fewer gaps, with a warning that it is a
// guess. Twelve days from New Year are ambiguous in either order.
TEST(ReadHistory, DatesWithSlashesAreReadInOneOrderForTheWholeFile) {
  const std::string header = "date,orders,hired\n";
  const std::string days = Days(kMonday, 70);
  const HistoryTables iso = ReadHistory(header + days, "r.csv").tables;
  struct Case {
    const char* name;
    std::string records;
    std::string diagnostics;
  };
  const Case cases[] = {
      {"day first, told by the 13th", header + Slashed(days, true),
       "r.csv:14: note: dates with \"/\" are read as DD/MM/YYYY, as \"13/01/2024\" shows\n"},
      {"month first, told by the 13th", header + Slashed(days, false),
       "r.csv:14: note: dates with \"/\" are read as MM/DD/YYYY, as \"01/13/2024\" shows\n"},
      {"day first, ambiguous", header + Slashed(Days(kMonday, 12), true) + days.substr(12 * 16),
       "r.csv:3: warning: dates with \"/\" could be day or month first and none is above 12 to "
       "tell; they are read as DD/MM/YYYY, which leaves fewer days without a row: \"02/01/2024\" "
       "is 2024-01-02\n"},
      {"month first, ambiguous", header + Slashed(Days(kMonday, 12), false) + days.substr(12 * 16),
       "r.csv:3: warning: dates with \"/\" could be day or month first and none is above 12 to "
       "tell; they are read as MM/DD/YYYY, which leaves fewer days without a row: \"01/02/2024\" "
       "is 2024-01-02\n"},
  };
  for (const Case& c : cases) {
    const HistoryReading reading = ReadHistory(c.records, "r.csv");
    EXPECT_EQ(Diagnostics(reading), c.diagnostics) << c.name;
    EXPECT_TRUE(reading.ok) << c.name;
    EXPECT_EQ(reading.tables.demand, iso.demand) << c.name;
    EXPECT_EQ(reading.tables.weekday, iso.weekday) << c.name;
    EXPECT_EQ(reading.tables.sunday, iso.sunday) << c.name;
  }
  // A date that only the other order reads is a row that cannot be read.
  const HistoryReading mixed = ReadHistory(
      header + Slashed(days, true) + Slashed("2024-03-13,10,1\n", false), "r.csv");
  EXPECT_FALSE(mixed.ok);
  EXPECT_NE(Diagnostics(mixed).find("r.csv:72: error: row is malformed (the date \"03/13/2024\""),
            std::string::npos)
      << Diagnostics(mixed);
}

// Many rows of one fault: ten named, the rest counted, and no tables from
// records that lost rows; many repeated dates: ten warnings and a count.
TEST(ReadHistory, ManyFaultsOfOneKindAreNamedTenAndCounted) {
  std::string fractions = "date,orders,hired\n" + Days(kMonday, 70);
  std::string repeats = fractions;
  for (int i = 0; i < 25; ++i) {
    fractions +=
        DateText(FromChrono(year_month_day(kMonday + std::chrono::days{70 + i}))) + ",\"15,5\",1\n";
    repeats += "2024-01-01,15,1\n";
  }
  const HistoryReading bad = ReadHistory(fractions, "r.csv");
  EXPECT_FALSE(bad.ok);
  std::string expected;
  for (int line = 72; line < 82; ++line) {
    expected += "r.csv:" + std::to_string(line) +
                ": error: \"orders\" is \"15,5\", a fraction; a count of orders or drivers is "
                "whole\n";
  }
  expected += "r.csv: error: 15 more rows cannot be read\n" + kNoTables;
  EXPECT_EQ(Diagnostics(bad), expected);
  EXPECT_TRUE(bad.tables.demand.empty());

  const HistoryReading repeated = ReadHistory(repeats, "r.csv");
  EXPECT_TRUE(repeated.ok);
  const std::string text = Diagnostics(repeated);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << text;
  EXPECT_NE(text.find("r.csv:81: warning: the date 2024-01-01 is given again"), std::string::npos)
      << text;
  EXPECT_NE(text.find("r.csv: warning: 15 more rows give a date again and are skipped\n"),
            std::string::npos)
      << text;
}

}  // namespace

namespace {

// Nothing a records file holds reaches the terminal raw, and no line of
// the messages grows with the file: control bytes are shown escaped, a long
// cell is cut, and a line past the limit stops the reading there.
TEST(ReadHistory, HostileBytesAreShownEscapedAndShort) {
  const std::string header = "date,orders,hired\n";
  struct Case {
    const char* name;
    std::string records;
    std::string told;  // a part of the messages
  };
  const Case cases[] = {
      {"an escape sequence in a count", header + "2024-01-01,\x1b[2J,1\n",
       "r.csv:2: error: \"orders\" is \"\\x1B[2J\", not a whole number"},
      {"NUL bytes in a count", header + "2024-01-01," + std::string(3, '\0') + ",1\n",
       "\"\\x00\\x00\\x00\""},
      {"a long cell", header + "2024-01-01," + std::string(5000, '7') + ",1\n",
       std::string(80, '7') + "… (5000 bytes)\""},
      {"a line past the limit", header + "2024-01-01,1,1\n" + std::string(70000, 'x') + "\n",
       "r.csv:3: error: the line is longer than 65,536 bytes, the most a row of records may have"},
      {"a header of NUL bytes past the limit", std::string(100000, '\0') + "\n",
       "r.csv:1: error: the line is longer than 65,536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryReading reading = ReadHistory(c.records, "r.csv");
    EXPECT_FALSE(reading.ok);
    const std::string told = Diagnostics(reading);
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    for (const Diagnostic& d : reading.diagnostics) {
      const std::string line = FormatDiagnostic(d);
      EXPECT_LE(line.size(), 400u) << line.substr(0, 200);
      EXPECT_TRUE(std::none_of(line.begin(), line.end() - 1,
                               [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
          << line;
    }
  }
}

// A UTF-8 file with a few stray bytes is read as UTF-8, each stray byte
// named where it is, so that the header is found and the row with the byte
// is the one blamed; too many make the file windows-1251, as before.
TEST(ReadHistory, MostlyUtf8RecordsAreReadAsUtf8) {
  std::string rows = "дата,заказы,наемники\n" + Days(kMonday, 60);
  std::string::size_type line_50 = 0;
  for (int line = 1; line < 50; ++line) line_50 = rows.find('\n', line_50) + 1;
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(line_50 + 11), '\xE9');  // its orders
  const HistoryReading reading = ReadHistory(rows, "r.csv");
  EXPECT_FALSE(reading.ok);
  const std::string told = Diagnostics(reading);
  EXPECT_EQ(told.rfind("r.csv:50: warning: character 12 is the byte 0xE9, which is not UTF-8 as "
                       "the rest of the file is; it is read as \"?\"\n"
                       "r.csv:50: error: \"заказы\" is \"?",
                       0),
            0u)
      << told;
  EXPECT_EQ(told.find("r.csv:1:"), std::string::npos) << told;

  // Windows-1251 headers: every Cyrillic byte is stray, so the file is not
  // taken for UTF-8.
  const std::string cp1251 = "\xe4\xe0\xf2\xe0,\xe7\xe0\xea\xe0\xe7\xfb,\xed\xe0\xe5\xec\xed\xe8"
                             "\xea\xe8\n" + Days(kMonday, 60);
  const HistoryReading windows = ReadHistory(cp1251, "r.csv");
  EXPECT_TRUE(windows.ok) << Diagnostics(windows);
  EXPECT_EQ(Diagnostics(windows).find("UTF-8"), std::string::npos) << Diagnostics(windows);
}

}  // namespace

namespace {

// The header, a first row if any, then the days from first on.
std::string Rows(const std::string& first_row, sys_days first, int days) {
  std::string rows = "date,orders,hired\n";
  rows.append(first_row);
  rows.append(Days(first, days));
  return rows;
}

// The counts and the limits of the records at their exact edges, where a
// fault moved by one would show.
TEST(ReadHistory, LimitsHoldAtTheirEdges) {
  const std::string weekday_too_few = "\"Предложение в будни\" rests on only";
  const std::string sunday_too_few = "\"Предложение в выходные\" rests on only";
  std::string repeats_10 = Rows("", kMonday, 35), repeats_11 = repeats_10;
  for (int i = 0; i < 10; ++i) repeats_10.append("2024-01-01,10,1\n");
  repeats_11 = repeats_10;
  repeats_11.append("2024-01-01,10,1\n");
  const sys_days tuesday = kMonday + std::chrono::days{1};
  struct Case {
    const char* name;
    std::string records;
    bool ok;
    std::vector<std::string> told, not_told;
  };
  const Case cases[] = {
      {"the largest count", Rows("2024-01-01,2147483647,0\n", tuesday, 34), true, {},
       {"not a whole number"}},
      {"one past the largest count", Rows("2024-01-01,2147483648,0\n", tuesday, 34), false,
       {"not a whole number from 0 to 2147483647"}, {}},
      {"30 weekdays", Rows("", kMonday, 35), true, {sunday_too_few}, {weekday_too_few}},
      {"29 weekdays", Rows("", kMonday, 33), true, {weekday_too_few}, {}},
      {"8 Sundays", Rows("", kMonday, 56), true, {}, {sunday_too_few, weekday_too_few}},
      {"7 Sundays", Rows("", kMonday, 55), true, {sunday_too_few}, {}},
      {"10 repeated dates", repeats_10, true, {"r.csv:46: warning: "}, {"more row"}},
      {"11 repeated dates", repeats_11, true, {"1 more row gives a date again"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryReading reading = ReadHistory(c.records, "r.csv");
    const std::string told = Diagnostics(reading);
    EXPECT_EQ(reading.ok, c.ok) << told;
    for (const std::string& part : c.told) EXPECT_NE(told.find(part), std::string::npos) << told;
    for (const std::string& part : c.not_told) {
      EXPECT_EQ(told.find(part), std::string::npos) << told;
    }
  }
}

}  // namespace

namespace {

// The reading's own limits at their edges: the longest line taken, and the
// most stray bytes a UTF-8 file may hold, the first on its first line, the
// ones past ten counted in one line of the whole file.
TEST(ReadHistory, ByteLimitsHoldAtTheirEdges) {
  const auto line_of = [](std::size_t bytes) {
    std::string records = "date,orders,hired\n";
    records.append(bytes, 'x');
    records.append("\n");
    return records;
  };
  const std::string longer = "longer than 65,536 bytes";
  EXPECT_EQ(Diagnostics(ReadHistory(line_of(65536), "r.csv")).find(longer), std::string::npos);
  EXPECT_NE(Diagnostics(ReadHistory(line_of(65537), "r.csv")).find("r.csv:2: error: the line is " + longer),
            std::string::npos);

  const auto stray = [](int bytes) {
    std::string records = "дата,заказы,наемники,заметка\xE9\n";
    const std::string days = Days(kMonday, 120);
    std::size_t pos = 0;
    for (int row = 0; row < 120; ++row) {
      const std::size_t end = days.find('\n', pos);
      records.append(days, pos, end - pos);
      records.append(",примечание");
      if (row + 1 < bytes) records.push_back('\xE9');
      records.push_back('\n');
      pos = end + 1;
    }
    return ReadHistory(records, "r.csv");
  };
  const HistoryReading most = stray(100);
  const std::string told = Diagnostics(most);
  EXPECT_TRUE(most.ok) << told;
  EXPECT_EQ(told.rfind("r.csv:1: warning: character 29 is the byte 0xE9", 0), 0u) << told;
  EXPECT_NE(told.find("r.csv: warning: 90 more bytes are not UTF-8\n"), std::string::npos) << told;
  const HistoryReading too_many = stray(101);
  EXPECT_EQ(Diagnostics(too_many).find("not UTF-8"), std::string::npos) << Diagnostics(too_many);
}

}  // namespace

namespace {

// One stray byte makes a file UTF-8 only beside ten multi-byte characters.
TEST(ReadHistory, StrayBytesAreOneInTenAtMost) {
  for (const int multi_byte : {9, 10}) {
    SCOPED_TRACE(multi_byte);
    std::string records = "date,orders,hired,note\n2024-01-01,10,1,";
    for (int i = 0; i < multi_byte; ++i) records += "ё";
    records += "\xE9\n";
    const std::string told = Diagnostics(ReadHistory(records, "r.csv"));
    EXPECT_EQ(told.find("is not UTF-8") != std::string::npos, multi_byte == 10) << told;
  }
}

}  // namespace
