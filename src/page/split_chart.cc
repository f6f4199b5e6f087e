#include "page/split_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "page/svg_parts.h"

namespace {

// Each count's bar spans halfway to its drawn neighbours, so that sampled
// counts still read as an area.
void SplitBarsSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  static const char* const kClasses[] = {"part-driver", "part-hired", "part-penalty"};
  const double half_slot = layout.Counts.SlotWidth() / 2;
  const std::size_t n = data.Counts.size();
  for (std::size_t k = 0; k < n; ++k) {
    const TCountStats& c = *data.Counts[k];
    const double x = layout.X(c.Drivers);
    const double to_left = k > 0 ? (x - layout.X(data.Counts[k - 1]->Drivers)) / 2 : half_slot;
    const double to_right = k + 1 < n ? (layout.X(data.Counts[k + 1]->Drivers) - x) / 2 : half_slot;
    const double slot = to_left + to_right;
    // Narrow bars touch, so that a thousand counts read as an area.
    const double shrink = slot >= 4 ? 0.7 : 1;
    const double parts[] = {c.DriverPayPerDay, c.HiredPayPerDay, c.PenaltyPerDay};
    double up = 0, down = 0;
    for (int p = 0; p < 3; ++p) {
      const double part = Finite(parts[p], 0);
      if (part == 0) continue;
      double& base = part > 0 ? up : down;
      const double y1 = Y(layout, layout.Split, base), y2 = Y(layout, layout.Split, base + part);
      base += part;
      // The colours are the page's style (".part-driver"), so that a thousand
      // bars do not each repeat them. Touching bars narrower than a pixel
      // leave light seams between them; an outline of their own colour, the
      // style's "thin", closes them.
      std::string style = std::string("class=\"") + kClasses[p] + (slot < 4 ? " thin\"" : "\"");
      Rect(out, x - to_left * shrink, std::min(y1, y2), slot * shrink, std::fabs(y2 - y1), style);
    }
  }
}

}  // namespace

std::string SplitChartSvg(const TChartLayout& layout, const TChartData& data,
                          std::string_view title, std::string_view classes) {
  std::string out;
  const double height = layout.Size.SplitHeight;
  OpenSvg(out, layout, height, title, classes, Scales(layout, height, layout.Split));
  ValueAxisSvg(out, layout, layout.Split);
  SplitBarsSvg(out, layout, data);
  // The zero line again, over the bars, where negative parts meet positive.
  const double zero = Y(layout, layout.Split, 0);
  Line(out, layout.Left, zero, layout.Left + layout.PlotWidth(), zero,
       "stroke=\"#333\" stroke-width=\"1\"");
  ServiceMarkSvg(out, layout, data, height);
  AnswerLinesSvg(out, layout, data, height);
  CountAxisSvg(out, layout, height);
  out += "</svg>\n";
  return out;
}

