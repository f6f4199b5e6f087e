/*
 * Builds one HTML page, in Russian, that tells how many permanent drivers to keep, and saves it.
 * CompanionPageHtml takes the recommended count from the long run and the simulation's best, then
 * strings the sections together around that one number: answer, charts, controls, run details,
 * optional sweep and records, summary table, input and script. The chart code fills one set of
 * chart data for all counts and a copy for the region near the answer, and decides which of them
 * to draw. CompanionPageWriter gathers counts between Begin and End and writes the page only at
 * End, while WriteCompanionPage does the same from finished statistics.
 */
#include "page/companion_page.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "analysis/exact_analysis.h"
#include "analysis/finding_text.h"
#include "analysis/plain_range.h"
#include "analysis/recommendation.h"
#include "messages/figures.h"
#include "page/answer_box.h"
#include "page/chart_svg.h"
#include "page/split_chart.h"
#include "page/sweep_chart.h"
#include "page/markup.h"
#include "page/page_controls.h"
#include "page/records_section.h"
#include "page/summary_table.h"
#include "platform/cp1251.h"
#include "platform/file_save.h"
#include "platform/translation.h"

namespace {

constexpr std::string_view kStyle = R"(<style>
body { font-family: "DejaVu Sans", Arial, sans-serif; color: #222; margin: 1.5em auto;
  max-width: 1240px; padding: 0 1em; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h1, .note, .answer { overflow-wrap: anywhere; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }
.answer { background: #f3f7fb; border-left: 6px solid #1f4e79; padding: 0.6em 1.2em;
  max-width: 62rem; box-sizing: border-box; }
.answer > :not(.watch-box) { max-width: 66ch; }
.answer .answer-title { font-size: 1em; margin: 0.2em 0 0; border: 0; color: #1f4e79; }
.answer .headline.service { font-size: 1.15em; }
.answer .headline.outside { font-size: 1.25em; border-left: 4px solid #d55e00; background: #fff4e5;
  padding: 0.2em 0.6em; }
.answer .watch-box { max-height: none; background: #fff; }
.answer .watch-title { font-weight: bold; margin: 0.6em 0 0.2em; }
table.watch thead th { white-space: nowrap; min-width: 0; }
table.watch tbody th { text-align: left; white-space: normal; min-width: 8em;
  overflow-wrap: normal; hyphens: auto; }
.run dl { display: grid; grid-template-columns: max-content minmax(0, 1fr); gap: 0.2em 1em; }
.run dt { color: #555; }
.run dd { margin: 0; }
.answer .headline { font-size: 1.5em; margin: 0.2em 0; }
.answer .headline strong { font-size: 1.3em; }
.answer .check { border-left: 4px solid #009e73; padding-left: 0.6em; }
.answer .check.differs { border-left-color: #d55e00; }
.finding { border-left: 4px solid #d55e00; background: #fff4e5; padding: 0.3em 0.6em; }
.legend span { display: inline-block; margin-right: 1.4em; }
.legend i { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 0.35em;
  vertical-align: -0.1em; border: 1px solid #888; box-sizing: border-box; }
.legend i[class] { border: 0; background: none; }
.legend i.glyph-answer { width: 1.6em; height: 0.9em; position: relative;
  background: linear-gradient(currentColor, currentColor) center / 2px 100% no-repeat; }
.legend i.glyph-answer::after { content: ""; position: absolute; left: 0.35em; top: 0;
  width: 0.9em; height: 0.9em; box-sizing: border-box; border: 2px solid currentColor;
  border-radius: 50%; }
.legend i.glyph-ring { border: 2px solid currentColor; border-radius: 50%; }
.legend i.glyph-best { width: 0.7em; height: 0.7em; margin: 0 0.5em 0 0.15em;
  border: 2px solid currentColor; transform: rotate(45deg); }
.legend i.glyph-dot { width: 0.6em; height: 0.6em; border-radius: 50%;
  background: currentColor; }
.legend i.glyph-dashed, .legend i.glyph-dotted { width: 1.6em; height: 0;
  vertical-align: 0.25em; border-top: 2px dashed currentColor; }
.legend i.glyph-dotted { border-top-style: dotted; }
.legend i.glyph-line { width: 1.6em; height: 0; vertical-align: 0.25em;
  border-top: 1px solid currentColor; box-shadow: 0 0 0 1px #fff; }
svg.chart { display: block; max-width: 100%; height: auto; }
/* Cells that share an edge snap to the same pixel: no light seams between
   the map's rows. */
.sweep-cell { shape-rendering: crispEdges; }
circle.count { fill: #1f4e79; }
circle.count.best { fill: #d55e00; }
.part-driver { fill: #4e79a7; }
.part-hired { fill: #f28e2b; }
.part-penalty { fill: #e15759; }
.part-driver.thin { stroke: #4e79a7; stroke-width: 0.5px; }
.part-hired.thin { stroke: #f28e2b; stroke-width: 0.5px; }
.part-penalty.thin { stroke: #e15759; stroke-width: 0.5px; }
svg.narrow { display: none; }
.overview svg.chart { width: 400px; }
/* The overview beside the close-up where the close-up's text stays above
   11 px at the width left to it; under it elsewhere. */
@media (min-width: 1120px) {
  .chart-pair { display: grid; grid-template-columns: minmax(0, 1fr) 400px; gap: 0 1.5em;
    align-items: start; }
}
svg.records { display: block; width: 100%; height: auto; }
.scroll { overflow: auto; max-height: 32em; border: 1px solid #ddd; }
.scroll-hint { color: #555; font-size: 0.85em; margin: 0.3em 0; }
table { border-collapse: collapse; font-size: 0.85em; font-variant-numeric: tabular-nums; }
th, td { padding: 0.2em 0.5em; border-bottom: 1px solid #e4e4e4; text-align: right;
  white-space: nowrap; }
thead th { position: sticky; top: 0; background: #eef1f4; vertical-align: bottom;
  white-space: normal; min-width: 4em; }
table.summary tbody th { position: sticky; left: 0; background: #fff; }
table.summary thead th:first-child { position: sticky; left: 0; z-index: 2; }
tr.near > * { background: #d9eecf; }
tr.recommended > * { background: #ffe3a3; font-weight: bold; }
table.summary tr.near > th { background: #d9eecf; }
table.summary tr.service > th { box-shadow: inset -4px 0 #9467bd; }
table.summary tr.service.best:not(.recommended) > th { box-shadow: inset 4px 0 #d55e00,
  inset -4px 0 #9467bd; }
table.summary caption { text-align: left; white-space: normal; padding: 0.3em; color: #444; }
.toggle + label { display: inline-block; margin: 0.3em 0 0.3em 0.3em; }
.toggle:focus-visible + label { outline: 2px solid #1f4e79; outline-offset: 2px; }
table.summary tr.recommended > th { background: #ffe3a3; }
table.summary tr.best:not(.recommended) > th { box-shadow: inset 4px 0 #d55e00; }
.controls .cost-field { display: flex; flex-wrap: wrap; align-items: center; gap: 0.3em 0.8em;
  margin: 0.4em 0; }
.controls label { min-width: 16em; }
.controls input[type=number] { width: 9em; font: inherit; }
.controls input[type=range] { width: 14em; max-width: 100%; }
.field-error { color: #a33; }
input:focus-visible, button:focus-visible, a:focus-visible, [tabindex]:focus-visible,
svg.chart:focus-visible { outline: 3px solid #1f4e79; outline-offset: 2px; }
button { font: inherit; }
button.sort { border: 0; background: none; padding: 0; cursor: pointer; text-align: inherit;
  font-weight: bold; color: inherit; }
th[aria-sort=ascending] button.sort::after { content: " ▲"; }
th[aria-sort=descending] button.sort::after { content: " ▼"; }
.tip { position: absolute; z-index: 5; background: #222; color: #fff; padding: 0.3em 0.6em;
  border-radius: 4px; font-size: 0.85em; max-width: 22em; pointer-events: none; }
.scenario { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
.scenario .scroll { max-height: 40em; }
.note { color: #555; font-size: 0.9em; }
@media (max-width: 719px) {
  body { margin: 0.8em auto; }
  h1 { font-size: 1.3em; }
  .answer { padding: 0.4em 0.6em; border-left-width: 4px; font-size: 0.92em; }
  .answer .headline { font-size: 1.25em; }
  .answer .finding { font-size: 0.9em; padding: 0.2em 0.4em; }
  .answer p { margin: 0.5em 0; }
  .run dl { display: block; }
  .run dd { margin: 0 0 0.4em; }
  svg.wide { display: none; }
  svg.narrow { display: block; }
}
@page { size: A4 landscape; margin: 10mm; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; }
  .scroll { overflow: visible; max-height: none; border: 0; }
  .scroll-hint, .toggle, .toggle + label, .controls, .table-data, .tip { display: none; }
  thead th, table.summary tbody th, table.summary thead th:first-child { position: static; }
  table.summary { font-size: 7pt; }
  table.summary th, table.summary td { padding: 0.1em 0.3em; }
  svg.narrow { display: none; }
  svg.wide { display: block; }
  h1 { margin-top: 0; }
  h2 { margin-top: 0.8em; }
  .figure, svg.chart, tr, .scenario table, .answer { break-inside: avoid; }
  h2, .legend, .note, caption { break-after: avoid; }
  /* On paper the charts leave room for the heading and legend above them. */
  svg.chart { max-height: 60mm; width: auto; }
  /* The answer compact, so that the first chart fits beside it on page 1. */
  .answer { padding: 0.2em 0.8em; }
  .answer p { margin: 0.25em 0; }
  .answer { max-width: none; }
  .answer .watch-box { border: 0; }
  table.watch { font-size: 8pt; }
  table.watch th, table.watch td { padding: 0 0.4em; }
  .finding { font-size: 8.5pt; padding: 0.1em 0.5em; }
  .answer .headline { font-size: 1.3em; }
  h2 { margin-bottom: 0.3em; }
  .legend { margin: 0.2em 0; }
}
</style>
)";

// Both arguments are put into the markup as they are, so the text must already be fit for HTML and
// the colour must be a plain CSS value.
std::string LegendItem(std::string_view colour, std::string_view text) {
  return "<span><i style=\"background:" + std::string(colour) + "\"></i>" + std::string(text) +
         "</span>";
}

// A legend entry drawn as the chart draws it: glyph is a class of kStyle's
// (a line, a dashed line, a ring, a diamond, a dot) and colour its colour.
std::string LegendMark(std::string_view glyph, std::string_view colour, std::string_view text) {
  // The glyph classes draw with currentColor, so the colour is set as the text colour and not as a
  // background. Having a class at all also matters: the rule for i[class] takes away the border
  // that the plain swatches of LegendItem have.
  return "<span><i class=\"" + std::string(glyph) + "\" style=\"color:" + std::string(colour) +
         "\"></i>" + std::string(text) + "</span>";
}

// Least distance between drawn counts, in the chart's units: below it the
// marks would only pile up.
constexpr double kWideGap = 0.5;
// Three times the wide gap, so the phone chart is thinned harder. The small overview chart uses it
// too.
constexpr double kNarrowGap = 1.5;

using ChartDrawer = std::string (*)(const TChartLayout&, const TChartData&, std::string_view,
                                    std::string_view);

// A chart in both sizes: the wide one for screens and paper, the narrow one
// for phones.
// The wide chart of the answer's region draws every near-best count it has.
std::string BothSizes(ChartDrawer draw, const TChartData& data, std::string_view title,
                      std::string_view kind, bool region = false) {
  // The layout has to come first, since thinning works on positions within it. The size's name is
  // used twice: it is added to the kind, so "cost zoom" becomes "cost zoom wide" and "cost zoom
  // narrow", which the style sheet's rules choose between, and it decides whether region applies.
  // The narrow chart is passed false even for the answer's region.
  std::string out;
  for (const auto& [size, gap, name] :
       {std::tuple{kWideChart, kWideGap, "wide"}, std::tuple{kNarrowChart, kNarrowGap, "narrow"}}) {
    const TChartLayout layout = MakeChartLayout(data, size);
    const bool wide = std::string_view(name) == "wide";
    out += draw(layout, ThinForWidth(data, layout, gap, region && wide), title,
                std::string(kind) + " " + name);
  }
  return out;
}

// A chart, its heading and its legend, kept together on paper.
std::string Figure(const std::string& html) {
  return "<div class=\"figure\">\n" + html + "</div>\n";
}

// A cost axis spread over more than this many times the answer's cost
// leaves the answer's region a flat line.
constexpr double kFlatSpread = 2;

// With an answer of 1000, a cost axis from 900 to 3100 spreads over 2200, more than 2 * 1000, and
// flattens; one from 900 to 2900 spreads over exactly 2000 and does not. The absolute value keeps
// the limit from turning negative with a negative cost. An empty range or an unknown (NaN) answer
// cost never counts as flattened.
bool Flattens(const TValueRange& cost, double answer_cost) {
  return !cost.Empty() && std::isfinite(answer_cost) &&
         cost.High - cost.Low > kFlatSpread * std::fabs(answer_cost);
}

// The answer's region is drawn again, alone, when it takes less than a
// quarter of the chart's width, or when the overview's cost axis flattens it.
bool WantsZoom(const TPageCounts& counts, double answer_cost) {
  // Multiplying by four avoids the rounding of an integer division. Of 100 counts, a region of 24
  // gives 96 < 100 and is drawn again; a region of 25 gives 100 and is not, unless the cost axis
  // asks for it.
  return counts.RegionSize() * 4 < counts.Total() || Flattens(counts.Cost, answer_cost);
}

// The costs a count's marks reach: its interval, its mean and its long run.
void AddCosts(TValueRange& range, const TCountStats& c, const TLongRun* long_run) {
  for (double value : {c.MeanDayCost, c.Ci95Low, c.Ci95High}) range.Add(value);
  // The long run's costs are indexed from its own first count: if that is 10, then 13 drivers is
  // index 3. Without a long run the index is -1, so the one range check below covers that case as
  // well as counts outside the long run.
  const int64_t i = long_run != nullptr ? c.Drivers - long_run->First : -1;
  if (i >= 0 && i < static_cast<int64_t>(long_run->size())) {
    range.Add(static_cast<double>(long_run->DayCost(static_cast<std::size_t>(i))));
  }
}

// A close-up whose own axis would still be flattened by dear neighbours:
// its axis holds the counts the region is built around and the neighbours
// within the same spread of the answer's cost; dearer ones run off the top.
void KeepTheCloseUpReadable(TChartData& zoom, const TPageCounts& counts, double answer_cost) {
  // Works on a zoom whose Counts are already filled, and may narrow its counts, span and cost axis
  // together. The overview and the item chart must therefore take their span from zoom after this
  // call.
  if (!Flattens(zoom.Cost, answer_cost)) return;
  // For an answer cost of 1000 the limit is 1000 + 2 * 1000 = 3000. It bounds the neighbours only;
  // the key counts are kept whatever they cost.
  const double limit = answer_cost + kFlatSpread * std::fabs(answer_cost);
  TValueRange cost;
  // The span starts as the key range and only widens, so the key counts can never fall outside it.
  // With keys 14 to 18 and a limit of 3000, a neighbour 12 at 2500 moves first to 12. A neighbour
  // 13 at 3500 then lies inside the span and stays drawn, but its cost does not stretch the axis.
  int32_t first = counts.KeyFirst, last = counts.KeyLast;
  for (const TCountStats* c : zoom.Counts) {
    const bool key = c->Drivers >= counts.KeyFirst && c->Drivers <= counts.KeyLast;
    // Written as a negated "at most", so a neighbour whose mean is NaN is left out too; a plain
    // "greater than" would let it through.
    if (!key && !(c->MeanDayCost <= limit)) continue;
    if (!key) {
      first = std::min(first, c->Drivers);
      last = std::max(last, c->Drivers);
    }
    AddCosts(cost, *c, zoom.LongRun);
  }
  // Dear counts between cheap ones stay, cut off at the top.
  std::erase_if(zoom.Counts,
                [&](const TCountStats* c) { return c->Drivers < first || c->Drivers > last; });
  // The span is stored along with the thinned list because the headings and the overview's band
  // are made from First and Last, not from the counts themselves.
  zoom.First = first;
  zoom.Last = last;
  // If no count added a cost, the former axis stays, as an empty range would give the chart no
  // scale.
  if (!cost.Empty()) zoom.Cost = cost;
}

// The overview of every count beside a close-up, small: the close-up's
// span a band on it. Where the counts run far beyond the answer, both axes
// go logarithmic, and the costs that rise with the count keep their shape
// instead of a line flat along the bottom.
std::string OverviewFigure(TChartData overview, const TChartData& zoom, const TPageCounts& counts,
                           const std::string& legend_items, const std::string& report_name) {
  // The overview is a copy taken by value, so the band and the logarithmic axes set here do not
  // reach the caller's data, which is used again for other charts.
  overview.SpanFirst = zoom.First;
  overview.SpanLast = zoom.Last;
  overview.LogCounts = WantsLogCounts(counts);
  overview.LogCost = overview.LogCounts;
  // Drawn in one size only, and its kind "cost overview" carries neither "wide" nor "narrow". The
  // style rules that hide one size or the other thus leave it visible on phones and on paper.
  const TChartLayout layout = MakeChartLayout(overview, kOverviewChart);
  const std::string range = FormatRange(FormatInteger(zoom.First), FormatInteger(zoom.Last));
  return "<div class=\"figure overview\">\n<h2>" + std::string(Tr("Mean daily cost")) +
         "</h2>\n<p class=\"legend\">" + legend_items +
         LegendItem("#ebebeb", Format(Tr("the close-up: {1}"), range)) + "</p>\n" +
         CostChartSvg(layout, ThinForWidth(overview, layout, kNarrowGap, false),
                      Format(Tr("Mean daily cost by the count of drivers, {1}"), report_name),
                      "cost overview") +
         "</div>\n";
}

// Where the counts around the answer are lost in the overview, they come
// first, and the overview is a small chart beside them.
std::string CloseUpAndOverview(const TChartData& all, const TChartData& zoom,
                               const TPageCounts& counts, const std::string& cost_items,
                               const std::string& report_name) {
  // The range is read from zoom as it stands now, after any narrowing, so the heading names the
  // counts that are really drawn. The close-up comes first in the markup: from 1120 px the two
  // figures stand side by side, and on narrower screens the overview falls below it.
  const std::string range = FormatRange(FormatInteger(zoom.First), FormatInteger(zoom.Last));
  // After a range the noun takes the form of its last number.
  return "<div class=\"chart-pair\">\n" +
         Figure("<h2>" +
                Format(TrN(zoom.Last, "Close to the answer: {1} driver",
                           "Close to the answer: {1} drivers"),
                       range) +
                "</h2>\n<p class=\"legend\">" + cost_items + "</p>\n" +
                BothSizes(CostChartSvg, zoom,
                          Format(Tr("Mean daily cost close to the answer, {1}, {2}"), range,
                                 report_name),
                          "cost zoom", true)) +
         OverviewFigure(all, zoom, counts, cost_items, report_name) + "</div>\n";
}

// The items' scale over the counts drawn: zero, and each count's sums of
// its positive and of its negative items.
TValueRange SplitRangeOf(const std::vector<const TCountStats*>& shown) {
  TValueRange range;
  // Items are stacked up or down from zero, so zero has to be on the axis even when all sums have
  // the same sign.
  range.Add(0);
  for (const TCountStats* c : shown) AddStackedItems(range, *c);
  return range;
}

// Prepares two sets of chart data, all for every charted count and zoom for the region near the
// answer, then draws the cost chart and the chart of cost items. The chart data holds pointers
// into counts, to its statistics, its near-best list and the long run, so counts must outlive the
// drawing. what_if may be null.
std::string Charts(const TPageCounts& counts, const TRecommendation& r,
                   const std::string& report_name, const TWhatIf* what_if) {
  TChartData all;
  all.First = counts.First;
  all.Last = counts.Last;
  all.Best = counts.Run.Best;
  all.Answer = r.Count;
  all.AnswerFromLongRun = r.FromLongRun;
  all.NearBest = &counts.NearBest;
  all.Cost = counts.Cost;
  all.Split = counts.Split;
  all.LongRun = counts.Run.LongRun;
  // An answer with a service optimum must carry its limit too, since the limit's percentage is
  // read here without a further test. When there is no such optimum, Service is left at its
  // initial value, and the legend below takes INT64_MIN to mean none.
  if (what_if != nullptr && what_if->ServiceOptimum) {
    all.Service = *what_if->ServiceOptimum;
    all.ServiceLimit = PercentText(what_if->Limit->Percent());
  }
  // The copy is made after the shared fields are set and before any count is added. A field set on
  // all later would not reach zoom, and a copy made after the loop would start with every charted
  // count in it.
  TChartData zoom = all;
  zoom.First = counts.RegionFirst;
  zoom.Last = counts.RegionLast;
  zoom.Cost = counts.RegionCost;
  // A count in the region goes into both lists, so the overview still shows it when the close-up
  // is drawn. Kept counts that are not marked for the chart go into neither.
  for (const TPageCount& c : counts.Kept) {
    if (!c.Chart) continue;
    all.Counts.push_back(&c.Stats);
    if (c.Stats.Drivers >= zoom.First && c.Stats.Drivers <= zoom.Last) {
      zoom.Counts.push_back(&c.Stats);
    }
  }
  const TLongRun* long_run = counts.Run.LongRun;
  // The cost is taken from the same source as the recommended count. FromLongRun implies that a
  // long run is present, and its Optimum serves as the index of DayCost. If neither source has a
  // cost, NaN makes Flattens return false, and the region's share of the width alone decides on
  // the close-up.
  const double answer_cost = r.FromLongRun
                                 ? static_cast<double>(long_run->DayCost(long_run->Optimum))
                             : counts.Best ? counts.Best->MeanDayCost
                                           : NAN;
  const std::string answer_mark =
      LegendMark("glyph-answer", "#000", Format(Tr("answer: {1}"), FormatInteger(r.Count)));
  // Left empty when the simulation's best is the recommended count itself, so one count does not
  // get two entries. The item chart's legend below tests this string for the same purpose.
  const std::string best_mark =
      r.Count != counts.Run.Best
          ? LegendMark("glyph-best", "#d55e00",
                       Format(Tr("the simulation's best: {1}"), FormatInteger(counts.Run.Best)))
          : "";
  // One string serves the plain chart, the close-up and the overview, so their legends cannot
  // drift apart. The long-run and service entries are added only when the chart data holds
  // something to draw for them.
  const std::string cost_items =
      answer_mark + best_mark +
      LegendMark("glyph-dot", "#1f4e79", Tr("the simulation's mean")) +
      LegendItem("#b9d3ec", Tr("95 % interval")) +
      LegendItem("#dcefd6", Tr("near-best in the simulation")) +
      (all.LongRun != nullptr
           ? LegendMark("glyph-dashed", "#009e73", Tr("in the long run (exact)"))
           : "") +
      (all.Service != INT64_MIN
           ? LegendMark("glyph-dashed", "#9467bd", Tr("with the limit on the unserved share"))
           : "");
  const std::string cost_legend = "<p class=\"legend\">" + cost_items + "</p>\n";
  std::string html;
  const bool zoomed = WantsZoom(counts, answer_cost);
  if (!zoomed) {
    html = Figure("<h2>" + std::string(Tr("Mean daily cost")) + "</h2>\n" + cost_legend +
                  BothSizes(CostChartSvg, all,
                            Format(Tr("Mean daily cost by the count of drivers, {1}"), report_name),
                            "cost"));
  } else {
    // Has to run before anything reads zoom: the close-up's heading, the overview's band and the
    // item chart below all depend on the span it may change.
    KeepTheCloseUpReadable(zoom, counts, answer_cost);
    html = CloseUpAndOverview(all, zoom, counts, cost_items, report_name);
  }
  // Where the overview flattens the answer's region, so would the items'
  // bars: they are drawn over the close-up's counts.
  TChartData items = all;
  std::string items_heading(Tr("What the cost is made of"));
  std::string items_title = Format(Tr("Daily cost by item, {1}"), report_name);
  if (zoomed) {
    items = zoom;
    // The copied Split may cover every count, so the scale is worked out anew from the counts left
    // in the close-up. Otherwise a dear count outside it could still squeeze the bars.
    items.Split = SplitRangeOf(zoom.Counts);
    const std::string range = FormatRange(FormatInteger(zoom.First), FormatInteger(zoom.Last));
    // After a range the noun takes the form of its last number.
    items_heading = Format(TrN(zoom.Last, "What the cost is made of close to the answer: {1} driver",
                               "What the cost is made of close to the answer: {1} drivers"),
                           range);
    items_title = Format(Tr("Daily cost by item close to the answer, {1}, {2}"), range, report_name);
  }
  // The simulation's best is keyed by a dashed line here, not by the diamond of the cost chart.
  // That is why best_mark is only tested for being empty and its text is not reused.
  std::string split =
      "<h2>" + items_heading + "</h2>\n<p class=\"legend\">" + answer_mark +
      (best_mark.empty()
           ? ""
           : LegendMark("glyph-dashed", "#d55e00",
                        Format(Tr("the simulation's best: {1}"), FormatInteger(counts.Run.Best)))) +
      LegendItem("#4e79a7", Tr("permanent drivers")) + LegendItem("#f28e2b", Tr("hired drivers")) +
      LegendItem("#e15759", Tr("unserved orders")) + "</p>\n" +
      BothSizes(SplitChartSvg, items, items_title, zoomed ? "split region" : "split", zoomed);
  if (counts.NegativeParts) {
    split +=
        "<p class=\"note\">" +
        std::string(Tr("Negative items are drawn down from zero, positive ones up.")) +
        "</p>\n";
  }
  return html + Figure(split);
}

// Counts a map's legend lists one by one at most; beyond, it lists evenly
// spread ones and says so.
constexpr std::size_t kMaxLegendCounts = 40;

// The switch has no default, so a compiler can warn when a new kind of cost is added. The penalty
// leaves the switch and is returned at the end, which also gives the function a return value on
// every path.
int64_t OwnCost(const TScenario& s, TCostKind kind) {
  switch (kind) {
    case TCostKind::kDriver:
      return s.DriverCost;
    case TCostKind::kHired:
      return s.HiredCost;
    case TCostKind::kPenalty:
      break;
  }
  return s.PenaltyCost;
}

// The sweep asked for: the optimum at every point of one cost, or a map of
// it over two; the scenario's own costs marked.
std::string SweepSection(const TSweepChartData& sweep, const TScenario& s,
                         const std::string& report_name) {
  // Needs at least one axis, which the caller checks, because front() is read at once. Two axes
  // make a map, coloured by optimum; otherwise the sweep is a line with a band of practically
  // optimal counts.
  const bool grid = sweep.Axes.size() == 2;
  std::string names = SweepAxisName(sweep.Axes.front());
  if (grid) names = Format(Tr("{1} and {2}"), names, SweepAxisName(sweep.Axes.back()));
  std::vector<int64_t> own;
  // The scenario's own costs are listed in the order of the axes, so that each one matches its
  // axis when the chart marks the point.
  for (const TSweepAxis& axis : sweep.Axes) own.push_back(OwnCost(s, axis.Cost));
  std::string html =
      "<h2 id=\"sweep\">" + std::string(Tr("If the costs change")) +
      "</h2>\n<p class=\"note\">" +
      EscapeMarkup(Format(Tr("The long-run optimum at other values of {1}; the rest as in the "
                             "scenario."),
                          names)) +
      "</p>\n<p class=\"legend\">" + LegendMark("glyph-ring", "#000", Tr("the scenario's costs"));
  if (grid) {
    std::vector<int64_t> shown;
    // A map usually repeats the same optimum at many points, so the values are sorted first and
    // then made unique; unique removes only neighbouring duplicates.
    for (const TSweepChartData::Point& p : sweep.Points) shown.push_back(p.Optimum);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    // The colours are scaled by the lowest and highest optimum of the whole map, including those
    // the legend leaves out. With no points both ends are 0 and the loop below does nothing.
    const int64_t low = shown.empty() ? 0 : shown.front(), high = shown.empty() ? 0 : shown.back();
    // Division rounded up, so that no more than 40 entries are listed: 40 optima give (40 + 39) /
    // 40 = 1 and all are shown, 41 give 80 / 40 = 2 and 21 are shown, 95 give 134 / 40 = 3 and 32
    // are shown.
    const std::size_t step = (shown.size() + kMaxLegendCounts - 1) / kMaxLegendCounts;
    // The lowest optimum is always listed, but the highest only if the step lands on it: with 42
    // optima and a step of 2 the last index shown is 40, not 41.
    for (std::size_t i = 0; i < shown.size(); i += std::max<std::size_t>(step, 1)) {
      html +=
          LegendItem(HeatColour(shown[i], low, high),
                     Format(TrN(shown[i], "{1} driver", "{1} drivers"), FormatInteger(shown[i])));
    }
    html += LegendMark("glyph-line", "#000", Tr("boundary between optima"));
    // Tells the reader that the legend is incomplete, for instance one in every 2 of 41 counts.
    // The noun follows the number of different optima, not the step.
    if (step > 1) {
      const auto counts = static_cast<int64_t>(shown.size());
      html += "<span>" +
              Format(TrN(counts, "(one in every {1} of {2} count)", "(one in every {1} of {2} counts)"),
                     FormatInteger(static_cast<int64_t>(step)), FormatInteger(counts)) +
              "</span>";
    }
  } else {
    html += LegendItem("#1f4e79", Tr("optimum")) +
            LegendItem("#dcefd6", Tr("practically optimal counts"));
  }
  html += "</p>\n";
  const std::string title = Format(Tr("The optimum at other costs, {1}"), report_name);
  // The names end in "wide" and "narrow", as those of BothSizes do, so the same style rules pick
  // the size to show.
  for (const auto& [size, name] :
       {std::pair{kWideChart, "sweep wide"}, std::pair{kNarrowChart, "sweep narrow"}}) {
    html += SweepChartSvg(sweep, size, title, name, own);
  }
  return Figure(html);
}

// Tables longer than this scroll inside a box of their own.
constexpr std::size_t kLongFreqTable = 24;

std::string FreqTable(std::string_view caption, const TFreqTable& table) {
  // 24 entries are shown in full; from 25 on the table gets a hint and a box of limited height.
  // The box has a tabindex so that it can be focused and scrolled from the keyboard.
  const bool scroll = table.Entries.size() > kLongFreqTable;
  std::string html = std::string(scroll ? "<div>" + ScrollHint(Tr("Scrolls down.")) +
                                              "<div class=\"scroll\" tabindex=\"0\">"
                                        : "<div>") +
                     "<table>" + Element("caption", caption) +
                     "<thead><tr>" + Element("th", Tr("Value")) + Element("th", Tr("Frequency")) +
                     "</tr></thead><tbody>\n";
  for (const TFreqEntry& e : table.Entries) {
    html += "<tr>" + Element("td", FormatInteger(e.Value)) + Element("td", FormatInteger(e.Freq)) +
            "</tr>\n";
  }
  // The scrolling form opened two div elements and the plain one only one, so the closing tags
  // must follow the same flag.
  return html + "</tbody></table></div>" + (scroll ? "</div>" : "") + "\n";
}

// Repeats the run's input, so that the page can be read without the scenario at hand. report_name
// goes into a table cell as it is given, so it must be the escaped form of the name.
std::string ScenarioBlock(const TScenario& s, const std::string& report_name) {
  const std::string rows[][2] = {
      {std::string(Tr("Permanent driver's pay")),
       Format(Tr("{1} roubles a day"), FormatInteger(s.DriverCost))},
      {std::string(Tr("Hired driver's pay")),
       Format(Tr("{1} roubles a day"), FormatInteger(s.HiredCost))},
      {std::string(Tr("Penalty per unserved order")),
       Format(Tr("{1} roubles"), FormatInteger(s.PenaltyCost))},
      {std::string(Tr("Permanent drivers")),
       FormatRange(FormatInteger(s.MinDrivers), FormatInteger(s.MaxDrivers))},
      {std::string(Tr("Weeks simulated")), FormatInteger(s.WeekCount)},
      {std::string(Tr("Weekly tables in the report")),
       std::string(s.ShowTables == 1 ? Tr("yes") : Tr("no"))},
      {std::string(Tr("Report")), report_name}};
  std::string html = "<h2>" + std::string(Tr("Input")) + "</h2>\n<div class=\"scenario\">\n<table>\n";
  for (const auto& row : rows)
    html += "<tr>" + Element("th style=\"text-align:left;white-space:normal\"", row[0]) +
            Element("td style=\"white-space:normal;overflow-wrap:anywhere\"", row[1]) + "</tr>\n";
  html += "</table>\n" + FreqTable(Tr("Demand, orders a day"), s.DemandTable) +
          FreqTable(Tr("Hired drivers on weekdays"), s.WeekdaySupply) +
          FreqTable(Tr("Hired drivers on Sunday"), s.WeekendSupply);
  // A day's own tables, captioned by their keys.
  for (const TGivenDayTable& day : GivenDayTables(s)) {
    // Keys are converted from CP1251 because the page is declared as UTF-8.
    html += FreqTable(cp1251::ToUtf8(day.Key), *day.Table);
  }
  return html + "</div>\n";
}

}  // namespace

// A range wide enough that the answer's region would be a sliver of a
// linear axis, where a log axis gives it more room: the answer is then
// near the first count, as with a million counts and an answer of 16.
namespace {
// Share of a linear axis, one twentieth, below which the answer's region counts as a sliver.
constexpr double kSliver = 0.05;
}  // namespace

// The trial axis has length 1, so the distance between two edges is directly a share of the width.
// For counts 1 to 1,000,000 and a region of 10 to 25, the linear share is 16 / 1,000,000, while a
// plain log scale gives about ln(26/10) / ln(1,000,000) = 0.07, so the log axis wins. A region
// near the far end would shrink on a log axis, and the second condition keeps it linear.
bool WantsLogCounts(const TPageCounts& counts) {
  TCountAxis log;
  log.First = counts.First;
  log.Last = counts.Last;
  log.Length = 1;
  log.Log = true;
  const double linear_share =
      static_cast<double>(counts.RegionSize()) / static_cast<double>(counts.Total());
  // The one added to the last count takes the measure to the region's right edge, so a region of a
  // single count still has a width.
  const double log_share = log.Edge(static_cast<double>(counts.RegionLast) + 1) -
                           log.Edge(static_cast<double>(counts.RegionFirst));
  return linear_share < kSliver && log_share > 2 * linear_share;
}

// Each extra is a pointer that may be null, and its part of the page is then left out. All
// translated text has to be fetched while the language guard below is alive, which holds because
// the whole string is finished before the function returns.
std::string CompanionPageHtml(const TScenario& scenario, const TPageCounts& counts,
                              const TPageExtras& what_if) {
  // The page is Russian whatever the run's language. It is written once the
  // run's other threads are done, so the language may be set for it here.
  const ScopedMessageLanguage russian(Language::kRussian);
  // The report's file name is used in two forms: this escaped one goes straight into the markup,
  // while the one converted to UTF-8 further down goes into the titles passed to the chart
  // functions. They must not be exchanged.
  const std::string report_name = EscapeCp1251(scenario.ReportFileName);
  // Decided once here; the title, the answer box, the charts and the summary table all receive
  // this result, so they cannot name different counts.
  const TRecommendation r = Recommend(counts.Run.LongRun, counts.Run.Best);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
      Element("title",
              Format(Tr("Drivers to keep: {1} — {2}"), FormatInteger(r.Count), report_name)) +
      "\n" + std::string(kStyle) + SummaryTableStyle() +
      "</head>\n<body>\n<main>\n<h1>" + std::string(Tr("How many permanent drivers to keep")) +
      "</h1>\n" +
      Element("p class=\"note\"", Format(Tr("Report: {1}"), report_name)) + "\n" +
      AnswerBox(counts, r, what_if, scenario);
  const std::string name = cp1251::ToUtf8(scenario.ReportFileName);
  // With no counts kept there is nothing to plot, and the chart section is left out together with
  // its headings.
  if (!counts.Kept.empty()) html += Charts(counts, r, name, what_if.Answer);
  // The lines need both the analysis and a long run; without either the list is empty. The same
  // list and total go to the controls and to the script at the end, so the two work from the same
  // data.
  const std::vector<TCountLine> lines =
      what_if.Analysis != nullptr && counts.Run.LongRun != nullptr
          ? CountLines(*what_if.Analysis, scenario, KeptCounts(counts))
          : std::vector<TCountLine>{};
  html += ControlsSection(scenario, lines, counts.Total());
  html += RunSection(counts);
  if (what_if.Sweep != nullptr && !what_if.Sweep->Axes.empty()) {
    html += SweepSection(*what_if.Sweep, scenario, name);
  }
  if (what_if.Records != nullptr) html += RecordsSection(*what_if.Records);
  // INT64_MIN stands for "no service optimum", the same mark the charts use, as it can never be a
  // count of drivers.
  const int64_t service = what_if.Answer != nullptr && what_if.Answer->ServiceOptimum
                              ? *what_if.Answer->ServiceOptimum
                              : INT64_MIN;
  // The script comes after the rest of the markup, so the elements it works on already exist when
  // the browser reaches it. The limit is passed as nullopt when none was asked for, which keeps
  // that case apart from a limit of 0 percent.
  return html + SummaryTable(counts, r.Count, service) + ScenarioBlock(scenario, report_name) +
         "</main>\n" +
         PageScript(scenario, lines, counts.Total(), counts.Run.LongRun,
                    what_if.Answer != nullptr && what_if.Answer->Limit
                        ? std::optional<double>(what_if.Answer->Limit->Percent())
                        : std::nullopt) +
         "</body>\n</html>\n";
}

// Picks the counts to show from finished statistics in one step and leaves the extras at their
// default.
std::string CompanionPageHtml(const TScenario& scenario, const TRunStats& stats) {
  return CompanionPageHtml(scenario, PickPageCounts(stats));
}

void WriteCompanionPage(std::string_view path_utf8, const TScenario& scenario,
                        const TRunStats& stats) {
  // The page is built in full before Write receives it, and Commit comes last. If building or
  // writing throws, Commit is not reached.
  FileSave file(path_utf8, FileSave::NameText::kUtf8);
  file.Write(CompanionPageHtml(scenario, stats));
  file.Commit();
}

namespace {

// Gives the picker the optimum under the service limit as a count of its own to look after, since
// the charts and the summary table are told of it later. The list is empty when there is no answer
// or no such optimum.
std::vector<int32_t> ServiceCounts(const TPageExtras& what_if) {
  if (what_if.Answer == nullptr || !what_if.Answer->ServiceOptimum) return {};
  return {static_cast<int32_t>(*what_if.Answer->ServiceOptimum)};
}

}  // namespace

// The picker learns the range and the service optimum here, before the first count arrives. The
// answer in what_if must therefore be ready when the writer is constructed; a later change would
// not reach the picker.
CompanionPageWriter::CompanionPageWriter(const TScenario& scenario, FileSave& file,
                                         const TPageExtras& what_if)
    : scenario_(scenario),
      file_(file),
      what_if_(what_if),
      picker_(scenario.MinDrivers, scenario.MaxDrivers, ServiceCounts(what_if)) {}

// Must come before the first Count. The near-best counts are handed over in advance, so the picker
// knows of them while the counts stream past.
void CompanionPageWriter::Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) {
  picker_.Begin(run, near_best);
}

// Called for counts between Begin and End. It only passes the figures to the picker; nothing is
// written to the file yet.
void CompanionPageWriter::Count(const TCountStats& count) {
  picker_.Count(count);
}

// Call it once, after the last Count: the page is made from what the picker has gathered by then,
// and the caller's file is committed here. If End is never called, this class writes nothing to
// the file.
void CompanionPageWriter::End() {
  file_.Write(CompanionPageHtml(scenario_, picker_.Counts(), what_if_));
  file_.Commit();
}
