/*
 * Reads the text of date cells into checked calendar days, writes them back, and settles for a
 * whole column which way round its slashed dates go. ParseDate cuts off a time of day, tells the
 * shape by its separators and sends the three numbers through one range check, so what it returns
 * is a real day. ChooseSlashOrder looks for a date with exactly one number above 12; failing that
 * it parses the column in both orders and compares the gaps. Gaps and weekdays are worked out on
 * day numbers counted from 1970-01-01.
 */
#include "records/dates.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// 1 to max_width plain digits.
std::optional<int32_t> Digits(std::string_view text, std::size_t max_width = 4) {
  // The width limit also bounds the value: four digits give at most 9999, far from overflowing.
  if (text.empty() || text.size() > max_width) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must already be 1 to 12, since it indexes the table.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// H:MM or HH:MM, then :SS if at all: the clock of a date-and-time cell.
bool IsTimeOfDay(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view rest = text.substr(colon + 1);
  // After the first colon "10:30" leaves "30" and "10:30:05" leaves "30:05"; "10:3" is refused
  // here.
  if (rest.size() != 2 && !(rest.size() == 5 && rest[2] == ':')) return false;
  const std::optional<int32_t> hours = Digits(text.substr(0, colon), 2);
  const std::optional<int32_t> minutes = Digits(rest.substr(0, 2), 2);
  // Missing seconds count as 0, so the test below treats both forms alike.
  const std::optional<int32_t> seconds = rest.size() == 5 ? Digits(rest.substr(3), 2) : 0;
  return hours && minutes && seconds && *hours < 24 && *minutes < 60 && *seconds < 60;
}

// The date without the time of day after it; empty when what follows the
// date is not a time.
std::string_view WithoutTime(std::string_view text) {
  const std::size_t cut = text.find_first_of(" T");
  if (cut == std::string_view::npos) return text;
  std::string_view time = text.substr(cut + 1);
  while (!time.empty() && time.front() == ' ') time.remove_prefix(1);
  // The empty view fits no shape in ParseDate, so a date with other text after it is refused
  // whole.
  return IsTimeOfDay(time) ? text.substr(0, cut) : std::string_view{};
}

// The three numbers of a date cut at sep: up to two digits, two, then two
// or four; nullopt for another shape.
struct Parts {
  std::optional<int32_t> first, second, year;
};
std::optional<Parts> Split(std::string_view text, char sep) {
  const std::size_t a = text.find(sep);
  const std::size_t b = a == std::string_view::npos ? a : text.find(sep, a + 1);
  // Exactly two separators are required; a missing first one carries through b as npos.
  if (b == std::string_view::npos || text.find(sep, b + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view year = text.substr(b + 1);
  // The width matters as well as the value: "24" becomes 2024 below, while "0024" stays the year
  // 24.
  if (year.size() != 2 && year.size() != 4) return std::nullopt;
  Parts parts{Digits(text.substr(0, a), 2), Digits(text.substr(a + 1, b - a - 1), 2),
              Digits(year)};
  // Spreadsheets read a two-digit year as 1930 to 2029.
  if (parts.year && year.size() == 2) *parts.year += *parts.year < 30 ? 2000 : 1900;
  if (!parts.first || !parts.second || !parts.year) return std::nullopt;
  return parts;
}

std::optional<CivilDate> Checked(std::optional<int32_t> year, std::optional<int32_t> month,
                                 std::optional<int32_t> day) {
  // The order of the tests matters: the month is known to be in range before DaysInMonth looks it
  // up.
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  return CivilDate{*year, *month, *day};
}

// Day numbers of the dates with slashes read in one order; a date that is
// no day in that order gives none.
std::set<int64_t> SlashDays(const std::vector<std::string_view>& dates, SlashOrder order) {
  // A set, so that a date repeated in the column counts once in Gaps.
  std::set<int64_t> days;
  for (const std::string_view date : dates) {
    if (date.find('/') == std::string_view::npos) continue;
    if (const std::optional<CivilDate> day = ParseDate(date, order)) days.insert(DayNumber(*day));
  }
  return days;
}

int64_t Gaps(const std::set<int64_t>& days) {
  if (days.empty()) return 0;
  // Days 10, 11 and 14 span 5 days and hold 3, which leaves 2 gaps.
  return *days.rbegin() - *days.begin() + 1 - static_cast<int64_t>(days.size());
}

}  // namespace

std::optional<CivilDate> ParseDate(std::string_view text, SlashOrder order) {
  const std::string_view date = WithoutTime(text);
  if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    return Checked(Digits(date.substr(0, 4)), Digits(date.substr(5, 2)),
                   Digits(date.substr(8, 2)));
  }
  if (const std::optional<Parts> dotted = Split(date, '.')) {
    // Dotted dates are day first whatever order was asked for.
    return Checked(dotted->year, dotted->second, dotted->first);
  }
  if (const std::optional<Parts> slashed = Split(date, '/')) {
    const bool day_first = order == SlashOrder::kDayFirst;
    return Checked(slashed->year, day_first ? slashed->second : slashed->first,
                   day_first ? slashed->first : slashed->second);
  }
  return std::nullopt;
}

SlashColumn ChooseSlashOrder(const std::vector<std::string_view>& dates) {
  SlashColumn column;
  std::optional<std::size_t> telling;  // the first date the two orders read apart
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const std::optional<Parts> parts = Split(WithoutTime(dates[i]), '/');
    if (!parts) continue;
    // Holds the first slashed date until a more telling one replaces it.
    if (!column.slashes) column.witness = i;
    column.slashes = true;
    // 05/05 is the same day in both orders and tells nothing.
    if (!telling && *parts->first != *parts->second) telling = i;
    // One such date decides for the column: 01/13/2027 makes it month first. With both numbers
    // above 12 neither order fits, and the search goes on.
    if ((*parts->first > 12) != (*parts->second > 12)) {
      column.order = *parts->first > 12 ? SlashOrder::kDayFirst : SlashOrder::kMonthFirst;
      column.witness = i;
      return column;
    }
  }
  column.guessed = column.slashes;
  if (telling) column.witness = *telling;
  // 01/02, 01/03 and 01/04/2027 leave no gap read month first but 57 read day first, so month
  // first wins. A tie keeps day first.
  if (column.guessed && Gaps(SlashDays(dates, SlashOrder::kMonthFirst)) <
                            Gaps(SlashDays(dates, SlashOrder::kDayFirst))) {
    column.order = SlashOrder::kMonthFirst;
  }
  return column;
}

// The civil-from-days arithmetic of the proleptic Gregorian calendar in eras
// of 400 years, which repeat exactly.
int64_t DayNumber(CivilDate date) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted first to round down: -1 falls
  // in era -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t month_from_march = date.month > 2 ? date.month - 3 : date.month + 9;
  // Five months from March on have 153 days; April, month 1, starts at (153 + 2) / 5 = 31.
  const int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era has 146097 days, and 719468 is the count at 1970-01-01, which therefore gives 0.
  return era * 146097 + day_of_era - 719468;
}

// The inverse of DayNumber, with the same March years and eras; the two must change together.
CivilDate DateOfDay(int64_t day_number) {
  const int64_t z = day_number + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
  // The leap days are taken out before dividing by 365. The era's last day, 146096, becomes 145999
  // and so year 399, not 400.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const int64_t day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
  const int64_t month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{static_cast<int32_t>(year), static_cast<int32_t>(month),
                   static_cast<int32_t>(day)};
}

bool IsSunday(CivilDate date) {
  // 1970-01-01 was a Thursday, three days before a Sunday.
  const int64_t n = DayNumber(date) + 4;
  // The remainder is negative for days before 1970, so 7 is added: 1969-12-27 gives -1, then 6, a
  // Saturday.
  return ((n % 7) + 7) % 7 == 0;
}

std::string DateText(CivilDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year),
                static_cast<int>(date.month), static_cast<int>(date.day));
  return text;
}
