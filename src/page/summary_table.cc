/*
 * Builds the page's table of counts and the style that hides its less used columns. The list from
 * Columns drives everything: the head cells, the cells of each row and the positions the style
 * hides, so a column is added or moved in that one place. For a row, ExactOf looks up the count's
 * long-run figures, and each column turns these and the simulated ones into a text for people and
 * a value for data. SummaryTable writes the rows from the counts marked for the table, and
 * LeftOutNote explains the gaps when some are missing.
 */
#include "page/summary_table.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/exact_analysis.h"
#include "messages/figures.h"
#include "page/answer_box.h"
#include "page/markup.h"
#include "platform/translation.h"

std::string ScrollHint(std::string_view what) {
  return "<p class=\"scroll-hint\">" + std::string(what) + "</p>\n";
}

namespace {

// A count's exact figures, where the long run has the count.
struct TExact {
  // NAN marks a figure that is not there: Plain makes an empty value of it, and the cell then
  // carries no data attribute.
  double Cost = NAN;
  double More = NAN;
  double MorePercent = NAN;
  std::optional<bool> Optimal;
};

// Gives the defaults, with no verdict on optimality, when there is no long run or it does not
// reach this count. Otherwise the index is the distance from the run's first count: with First 10,
// 12 drivers are at index 2.
TExact ExactOf(const TLongRun* run, int64_t drivers) {
  TExact e;
  // The index stays signed until it is checked; a count below First would turn into a huge number
  // if it were cast at once.
  const int64_t i = run != nullptr ? drivers - run->First : -1;
  if (i < 0 || i >= static_cast<int64_t>(run->size())) return e;
  const auto k = static_cast<std::size_t>(i);
  e.Cost = static_cast<double>(run->DayCost(k));
  e.More = static_cast<double>(run->DiffVsOptimum(k));
  const long double optimum = run->DayCost(run->Optimum);
  // An optimum of zero leaves the percentage undefined. Dividing by the absolute value keeps the
  // sign of the difference when the optimum is negative: 10 more than -200 is 5 %, not -5 %.
  if (optimum != 0) e.MorePercent = static_cast<double>(100 * run->DiffVsOptimum(k) / std::fabs(optimum));
  e.Optimal = run->PracticallyOptimal[k];
  return e;
}

// The shortest text that reads back as value, with a point: what a
// spreadsheet or a script takes.
std::string Plain(double value) {
  if (!std::isfinite(value)) return "";
  // The shortest form of a double takes at most 24 characters, so 32 always suffice. to_chars
  // writes no terminating zero, which is why the string is built from the end pointer.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

struct TCell {
  std::string Text;   // as people read it
  std::string Value;  // as data; empty for none
};

// One column of the table: its head, whether it waits for the checkbox, and the function that
// makes its cell from a count's simulated and exact figures.
struct TColumn {
  std::string_view Head;
  bool More;  // shown on demand
  // The heads of its values as data, where it holds two ("from", "to").
  std::string_view DataHeads;
  std::function<TCell(const TCountStats&, const TExact&)> Cell;
};

TCell Amount(double value) {
  return {FormatAmount(value), Plain(value)};
}

// The dash is for an unknown answer, not for no. A plain bool such as NearBest converts to a
// filled optional and so gives yes or no.
TCell YesNo(std::optional<bool> yes) {
  if (!yes) return {"—", ""};
  return {std::string(*yes ? Tr("yes") : Tr("no")), *yes ? "1" : "0"};
}

// Without defined shares the number passed in is ignored, so a dash appears where a figure would
// mislead.
TCell Share(const TCountStats& c, double share) {
  if (!c.SharesDefined) return {"—", ""};
  return {FormatShare(share), Plain(share)};
}

// The list is built once, at the first call, and keeps the heads as translated then, so the
// language must be set before. The first column has a special part: SummaryRow makes its cell the
// row's header.
const std::vector<TColumn>& Columns() {
  using S = const TCountStats&;
  using E = const TExact&;
  static const std::vector<TColumn> columns = {
      {Tr("Drivers"), false, {},
       [](S c, E) { return TCell{FormatInteger(c.Drivers), std::to_string(c.Drivers)}; }},
      {Tr("Exact, roubles a day"), false, {}, [](S, E e) { return Amount(e.Cost); }},
      {Tr("More than the optimum, roubles a day"), true, {}, [](S, E e) { return Amount(e.More); }},
      {Tr("More than the optimum, %"), false, {},
       [](S, E e) {
         // The plus sign goes only before a finite percentage; a count without one shows a dash
         // and has no value.
         std::string text = "—";
         if (std::isfinite(e.MorePercent)) text.assign("+").append(PercentMoreText(e.MorePercent));
         return TCell{text, Plain(e.MorePercent)};
       }},
      {Tr("Simulated mean, roubles a day"), false, {}, [](S c, E) { return Amount(c.MeanDayCost); }},
      {Tr("Its 95 % interval"), false, Tr("95 % interval: from\t95 % interval: to"),
       [](S c, E) {
         // The value holds both bounds with a tab between them, matching the two tab-separated
         // names in the column's DataHeads. The tab is written as a character reference because
         // the value goes into an attribute. If one bound is not finite its half is empty, but the
         // tab stays and the other keeps its place.
         return TCell{FormatRange(FormatAmount(c.Ci95Low), FormatAmount(c.Ci95High)),
                      Plain(c.Ci95Low).append("&#9;").append(Plain(c.Ci95High))};
       }},
      {Tr("Practically optimal"), false, {}, [](S, E e) { return YesNo(e.Optimal); }},
      {Tr("All weeks' cost"), true, {},
       [](S c, E) { return TCell{FormatInteger(c.TotalCost), std::to_string(c.TotalCost)}; }},
      {Tr("Mean a week"), true, {},
       [](S c, E) { return TCell{FormatInteger(c.AvgWeekCost), std::to_string(c.AvgWeekCost)}; }},
      {Tr("Standard error"), true, {}, [](S c, E) { return Amount(c.SeDayCost); }},
      {Tr("More than the simulation's best"), true, {}, [](S c, E) { return Amount(c.DiffVsBest); }},
      {Tr("Its 95 % interval, from"), true, {}, [](S c, E) { return Amount(c.DiffCi95Low); }},
      {Tr("Its 95 % interval, to"), true, {}, [](S c, E) { return Amount(c.DiffCi95High); }},
      {Tr("Near-best"), true, {}, [](S c, E) { return YesNo(c.NearBest); }},
      {Tr("Drivers' pay, roubles a day"), true, {}, [](S c, E) { return Amount(c.DriverPayPerDay); }},
      {Tr("Hired drivers' pay, roubles a day"), true, {},
       [](S c, E) { return Amount(c.HiredPayPerDay); }},
      {Tr("Penalties, roubles a day"), true, {}, [](S c, E) { return Amount(c.PenaltyPerDay); }},
      {Tr("Orders: permanent drivers"), true, {}, [](S c, E) { return Share(c, c.SharePermanent); }},
      {Tr("Orders: hired drivers"), true, {}, [](S c, E) { return Share(c, c.ShareHired); }},
      {Tr("Orders: unserved"), true, {}, [](S c, E) { return Share(c, c.ShareUnserved); }},
  };
  return columns;
}

std::string Classes(const TCountStats& c, int32_t best, int64_t answer, int64_t service) {
  // The answer's row stands out; the run's best, where it differs, and the
  // service level's count have a mark of their charts' colours.
  std::string classes = c.Drivers == answer ? "recommended" : c.NearBest ? "near" : "";
  // Marks add up where the roles meet: a count that is the answer, near-best and the run's best
  // gets "recommended best". Being the answer replaces the near-best shade, while the service
  // level's and the best count's marks come on top of either.
  if (c.Drivers == service) classes += classes.empty() ? "service" : " service";
  if (c.Drivers == best) classes += classes.empty() ? "best" : " best";
  return classes;
}

std::string SummaryRow(const TCountStats& c, const TLongRun* run, int32_t best, int64_t answer,
                       int64_t service) {
  const std::string classes = Classes(c, best, answer, service);
  std::string html = classes.empty() ? "<tr>" : "<tr class=\"" + classes + "\">";
  const TExact exact = ExactOf(run, c.Drivers);
  bool first = true;
  for (const TColumn& column : Columns()) {
    const TCell cell = column.Cell(c, exact);
    // The first cell heads the row and carries its number as data-n; the others use data-v, and
    // leave it out when they have no value.
    std::string tag = first ? "th scope=\"row\" data-n=\"" + cell.Value + "\"" : "td";
    if (!cell.Value.empty() && !first) tag += " data-v=\"" + cell.Value + "\"";
    html += Element(tag, cell.Text);
    first = false;
  }
  return html + "</tr>\n";
}

std::string LeftOutNote(const TPageCounts& counts, int64_t rows, int64_t total) {
  // After the Russian word for "to", the noun takes the genitive of the range's last number.
  const std::string region = Format(TrN(counts.RegionLast, "{1} to {2} driver around the answer",
                                        "{1} to {2} drivers around the answer"),
                                    FormatInteger(counts.RegionFirst),
                                    FormatInteger(counts.RegionLast));
  // A step of 1 means that the region is listed whole, so the note says all instead of one in
  // every 1.
  const std::string near =
      counts.RegionTableStep == 1
          ? Format(Tr("all from {1}"), region)
          : Format(Tr("one in every {1} from {2}"), FormatInteger(counts.RegionTableStep), region);
  return "<p class=\"note\" id=\"left-out\">" +
         Format(TrN(total, "The table holds {1} of {2} count: ",
                    "The table holds {1} of {2} counts: "),
                FormatInteger(rows), FormatInteger(total)) +
         near +
         Format(Tr(" and one in every {1} of the rest; {2} not shown. Every count is in the file "
                   "{3} writes."),
                FormatInteger(counts.TableStep), FormatInteger(total - rows),
                "<code>--summary</code>") +
         "</p>\n";
}

}  // namespace

std::string SummaryTableStyle() {
  // The columns shown on demand, hidden by their places rather than by a
  // class on each of thousands of cells.
  std::string hidden;
  // Collects one selector for each hidden column into a single rule. CSS counts children from 1,
  // so the column at index 2 is nth-child(3); this holds because head and body rows both have one
  // cell per column in the list's order.
  for (std::size_t k = 0; k < Columns().size(); ++k) {
    if (!Columns()[k].More) continue;
    if (!hidden.empty()) hidden += ",\n";
    hidden += ".toggle:not(:checked) ~ .scroll table.summary :is(th, td):nth-child(" +
              std::to_string(k + 1) + ")";
  }
  // The rule applies to screens alone, so a printed page has every column whatever the checkbox
  // says.
  return "<style>\n@media screen {\n" + hidden + " { display: none; }\n}\n</style>\n";
}

std::string SummaryTable(const TPageCounts& counts, int64_t answer, int64_t service) {
  // A run without counts may have its last count below its first; the floor of 0 keeps the total
  // from going negative. Fewer rows than the total is what changes the heading and brings in the
  // note.
  const int64_t rows = counts.TableRows(), total = std::max<int64_t>(counts.Total(), 0);
  std::string html = "<section class=\"counts\" id=\"counts\" aria-labelledby=\"counts-title\">\n"
                     "<h2 id=\"counts-title\">" +
                     std::string(rows < total ? Tr("Counts") : Tr("All counts")) + "</h2>\n";
  if (rows < total) html += LeftOutNote(counts, rows, total);
  std::size_t more = 0;
  // Adds 1 for a column shown on demand and 0 for the others, for the number in the checkbox's
  // label.
  for (const TColumn& column : Columns()) more += column.More;
  // The checkbox must stay before the scrolling block and share its parent: the selector in
  // SummaryTableStyle uses ~, which reaches later siblings only.
  html += "<input type=\"checkbox\" class=\"toggle\" id=\"more-columns\"><label "
          "for=\"more-columns\">" +
          EscapeMarkup(Format(Tr("Show every column ({1} more)"), FormatInteger(static_cast<int64_t>(more)))) +
          "</label>\n" +
          "<p class=\"table-data\"><button type=\"button\" id=\"copy-table\" hidden>" +
          EscapeMarkup(Tr("Copy the table")) +
          "</button> <a id=\"csv-table\" href=\"#counts\" download=\"staffplan-counts.csv\" hidden>" +
          EscapeMarkup(Tr("Save as CSV")) +
          "</a> <span id=\"copy-status\" role=\"status\"></span></p>\n" +
          ScrollHint(Tr("The table scrolls down and, if it does not fit, sideways; the count "
                        "of drivers stays in view.")) +
          "<div class=\"scroll\" tabindex=\"0\">"
          "<table class=\"summary\" id=\"summary\">\n" +
          Element("caption", EscapeMarkup(Tr(
                                 "The answer's row is bold on yellow; counts the simulation cannot "
                                 "tell from its best are shaded green; a vermilion edge marks the "
                                 "simulation's best, a violet one the count within the service "
                                 "level. The exact long-run figures come first."))) +
          "\n<thead><tr>";
  for (const TColumn& column : Columns()) {
    std::string tag = column.More ? "th scope=\"col\" class=\"more\"" : "th scope=\"col\"";
    if (!column.DataHeads.empty()) {
      std::string heads = EscapeMarkup(column.DataHeads);
      // The tabs are replaced after the escaping, which would otherwise turn the reference's own
      // ampersand into text. The loop ends because the replacement contains no tab.
      for (std::size_t at; (at = heads.find('\t')) != std::string::npos;) heads.replace(at, 1, "&#9;");
      tag += " data-h=\"" + heads + "\"";
    }
    html += Element(tag, EscapeMarkup(column.Head));
  }
  html += "</tr></thead>\n<tbody>\n";
  // Kept also holds counts wanted by the charts alone, so each one's Table flag is checked; the
  // rows come out in the order the counts were stored.
  for (const TPageCount& c : counts.Kept) {
    if (c.Table) html += SummaryRow(c.Stats, counts.Run.LongRun, counts.Run.Best, answer, service);
  }
  return html + "</tbody></table></div>\n</section>\n";
}
