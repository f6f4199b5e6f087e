/*
 * Draws two SVG charts as strings for a run's driver counts: the day cost with its 95 % band, and
 * the stacked split of pay and penalty. MakeChartLayout comes first, since it fits the axes and
 * side margins to the statistics. The same layout and statistics then go to CostChartSvg and
 * SplitChartSvg, whose horizontal axes therefore line up. Both append elements to one output
 * string through small helpers, and as SVG paints in document order, the order of those calls
 * decides what covers what.
 */
#include "report/chart_svg.h"

#include "sim/exact_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/page_text.h"

namespace {

constexpr double kTop = 36;     // rows for the unit and the best count's label
constexpr double kBottom = 44;  // count labels and the axis title
constexpr double kMargin = 24;
// Heights of the plots alone; a whole chart adds kTop and kBottom, so the cost chart is 36 + 300 +
// 44 = 380 high.
constexpr double kCostHeight = 300;
constexpr double kSplitHeight = 220;

// Indexed by part in the order driver pay, hired pay, penalty, which must match kClasses and parts
// in SplitBarsSvg.
constexpr const char* kPartColours[] = {"#4e79a7", "#f28e2b", "#e15759"};

// A coordinate with two decimals, enough for slots below a pixel wide.
std::string Px(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Reads Left and Right, so both must be set before the first call; MakeChartLayout itself calls it
// to size the count axis.
double PlotWidth(const TChartLayout& layout) {
  return kChartWidth - layout.Left - layout.Right;
}

// The amount's height on the page: the axis runs upwards.
double Y(const TValueAxis& axis, double value) {
  // SVG's y grows downwards, hence the subtraction: with a Length of 300, an At of 0 gives 336,
  // the plot's bottom, and an At of 300 gives 36, its top.
  return kTop + axis.Length - axis.At(value);
}

double X(const TChartLayout& layout, int64_t drivers) {
  return layout.Left + layout.Counts.At(drivers);
}

double Finite(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

// Widens low and high in place and skips NaN and infinities, so one undefined interval bound
// cannot spoil the axis for the other counts.
void GrowRange(double value, double& low, double& high) {
  if (!std::isfinite(value)) return;
  low = std::min(low, value);
  high = std::max(high, value);
}

// The stacked parts of one count: sums of its positive and negative parts.
void PartSums(const TCountStats& count, double& positive, double& negative) {
  // Parts of opposite sign stack away from zero on their own sides: 500, -200 and 100 give 600 and
  // -200, not a net 400. A part that is not finite adds 0.
  positive = negative = 0;
  for (double part : {count.DriverPayPerDay, count.HiredPayPerDay, count.PenaltyPerDay}) {
    (part > 0 ? positive : negative) += Finite(part, 0);
  }
}

// Leaves the svg element open; the caller must append the closing tag after its last element.
void OpenSvg(std::string& out, double height, std::string_view title) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " +
         Px(kChartWidth) + " " + Px(height) + "\" width=\"" + Px(kChartWidth) + "\" height=\"" +
         Px(height) +
         "\" role=\"img\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" +
         Px(kChartFont) + "\">\n<title>" + EscapeMarkup(title) + "</title>\n";
}

// The y is the text's baseline. The text is escaped, but extra goes into the tag as it stands, so
// it must be ready-made attributes with a leading space.
void Text(std::string& out, double x, double y, std::string_view anchor, std::string_view text,
          std::string_view extra = {}) {
  out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + std::string(anchor) +
         "\"" + std::string(extra) + ">" + EscapeMarkup(text) + "</text>\n";
}

void Line(std::string& out, double x1, double y1, double x2, double y2, std::string_view style) {
  out += "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) +
         "\" " + std::string(style) + "/>\n";
}

// SVG takes no negative width or height, so callers pass the upper left corner and sizes of zero
// or more.
void Rect(std::string& out, double x, double y, double width, double height,
          std::string_view style) {
  out += "<rect x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" width=\"" + Px(width) + "\" height=\"" +
         Px(height) + "\" " + std::string(style) + "/>\n";
}

// Grid lines and amount labels, with the unit above the labels.
void ValueAxisSvg(std::string& out, const TChartLayout& layout, const TValueAxis& axis) {
  const double right = layout.Left + PlotWidth(layout);
  for (const TTick& tick : axis.Ticks) {
    const double y = Y(axis, tick.Value);
    const bool zero = tick.Value == 0;
    Line(out, layout.Left, y, right, y,
         zero ? "stroke=\"#555\" stroke-width=\"1\"" : "stroke=\"#ddd\" stroke-width=\"1\"");
    // A third of the font size below the grid line puts the baseline where the label looks
    // vertically centred on the line.
    Text(out, layout.Left - 6, y + kChartFont * 0.35, "end", tick.Label);
  }
  Text(out, 4, kChartFont + 2, "start", "руб./день", " font-weight=\"bold\"");
}

// The count labels under the plot, with the axis title beneath them.
void CountAxisSvg(std::string& out, const TChartLayout& layout, double plot_height) {
  const double bottom = kTop + plot_height;
  Line(out, layout.Left, bottom, layout.Left + PlotWidth(layout), bottom, "stroke=\"#555\"");
  for (const TTick& tick : layout.Counts.Ticks) {
    const double x = layout.Left + tick.Position;
    Line(out, x, bottom, x, bottom + 4, "stroke=\"#555\"");
    Text(out, x, bottom + 8 + kChartFont, "middle", tick.Label);
  }
  // This is the lowest baseline in the chart, and it has to fit in kBottom: 12 + 2 * kChartFont
  // stays within 44 only while the font is at most 16.
  Text(out, layout.Left + PlotWidth(layout) / 2, bottom + 12 + 2 * kChartFont, "middle",
       "постоянных водителей", " font-weight=\"bold\"");
}

// The best count's line across the plot and its label above it, kept
// inside the chart at either end.
void BestMarkSvg(std::string& out, const TChartLayout& layout, int32_t best, double plot_height) {
  const double x = X(layout, best);
  Line(out, x, kTop, x, kTop + plot_height,
       "stroke=\"#d62728\" stroke-width=\"1\" stroke-dasharray=\"4 3\"");
  const std::string label = "лучшее: " + FormatInteger(best);
  const double half = EstimateTextWidth(label, kChartFont) / 2;
  // With Left 60, half 40 and the line at 65, the label is centred at 100 and so starts at the
  // plot's edge. std::clamp needs its lower bound no greater than the upper, so the label must be
  // narrower than the plot.
  const double centre = std::clamp(x, layout.Left + half, kChartWidth - layout.Right - half);
  Text(out, centre, kTop - 6, "middle", label, " fill=\"#d62728\" font-weight=\"bold\"");
}

// Each run of neighbouring near-best counts becomes one rectangle, from half a slot before its
// first count to half a slot after its last: flags on the 3rd, 4th, 5th and 8th counts give two
// rectangles.
void NearBestSvg(std::string& out, const TChartLayout& layout, const TRunStats& stats) {
  const double half = layout.Counts.SlotWidth() / 2;
  const auto& counts = stats.Counts;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (!counts[i].NearBest) continue;
    std::size_t j = i;
    while (j + 1 < counts.size() && counts[j + 1].NearBest) ++j;
    const double left = X(layout, counts[i].Drivers) - half;
    Rect(out, left, kTop, X(layout, counts[j].Drivers) + half - left, layout.Cost.Length,
         "class=\"near-best\" fill=\"#dcefd6\"");
    // Continues after the run just drawn; otherwise its later counts would start rectangles of
    // their own over the first.
    i = j;
  }
}

// The 95 % interval as a band: along the upper bounds, back along the lower.
void BandSvg(std::string& out, const TChartLayout& layout, const TRunStats& stats) {
  // One closed outline. A bound that is not finite falls back to the mean, which narrows the band
  // to the mean line there instead of breaking the path.
  std::string path;
  for (const TCountStats& c : stats.Counts) {
    path += (path.empty() ? "M" : " L") + Px(X(layout, c.Drivers)) + " " +
            Px(Y(layout.Cost, Finite(c.Ci95High, c.MeanDayCost)));
  }
  // Backwards, so that the lower edge starts under the last upper point; going forwards would make
  // the outline cross itself.
  for (auto c = stats.Counts.rbegin(); c != stats.Counts.rend(); ++c) {
    path += " L" + Px(X(layout, c->Drivers)) + " " +
            Px(Y(layout.Cost, Finite(c->Ci95Low, c->MeanDayCost)));
  }
  out += "<path class=\"band\" d=\"" + path + " Z\" fill=\"#b9d3ec\" fill-opacity=\"0.8\"/>\n";
}

// Error bars where the slots are wide enough to tell them from the band.
void ErrorBarsSvg(std::string& out, const TChartLayout& layout, const TRunStats& stats) {
  const double cap = std::min(6.0, layout.Counts.SlotWidth() * 0.2);
  for (const TCountStats& c : stats.Counts) {
    const double x = X(layout, c.Drivers);
    const double low = Y(layout.Cost, Finite(c.Ci95Low, c.MeanDayCost));
    const double high = Y(layout.Cost, Finite(c.Ci95High, c.MeanDayCost));
    const std::string style = "stroke=\"#1f4e79\" stroke-width=\"1.2\"";
    Line(out, x, low, x, high, style);
    Line(out, x - cap, low, x + cap, low, style);
    Line(out, x - cap, high, x + cap, high, style);
  }
}

void MeanLineSvg(std::string& out, const TChartLayout& layout, const TRunStats& stats) {
  out += "<polyline fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"1.5\" points=\"";
  for (const TCountStats& c : stats.Counts) {
    out += Px(X(layout, c.Drivers)) + "," + Px(Y(layout.Cost, c.MeanDayCost)) + " ";
  }
  out += "\"/>\n";
}

// The long-run cost of every count, dashed, beside the run's means.
void LongRunLineSvg(std::string& out, const TChartLayout& layout, const TRunStats& stats) {
  const TLongRun* run = stats.LongRun;
  // The long run is optional, and one with another number of counts is skipped. MakeChartLayout
  // tests the same condition before widening the cost axis, so keep the two alike or the line may
  // leave the plot.
  if (run == nullptr || run->size() != stats.Counts.size()) return;
  out +=
      "<polyline class=\"long-run\" fill=\"none\" stroke=\"#2ca02c\" stroke-width=\"1.5\" "
      "stroke-dasharray=\"5 3\" points=\"";
  for (std::size_t i = 0; i < run->size(); ++i) {
    out += Px(X(layout, run->Drivers(i))) + "," +
           Px(Y(layout.Cost, static_cast<double>(run->DayCost(i)))) + " ";
  }
  out += "\"/>\n";
}

std::string CountTitle(const TCountStats& c) {
  return FormatInteger(c.Drivers) + " " +
         std::string(PluralForm(c.Drivers, "водитель", "водителя", "водителей")) + ": " +
         FormatAmount(c.MeanDayCost) + " руб./день, 95 %: " + FormatAmount(c.Ci95Low) + " … " +
         FormatAmount(c.Ci95High);
}

void MarksSvg(std::string& out, const TChartLayout& layout, const TRunStats& stats) {
  // Dots follow the slot width within limits: a slot of 10 gives a radius of 3, a slot of 2 gives
  // 1.5 and a slot of 20 gives 4.5. The best count's dot is 2.5 larger whatever the slot.
  const double radius = std::clamp(layout.Counts.SlotWidth() * 0.3, 1.5, 4.5);
  for (const TCountStats& c : stats.Counts) {
    const bool best = c.Drivers == stats.Best;
    // The data attribute carries the plain digits, while the nested title, which browsers show on
    // hover, has the formatted text.
    out += "<circle class=\"count" + std::string(best ? " best" : "") + "\" data-drivers=\"" +
           std::to_string(c.Drivers) + "\" cx=\"" + Px(X(layout, c.Drivers)) + "\" cy=\"" +
           Px(Y(layout.Cost, c.MeanDayCost)) + "\" r=\"" + Px(best ? radius + 2.5 : radius) +
           "\" fill=\"" + (best ? "#d62728" : "#1f4e79") + "\"><title>" +
           EscapeMarkup(CountTitle(c)) + "</title></circle>\n";
  }
}

void SplitBarsSvg(std::string& out, const TChartLayout& layout, const TRunStats& stats) {
  static const char* const kClasses[] = {"part-driver", "part-hired", "part-penalty"};
  const double slot = layout.Counts.SlotWidth();
  // Narrow slots touch, so that a thousand counts read as an area.
  const double width = slot >= 4 ? slot * 0.7 : slot;
  for (const TCountStats& c : stats.Counts) {
    const double parts[] = {c.DriverPayPerDay, c.HiredPayPerDay, c.PenaltyPerDay};
    // Where the next positive and the next negative part begin. Parts 500, -200 and 100 are drawn
    // from 0 to 500, from 0 to -200 and from 500 to 600.
    double up = 0, down = 0;
    for (int p = 0; p < 3; ++p) {
      const double part = Finite(parts[p], 0);
      if (part == 0) continue;
      double& base = part > 0 ? up : down;
      const double y1 = Y(layout.Split, base), y2 = Y(layout.Split, base + part);
      base += part;
      std::string style =
          std::string("class=\"") + kClasses[p] + "\" fill=\"" + kPartColours[p] + "\"";
      // Touching bars narrower than a pixel leave light seams between them;
      // an outline of their own colour closes them.
      if (slot < 4)
        style += std::string(" stroke=\"") + kPartColours[p] + "\" stroke-width=\"0.5\"";
      // For a negative part y2 lies below y1, so the smaller y is the top edge and the height is
      // the absolute difference.
      Rect(out, X(layout, c.Drivers) - width / 2, std::min(y1, y2), width, std::fabs(y2 - y1),
           style);
    }
  }
}

}  // namespace

// The steps depend on each other: the value axes give the amount labels, their widths set the side
// margins, and only then is the width left for the count axis known. The statistics must hold at
// least one count, as the first and last are read.
TChartLayout MakeChartLayout(const TRunStats& stats) {
  double cost_low = INFINITY, cost_high = -INFINITY;
  // Starting from zero keeps zero in the split axis's range, which the bars need because they grow
  // from it.
  double split_low = 0, split_high = 0;
  for (const TCountStats& c : stats.Counts) {
    for (double value : {c.MeanDayCost, c.Ci95Low, c.Ci95High}) {
      GrowRange(value, cost_low, cost_high);
    }
    if (stats.LongRun != nullptr && stats.LongRun->size() == stats.Counts.size()) {
      // The position comes from the element's address, so the loop must go by reference over
      // contiguous storage.
      const auto i = static_cast<std::size_t>(&c - stats.Counts.data());
      GrowRange(static_cast<double>(stats.LongRun->DayCost(i)), cost_low, cost_high);
    }
    double positive, negative;
    PartSums(c, positive, negative);
    split_low = std::min(split_low, negative);
    split_high = std::max(split_high, positive);
  }
  // True only when no finite value was met and the range is still infinity to minus infinity; the
  // axis is then built from 0 to 0.
  if (!(cost_low <= cost_high)) cost_low = cost_high = 0;
  TChartLayout layout;
  layout.Cost = MakeValueAxis(cost_low, cost_high, kCostHeight, kChartFont);
  layout.Split = MakeValueAxis(split_low, split_high, kSplitHeight, kChartFont);
  // The unit starts at x = 4 and the tick labels end 6 before the plot, hence the 10 taken off: a
  // unit 60 wide counts as 50, and with the 14 added below Left is 64, just where the unit ends.
  double widest = EstimateTextWidth("руб./день", kChartFont) - 10;
  for (const TValueAxis* axis : {&layout.Cost, &layout.Split}) {
    for (const TTick& tick : axis->Ticks) {
      widest = std::max(widest, EstimateTextWidth(tick.Label, kChartFont));
    }
  }
  // A count label is centred on its slot and may reach past the plot's ends
  // by half its width; the end labels are the widest.
  const int32_t first = stats.Counts.front().Drivers, last = stats.Counts.back().Drivers;
  const double half_count_label = std::max(EstimateTextWidth(FormatInteger(first), kChartFont),
                                           EstimateTextWidth(FormatInteger(last), kChartFont)) /
                                      2 +
                                  4;
  layout.Left = std::max(widest + 14, half_count_label);
  layout.Right = std::max(kMargin, half_count_label);
  layout.Counts = MakeCountAxis(first, last, PlotWidth(layout), kChartFont);
  return layout;
}

// The near-best areas go first so that the grid stays visible over them, and the dots come after
// the lines so that these do not cover them. Error bars need slots of at least 8.
std::string CostChartSvg(const TChartLayout& layout, const TRunStats& stats,
                         std::string_view title) {
  std::string out;
  OpenSvg(out, kTop + kCostHeight + kBottom, title);
  NearBestSvg(out, layout, stats);
  ValueAxisSvg(out, layout, layout.Cost);
  BandSvg(out, layout, stats);
  if (layout.Counts.SlotWidth() >= 8) ErrorBarsSvg(out, layout, stats);
  MeanLineSvg(out, layout, stats);
  LongRunLineSvg(out, layout, stats);
  BestMarkSvg(out, layout, stats.Best, kCostHeight);
  MarksSvg(out, layout, stats);
  CountAxisSvg(out, layout, kCostHeight);
  out += "</svg>\n";
  return out;
}

std::string SplitChartSvg(const TChartLayout& layout, const TRunStats& stats,
                          std::string_view title) {
  std::string out;
  OpenSvg(out, kTop + kSplitHeight + kBottom, title);
  ValueAxisSvg(out, layout, layout.Split);
  SplitBarsSvg(out, layout, stats);
  // The zero line again, over the bars, where negative parts meet positive.
  Line(out, layout.Left, Y(layout.Split, 0), layout.Left + PlotWidth(layout), Y(layout.Split, 0),
       "stroke=\"#333\" stroke-width=\"1\"");
  // Drawn after the bars, which would otherwise hide the line at the best count.
  BestMarkSvg(out, layout, stats.Best, kSplitHeight);
  CountAxisSvg(out, layout, kSplitHeight);
  out += "</svg>\n";
  return out;
}
