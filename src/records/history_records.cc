#include "records/history_records.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/cp1251.h"
#include "platform/env.h"
#include "platform/file_check.h"
#include "platform/text_decode.h"
#include "platform/translation.h"
#include "sim/scenario.h"

namespace {

// Years of daily records take a few hundred kilobytes; the bound only keeps
// a device or a wrong file from filling the memory.
constexpr std::size_t kMaxRecordsSize = std::size_t{64} << 20;

// The three columns the records must have, each found by any of its names.
struct ColumnRole {
  std::string_view names[3];  // windows-1251, compared without letter case
};
enum Role { kDate, kOrders, kHired, kRoleCount };
constexpr ColumnRole kRoles[kRoleCount] = {
    {{"date", "дата"_cp, ""}},
    {{"orders", "заказы"_cp, "спрос"_cp}},
    {{"hired", "наемники"_cp, ""}},
};

// Spreadsheets in a Russian locale write ";" (the comma is their decimal
// mark), others ","; a copy from a table gives TABs.
constexpr char kSeparators[] = {'\t', ';', ','};

// Where the roles stand in a row, and the cells of the header that holds them.
struct Layout {
  char separator = ',';
  std::vector<std::string> header;
  int column[kRoleCount] = {-1, -1, -1};
  bool Complete() const {
    return column[kDate] >= 0 && column[kOrders] >= 0 && column[kHired] >= 0;
  }
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view cp1251_text) {
  return InQuotes(cp1251::ToUtf8(cp1251_text));
}

void SkipBlanks(std::string_view line, char separator, std::size_t& pos) {
  while (pos < line.size() && line[pos] != separator && (line[pos] == ' ' || line[pos] == '\t')) {
    ++pos;
  }
}

// The cells of one row, blanks around them removed. A cell in double quotes
// may hold the separator, and "" inside it stands for one quote. nullopt for
// a quote that is not closed, or text after a closing quote.
std::optional<std::vector<std::string>> SplitCells(std::string_view line, char separator) {
  std::vector<std::string> cells;
  std::size_t pos = 0;
  while (true) {
    SkipBlanks(line, separator, pos);
    std::string cell;
    if (pos < line.size() && line[pos] == '"') {
      for (++pos;; ++pos) {
        if (pos >= line.size()) return std::nullopt;
        if (line[pos] != '"') {
          cell += line[pos];
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
          cell += line[++pos];
        } else {
          break;
        }
      }
      ++pos;
      SkipBlanks(line, separator, pos);
      if (pos < line.size() && line[pos] != separator) return std::nullopt;
    } else {
      const std::size_t end = std::min(line.find(separator, pos), line.size());
      cell = Trim(line.substr(pos, end - pos));
      pos = end;
    }
    cells.push_back(std::move(cell));
    if (pos >= line.size()) return cells;
    ++pos;
  }
}

bool AllEmpty(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    if (!cell.empty()) return false;
  }
  return true;
}

// A header as a spreadsheet user types it: letter case aside, and ё as е,
// the way scenario keys are compared.
std::string FoldedName(std::string_view cp1251_text) {
  std::string name(cp1251_text);
  for (char& c : name) {
    if (c == '\xB8' || c == '\xA8') c = '\xE5';
  }
  return name;
}

Layout LayoutFor(std::string_view header_line, char separator) {
  Layout layout;
  layout.separator = separator;
  layout.header = SplitCells(header_line, separator).value_or(std::vector<std::string>{});
  for (int role = 0; role < kRoleCount; ++role) {
    for (std::size_t i = 0; i < layout.header.size() && layout.column[role] < 0; ++i) {
      for (const std::string_view name : kRoles[role].names) {
        if (!name.empty() && cp1251::EqualsIgnoreCase(FoldedName(layout.header[i]), name)) {
          layout.column[role] = static_cast<int>(i);
        }
      }
    }
  }
  return layout;
}

// The separator under which the header names every column; failing that,
// the one that cuts it into the most cells, for the message.
Layout FindLayout(std::string_view header_line) {
  Layout best;
  for (const char separator : kSeparators) {
    Layout layout = LayoutFor(header_line, separator);
    if (layout.Complete()) return layout;
    if (layout.header.size() > best.header.size()) best = std::move(layout);
  }
  return best;
}

std::string MissingColumnMessage(const Layout& layout, Role role) {
  std::string names;
  for (const std::string_view name : kRoles[role].names) {
    if (name.empty()) continue;
    names = names.empty() ? Quoted(name) : Format(Tr("{1} or {2}"), names, Quoted(name));
  }
  std::string found;
  for (const std::string& cell : layout.header) {
    found += Cat({found.empty() ? "" : ", ", Quoted(cell)});
  }
  switch (role) {
    case kDate:
      return Format(Tr("no column of the dates; name one {1} (the header has {2})"), names, found);
    case kOrders:
      return Format(Tr("no column of the orders; name one {1} (the header has {2})"), names, found);
    case kHired:
    case kRoleCount:
      break;
  }
  return Format(Tr("no column of the hired drivers; name one {1} (the header has {2})"), names,
                found);
}

// 0 to 2147483647, plain digits: a count of orders or drivers on one day.
std::optional<int32_t> ParseDigits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::optional<int32_t> Digits(std::string_view text) {
  return text.empty() || text.size() > 4 ? std::nullopt : ParseDigits(text);
}

// A count as a spreadsheet may write it: plain digits, or with a fraction
// of zeros after either decimal mark ("15,00", "15.0"). fraction is set
// for digits after the mark that are not all zeros.
std::optional<int32_t> ParseCount(std::string_view text, bool& fraction) {
  fraction = false;
  const std::size_t mark = text.find_first_of(".,");
  if (mark == std::string_view::npos) return ParseDigits(text);
  const std::string_view after = text.substr(mark + 1);
  const std::optional<int32_t> whole = ParseDigits(text.substr(0, mark));
  if (!whole || after.empty() || !ParseDigits(after)) return std::nullopt;
  fraction = after.find_first_not_of('0') != std::string_view::npos;
  return fraction ? std::nullopt : whole;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

struct Row {
  CivilDate date;
  int32_t orders = 0;
  std::optional<int32_t> hired;  // an empty cell counts for the demand only
};

class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}
  HistoryReading Read(std::string_view text);

 private:
  void Warn(int line, std::string message) {
    reading_.diagnostics.push_back({Severity::kWarning, file_, line, std::move(message)});
  }
  void Fail(int line, std::string message) {
    reading_.diagnostics.push_back({Severity::kError, file_, line, std::move(message)});
  }
  // A row that cannot be read: the first few named, all of them counted.
  void Unreadable(int line, std::string message) {
    if (++unreadable_ <= kMostNamedLines) Fail(line, std::move(message));
  }
  void Repeated(int line, std::string message) {
    if (++repeated_ <= kMostNamedLines) Warn(line, std::move(message));
  }
  std::optional<Row> ParseRow(int line, std::string_view text);
  std::optional<int32_t> Count(int line, const std::vector<std::string>& cells, Role role);
  void Use(const Row& row);
  void WarnAboutGaps();
  // days: "5 days (with orders)", which days a table counts.
  using DaysText = std::string (*)(int64_t days);
  void CheckTable(const DayCounts& counts, std::string_view key, DaysText days, int32_t trusted);

  const std::string& file_;
  Layout layout_;
  HistoryReading reading_;
  std::map<int64_t, int> lines_;  // day number -> the line that gave it
  std::map<int64_t, HistoryDay> days_;
  int64_t unreadable_ = 0;
  int64_t repeated_ = 0;
};

HistoryReading Reader::Read(std::string_view text) {
  int line = 0;
  bool have_header = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // LF, CR LF, or CR alone as older Mac spreadsheets write.
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view row = text.substr(pos, end - pos);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++line;
    if (Trim(row).empty()) continue;
    if (have_header) {
      if (const std::optional<Row> parsed = ParseRow(line, row)) Use(*parsed);
      continue;
    }
    have_header = true;
    layout_ = FindLayout(row);
    for (int role = 0; role < kRoleCount; ++role) {
      if (layout_.column[role] < 0) {
        Fail(line, MissingColumnMessage(layout_, static_cast<Role>(role)));
        return std::move(reading_);
      }
    }
  }
  if (!have_header) {
    Fail(0, std::string(Tr("the records are empty; the first row must name the columns \"date\", "
                           "\"orders\" and \"hired\"")));
    return std::move(reading_);
  }
  if (repeated_ > kMostNamedLines) {
    const int64_t rest = repeated_ - kMostNamedLines;
    Warn(0, Format(TrN(rest, "{1} more row gives a date again and is skipped",
                       "{1} more rows give a date again and are skipped"),
                   rest));
  }
  // Tables counted without the rows that cannot be read would be biased
  // towards the rows that can, and would hide the days left out.
  if (unreadable_ > 0) {
    if (unreadable_ > kMostNamedLines) {
      const int64_t rest = unreadable_ - kMostNamedLines;
      Fail(0,
           Format(TrN(rest, "{1} more row cannot be read", "{1} more rows cannot be read"), rest));
    }
    Fail(0, std::string(Tr("records with rows that cannot be read give no tables: correct those "
                           "rows or delete them")));
    reading_.tables = HistoryTables{};
    return std::move(reading_);
  }
  if (lines_.empty()) {
    Fail(0, std::string(Tr("no row of the records gives a day to count")));
    return std::move(reading_);
  }
  HistoryTables& tables = reading_.tables;
  tables.days = static_cast<int32_t>(lines_.size());
  tables.first = DateOfDay(lines_.begin()->first);
  tables.last = DateOfDay(std::prev(lines_.end())->first);
  tables.rows.reserve(days_.size());
  for (const auto& [day, row] : days_) tables.rows.push_back(row);
  WarnAboutGaps();
  CheckTable(
      tables.demand, scenario_keys::kDemand,
      [](int64_t n) {
        return Format(TrN(n, "{1} day (with orders)", "{1} days (with orders)"), n);
      },
      0);
  CheckTable(
      tables.weekday, scenario_keys::kWeekdaySupply,
      [](int64_t n) {
        return Format(TrN(n, "{1} day (Monday to Saturday, with hired drivers)",
                          "{1} days (Monday to Saturday, with hired drivers)"),
                      n);
      },
      kFewestWeekdays);
  CheckTable(
      tables.sunday, scenario_keys::kWeekendSupply,
      [](int64_t n) {
        return Format(
            TrN(n, "{1} day (Sundays with hired drivers)", "{1} days (Sundays with hired drivers)"),
            n);
      },
      kFewestSundays);
  reading_.ok = true;
  for (const Diagnostic& d : reading_.diagnostics) reading_.ok &= d.severity != Severity::kError;
  return std::move(reading_);
}

std::optional<Row> Reader::ParseRow(int line, std::string_view text) {
  const std::optional<std::vector<std::string>> cells = SplitCells(text, layout_.separator);
  if (!cells) {
    Unreadable(line, std::string(Tr("row is malformed (a quote is not closed, or text follows a "
                                    "closing quote)")));
    return std::nullopt;
  }
  if (AllEmpty(*cells)) return std::nullopt;  // a spreadsheet's empty row
  if (cells->size() != layout_.header.size()) {
    Unreadable(line, Format(Tr("row is malformed ({1} cells, the header has {2})"), cells->size(),
                            layout_.header.size()));
    return std::nullopt;
  }
  Row row;
  const std::string& date = (*cells)[layout_.column[kDate]];
  const std::optional<CivilDate> parsed = ParseDate(date);
  if (!parsed) {
    Unreadable(line, Format(Tr("row is malformed (the date {1} is not a day written YYYY-MM-DD or "
                               "DD.MM.YYYY)"),
                            Quoted(date)));
    return std::nullopt;
  }
  row.date = *parsed;
  if ((*cells)[layout_.column[kOrders]].empty()) {
    Unreadable(line, Format(Tr("row is malformed (its {1} cell is empty)"),
                            Quoted(layout_.header[layout_.column[kOrders]])));
    return std::nullopt;
  }
  const std::optional<int32_t> orders = Count(line, *cells, kOrders);
  if (!orders) return std::nullopt;
  row.orders = *orders;
  if (!(*cells)[layout_.column[kHired]].empty()) {
    row.hired = Count(line, *cells, kHired);
    if (!row.hired) return std::nullopt;
  }
  const auto [seen, fresh] = lines_.emplace(DayNumber(row.date), line);
  if (!fresh) {
    Repeated(line, Format(Tr("the date {1} is given again; the first one (line {2}) counts and "
                             "this row is skipped"),
                          DateText(row.date), seen->second));
    return std::nullopt;
  }
  return row;
}

std::optional<int32_t> Reader::Count(int line, const std::vector<std::string>& cells, Role role) {
  const std::string& cell = cells[layout_.column[role]];
  bool fraction = false;
  const std::optional<int32_t> count = ParseCount(cell, fraction);
  const std::string name = Quoted(layout_.header[layout_.column[role]]);
  if (fraction) {
    Unreadable(line, Format(Tr("{1} is {2}, a fraction; a count of orders or drivers is whole"),
                            name, Quoted(cell)));
  } else if (!count) {
    Unreadable(line, Format(Tr("{1} is {2}, not a whole number from 0 to 2147483647"), name,
                            Quoted(cell)));
  }
  return count;
}

void Reader::Use(const Row& row) {
  HistoryTables& tables = reading_.tables;
  ++tables.demand[row.orders];
  const bool sunday = IsSunday(row.date);
  days_[DayNumber(row.date)] = {DayNumber(row.date), row.orders, row.hired, sunday};
  if (sunday) ++tables.sundays;
  if (row.hired) ++(sunday ? tables.sunday : tables.weekday)[*row.hired];
}

void Reader::WarnAboutGaps() {
  const int64_t first = lines_.begin()->first;
  const int64_t span = std::prev(lines_.end())->first - first + 1;
  const int64_t missing = span - static_cast<int64_t>(lines_.size());
  if (missing == 0) return;
  int64_t gap = first;
  for (const auto& [day, line] : lines_) {
    if (day != gap) break;
    ++gap;
  }
  const HistoryTables& tables = reading_.tables;
  Warn(0, Format(TrN(missing,
                     "{1} day between {2} and {3} has no row, the first of them {4}; the tables "
                     "count only the days given",
                     "{1} days between {2} and {3} have no row, the first of them {4}; the tables "
                     "count only the days given"),
                 missing, DateText(tables.first), DateText(tables.last), DateText(DateOfDay(gap))));
}

// A table needs frequencies adding up to 2 for the scenario to be accepted;
// below trusted days it is accepted but says little.
void Reader::CheckTable(const DayCounts& counts, std::string_view key, DaysText days,
                        int32_t trusted) {
  int32_t total = 0;
  for (const auto& [value, count] : counts) total += count;
  if (total < 2) {
    Fail(0, Format(Tr("{1} would rest on {2}, and a table needs at least 2 to be accepted"),
                   Quoted(key), days(total)));
  } else if (total < trusted) {
    Warn(0, Format(Tr("{1} rests on only {2}: too few to trust ({3} or more are wanted)"),
                   Quoted(key), days(total), trusted));
  }
}

}  // namespace

std::optional<CivilDate> ParseDate(std::string_view text) {
  std::optional<int32_t> year, month, day;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    year = Digits(text.substr(0, 4)), month = Digits(text.substr(5, 2)),
    day = Digits(text.substr(8, 2));
  } else if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
    day = Digits(text.substr(0, 2)), month = Digits(text.substr(3, 2)),
    year = Digits(text.substr(6, 4));
  }
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  return CivilDate{*year, *month, *day};
}

// The civil-from-days arithmetic of the proleptic Gregorian calendar in eras
// of 400 years, which repeat exactly.
int64_t DayNumber(CivilDate date) {
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t month_from_march = date.month > 2 ? date.month - 3 : date.month + 9;
  const int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

CivilDate DateOfDay(int64_t day_number) {
  const int64_t z = day_number + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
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
  return ((n % 7) + 7) % 7 == 0;
}

std::string DateText(CivilDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year),
                static_cast<int>(date.month), static_cast<int>(date.day));
  return text;
}

HistoryReading ReadHistory(std::string_view raw, const std::string& file) {
  const std::string text = DecodeToCp1251(raw);
  return Reader(file).Read(text);
}

bool ReadRecordsFile(const std::string& path, std::string& bytes) {
  const int error = DefaultEnv().ReadFile(path, kMaxRecordsSize + 1, &bytes);
  std::string problem;
  if (error != 0) {
    problem = Format(Tr("cannot read the records: {1}"), ErrorReason(error));
  } else if (bytes.size() > kMaxRecordsSize) {
    problem = Format(Tr("the records are larger than {1} MiB; is this the right file?"),
                     kMaxRecordsSize >> 20);
  }
  if (problem.empty()) return true;
  ReportDiagnostic({Severity::kError, path, 0, problem});
  return false;
}

TFreqTable FreqTableOf(const DayCounts& counts) {
  TFreqTable table;
  for (const auto& [value, days] : counts) table.Add(value, days);
  return table;
}
