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
#include "records/dates.h"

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

// Whether raw (a file's first bytes) begins with a header that names the
// dates and the orders: records given where a scenario is wanted.
bool LooksLikeRecords(std::string_view raw);

// The records' bytes from path (UTF-8 as typed); false, with the reason
// told as an error naming the file, when they cannot be read or are too
// large to be records.
bool ReadRecordsFile(const std::string& path, std::string& bytes);

// Rows that cannot be read, or warnings of one kind, named one a line at
// most this many; the rest are counted in one more line.
inline constexpr int kMostNamedLines = 10;

// A longer line of records stops the reading: no spreadsheet's row of a
// date and two counts comes near it, and a wrong file or a runaway cell
// then costs no more memory than the line.
inline constexpr std::size_t kMostRecordsLineBytes = 65536;

// Below these the table rests on too few days to trust.
inline constexpr int32_t kFewestSundays = 8;
inline constexpr int32_t kFewestWeekdays = 30;

#endif  // STAFFPLAN_RECORDS_HISTORY_RECORDS_H_
