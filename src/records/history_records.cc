#include "records/history_records.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "messages/figures.h"
#include "platform/cp1251.h"
#include "platform/env.h"
#include "platform/file_check.h"
#include "platform/shown_text.h"
#include "platform/text_decode.h"
#include "platform/translation.h"
#include "sim/scenario.h"

namespace {

// Years of daily records take a few hundred kilobytes; the bound only keeps
// a device or a wrong file from filling the memory.
constexpr std::size_t kMaxRecordsSize = std::size_t{64} << 20;

// The three columns the records must have, each found by any of the names
// people give it; the first few are those a message suggests.
struct ColumnRole {
  std::string_view names[8];  // windows-1251, compared without letter case
  int suggested;
};
enum Role { kDate, kOrders, kHired, kRoleCount };
constexpr ColumnRole kRoles[kRoleCount] = {
    {{"date", "дата"_cp, "day", "день"_cp}, 2},
    {{"orders", "заказы"_cp, "спрос"_cp, "заказов"_cp, "кол-во заказов"_cp, "число заказов"_cp,
      "количество заказов"_cp},
     3},
    {{"hired", "наемники"_cp, "наемников"_cp, "hired drivers", "кол-во наемников"_cp,
      "число наемников"_cp, "количество наемников"_cp},
     2},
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

// A cell of any size, made safe to show: control bytes visible, a long one
// cut short.
std::string Quoted(std::string_view cp1251_text) {
  return InQuotes(ShownCp1251(cp1251_text));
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

// A header as a spreadsheet user types it: letter case aside, ё as е (the
// way scenario keys are compared), blanks inside it as one and a unit in
// brackets after it left out: "Заказы (шт.)" is "заказы".
std::string FoldedName(std::string_view cp1251_text) {
  std::string_view text = Trim(cp1251_text);
  if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
    const std::size_t open = text.find_last_of(text.back() == ')' ? '(' : '[');
    if (open != std::string_view::npos && open > 0) text = Trim(text.substr(0, open));
  }
  std::string name;
  for (const char c : text) {
    if (c == ' ' && !name.empty() && name.back() == ' ') continue;
    name += c == '\xB8' || c == '\xA8' ? '\xE5' : c;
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
  for (int i = 0; i < kRoles[role].suggested; ++i) {
    const std::string_view name = kRoles[role].names[i];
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

struct Row {
  CivilDate date;
  int32_t orders = 0;
  std::optional<int32_t> hired;  // an empty cell counts for the demand only
};

// The rows of the text that are not blank, with their line numbers.
struct TextLine {
  int number = 0;
  std::string_view text;
};
std::vector<TextLine> NonBlankLines(std::string_view text) {
  std::vector<TextLine> lines;
  int line = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // LF, CR LF, or CR alone as older Mac spreadsheets write.
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view row = text.substr(pos, end - pos);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++line;
    if (!Trim(row).empty()) lines.push_back({line, row});
  }
  return lines;
}

class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}
  HistoryReading Read(std::string_view text);

 private:
  bool TooLong(const TextLine& line);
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
  void ChooseSlashOrder(std::span<const TextLine> rows);
  bool SkipTotals(int line, const std::vector<std::string>& cells);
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
  SlashOrder slash_order_ = SlashOrder::kDayFirst;
  int last_line_ = 0;       // the last row, which may hold the totals
  int64_t orders_sum_ = 0;  // of the rows read so far
  int64_t rows_read_ = 0;
};

// A row past the limit ends the reading there, so that no message quotes
// more of it than a row of records can hold.
bool Reader::TooLong(const TextLine& line) {
  if (line.text.size() <= kMostRecordsLineBytes) return false;
  Fail(line.number, Format(Tr("the line is longer than {1} bytes, the most a row of records may "
                              "have; is this the right file?"),
                           MessageInteger(kMostRecordsLineBytes)));
  return true;
}

HistoryReading Reader::Read(std::string_view text) {
  const std::vector<TextLine> lines = NonBlankLines(text);
  if (lines.empty()) {
    Fail(0, std::string(Tr("the records are empty; the first row must name the columns \"date\", "
                           "\"orders\" and \"hired\"")));
    return std::move(reading_);
  }
  if (TooLong(lines.front())) return std::move(reading_);
  layout_ = FindLayout(lines.front().text);
  for (int role = 0; role < kRoleCount; ++role) {
    if (layout_.column[role] < 0) {
      Fail(lines.front().number, MissingColumnMessage(layout_, static_cast<Role>(role)));
      return std::move(reading_);
    }
  }
  const std::span<const TextLine> rows = std::span(lines).subspan(1);
  ChooseSlashOrder(rows);
  if (!rows.empty()) last_line_ = rows.back().number;
  for (const TextLine& row : rows) {
    if (TooLong(row)) return std::move(reading_);
    if (const std::optional<Row> parsed = ParseRow(row.number, row.text)) Use(*parsed);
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

// Dates with slashes are read in one order for the whole file, said on
// standard error: as a note where a date shows it, as a warning where the
// order is only the likelier one.
void Reader::ChooseSlashOrder(std::span<const TextLine> rows) {
  std::vector<std::string> cells;
  std::vector<int> lines;
  for (const TextLine& row : rows) {
    const auto split = SplitCells(row.text, layout_.separator);
    if (!split || split->size() != layout_.header.size()) continue;
    cells.push_back((*split)[layout_.column[kDate]]);
    lines.push_back(row.number);
  }
  const SlashColumn column = ::ChooseSlashOrder({cells.begin(), cells.end()});
  if (!column.slashes) return;
  slash_order_ = column.order;
  const std::string_view form =
      column.order == SlashOrder::kDayFirst ? Tr("DD/MM/YYYY") : Tr("MM/DD/YYYY");
  const std::string& witness = cells[column.witness];
  if (!column.guessed) {
    reading_.diagnostics.push_back(
        {Severity::kNote, file_, lines[column.witness],
         Format(Tr("dates with \"/\" are read as {1}, as {2} shows"), form, Quoted(witness))});
    return;
  }
  const std::optional<CivilDate> date = ParseDate(witness, column.order);
  Warn(lines[column.witness],
       Format(Tr("dates with \"/\" could be day or month first and none is above 12 to tell; they "
                 "are read as {1}, which leaves fewer days without a row: {2} is {3}"),
              form, Quoted(witness), date ? DateText(*date) : witness));
}

// The row a spreadsheet adds under the days with their sums: the last row,
// its date cell a word for the totals, or empty beside the sum of the
// orders above. Skipped with a warning; any other row stays a row.
bool Reader::SkipTotals(int line, const std::vector<std::string>& cells) {
  const std::size_t date_column = layout_.column[kDate];
  const std::size_t orders_column = layout_.column[kOrders];
  if (line != last_line_ || cells.size() <= std::max(date_column, orders_column)) return false;
  std::string_view label = cells[date_column];
  if (label.ends_with(':')) label.remove_suffix(1);
  for (const std::string_view word : {"итого"_cp, "всего"_cp, std::string_view("total")}) {
    if (cp1251::EqualsIgnoreCase(label, word)) {
      Warn(line, Format(Tr("the last row, {1}, holds the totals and is skipped"),
                        Quoted(cells[date_column])));
      return true;
    }
  }
  bool fraction = false;
  const std::optional<int32_t> sum = ParseCount(cells[orders_column], fraction);
  if (!label.empty() || !sum || *sum != orders_sum_ || rows_read_ < 2) return false;
  Warn(line, Format(Tr("the last row has no date and its {1}, {2}, is the sum of the rows above: "
                       "it is taken for the totals and skipped"),
                    Quoted(layout_.header[orders_column]), MessageInteger(*sum)));
  return true;
}

std::optional<Row> Reader::ParseRow(int line, std::string_view text) {
  const std::optional<std::vector<std::string>> cells = SplitCells(text, layout_.separator);
  if (!cells) {
    Unreadable(line, std::string(Tr("row is malformed (a quote is not closed, or text follows a "
                                    "closing quote)")));
    return std::nullopt;
  }
  // A spreadsheet's empty row, or its totals.
  if (AllEmpty(*cells) || SkipTotals(line, *cells)) return std::nullopt;
  if (cells->size() != layout_.header.size()) {
    Unreadable(line, Format(Tr("row is malformed ({1} cells, the header has {2})"), cells->size(),
                            layout_.header.size()));
    return std::nullopt;
  }
  Row row;
  const std::string& date = (*cells)[layout_.column[kDate]];
  const std::optional<CivilDate> parsed = ParseDate(date, slash_order_);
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
  orders_sum_ += *orders;
  ++rows_read_;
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
                     "{1} day between {2} and {3} has no row, {4}; the tables count only the "
                     "days given",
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

// A byte that breaks the UTF-8 of a file that is UTF-8 otherwise.
struct StrayByte {
  int line = 1;
  int64_t column = 1;  // in characters
  unsigned char byte = 0;
};

// Records saved as UTF-8 and then touched by a tool that writes windows-1251
// hold a few bytes that are not UTF-8. Read as windows-1251, every Cyrillic
// header would be garbled and the error would blame the first line; so a
// file whose stray bytes are at most one in ten of its multi-byte characters
// is read as UTF-8 with each stray byte as "?" (up to 100 of them). Empty for a file that is
// wholly UTF-8 or not UTF-8 at all, or that starts with a byte-order mark.
std::optional<std::string> MostlyUtf8(std::string_view raw, std::vector<StrayByte>& stray) {
  constexpr std::size_t kMostStrayBytes = 100;
  if (raw.starts_with("\xEF\xBB\xBF") || raw.starts_with("\xFF\xFE") ||
      raw.starts_with("\xFE\xFF")) {
    return std::nullopt;
  }
  std::string utf8;
  int64_t multi_byte = 0;
  StrayByte at;
  for (std::size_t pos = 0; pos < raw.size();) {
    const std::size_t start = pos;
    const int32_t cp = cp1251::DecodeUtf8(raw, pos);
    if (cp < 0) {
      at.byte = static_cast<unsigned char>(raw[start]);
      stray.push_back(at);
      if (stray.size() > kMostStrayBytes) break;  // windows-1251 after all
      utf8 += '?';
    } else {
      multi_byte += pos - start > 1 ? 1 : 0;
      utf8.append(raw.substr(start, pos - start));
    }
    const bool line_end = cp == '\n' || (cp == '\r' && (pos >= raw.size() || raw[pos] != '\n'));
    at.line += line_end ? 1 : 0;
    at.column = line_end ? 1 : at.column + 1;
  }
  const bool mostly = !stray.empty() && stray.size() <= kMostStrayBytes &&
                      static_cast<int64_t>(stray.size()) * 10 <= multi_byte;
  if (!mostly) {
    stray.clear();
    return std::nullopt;
  }
  return utf8;
}

}  // namespace

HistoryReading ReadHistory(std::string_view raw, const std::string& file) {
  std::vector<StrayByte> stray;
  const std::optional<std::string> utf8 = MostlyUtf8(raw, stray);
  HistoryReading reading = Reader(file).Read(utf8 ? cp1251::FromUtf8(*utf8) : DecodeToCp1251(raw));
  std::vector<Diagnostic> told;
  for (std::size_t i = 0; i < stray.size() && i < kMostNamedLines; ++i) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const std::string hex = {kHex[stray[i].byte >> 4], kHex[stray[i].byte & 15]};
    told.push_back({Severity::kWarning, file, stray[i].line,
                    Format(Tr("character {1} is the byte 0x{2}, which is not UTF-8 as the rest "
                              "of the file is; it is read as \"?\""),
                           stray[i].column, hex)});
  }
  if (stray.size() > kMostNamedLines) {
    const auto rest = static_cast<int64_t>(stray.size() - kMostNamedLines);
    told.push_back({Severity::kWarning, file, 0,
                    Format(TrN(rest, "{1} more byte is not UTF-8", "{1} more bytes are not UTF-8"),
                           rest)});
  }
  reading.diagnostics.insert(reading.diagnostics.begin(), told.begin(), told.end());
  return reading;
}

bool LooksLikeRecords(std::string_view raw) {
  const std::string text = DecodeToCp1251(raw);
  const std::vector<TextLine> lines = NonBlankLines(text);
  if (lines.empty()) return false;
  const Layout layout = FindLayout(lines.front().text);
  return layout.column[kDate] >= 0 && layout.column[kOrders] >= 0;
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
