#include "page/sweep_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "messages/figures.h"
#include "page/map_labels.h"
#include "page/svg_parts.h"
#include "platform/translation.h"

namespace {

// The labels of a sweep's axis: at the multiples of a round number (1, 2,
// 2.5 or 5 times a power of ten roubles) between its ends, the least such
// that labels of label_size pixels keep kLabelGap apart, placed where the
// value lies among the points (a point's value at its cell's middle), so
// that a step of 80 still reads 2 000, 4 000, ...
std::vector<int64_t> RoundLabels(const TSweepAxis& axis, double cell, double label_size,
                                 double font) {
  const double need = label_size + kLabelGap * font;
  const int64_t span = std::max<int64_t>(axis.To - axis.From, 1);
  std::vector<int64_t> values;
  for (int64_t power = 1; power <= INT64_MAX / 50; power *= 10) {
    for (const int64_t round : {power, 2 * power, 5 * power / 2, 5 * power}) {
      if (power < 10 && round == 5 * power / 2) continue;  // 2.5 roubles: not whole
      // A round number past the span labels one value at most: taken
      // whether or not it would fit, so that the axis keeps a label.
      if (static_cast<double>(round) / static_cast<double>(axis.Step) * cell < need &&
          round <= span) {
        continue;
      }
      const int64_t first = axis.From >= 0 ? (axis.From + round - 1) / round * round
                                           : axis.From / round * round;
      for (int64_t v = first; v <= axis.To; v += round) values.push_back(v);
      // A range with no round value inside keeps its first point's.
      if (values.empty()) values.push_back(axis.From);
      return values;
    }
  }
  return {axis.From};
}

struct TRegionLabel {
  double X = 0;  // from the plot's left edge
  double Y = 0;  // up from its bottom
  int64_t Optimum = 0;
};

// One label for each region of the map where one count is the optimum,
// where it fits wholly inside the region: on the row nearest the region's
// middle that has room, at the middle of its widest run there.
std::vector<TRegionLabel> RegionLabels(const TSweepChartData& data, double cell_w, double cell_h,
                                       double font) {
  const std::size_t columns = data.Axes.back().Points(), rows = data.Axes.front().Points();
  const auto at = [&](std::size_t r, std::size_t c) { return data.Points[r * columns + c].Optimum; };
  // The rows a label's height spans on each side of its own.
  const auto reach = static_cast<std::size_t>(std::ceil(std::max(0.0, font * 0.6 / cell_h - 0.5)));
  std::map<int64_t, std::vector<std::size_t>> rows_of;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      if (rows_of[at(r, c)].empty() || rows_of[at(r, c)].back() != r) rows_of[at(r, c)].push_back(r);
    }
  }
  std::vector<TRegionLabel> labels;
  for (auto& [optimum, region] : rows_of) {
    const double middle = (static_cast<double>(region.front()) + region.back()) / 2;
    std::stable_sort(region.begin(), region.end(), [middle](std::size_t a, std::size_t b) {
      return std::fabs(static_cast<double>(a) - middle) < std::fabs(static_cast<double>(b) - middle);
    });
    const auto cells = static_cast<std::size_t>(
        std::ceil((EstimateTextWidth(FormatInteger(optimum), font) + kLabelGap * font) / cell_w));
    for (const std::size_t r : region) {
      if (r < reach || r + reach >= rows) continue;
      // The columns c..c+cells-1 of optimum on every row the label spans.
      std::size_t best = columns, run = 0, best_run = 0;
      for (std::size_t c = 0; c <= columns; ++c) {
        bool all = c < columns;
        for (std::size_t k = r - reach; all && k <= r + reach; ++k) all = at(k, c) == optimum;
        run = all ? run + 1 : 0;
        if (run >= cells && run > best_run) best_run = run, best = c + 1 - run;
      }
      if (best == columns) continue;
      labels.push_back({(static_cast<double>(best) + best_run / 2.0) * cell_w, (r + 0.5) * cell_h,
                        optimum});
      break;
    }
  }
  return labels;
}

// The lines between the map's regions, one path of cell edges where the
// optimum changes: dark on a white edge, so that they show between the
// darkest shades as between the lightest.
void BoundarySvg(std::string& out, const TSweepChartData& data, double left, double bottom,
                 double cell_w, double cell_h) {
  const std::size_t columns = data.Axes.back().Points(), rows = data.Axes.front().Points();
  const auto at = [&](std::size_t r, std::size_t c) { return data.Points[r * columns + c].Optimum; };
  std::string path;
  const auto segment = [&](double x1, double y1, double x2, double y2) {
    path.append("M").append(Px(x1)).append(" ").append(Px(y1));
    path.append("L").append(Px(x2)).append(" ").append(Px(y2));
  };
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const double x = left + static_cast<double>(c + 1) * cell_w;
      const double y = bottom - static_cast<double>(r + 1) * cell_h;
      if (c + 1 < columns && at(r, c) != at(r, c + 1)) segment(x, y, x, y + cell_h);
      if (r + 1 < rows && at(r, c) != at(r + 1, c)) segment(x - cell_w, y, x, y);
    }
  }
  if (path.empty()) return;
  for (const char* style : {"stroke=\"#fff\" stroke-width=\"3\"",
                            "class=\"sweep-boundary\" stroke=\"#000\" stroke-width=\"1\""}) {
    out.append("<path ").append(style).append(" fill=\"none\" stroke-linecap=\"square\" d=\"");
    out.append(path).append("\"/>\n");
  }
}

// The counts either side of the lines between regions, written on the
// lines in black edged in white, which reads on every shade.
void BoundaryLabelsSvg(std::string& out, const TSweepChartData& data, TMapGrid grid, double font,
                       std::vector<TLabelBox> taken) {
  std::vector<int64_t> optima;
  for (const TSweepChartData::Point& p : data.Points) optima.push_back(p.Optimum);
  grid.Optima = &optima;
  for (const TBoundaryLabel& l : BoundaryLabels(grid, font, std::move(taken))) {
    Text(out, l.X, l.Y, "middle", l.Text,
         " class=\"boundary-label\" fill=\"#000\" stroke=\"#fff\" stroke-width=\"3\" "
         "paint-order=\"stroke\"");
  }
}

// Where a value lies along a sweep's axis, in cells from its start.
double SweepOffset(const TSweepAxis& axis, int64_t value) {
  return static_cast<double>(value - axis.From) / static_cast<double>(axis.Step) + 0.5;
}

double WidestValue(const TSweepAxis& axis, double font) {
  return std::max(EstimateTextWidth(FormatInteger(axis.From), font),
                  EstimateTextWidth(FormatInteger(axis.At(axis.Points() - 1)), font));
}

}  // namespace

std::string SweepAxisName(const TSweepAxis& axis) {
  switch (axis.Cost) {
    case TCostKind::kDriver:
      return std::string(Tr("driver's pay, roubles a day"));
    case TCostKind::kHired:
      return std::string(Tr("hired driver's pay, roubles a day"));
    case TCostKind::kPenalty:
      break;
  }
  return std::string(Tr("penalty per unserved order, roubles"));
}

namespace {

double HeatShare(int64_t optimum, int64_t low, int64_t high) {
  return high > low ? static_cast<double>(optimum - low) / static_cast<double>(high - low) : 0.5;
}

// Viridis, reversed: its lightness falls steadily, so the order reads in
// grey too, and its hue turns, so that neighbours differ more than in one
// hue's shades.
constexpr int kHeatStops[][3] = {{0xfd, 0xe7, 0x25},
                                 {0x5e, 0xc9, 0x62},
                                 {0x21, 0x91, 0x8c},
                                 {0x3b, 0x52, 0x8b},
                                 {0x44, 0x01, 0x54}};

std::array<double, 3> HeatAt(double t) {
  t *= static_cast<double>(std::size(kHeatStops) - 1);
  const auto k = std::min<std::size_t>(static_cast<std::size_t>(t), std::size(kHeatStops) - 2);
  const double f = t - static_cast<double>(k);
  std::array<double, 3> rgb{};
  for (int i = 0; i < 3; ++i) rgb[i] = kHeatStops[k][i] + f * (kHeatStops[k + 1][i] - kHeatStops[k][i]);
  return rgb;
}

// The log of a colour's luminance plus the flare of a screen: equal steps
// of it are equal contrast ratios.
double LogLight(const std::array<double, 3>& rgb) {
  return std::log(RelativeLuminance(rgb[0], rgb[1], rgb[2]) + 0.05);
}

// The point along the palette at share of its contrast from the light end:
// the palette's lightness falls all the way, so halving finds it. Read
// straight along the stops, the dark end's shades would differ by half
// the contrast of the light end's.
std::array<int, 3> HeatOfShare(double share) {
  const double light = LogLight(HeatAt(0)), dark = LogLight(HeatAt(1));
  const double want = light + share * (dark - light);
  double lo = 0, hi = 1;
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (LogLight(HeatAt(mid)) > want ? lo : hi) = mid;
  }
  const std::array<double, 3> exact = HeatAt((lo + hi) / 2);
  return {static_cast<int>(std::lround(exact[0])), static_cast<int>(std::lround(exact[1])),
          static_cast<int>(std::lround(exact[2]))};
}

}  // namespace

double RelativeLuminance(double r, double g, double b) {
  const auto linear = [](double c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

std::string HeatColour(int64_t optimum, int64_t low, int64_t high) {
  const std::array<int, 3> rgb = HeatOfShare(HeatShare(optimum, low, high));
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

bool DarkHeatColour(int64_t optimum, int64_t low, int64_t high) {
  // White where it stands out more than black would.
  const std::array<int, 3> rgb = HeatOfShare(HeatShare(optimum, low, high));
  const double l = RelativeLuminance(rgb[0], rgb[1], rgb[2]);
  return 1.05 / (l + 0.05) > (l + 0.05) / 0.05;
}

namespace {

// A sweep chart's frame: its cells, its scales and where they are drawn.
struct SweepFrame {
  explicit SweepFrame(const TSweepChartData& points) : data(points) {}
  const TSweepChartData& data;
  double font = 0;
  bool grid = false;
  std::size_t columns = 0, rows = 0;
  int64_t low = 0, high = 0;  // the optima drawn
  TCountAxis counts;          // the side axis of one cost
  TChartLayout layout;
  double width = 0, height = 0, top = 0, bottom = 0, cell_w = 0, cell_h = 0;

  const TSweepAxis& Across() const { return data.Axes.back(); }  // along the bottom
  const TSweepAxis& Side() const { return data.Axes.front(); }
  double XOf(std::size_t column) const { return layout.Left + column * cell_w; }
  double YOfCount(int64_t drivers) const { return bottom - counts.At(drivers); }
};

SweepFrame FrameOf(const TSweepChartData& data, const TChartSize& size) {
  SweepFrame f(data);
  f.font = size.Font;
  f.grid = data.Axes.size() == 2;
  f.columns = f.Across().Points();
  f.rows = f.grid ? f.Side().Points() : 1;
  f.low = INT64_MAX;
  f.high = INT64_MIN;
  for (const TSweepChartData::Point& p : data.Points) {
    f.low = std::min({f.low, p.Optimum, f.grid ? p.Optimum : p.BandLow});
    f.high = std::max({f.high, p.Optimum, f.grid ? p.Optimum : p.BandHigh});
  }
  if (data.Points.empty()) f.low = f.high = 0;
  // The side axis: counts, or the first cost's values.
  f.counts = MakeCountAxis(static_cast<int32_t>(f.low), static_cast<int32_t>(f.high),
                           size.CostHeight, f.font);
  double side_label = 0;
  if (f.grid) {
    side_label = WidestValue(f.Side(), f.font);
  } else {
    for (const TTick& tick : f.counts.Ticks) {
      side_label = std::max(side_label, EstimateTextWidth(tick.Label, f.font));
    }
  }
  f.layout.Size = size;
  f.layout.Left = side_label + 14;
  f.layout.Right = std::max(kMarginFonts * f.font, WidestValue(f.Across(), f.font) / 2 + 4);
  f.width = f.layout.PlotWidth();
  f.height = size.CostHeight;
  f.top = Top(f.layout);
  f.bottom = f.top + f.height;
  f.cell_w = f.width / static_cast<double>(f.columns);
  f.cell_h = f.height / static_cast<double>(f.rows);
  return f;
}

// Where a cost's value lies, for the page's script to move the marks of
// the costs now set: for each axis its cost (0 driver, 1 hired, 2
// penalty), first value, step, the pixel of its start, a cell's size and
// the cells; and for one cost the counts' scale, bottom - (count - first
// + 0.5) x slot.
std::string ScalesOf(const SweepFrame& f) {
  const TSweepAxis& across = f.Across();
  std::string scales = " data-across=\"";
  for (const double v : {static_cast<double>(static_cast<int>(across.Cost)),
                         static_cast<double>(across.From), static_cast<double>(across.Step),
                         f.layout.Left, f.cell_w, static_cast<double>(f.columns)}) {
    scales.append(Plain(v)).append(" ");
  }
  scales.back() = '"';
  scales.append(f.grid ? " data-side=\"" : " data-counts=\"");
  const std::vector<double> side =
      f.grid ? std::vector<double>{static_cast<double>(static_cast<int>(f.Side().Cost)),
                                   static_cast<double>(f.Side().From),
                                   static_cast<double>(f.Side().Step), f.bottom, f.cell_h,
                                   static_cast<double>(f.rows)}
             : std::vector<double>{f.bottom, static_cast<double>(f.counts.First),
                                   f.counts.SlotWidth()};
  for (const double v : side) scales.append(Plain(v)).append(" ");
  scales.back() = '"';
  return scales;
}

// Where a cost's own value lies, in cells from the axis's first point;
// empty outside the sweep.
std::optional<double> OwnAt(const std::vector<int64_t>& own, const TSweepAxis& axis,
                            std::size_t k) {
  if (k >= own.size()) return std::nullopt;
  const double at = static_cast<double>(own[k] - axis.From) / static_cast<double>(axis.Step);
  if (at < -0.5 || at > static_cast<double>(axis.Points()) - 0.5) return std::nullopt;
  return at + 0.5;
}

void Ring(std::string& out, double x, double y, double font) {
  out += "<circle class=\"answer-mark\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
         Px(font * 0.6) + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"2.5\"/>\n";
}

// The map's cells, a rectangle for each run of one optimum along a row.
void MapCells(std::string& out, const SweepFrame& f) {
  for (std::size_t r = 0; r < f.rows; ++r) {
    const double y = f.bottom - (r + 1) * f.cell_h;
    for (std::size_t c = 0; c < f.columns;) {
      const int64_t optimum = f.data.Points[r * f.columns + c].Optimum;
      std::size_t end = c + 1;
      while (end < f.columns && f.data.Points[r * f.columns + end].Optimum == optimum) ++end;
      Rect(out, f.XOf(c), y, (end - c) * f.cell_w, f.cell_h,
           "class=\"sweep-cell\" data-optimum=\"" + std::to_string(optimum) + "\" fill=\"" +
               HeatColour(optimum, f.low, f.high) + "\"");
      c = end;
    }
  }
}

// The map of two costs: its cells, boundaries, the count of each region,
// the boundaries' labels clear of those and of the ring, and the side axis.
void MapBody(std::string& out, const SweepFrame& f, const std::vector<int64_t>& own) {
  MapCells(out, f);
  BoundarySvg(out, f.data, f.layout.Left, f.bottom, f.cell_w, f.cell_h);
  std::vector<TLabelBox> taken;
  for (const TRegionLabel& l : RegionLabels(f.data, f.cell_w, f.cell_h, f.font)) {
    const double x = f.layout.Left + l.X, y = f.bottom - l.Y + f.font * 0.35;
    const std::string text = FormatInteger(l.Optimum);
    Text(out, x, y, "middle", text,
         DarkHeatColour(l.Optimum, f.low, f.high) ? " class=\"cell-label\" fill=\"#fff\""
                                                  : " class=\"cell-label\" fill=\"#000\"");
    taken.push_back(CentredTextBox(x, y, text, f.font));
  }
  const std::optional<double> own_across = OwnAt(own, f.Across(), f.data.Axes.size() - 1);
  const std::optional<double> own_side = OwnAt(own, f.Side(), 0);
  const bool ringed = own_across && own_side;
  const double x = ringed ? f.layout.Left + *own_across * f.cell_w : 0;
  const double y = ringed ? f.bottom - *own_side * f.cell_h : 0;
  if (ringed) {
    const double reach = f.font * 0.6 + 2.5;  // the ring and its white edge
    taken.push_back({x - reach, x + reach, y - reach, y + reach});
  }
  BoundaryLabelsSvg(out, f.data,
                    {f.columns, f.rows, nullptr, f.layout.Left, f.bottom, f.cell_w, f.cell_h},
                    f.font, std::move(taken));
  if (ringed) {
    // White under black: the ring shows on the darkest cell as on the lightest.
    out += "<circle class=\"answer-under\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
           Px(f.font * 0.6) + "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"5\"/>\n";
    Ring(out, x, y, f.font);
  }
  for (const int64_t v : RoundLabels(f.Side(), f.cell_h, f.font * 1.2, f.font)) {
    Text(out, f.layout.Left - 6, f.bottom - SweepOffset(f.Side(), v) * f.cell_h + f.font * 0.35,
         "end", FormatInteger(v));
  }
}

// One cost: the optimum as steps over its band of practically optimal
// counts, the count axis beside them, the cost now set as a dashed line.
void StepsBody(std::string& out, const SweepFrame& f, const std::vector<int64_t>& own) {
  for (const TTick& tick : f.counts.Ticks) {
    const double y = f.bottom - tick.Position;
    Line(out, f.layout.Left, y, f.layout.Left + f.width, y, "stroke=\"#ddd\" stroke-width=\"1\"");
    Text(out, f.layout.Left - 6, y + f.font * 0.35, "end", tick.Label);
  }
  const double slot = f.counts.SlotWidth();
  for (std::size_t c = 0; c < f.columns;) {
    const TSweepChartData::Point& p = f.data.Points[c];
    std::size_t end = c + 1;
    while (end < f.columns && f.data.Points[end].BandLow == p.BandLow &&
           f.data.Points[end].BandHigh == p.BandHigh) {
      ++end;
    }
    Rect(out, f.XOf(c), f.YOfCount(p.BandHigh) - slot / 2, (end - c) * f.cell_w,
         (p.BandHigh - p.BandLow + 1) * slot, "class=\"sweep-band\" fill=\"#dcefd6\"");
    c = end;
  }
  out +=
      "<polyline class=\"sweep-optimum\" fill=\"none\" stroke=\"#1f4e79\" "
      "stroke-width=\"2\" points=\"";
  for (std::size_t c = 0; c < f.columns; ++c) {
    const double y = f.YOfCount(f.data.Points[c].Optimum);
    out += Px(f.XOf(c)) + "," + Px(y) + " " + Px(f.XOf(c + 1)) + "," + Px(y) + " ";
  }
  out += "\"/>\n";
  if (const std::optional<double> own_across = OwnAt(own, f.Across(), f.data.Axes.size() - 1)) {
    const double x = f.layout.Left + *own_across * f.cell_w;
    Line(out, x, f.top, x, f.bottom,
         "class=\"own-cost\" stroke=\"#000\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"");
    const auto column = std::min<std::size_t>(static_cast<std::size_t>(*own_across), f.columns - 1);
    Ring(out, x, f.YOfCount(f.data.Points[column].Optimum), f.font);
  }
}

void AcrossAxis(std::string& out, const SweepFrame& f) {
  const TSweepAxis& across = f.Across();
  Line(out, f.layout.Left, f.bottom, f.layout.Left + f.width, f.bottom, "stroke=\"#555\"");
  for (const int64_t v : RoundLabels(across, f.cell_w, WidestValue(across, f.font), f.font)) {
    const double x = f.layout.Left + SweepOffset(across, v) * f.cell_w;
    Line(out, x, f.bottom, x, f.bottom + 4, "stroke=\"#555\"");
    Text(out, x, f.bottom + 8 + f.font, "middle", FormatInteger(v));
  }
  // Under the plot's middle, or as near it as a long title stays inside.
  const std::string title = SweepAxisName(across);
  const double half = EstimateTextWidth(title, f.font) / 2;
  const double x = std::clamp(f.layout.Left + f.width / 2, half,
                              std::max(half, f.layout.Size.Width - half));
  Text(out, x, f.bottom + 12 + 2 * f.font, "middle", title, " font-weight=\"bold\"");
}

}  // namespace

std::string SweepChartSvg(const TSweepChartData& data, const TChartSize& size,
                          std::string_view title, std::string_view classes,
                          const std::vector<int64_t>& own) {
  const SweepFrame f = FrameOf(data, size);
  std::string out;
  OpenSvg(out, f.layout, f.height, title, classes, ScalesOf(f));
  Text(out, 4, f.font + 2, "start",
       f.grid ? SweepAxisName(f.Side()) : std::string(Tr("optimum, drivers")),
       " font-weight=\"bold\"");
  if (f.grid) {
    MapBody(out, f, own);
  } else {
    StepsBody(out, f, own);
  }
  AcrossAxis(out, f);
  out += "</svg>\n";
  return out;
}
