// The days of the records: the forms spreadsheets write a date in, and the
// calendar arithmetic the tables and the gaps are counted with.
#ifndef STAFFPLAN_RECORDS_DATES_H_
#define STAFFPLAN_RECORDS_DATES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CivilDate {
  int32_t year = 1970;
  int32_t month = 1;
  int32_t day = 1;
};

// Which number of a date written with slashes is the day: 01/02/2027 is the
// first of February read day first, the second of January read month first.
enum class SlashOrder { kDayFirst, kMonthFirst };

// A real day of the Gregorian calendar in the years 1 to 9999, written
// YYYY-MM-DD, D.M.YYYY or D.M.YY (day and month with or without a leading
// zero; two-digit years are 1930 to 2029, as spreadsheets read them), or
// D/M/YYYY in the given order; any of them may be followed by a time of day
// (" 00:00:00", "T10:30"), which a spreadsheet adds to a date-and-time cell.
std::optional<CivilDate> ParseDate(std::string_view text,
                                   SlashOrder order = SlashOrder::kDayFirst);
// Days since 1970-01-01 (negative before it).
int64_t DayNumber(CivilDate date);
CivilDate DateOfDay(int64_t day_number);
bool IsSunday(CivilDate date);
// YYYY-MM-DD
std::string DateText(CivilDate date);

// The order a column of dates is read in. A file is read in one order: a
// day above 12 in either place settles it; failing that, the order whose
// days leave fewer gaps between the first and the last.
struct SlashColumn {
  bool slashes = false;  // some date is written with slashes
  SlashOrder order = SlashOrder::kDayFirst;
  bool guessed = false;  // no date tells the order by itself
  std::size_t witness = 0;  // the date that tells it, or the first with slashes
};
SlashColumn ChooseSlashOrder(const std::vector<std::string_view>& dates);

#endif  // STAFFPLAN_RECORDS_DATES_H_
