/*
 * Reads a finished report back into numbers and checks that they agree with one another.
 * SplitLines cuts the bytes into lines, and Parser walks them with one cursor, next_, throwing at
 * the first line that departs from the fixed layout. ExpectConsistentReport then recomputes the
 * derived figures from the inputs and draws that the report itself states. A broken layout thus
 * surfaces as an exception, a wrong number as a test failure, mostly through Mismatches, which
 * limits the output.
 */
#include "report_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/cp1251.h"
#include "test_util.h"

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t cr = bytes.find('\r', start);
    const std::size_t lf = bytes.find('\n', start);
    // The npos test is needed because npos + 1 wraps to 0 and would match an LF at position 0. In
    // "a\nb\r\n" the LF at 1 comes before the CR at 3, so the lone LF is refused; so is a last
    // line without an ending.
    if (cr == std::string_view::npos || lf != cr + 1) {
      throw std::runtime_error("line " + std::to_string(lines.size() + 1) +
                               " does not end with CR LF, or holds a lone CR or LF");
    }
    lines.emplace_back(bytes.substr(start, cr - start));
    start = lf + 1;
  }
  return lines;
}

namespace {

// A method that reads whole lines leaves next_ on the line after them, or throws. At and Prefix
// only look, so their callers must call Next themselves. The views they return point into lines_,
// which must not change while parsing.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : lines_(SplitLines(bytes)) {}

  ParsedReport Parse() {
    ParsedReport r;
    Exact("<PRE>");
    Exact(Cp("<BIG>ИСХОДНЫЕ ДАННЫЕ:</BIG>"));
    r.driver_cost = Number(Cp("Содержание постоянного водителя: "), "");
    r.hired_cost = Number(Cp("Содержание водителя-наемника: "), "");
    r.penalty_cost = Number(Cp("Оплата невыполненного задания: "), "");
    {
      // The Cp text is a temporary that ends with this statement; rest stays valid because it
      // points into the report line, not into the prefix.
      std::string_view rest = Prefix(Cp("Расчетный диапозон количества постоянных водителей: "));
      const std::size_t dots = rest.find("..");
      if (dots == std::string_view::npos) Fail("no \"..\" between the driver counts");
      r.min_drivers = ToInt(rest.substr(0, dots));
      r.max_drivers = ToInt(rest.substr(dots + 2));
      Next();
    }
    r.week_count = Number(Cp("Количество расчетных недель: "), "");
    Exact(Cp("<B>Спрос:</B><TABLE><TR><TD>Спрос:<BR>Частота:"));
    r.demand = Entries();
    Exact(Cp("</TABLE><B>Предложение по будням:</B><TABLE><TR><TD>Предложение:<BR>Частота:"));
    r.weekday_supply = Entries();
    Exact(Cp("</TABLE><B>Предложение по выходным:</B><TABLE><TR><TD>Предложение:<BR>Частота:"));
    r.weekend_supply = Entries();
    Exact("</TABLE>");
    Exact(Cp("<BR><BIG>РАСЧЕТНЫЕ ДАННЫЕ:</BIG>"));
    // A block is recognised by its first line, which Block then reads itself. The first line that
    // is not such a heading ends the loop and has to be the summary heading.
    const std::string block_head = Cp("<B>Расчетное количество водителей: ");
    while (At().starts_with(block_head)) r.blocks.push_back(Block());
    Exact(Cp("<BR><BIG>ПОДВЕДЕНИЕ ИТОГОВ:</BIG>"));
    r.best_drivers =
        Number(Cp("Оптимальное количество постоянных водителей: <B><BIG>"), "</BIG></B>");
    if (next_ != lines_.size()) Fail("text after the summary line");
    r.line_count = lines_.size();
    return r;
  }

 private:
  std::string_view At() {
    // Running off the end becomes a parse error here, so loops that wait for a closing line, as in
    // Entries, also stop on a report cut short.
    if (next_ >= lines_.size()) Fail("the report ends early");
    return lines_[next_];
  }
  void Next() { ++next_; }

  [[noreturn]] void Fail(const std::string& what) {
    std::string message = "report line " + std::to_string(next_ + 1) + ": " + what;
    if (next_ < lines_.size()) message += "\n  the line: " + ToUtf8(lines_[next_]);
    throw std::runtime_error(message);
  }

  static std::string ToUtf8(std::string_view text) { return cp1251::ToUtf8(text); }

  void Exact(std::string_view text) {
    if (At() != text) Fail("expected: " + ToUtf8(text));
    Next();
  }

  std::string_view Prefix(std::string_view prefix) {
    const std::string_view line = At();
    if (!line.starts_with(prefix)) Fail("expected a line beginning with: " + ToUtf8(prefix));
    return line.substr(prefix.size());
  }

  // prefix + number + suffix, the whole line.
  int64_t Number(std::string_view prefix, std::string_view suffix) {
    std::string_view rest = Prefix(prefix);
    if (!rest.ends_with(suffix)) Fail("expected the line to end with: " + ToUtf8(suffix));
    rest.remove_suffix(suffix.size());
    const int64_t value = ToInt(rest);
    Next();
    return value;
  }

  // Plain decimal: "-" before a negative value, no plus, no leading zeros.
  int64_t ToInt(std::string_view text) {
    std::string_view digits = text;
    const bool negative = digits.starts_with('-');
    if (negative) digits.remove_prefix(1);
    // "0" and "-12" pass; "", "-", "007" and "-0" fail here and "+5" fails in the digit loop, so a
    // value has only one accepted spelling.
    if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == '0') ||
        (negative && digits == "0")) {
      Fail("not a plain decimal number: '" + std::string(text) + "'");
    }
    int64_t value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') Fail("not a plain decimal number: '" + std::string(text) + "'");
      value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
  }

  // "<TD>" + value + "<BR>" + freq lines up to the next "</TABLE>" line.
  std::vector<ParsedEntry> Entries() {
    std::vector<ParsedEntry> entries;
    // The closing tag may share its line with the next table's heading, so that line is left for
    // Parse to match in full. A table without entries gives an empty vector.
    while (!At().starts_with("</TABLE>")) {
      const std::string_view rest = Prefix("<TD>");
      const std::size_t br = rest.find("<BR>");
      if (br == std::string_view::npos) Fail("no <BR> in a table entry");
      entries.push_back({ToInt(rest.substr(0, br)), ToInt(rest.substr(br + 4))});
      Next();
    }
    return entries;
  }

  ParsedBlock Block() {
    // Kept to work out line_count: the heading, 11 lines a week, three cost lines and the closing
    // rule make 5 lines without weekly tables and 27 with two weeks.
    const std::size_t first = next_;
    ParsedBlock block;
    block.drivers = Number(Cp("<B>Расчетное количество водителей: "), "</B>");
    const std::string week_head = Cp("Неделя №");
    while (At().starts_with(week_head)) block.weeks.push_back(Week());
    block.total_cost = Number(Cp("Общие затраты за все недели: "), "");
    block.avg_week_cost = Number(Cp("Средние затраты в неделю: "), "");
    block.avg_day_cost = Number(Cp("Среднесуточные затраты: "), "");
    Exact("<HR style=\"Margin: 20px;\">");
    block.line_count = next_ - first;
    return block;
  }

  ParsedWeek Week() {
    ParsedWeek week;
    week.number = Number(Cp("Неделя №"), "");
    Exact(
        Cp("<TABLE border=1><TR><TD>День<TD>Постоянных водителей<TD>N Спроса<TD>Спрос"
           "<TD>Нехватка водителей<TD>N Предложения<TD>Предложение"
           "<TD>Использовано наемников<TD>Нехватка водителей<TD>Зарплата водителей"
           "<TD>Зарплата наемников<TD>Невыполненные заказы<TD>Общие затраты"));
    for (int d = 0; d < 7; ++d) week.days.push_back(Day());
    std::string_view rest =
        Prefix(Cp("<TR><TD colspan=12 align=right>Общие затраты в неделю<BR>Средние затраты в "
                  "день<TD>"));
    const std::size_t br = rest.find("<BR>");
    if (br == std::string_view::npos) Fail("no <BR> in the weekly summary");
    week.week_cost = ToInt(rest.substr(0, br));
    week.avg_day_cost = ToInt(rest.substr(br + 4));
    Next();
    Exact("</TABLE>");
    return week;
  }

  ParsedDay Day() {
    std::string_view rest = Prefix("<TR><TD>");
    std::vector<std::string_view> cells;
    for (std::size_t td = rest.find("<TD>"); td != std::string_view::npos; td = rest.find("<TD>")) {
      cells.push_back(rest.substr(0, td));
      rest.remove_prefix(td + 4);
    }
    cells.push_back(rest);
    if (cells.size() != 13) Fail("a day row without 13 cells");
    ParsedDay day;
    day.name = std::string(cells[0]);
    // The order is that of the table's columns after the day's name, so cells[i + 1] belongs to
    // fields[i]; a change of columns in the heading that Week expects must be repeated here.
    int64_t* fields[] = {&day.drivers,      &day.demand_index, &day.demand,      &day.shortage,
                         &day.supply_index, &day.supply,       &day.hired_used,  &day.unserved,
                         &day.driver_pay,   &day.hired_pay,    &day.penalty_pay, &day.day_cost};
    for (std::size_t i = 0; i < 12; ++i) *fields[i] = ToInt(cells[i + 1]);
    Next();
    return day;
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace

ParsedReport ParseReport(std::string_view bytes) {
  return Parser(bytes).Parse();
}

namespace {

// A restated frequency table, looked up by the plain rule: entry k covers
// the indices from (High of entry k-1) + 1 to (High of entry k-1) + Freq,
// and an index finds the first entry that covers it.
class Lookup {
 public:
  explicit Lookup(const std::vector<ParsedEntry>& entries) : entries_(entries) {
    // Starting at -1 makes the first range begin at 0. Frequencies 2, 3 and 5 give 0..1, 2..4 and
    // 5..9, so index 4 finds the second entry; a frequency of 0 covers nothing.
    int64_t high = -1;
    for (const ParsedEntry& entry : entries) {
      lows_.push_back(high + 1);
      high += entry.freq;
      highs_.push_back(high);
    }
  }
  int64_t MaxIndex() const { return highs_.empty() ? -1 : highs_.back(); }
  bool ValueAt(int64_t index, int64_t& value) const {
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      if (lows_[k] <= index && index <= highs_[k]) {
        value = entries_[k].value;
        return true;
      }
    }
    return false;
  }

 private:
  // Only a reference is held, so the vector must outlive the Lookup.
  const std::vector<ParsedEntry>& entries_;
  std::vector<int64_t> lows_, highs_;
};

// The quotient in extended precision taken to the nearest integer; the
// default rounding mode sends a half to the even neighbour.
int64_t NearestQuotient(int64_t num, int64_t den) {
  // 10 / 4 = 2.5 gives 2 and 14 / 4 = 3.5 gives 4. den must not be zero; the caller checks
  // week_count before dividing by it.
  return static_cast<int64_t>(
      std::nearbyint(static_cast<long double>(num) / static_cast<long double>(den)));
}

// Gathers mismatches; reports the first few in full and counts the rest, so
// that one broken rule does not bury the output.
class Mismatches {
 public:
  // This also runs when a failed ASSERT leaves the checking function early. After 13 mismatches,
  // 10 have been shown and this reports 3 more.
  ~Mismatches() {
    if (count_ > kShown) ADD_FAILURE() << count_ - kShown << " more mismatches";
  }
  void Expect(int64_t actual, int64_t expected, const std::string& what) {
    if (actual == expected) return;
    if (++count_ <= kShown) {
      ADD_FAILURE() << what << ": the report has " << actual << ", expected " << expected;
    }
  }

 private:
  static constexpr int kShown = 10;
  int count_ = 0;
};

}  // namespace

void ExpectConsistentReport(const ParsedReport& r, bool with_tables) {
  Mismatches m;
  const Lookup demand(r.demand), weekday(r.weekday_supply), weekend(r.weekend_supply);
  // A failed ASSERT returns at once, and the code below leans on that: front() needs at least one
  // block, and the averages divide by week_count.
  ASSERT_GT(r.max_drivers, r.min_drivers);
  ASSERT_GT(r.week_count, 0);
  ASSERT_EQ(r.blocks.size(), static_cast<std::size_t>(r.max_drivers - r.min_drivers + 1));
  const std::size_t weeks_shown = with_tables ? static_cast<std::size_t>(r.week_count) : 0;
  const std::size_t block_lines = 5 + 11 * weeks_shown;
  // The 14 are the lines that occur once: 11 up to the end of the last input table, two section
  // headings and the best count.
  m.Expect(static_cast<int64_t>(r.line_count),
           static_cast<int64_t>(14 + r.demand.size() + r.weekday_supply.size() +
                                r.weekend_supply.size() + r.blocks.size() * block_lines),
           "line count");
  // Index 6 is the one day checked against the weekend supply table; index 5, the day before it,
  // is checked against the weekday table like the rest.
  const std::string day_names[7] = {Cp("Пн"), Cp("Вт"), Cp("Ср"), Cp("Чт"),
                                    Cp("Пт"), Cp("Сб"), Cp("Вс")};
  const ParsedBlock& first = r.blocks.front();
  std::size_t best = 0;
  for (std::size_t b = 0; b < r.blocks.size(); ++b) {
    const ParsedBlock& block = r.blocks[b];
    const std::string at_block = "block " + std::to_string(b + 1);
    m.Expect(block.drivers, r.min_drivers + static_cast<int64_t>(b), at_block + " Drivers");
    m.Expect(static_cast<int64_t>(block.line_count), static_cast<int64_t>(block_lines),
             at_block + " line count");
    // Needed before first.weeks[w] is read: the first block passes this check before any later
    // block is compared with it.
    ASSERT_EQ(block.weeks.size(), weeks_shown) << at_block;
    int64_t total = 0;
    for (std::size_t w = 0; w < block.weeks.size(); ++w) {
      const ParsedWeek& week = block.weeks[w];
      const std::string at_week = at_block + " week " + std::to_string(w + 1);
      m.Expect(week.number, static_cast<int64_t>(w + 1), at_week + " number");
      int64_t week_cost = 0;
      for (std::size_t d = 0; d < 7; ++d) {
        const ParsedDay& day = week.days[d];
        const ParsedDay& drawn = first.weeks[w].days[d];
        const std::string at = at_week + " day " + std::to_string(d + 1) + " ";
        EXPECT_EQ(day.name, day_names[d]) << at;
        m.Expect(day.drivers, block.drivers, at + "Drivers");
        // The draws: valid indices that give their table's values, the same
        // in every block.
        const Lookup& supply = d == 6 ? weekend : weekday;
        int64_t value = 0;
        // The MaxIndex test is not implied by ValueAt when a frequency is negative. With
        // frequencies 3 and -2 the first entry covers 0..2 but the last high is 2 - 2 = 0, so
        // index 1 has a value and is still out of range.
        const bool demand_found =
            demand.ValueAt(day.demand_index, value) && day.demand_index <= demand.MaxIndex();
        m.Expect(demand_found, true, at + "DemandIndex within the demand table");
        if (demand_found) m.Expect(day.demand, value, at + "Demand of its DemandIndex");
        const bool supply_found =
            supply.ValueAt(day.supply_index, value) && day.supply_index <= supply.MaxIndex();
        m.Expect(supply_found, true, at + "SupplyIndex within the day's supply table");
        if (supply_found) m.Expect(day.supply, value, at + "Supply of its SupplyIndex");
        m.Expect(day.demand_index, drawn.demand_index, at + "DemandIndex as in block 1");
        m.Expect(day.demand, drawn.demand, at + "Demand as in block 1");
        m.Expect(day.supply_index, drawn.supply_index, at + "SupplyIndex as in block 1");
        m.Expect(day.supply, drawn.supply, at + "Supply as in block 1");
        // The derived fields.
        const int64_t shortage = std::max<int64_t>(0, day.demand - block.drivers);
        // Demand 12 with 8 drivers is 4 short; a supply of 3 gives 3 hired and 1 unserved. At
        // costs of 10, 15 and 50 that day comes to 80 + 45 + 50 = 175.
        const int64_t hired = std::min(shortage, day.supply);
        m.Expect(day.shortage, shortage, at + "Shortage");
        m.Expect(day.hired_used, hired, at + "HiredUsed");
        m.Expect(day.unserved, shortage - hired, at + "Unserved");
        m.Expect(day.driver_pay, block.drivers * r.driver_cost, at + "DriverPay");
        m.Expect(day.hired_pay, hired * r.hired_cost, at + "HiredPay");
        m.Expect(day.penalty_pay, (shortage - hired) * r.penalty_cost, at + "PenaltyPay");
        m.Expect(day.day_cost, day.driver_pay + day.hired_pay + day.penalty_pay, at + "DayCost");
        week_cost += day.day_cost;
      }
      m.Expect(week.week_cost, week_cost, at_week + " WeekCost");
      m.Expect(week.avg_day_cost, NearestQuotient(week.week_cost, 7), at_week + " AvgDayCost");
      total += week.week_cost;
    }
    // Without weekly tables total stays 0 and there is nothing to add up, so the printed TotalCost
    // is taken as given for the averages.
    if (with_tables) m.Expect(block.total_cost, total, at_block + " TotalCost");
    m.Expect(block.avg_week_cost, NearestQuotient(block.total_cost, r.week_count),
             at_block + " AvgWeekCost");
    // Divides the total, not the rounded week average: a total of 7 over 2 weeks is 7 / 14 = 0.5,
    // which gives 0, while 4 / 7 would give 1.
    m.Expect(block.avg_day_cost, NearestQuotient(block.total_cost, 7 * r.week_count),
             at_block + " AvgDayCost");
    // Strictly less, so equal totals leave the smaller driver count as best: totals of 500, 400
    // and 400 pick the second block.
    if (block.total_cost < r.blocks[best].total_cost) best = b;
  }
  m.Expect(r.best_drivers, r.blocks[best].drivers, "best count");
}
