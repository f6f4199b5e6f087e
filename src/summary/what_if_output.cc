/*
 * Turns the what-if results into text. WhatIfLine and ServiceLine build a one-line message and
 * return it to the caller, while SweepOutput writes a sweep as its points arrive. Its constructor
 * writes the head (CSV columns, the open JSON object or the table's labels), each Add writes one
 * point and Finish closes the text, so the calls must come in that order. Figures for people go
 * through the Message functions and Tr; those for CSV and JSON stay plain, whatever the message
 * language.
 */
#include "summary/what_if_output.h"

#include <algorithm>

#include "analysis/plain_range.h"
#include "messages/figures.h"
#include "platform/process.h"
#include "platform/translation.h"
#include "summary/summary.h"

namespace {

std::string Decimal(int64_t value) {
  return WholeText(value);
}

// What a sweep or a line writes as a figure for people: in the message
// language (the CSV and JSON keep their plain forms).
std::string Whole(__int128 value) {
  return MessageInteger(value);
}

// "the penalty is 3871..6120", "... from 3871", "... at most 6120", "... any
// value": as a planner reads the range of a cost whose value in the
// scenario is own. Each cost has its own clause, since Russian agrees "any"
// with the cost's noun.
std::string CostClause(TCostKind kind, const TWholeRange& exact, int64_t own) {
  const TPlainRange r = PlainRange(exact, own);
  std::string range;
  switch (r.Form) {
    case TPlainRangeForm::kBetween:
      range = MessageRange(r.Low, r.High);
      break;
    case TPlainRangeForm::kFrom:
      range = Format(Tr("at least {1}"), Whole(r.Low));
      break;
    case TPlainRangeForm::kAtMost:
      range = Format(Tr("at most {1}"), Whole(r.High));
      break;
    case TPlainRangeForm::kAny:
      // range stays empty here, as the clauses for any value below have no place for a figure.
      break;
  }
  const bool any = r.Form == TPlainRangeForm::kAny;
  switch (kind) {
    case TCostKind::kDriver:
      return any ? std::string(Tr("the driver cost any value"))
                 : Format(Tr("the driver cost {1}"), range);
    case TCostKind::kHired:
      return any ? std::string(Tr("the hired cost any value"))
                 : Format(Tr("the hired cost {1}"), range);
    // The penalty leaves the switch and is worded by the return after it, which also gives the
    // function a value on every path.
    case TCostKind::kPenalty:
      break;
  }
  return any ? std::string(Tr("the penalty is any value"))
             : Format(Tr("the penalty is {1}"), range);
}

std::string Drivers(int64_t count) {
  // The plural form is picked by the magnitude, so -1 is worded as 1 is, while the figure shown
  // keeps its sign.
  return Format(TrN(count < 0 ? -count : count, "{1} driver", "{1} drivers"), Whole(count));
}

int64_t CostOf(const TUnitCosts& costs, TCostKind kind) {
  return kind == TCostKind::kDriver  ? costs.Driver
         : kind == TCostKind::kHired ? costs.Hired
                                     : costs.Penalty;
}

// A CSV field, quoted when it holds a comma or a quote.
std::string CsvField(const std::string& text) {
  // "15-17" passes unchanged, but "3, 5-7" holds a comma and gets quotes. A quote inside a quoted
  // field is doubled, and a line break forces quoting too.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A part of the orders as a share, rounded once: none where the orders are
// 0 or fewer.
std::string Share(const TWideInt& part, const TWideInt& orders, std::string_view none) {
  // Testing orders first keeps a zero denominator out of the division. The caller chooses none to
  // suit its form: null for JSON, nothing for CSV.
  return orders > 0 ? ShortestDecimal(NearestDouble(part, orders)) : std::string(none);
}

// The same in per cent to one decimal, for the table, in the message
// language.
std::string PercentOf(const TWideInt& part, const TWideInt& orders) {
  // Multiplying by 100 before the division leaves one rounding, at the end: 1 of 8 orders is 100 /
  // 8, shown as 12.5.
  return orders > 0 ? MessageDecimal(FixedDecimal(100 * part, orders, 1)) : "—";
}

// Right-aligned in width characters.
// Characters, not bytes: the Russian labels are two bytes a letter.
std::size_t Width(std::string_view text) {
  std::size_t width = 0;
  // In UTF-8 the bytes after a character's first have the top bits 10, so masking them with 0xC0
  // gives 0x80. Counting the other bytes counts characters: "ё" is D1 91, and only D1 is counted.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::string Pad(std::string_view text, std::size_t width) {
  const std::size_t has = Width(text);
  // The sizes are unsigned, so width - has would wrap round for a text that is too wide. Such a
  // text is written whole and pushes the rest of its row to the right.
  return std::string(has >= width ? 0 : width - has, ' ') + std::string(text);
}

// The table's labels in the reader's language; a cost's column is named
// as the scenario names it in Russian.
std::string_view LabelOf(TCostKind kind) {
  switch (kind) {
    case TCostKind::kDriver:
      return Tr("driver cost");
    case TCostKind::kHired:
      return Tr("hired cost");
    case TCostKind::kPenalty:
      break;
  }
  return Tr("penalty");
}

// Each column as wide as its label or its widest value, a space apart.
std::vector<std::size_t> TableWidths(const std::vector<TSweepAxis>& axes, bool service) {
  // The order here (swept costs, the five figures, then the service column) must match the labels
  // in SweepOutput's constructor and the cells in Add, since all three are paired by index.
  std::vector<std::size_t> widths;
  const auto column = [&widths](std::string_view label, std::size_t values) {
    // The 2 added leaves at least two blanks before a right-aligned value that fits its column.
    widths.push_back(std::max(Width(label), values) + 2);
  };
  // A cost with its groups may take "-2,147,483,648" ("−2 147 483 648").
  const std::size_t cost_width = 14;
  for (const TSweepAxis& axis : axes) column(LabelOf(axis.Cost), cost_width);
  column(Tr("optimum"), 7);
  column(Tr("day cost"), 9);
  // Five characters hold "100.0", a share of all the orders.
  column(Tr("permanent %"), 5);
  column(Tr("hired %"), 5);
  column(Tr("unserved %"), 5);
  if (service) column(Tr("within limit"), 7);
  return widths;
}

}  // namespace

namespace {

// "at most 2 % unserved: 18 drivers, 48884 roubles a day (+1.4 %)"
std::string ServiceText(const TWhatIf& w) {
  // Limit is read without a test, so the caller must have one: WhatIfLine checks it first, and
  // ServiceLine leaves that to its own caller.
  const std::string limit = MessageShortest(w.Limit->Percent());
  // This comes before the test for a missing optimum, so that a run without orders is told the
  // limit cannot apply, not that no count meets it.
  if (!w.SharesDefined) {
    return Format(Tr("at most {1} % unserved: cannot apply, as no order is expected"), limit);
  }
  if (!w.ServiceOptimum) return Format(Tr("at most {1} % unserved: no count of the range"), limit);
  // Both costs over one denominator: their ratio needs none.
  const std::string extra =
      MessageDecimal(w.OptimumCost != 0 ? FixedDecimal(100 * (w.ServiceCost - w.OptimumCost),
                                                       abs(w.OptimumCost), 1)
                                        : "0.0");
  // Only the cost in roubles is divided by the days. The extra is a ratio of the undivided totals:
  // 1014 against 1000 gives 100 * 14 / 1000, or 1.4. An optimum cost of zero shows 0.0.
  return Format(Tr("at most {1} % unserved: {2}, {3} roubles a day (+{4} %)"), limit,
                Drivers(*w.ServiceOptimum), MessageDecimal(RoundedDecimal(w.ServiceCost, w.Days, 0)),
                extra);
}

}  // namespace

std::string WhatIfLine(const TWhatIf& w, const TScenario& s, bool range_only) {
  const TCostRanges& r = w.Ranges;
  const int64_t n = r.Optimum < 0 ? -r.Optimum : r.Optimum;
  // Both wordings number their places alike, so one Format call below serves them: {1} the
  // drivers, {2} the penalty, {3} the hired cost, {4} the driver cost. Only the wording for
  // range_only uses {5}, the range.
  const std::string_view pattern =
      range_only
          ? TrN(n, "staffplan: within the range {5}, {1} stays the best while {2}, {3} and {4}",
                "staffplan: within the range {5}, {1} stay the best while {2}, {3} and {4}")
          : TrN(n, "staffplan: {1} stays optimal while {2}, {3} and {4}",
                "staffplan: {1} stay optimal while {2}, {3} and {4}");
  std::string line =
      Format(pattern, Drivers(r.Optimum), CostClause(TCostKind::kPenalty, r.Penalty, s.PenaltyCost),
             CostClause(TCostKind::kHired, r.Hired, s.HiredCost),
             CostClause(TCostKind::kDriver, r.Driver, s.DriverCost),
             MessageRange(s.MinDrivers, s.MaxDrivers));
  if (w.Limit) line += "; " + ServiceText(w);
  return line;
}

std::string ServiceLine(const TWhatIf& what_if) {
  return "staffplan: " + ServiceText(what_if);
}

// The practically optimal counts as the table shows them to people.
std::string CountSetText(const std::vector<std::pair<int64_t, int64_t>>& ranges) {
  std::string text;
  for (const auto& [first, last] : ranges) {
    if (!text.empty()) text += ", ";
    text += MessageCountRun(first, last);
  }
  return text;
}

std::string RangesText(const std::vector<std::pair<int64_t, int64_t>>& ranges) {
  std::string text;
  for (const auto& [first, last] : ranges) {
    if (!text.empty()) text += ", ";
    text += Decimal(first);
    // A single count, where last equals first, is written once. Testing first alone is enough, as
    // a negative last means a negative first: -2 to 4 gives "-2..4", where a hyphen would read as
    // another minus.
    if (last > first) text += (first < 0 ? ".." : "-") + Decimal(last);
  }
  return text;
}

SweepOutput::SweepOutput(Form form, FileSave* file, const TScenario& s,
                         const std::vector<TSweepAxis>& axes, const TTolerance& tolerance,
                         bool service)
    : form_(form), axes_(axes), service_(service) {
  // out_ stays null for the table. The CSV and JSON branches use it at once, so those forms need a
  // file.
  if (file != nullptr) out_ = std::make_unique<LineWriter>(*file);
  switch (form_) {
    case Form::kCsv:
      out_->Append(kSweepColumns);
      if (service_) out_->Append(",service_optimum");
      out_->EndLine();
      break;
    case Form::kJson:
      // The points array is left open here; Add fills it and Finish closes both it and the object.
      out_->Append("{\n  \"scenario\": ");
      AppendJsonScenario(*out_, s);
      out_->Append(",\n  \"tolerance_percent\": ");
      out_->Append(ShortestDecimal(tolerance.Percent()));
      out_->Append(",\n  \"points\": [");
      break;
    case Form::kTable: {
      widths_ = TableWidths(axes_, service_);
      std::vector<std::string_view> labels;
      for (const TSweepAxis& axis : axes_) labels.push_back(LabelOf(axis.Cost));
      for (const std::string_view label :
           {Tr("optimum"), Tr("day cost"), Tr("permanent %"), Tr("hired %"), Tr("unserved %")}) {
        labels.push_back(label);
      }
      if (service_) labels.push_back(Tr("within limit"));
      std::string head;
      for (std::size_t k = 0; k < labels.size(); ++k) head += Pad(labels[k], widths_[k]);
      // The practically optimal counts vary in length, so they come last, after two blanks, and
      // need no width.
      WriteStderr(head + "  " + std::string(Tr("practically optimal")) + "\n");
      break;
    }
  }
}

SweepOutput::~SweepOutput() = default;

void SweepOutput::Add(const TSweepPoint& p) {
  // A point where no count meets the limit gives null in JSON and an empty CSV field; the table
  // has its own word for it below.
  const std::string service =
      p.ServiceOptimum ? Decimal(*p.ServiceOptimum) : (form_ == Form::kJson ? "null" : "");
  // The three parts add up to the orders, so the shares of a point have one denominator.
  const TWideInt orders = p.Permanent + p.Hired + p.Unserved;
  if (form_ == Form::kTable) {
    std::vector<std::string> cells;
    // The table shows only the costs being swept, while CSV and JSON give all three for every
    // point.
    for (const TSweepAxis& axis : axes_) cells.push_back(Whole(CostOf(p.Costs, axis.Cost)));
    cells.insert(cells.end(),
                 {Whole(p.Optimum), MessageDecimal(RoundedDecimal(p.OptimumCost, p.Days, 0)),
                  PercentOf(p.Permanent, orders), PercentOf(p.Hired, orders),
                  PercentOf(p.Unserved, orders)});
    if (service_) {
      cells.push_back(p.ServiceOptimum ? Whole(*p.ServiceOptimum) : std::string(Tr("none")));
    }
    std::string row;
    for (std::size_t k = 0; k < cells.size(); ++k) row += Pad(cells[k], widths_[k]);
    WriteStderr(row + "  " + CountSetText(p.PracticallyOptimal) + "\n");
    // Returning here keeps the table away from out_, which is null in this form.
    return;
  }
  const std::string costs[] = {Decimal(p.Costs.Driver), Decimal(p.Costs.Hired),
                               Decimal(p.Costs.Penalty)};
  const std::string day_cost = ShortestDecimal(NearestDouble(p.OptimumCost, p.Days));
  const std::string_view none = form_ == Form::kJson ? "null" : "";
  const std::string shares[] = {Share(p.Permanent, orders, none), Share(p.Hired, orders, none),
                                Share(p.Unserved, orders, none)};
  if (form_ == Form::kCsv) {
    // The fields must keep the order of kSweepColumns, with the service optimum last as in the
    // header. The ranges go through CsvField because two of them are joined by a comma.
    out_->Append(costs[0] + "," + costs[1] + "," + costs[2] + "," + Decimal(p.Optimum) + "," +
                 day_cost + "," + CsvField(RangesText(p.PracticallyOptimal)) + "," + shares[0] +
                 "," + shares[1] + "," + shares[2]);
    if (service_) out_->Append("," + service);
    out_->EndLine();
    return;
  }
  // Each range is a pair even when it is a single count: 3 and 5 to 7 become [3, 3], [5, 7],
  // within the outer brackets added below.
  std::string ranges;
  for (const auto& [first, last] : p.PracticallyOptimal) {
    ranges += (ranges.empty() ? "[" : ", [") + Decimal(first) + ", " + Decimal(last) + "]";
  }
  // The comma is written before a point rather than after it, so the last one has none trailing,
  // and Add need not know which point is last.
  out_->Append(std::string(first_ ? "\n" : ",\n") + "    {\"driver_cost\": " + costs[0] +
               ", \"hired_cost\": " + costs[1] + ", \"penalty_cost\": " + costs[2] +
               ", \"optimum\": " + Decimal(p.Optimum) + ", \"optimum_day_cost\": " + day_cost +
               ", \"practically_optimal\": [" + ranges + "], \"share_permanent\": " + shares[0] +
               ", \"share_hired\": " + shares[1] + ", \"share_unserved\": " + shares[2] +
               (service_ ? ", \"service_optimum\": " + service : "") + "}");
  first_ = false;
}

void SweepOutput::Finish() {
  if (form_ == Form::kTable) return;
  // This also closes a sweep without points, leaving an empty array that is still valid JSON.
  if (form_ == Form::kJson) out_->Append("\n  ]\n}\n");
  out_->Finish();
}
