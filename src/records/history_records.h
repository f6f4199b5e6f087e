// The records room: the planner's day-by-day records and what is computed
// from them. It stands on analysis, sim, freq, messages and platform.
//
// A planner's day-by-day records, as a spreadsheet exports them to CSV,
// counted into the three tables of a scenario: the orders of every day, the
// hired drivers of Monday to Saturday and those of Sundays.
#ifndef STAFFPLAN_RECORDS_HISTORY_RECORDS_H_
#define STAFFPLAN_RECORDS_HISTORY_RECORDS_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "freq/freq_table.h"
#include "messages/diagnostics.h"

struct CivilDate {
  int32_t year = 1970;
  int32_t month = 1;
  int32_t day = 1;
};

// YYYY-MM-DD or DD.MM.YYYY, a real day of the Gregorian calendar in the
// years 1 to 9999.
std::optional<CivilDate> ParseDate(std::string_view text);
// Days since 1970-01-01 (negative before it).
int64_t DayNumber(CivilDate date);
CivilDate DateOfDay(int64_t day_number);
bool IsSunday(CivilDate date);
// YYYY-MM-DD
std::string DateText(CivilDate date);

// Value -> the number of days it was seen on, in ascending order of value.
using DayCounts = std::map<int32_t, int32_t>;

// A table of every value counted, one entry each, in ascending order.
TFreqTable FreqTableOf(const DayCounts& counts);

// One row of the records, as read.
struct HistoryDay {
  int64_t day = 0;  // DayNumber of its date
  int32_t orders = 0;
  std::optional<int32_t> hired;  // an empty cell counts for the demand only
  bool sunday = false;
};

struct HistoryTables {
  DayCounts demand;   // the orders of every day
  DayCounts weekday;  // the hired drivers of Monday to Saturday
  DayCounts sunday;   // the hired drivers of Sundays
  int32_t days = 0;   // rows used
  int32_t sundays = 0;
  CivilDate first, last;
  std::vector<HistoryDay> rows;  // the days counted, in the order of their dates
};

struct HistoryReading {
  HistoryTables tables;
  // Those about rows in the order of the rows, then those about the whole.
  // Any error means the records give no tables: a row that cannot be read
  // is one.
  std::vector<Diagnostic> diagnostics;
  bool ok = false;
};

// raw holds the file's bytes (UTF-8 with or without a mark, or
// windows-1251); file is its name as the user wrote it, for the messages.
HistoryReading ReadHistory(std::string_view raw, const std::string& file);

// The records' bytes from path (UTF-8 as typed); false, with the reason
// told as an error naming the file, when they cannot be read or are too
// large to be records.
bool ReadRecordsFile(const std::string& path, std::string& bytes);

// Rows that cannot be read, or warnings of one kind, named one a line at
// most this many; the rest are counted in one more line.
inline constexpr int kMostNamedLines = 10;

// Below these the table rests on too few days to trust.
inline constexpr int32_t kFewestSundays = 8;
inline constexpr int32_t kFewestWeekdays = 30;

#endif  // STAFFPLAN_RECORDS_HISTORY_RECORDS_H_
