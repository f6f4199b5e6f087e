#include "page/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/exact_analysis.h"
#include "messages/figures.h"
#include "page/markup.h"

namespace {

// Rows for the unit and the best count's label, and under the plot for the
// count labels and the axis title, in font sizes.
constexpr double kTopFonts = 3;
constexpr double kBottomFonts = 3.7;
constexpr double kMarginFonts = 2;

constexpr const char* kPartColours[] = {"#4e79a7", "#f28e2b", "#e15759"};

// A coordinate with two decimals, enough for slots below a pixel wide.
std::string Px(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

double Top(const TChartLayout& layout) {
  return kTopFonts * layout.Size.Font;
}

// The amount's height on the page: the axis runs upwards.
double Y(const TChartLayout& layout, const TValueAxis& axis, double value) {
  return Top(layout) + axis.Length - axis.At(value);
}

double Finite(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

void OpenSvg(std::string& out, const TChartLayout& layout, double plot_height,
             std::string_view title, std::string_view classes) {
  const double height = Top(layout) + plot_height + kBottomFonts * layout.Size.Font;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart " + std::string(classes) +
         "\" viewBox=\"0 0 " + Px(layout.Size.Width) + " " + Px(height) + "\" width=\"" +
         Px(layout.Size.Width) + "\" height=\"" + Px(height) +
         "\" role=\"img\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" +
         Px(layout.Size.Font) + "\">\n<title>" + EscapeMarkup(title) + "</title>\n";
}

void Text(std::string& out, double x, double y, std::string_view anchor, std::string_view text,
          std::string_view extra = {}) {
  out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + std::string(anchor) +
         "\"" + std::string(extra) + ">" + EscapeMarkup(text) + "</text>\n";
}

void Line(std::string& out, double x1, double y1, double x2, double y2, std::string_view style) {
  out += "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) +
         "\" " + std::string(style) + "/>\n";
}

void Rect(std::string& out, double x, double y, double width, double height,
          std::string_view style) {
  out += "<rect x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" width=\"" + Px(width) + "\" height=\"" +
         Px(height) + "\" " + std::string(style) + "/>\n";
}

// Grid lines and amount labels, with the unit above the labels.
void ValueAxisSvg(std::string& out, const TChartLayout& layout, const TValueAxis& axis) {
  const double font = layout.Size.Font;
  const double right = layout.Left + layout.PlotWidth();
  for (const TTick& tick : axis.Ticks) {
    const double y = Y(layout, axis, tick.Value);
    const bool zero = tick.Value == 0;
    Line(out, layout.Left, y, right, y,
         zero ? "stroke=\"#555\" stroke-width=\"1\"" : "stroke=\"#ddd\" stroke-width=\"1\"");
    Text(out, layout.Left - 6, y + font * 0.35, "end", tick.Label);
  }
  Text(out, 4, font + 2, "start", "руб./день", " font-weight=\"bold\"");
}

// The count labels under the plot, with the axis title beneath them.
void CountAxisSvg(std::string& out, const TChartLayout& layout, double plot_height) {
  const double font = layout.Size.Font;
  const double bottom = Top(layout) + plot_height;
  Line(out, layout.Left, bottom, layout.Left + layout.PlotWidth(), bottom, "stroke=\"#555\"");
  for (const TTick& tick : layout.Counts.Ticks) {
    const double x = layout.Left + tick.Position;
    Line(out, x, bottom, x, bottom + 4, "stroke=\"#555\"");
    Text(out, x, bottom + 8 + font, "middle", tick.Label);
  }
  Text(out, layout.Left + layout.PlotWidth() / 2, bottom + 12 + 2 * font, "middle",
       "постоянных водителей", " font-weight=\"bold\"");
}

// The best count's line across the plot and its label above it, kept
// inside the chart at either end.
void BestMarkSvg(std::string& out, const TChartLayout& layout, int32_t best, double plot_height) {
  const double x = layout.X(best);
  const double top = Top(layout);
  out += "<line class=\"best-line\" data-drivers=\"" + std::to_string(best) + "\" x1=\"" + Px(x) +
         "\" y1=\"" + Px(top) + "\" x2=\"" + Px(x) + "\" y2=\"" + Px(top + plot_height) +
         "\" stroke=\"#d62728\" stroke-width=\"1\" stroke-dasharray=\"4 3\"/>\n";
  const std::string label = "лучшее: " + FormatInteger(best);
  const double half = EstimateTextWidth(label, layout.Size.Font) / 2;
  const double low = layout.Left + half;
  const double centre = std::clamp(x, low, std::max(low, layout.Size.Width - layout.Right - half));
  Text(out, centre, top - 6, "middle", label, " fill=\"#d62728\" font-weight=\"bold\"");
}

// The cheapest count within the service level: a line of its own colour
// across the plot, labelled at its foot.
void ServiceMarkSvg(std::string& out, const TChartLayout& layout, const TChartData& data,
                    double plot_height) {
  if (data.Service < data.First || data.Service > data.Last) return;
  const double x = layout.X(data.Service);
  const double top = Top(layout);
  out += "<line class=\"service\" data-drivers=\"" + std::to_string(data.Service) + "\" x1=\"" +
         Px(x) + "\" y1=\"" + Px(top) + "\" x2=\"" + Px(x) + "\" y2=\"" + Px(top + plot_height) +
         "\" stroke=\"#9467bd\" stroke-width=\"1.5\" stroke-dasharray=\"2 2\"/>\n";
}

// The near-best set as shaded spans, from the whole set rather than the
// drawn counts; spans closer than a pixel are drawn as one.
void NearBestSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  if (data.NearBest == nullptr) return;
  const std::vector<int32_t>& near = *data.NearBest;
  const double half = layout.Counts.SlotWidth() / 2;
  double left = 0, right = -INFINITY;
  const auto flush = [&] {
    if (right > left) {
      Rect(out, left, Top(layout), right - left, layout.Cost.Length,
           "class=\"near-best\" fill=\"#dcefd6\"");
    }
  };
  for (std::size_t i = 0; i < near.size();) {
    std::size_t j = i;
    while (j + 1 < near.size() && int64_t{near[j + 1]} == near[j] + 1LL) ++j;
    const int64_t low = std::max<int64_t>(near[i], data.First);
    const int64_t high = std::min<int64_t>(near[j], data.Last);
    i = j + 1;
    if (low > high) continue;
    const double x1 = layout.X(low) - half, x2 = layout.X(high) + half;
    if (x1 > right + 0.5) {
      flush();
      left = x1;
    }
    right = x2;
  }
  flush();
}

// The 95 % interval as a band: along the upper bounds, back along the lower.
void BandSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  std::string path;
  for (const TCountStats* c : data.Counts) {
    path += (path.empty() ? "M" : " L") + Px(layout.X(c->Drivers)) + " " +
            Px(Y(layout, layout.Cost, Finite(c->Ci95High, c->MeanDayCost)));
  }
  for (auto c = data.Counts.rbegin(); c != data.Counts.rend(); ++c) {
    path += " L" + Px(layout.X((*c)->Drivers)) + " " +
            Px(Y(layout, layout.Cost, Finite((*c)->Ci95Low, (*c)->MeanDayCost)));
  }
  out += "<path class=\"band\" d=\"" + path + " Z\" fill=\"#b9d3ec\" fill-opacity=\"0.8\"/>\n";
}

// Error bars where the slots are wide enough to tell them from the band.
void ErrorBarsSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  const double cap = std::min(6.0, layout.Counts.SlotWidth() * 0.2);
  for (const TCountStats* c : data.Counts) {
    const double x = layout.X(c->Drivers);
    const double low = Y(layout, layout.Cost, Finite(c->Ci95Low, c->MeanDayCost));
    const double high = Y(layout, layout.Cost, Finite(c->Ci95High, c->MeanDayCost));
    const std::string style = "stroke=\"#1f4e79\" stroke-width=\"1.2\"";
    Line(out, x, low, x, high, style);
    Line(out, x - cap, low, x + cap, low, style);
    Line(out, x - cap, high, x + cap, high, style);
  }
}

void MeanLineSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  out += "<polyline fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"1.5\" points=\"";
  for (const TCountStats* c : data.Counts) {
    out += Px(layout.X(c->Drivers)) + "," + Px(Y(layout, layout.Cost, c->MeanDayCost)) + " ";
  }
  out += "\"/>\n";
}

// The long-run cost of every drawn count, dashed, beside the run's means.
void LongRunLineSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  const TLongRun* run = data.LongRun;
  if (run == nullptr) return;
  out +=
      "<polyline class=\"long-run\" fill=\"none\" stroke=\"#2ca02c\" stroke-width=\"1.5\" "
      "stroke-dasharray=\"5 3\" points=\"";
  for (const TCountStats* c : data.Counts) {
    const int64_t i = c->Drivers - run->First;
    if (i < 0 || i >= static_cast<int64_t>(run->size())) continue;
    const double cost = static_cast<double>(run->DayCost(static_cast<std::size_t>(i)));
    out += Px(layout.X(c->Drivers)) + "," + Px(Y(layout, layout.Cost, cost)) + " ";
  }
  out += "\"/>\n";
}

std::string CountTitle(const TCountStats& c) {
  return FormatInteger(c.Drivers) + " " +
         std::string(PluralForm(c.Drivers, "водитель", "водителя", "водителей")) + ": " +
         FormatAmount(c.MeanDayCost) + " руб./день, 95 %: " + FormatAmount(c.Ci95Low) + " … " +
         FormatAmount(c.Ci95High);
}

// The width each drawn count has to itself.
double DrawnSlot(const TChartLayout& layout, const TChartData& data) {
  return std::max(
      layout.Counts.SlotWidth(),
      layout.PlotWidth() / static_cast<double>(std::max<std::size_t>(data.Counts.size(), 1)));
}

void MarksSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  const double radius = std::clamp(DrawnSlot(layout, data) * 0.3, 1.5, 4.5);
  for (const TCountStats* c : data.Counts) {
    const bool best = c->Drivers == data.Best;
    out += "<circle class=\"count" + std::string(best ? " best" : "") + "\" data-drivers=\"" +
           std::to_string(c->Drivers) + "\" cx=\"" + Px(layout.X(c->Drivers)) + "\" cy=\"" +
           Px(Y(layout, layout.Cost, c->MeanDayCost)) + "\" r=\"" +
           Px(best ? radius + 2.5 : radius) + "\" fill=\"" + (best ? "#d62728" : "#1f4e79") +
           "\"><title>" + EscapeMarkup(CountTitle(*c)) + "</title></circle>\n";
  }
}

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
      std::string style =
          std::string("class=\"") + kClasses[p] + "\" fill=\"" + kPartColours[p] + "\"";
      // Touching bars narrower than a pixel leave light seams between them;
      // an outline of their own colour closes them.
      if (slot < 4)
        style += std::string(" stroke=\"") + kPartColours[p] + "\" stroke-width=\"0.5\"";
      Rect(out, x - to_left * shrink, std::min(y1, y2), slot * shrink, std::fabs(y2 - y1), style);
    }
  }
}

}  // namespace

TChartLayout MakeChartLayout(const TChartData& data, const TChartSize& size) {
  TValueRange cost = data.Cost, split = data.Split;
  if (cost.Empty()) cost.Low = cost.High = 0;
  if (split.Empty()) split.Low = split.High = 0;
  TChartLayout layout;
  layout.Size = size;
  const double font = size.Font;
  layout.Cost = MakeValueAxis(cost.Low, cost.High, size.CostHeight, font);
  layout.Split = MakeValueAxis(split.Low, split.High, size.SplitHeight, font);
  double widest = EstimateTextWidth("руб./день", font) - 10;
  for (const TValueAxis* axis : {&layout.Cost, &layout.Split}) {
    for (const TTick& tick : axis->Ticks) {
      widest = std::max(widest, EstimateTextWidth(tick.Label, font));
    }
  }
  // A count label is centred on its slot and may reach past the plot's ends
  // by half its width; the end labels are the widest.
  const double half_count_label = std::max(EstimateTextWidth(FormatInteger(data.First), font),
                                           EstimateTextWidth(FormatInteger(data.Last), font)) /
                                      2 +
                                  4;
  layout.Left = std::max(widest + 14, half_count_label);
  layout.Right = std::max(kMarginFonts * font, half_count_label);
  layout.Counts = MakeCountAxis(data.First, data.Last, layout.PlotWidth(), font);
  return layout;
}

TChartData ThinForWidth(const TChartData& data, const TChartLayout& layout, double min_gap,
                        bool keep_near_best) {
  TChartData thin = data;
  thin.Counts.clear();
  const auto answer = [&data](int32_t drivers) {
    return drivers == data.Best || drivers == data.Service ||
           (data.LongRun != nullptr && drivers == data.LongRun->OptimumDrivers());
  };
  double last = -INFINITY;
  for (const TCountStats* c : data.Counts) {
    const double x = layout.X(c->Drivers);
    if (answer(c->Drivers)) {
      // The best, the long-run optimum and the service level's count
      // displace a neighbour too close.
      if (!thin.Counts.empty() && x - last < min_gap && thin.Counts.back()->Drivers != data.First &&
          !answer(thin.Counts.back()->Drivers)) {
        thin.Counts.pop_back();
      }
    } else if (x - last < min_gap && !(keep_near_best && c->NearBest)) {
      continue;
    }
    thin.Counts.push_back(c);
    last = x;
  }
  return thin;
}

std::string CostChartSvg(const TChartLayout& layout, const TChartData& data, std::string_view title,
                         std::string_view classes) {
  std::string out;
  const double height = layout.Size.CostHeight;
  OpenSvg(out, layout, height, title, classes);
  NearBestSvg(out, layout, data);
  ValueAxisSvg(out, layout, layout.Cost);
  BandSvg(out, layout, data);
  if (layout.Counts.SlotWidth() >= 8) ErrorBarsSvg(out, layout, data);
  MeanLineSvg(out, layout, data);
  LongRunLineSvg(out, layout, data);
  ServiceMarkSvg(out, layout, data, height);
  BestMarkSvg(out, layout, data.Best, height);
  MarksSvg(out, layout, data);
  CountAxisSvg(out, layout, height);
  out += "</svg>\n";
  return out;
}

std::string SplitChartSvg(const TChartLayout& layout, const TChartData& data,
                          std::string_view title, std::string_view classes) {
  std::string out;
  const double height = layout.Size.SplitHeight;
  OpenSvg(out, layout, height, title, classes);
  ValueAxisSvg(out, layout, layout.Split);
  SplitBarsSvg(out, layout, data);
  // The zero line again, over the bars, where negative parts meet positive.
  const double zero = Y(layout, layout.Split, 0);
  Line(out, layout.Left, zero, layout.Left + layout.PlotWidth(), zero,
       "stroke=\"#333\" stroke-width=\"1\"");
  BestMarkSvg(out, layout, data.Best, height);
  CountAxisSvg(out, layout, height);
  out += "</svg>\n";
  return out;
}

namespace {

// Every k-th of points cells of cell pixels is labelled, so that labels of
// label_size pixels keep kLabelGap apart.
std::size_t LabelEvery(std::size_t points, double cell, double label_size, double font) {
  const double need = label_size + kLabelGap * font;
  std::size_t k = 1;
  while (k < points && k * cell < need) k = k < 5 ? k + 1 : k * 2;
  return k;
}

double WidestValue(const TSweepAxis& axis, double font) {
  return std::max(EstimateTextWidth(FormatInteger(axis.From), font),
                  EstimateTextWidth(FormatInteger(axis.At(axis.Points() - 1)), font));
}

}  // namespace

std::string SweepAxisName(const TSweepAxis& axis) {
  switch (axis.Cost) {
    case TCostKind::kDriver:
      return "содержание водителя, руб./день";
    case TCostKind::kHired:
      return "содержание наемника, руб./день";
    case TCostKind::kPenalty:
      break;
  }
  return "невыполненный заказ, руб.";
}

std::string HeatColour(int64_t optimum, int64_t low, int64_t high) {
  const double t =
      high > low ? static_cast<double>(optimum - low) / static_cast<double>(high - low) : 0.5;
  // From #deebf7 to #08306b.
  const int rgb[3] = {static_cast<int>(std::lround(0xde + t * (0x08 - 0xde))),
                      static_cast<int>(std::lround(0xeb + t * (0x30 - 0xeb))),
                      static_cast<int>(std::lround(0xf7 + t * (0x6b - 0xf7)))};
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

std::string SweepChartSvg(const TSweepChartData& data, const TChartSize& size,
                          std::string_view title, std::string_view classes) {
  const double font = size.Font;
  const bool grid = data.Axes.size() == 2;
  const TSweepAxis& across = data.Axes.back();  // along the bottom
  const std::size_t columns = across.Points();
  const std::size_t rows = grid ? data.Axes.front().Points() : 1;
  int64_t low = INT64_MAX, high = INT64_MIN;
  for (const TSweepChartData::Point& p : data.Points) {
    low = std::min({low, p.Optimum, grid ? p.Optimum : p.BandLow});
    high = std::max({high, p.Optimum, grid ? p.Optimum : p.BandHigh});
  }
  if (data.Points.empty()) low = high = 0;
  // The side axis: counts, or the first cost's values.
  const TCountAxis counts =
      MakeCountAxis(static_cast<int32_t>(low), static_cast<int32_t>(high), size.CostHeight, font);
  double side_label = 0;
  if (grid) {
    side_label = WidestValue(data.Axes.front(), font);
  } else {
    for (const TTick& tick : counts.Ticks) {
      side_label = std::max(side_label, EstimateTextWidth(tick.Label, font));
    }
  }
  TChartLayout layout;
  layout.Size = size;
  layout.Left = side_label + 14;
  layout.Right = std::max(kMarginFonts * font, WidestValue(across, font) / 2 + 4);
  const double width = layout.PlotWidth(), height = size.CostHeight;
  const double top = Top(layout), bottom = top + height;
  const double cell_w = width / static_cast<double>(columns);
  const double cell_h = height / static_cast<double>(rows);
  const auto x_of = [&](std::size_t column) { return layout.Left + column * cell_w; };
  const auto y_of_count = [&](int64_t drivers) { return bottom - counts.At(drivers); };
  std::string out;
  OpenSvg(out, layout, height, title, classes);
  Text(out, 4, font + 2, "start",
       grid ? SweepAxisName(data.Axes.front()) : std::string("оптимум, водителей"),
       " font-weight=\"bold\"");
  if (grid) {
    for (std::size_t r = 0; r < rows; ++r) {
      const double y = bottom - (r + 1) * cell_h;
      for (std::size_t c = 0; c < columns;) {
        const int64_t optimum = data.Points[r * columns + c].Optimum;
        std::size_t end = c + 1;
        while (end < columns && data.Points[r * columns + end].Optimum == optimum) ++end;
        Rect(out, x_of(c), y, (end - c) * cell_w, cell_h,
             "class=\"sweep-cell\" data-optimum=\"" + std::to_string(optimum) + "\" fill=\"" +
                 HeatColour(optimum, low, high) + "\"");
        c = end;
      }
    }
    const std::size_t every = LabelEvery(rows, cell_h, font * 1.2, font);
    for (std::size_t r = 0; r < rows; r += every) {
      Text(out, layout.Left - 6, bottom - (r + 0.5) * cell_h + font * 0.35, "end",
           FormatInteger(data.Axes.front().At(r)));
    }
  } else {
    for (const TTick& tick : counts.Ticks) {
      const double y = bottom - tick.Position;
      Line(out, layout.Left, y, layout.Left + width, y, "stroke=\"#ddd\" stroke-width=\"1\"");
      Text(out, layout.Left - 6, y + font * 0.35, "end", tick.Label);
    }
    const double slot = counts.SlotWidth();
    for (std::size_t c = 0; c < columns;) {
      const TSweepChartData::Point& p = data.Points[c];
      std::size_t end = c + 1;
      while (end < columns && data.Points[end].BandLow == p.BandLow &&
             data.Points[end].BandHigh == p.BandHigh) {
        ++end;
      }
      Rect(out, x_of(c), y_of_count(p.BandHigh) - slot / 2, (end - c) * cell_w,
           (p.BandHigh - p.BandLow + 1) * slot, "class=\"sweep-band\" fill=\"#dcefd6\"");
      c = end;
    }
    out +=
        "<polyline class=\"sweep-optimum\" fill=\"none\" stroke=\"#1f4e79\" "
        "stroke-width=\"2\" points=\"";
    for (std::size_t c = 0; c < columns; ++c) {
      const double y = y_of_count(data.Points[c].Optimum);
      out += Px(x_of(c)) + "," + Px(y) + " " + Px(x_of(c + 1)) + "," + Px(y) + " ";
    }
    out += "\"/>\n";
  }
  Line(out, layout.Left, bottom, layout.Left + width, bottom, "stroke=\"#555\"");
  const std::size_t every = LabelEvery(columns, cell_w, WidestValue(across, font), font);
  for (std::size_t c = 0; c < columns; c += every) {
    const double x = x_of(c) + cell_w / 2;
    Line(out, x, bottom, x, bottom + 4, "stroke=\"#555\"");
    Text(out, x, bottom + 8 + font, "middle", FormatInteger(across.At(c)));
  }
  Text(out, layout.Left + width / 2, bottom + 12 + 2 * font, "middle", SweepAxisName(across),
       " font-weight=\"bold\"");
  out += "</svg>\n";
  return out;
}
