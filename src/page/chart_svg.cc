#include "page/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/exact_analysis.h"
#include "messages/figures.h"
#include "page/markup.h"
#include "page/svg_parts.h"
#include "platform/translation.h"

namespace {

// The near-best set as shaded spans, from the whole set rather than the
// drawn counts; spans closer than a pixel are drawn as one.
void NearBestSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  if (data.NearBest == nullptr) return;
  const std::vector<int32_t>& near = *data.NearBest;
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
    const double x1 = layout.Left + layout.Counts.Edge(static_cast<double>(low));
    const double x2 = layout.Left + layout.Counts.Edge(static_cast<double>(high) + 1);
    if (x1 > right + 0.5) {
      flush();
      left = x1;
    }
    right = x2;
  }
  flush();
}

// The close-up's counts as a band over the plot's height, a grey veil over
// the near-best shade, at least a few pixels wide so that it shows where
// the close-up sits on a million counts.
void CloseUpSpanSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  const int64_t low = std::max(data.SpanFirst, data.First);
  const int64_t high = std::min(data.SpanLast, data.Last);
  if (low > high) return;
  double x1 = layout.Left + layout.Counts.Edge(static_cast<double>(low));
  double x2 = layout.Left + layout.Counts.Edge(static_cast<double>(high) + 1);
  constexpr double kLeast = 4;
  if (x2 - x1 < kLeast) {
    const double middle = (x1 + x2) / 2;
    x1 = std::max(layout.Left, middle - kLeast / 2);
    x2 = std::min(layout.Left + layout.PlotWidth(), x1 + kLeast);
  }
  Rect(out, x1, Top(layout), x2 - x1, layout.Cost.Length,
       "class=\"close-up-span\" fill=\"#000\" fill-opacity=\"0.08\" stroke=\"#555\" "
       "stroke-dasharray=\"4 3\"");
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
  std::string drawn;
  for (const TCountStats* c : data.Counts) {
    const int64_t i = c->Drivers - run->First;
    if (i < 0 || i >= static_cast<int64_t>(run->size())) continue;
    if (!drawn.empty()) drawn += ' ';
    drawn += std::to_string(c->Drivers);
  }
  out += "<polyline class=\"long-run\" data-counts=\"" + drawn + "\" fill=\"none\" stroke=\"" +
         std::string(kLongRunColour) + "\" stroke-width=\"2\" stroke-dasharray=\"8 4\" points=\"";
  for (const TCountStats* c : data.Counts) {
    const int64_t i = c->Drivers - run->First;
    if (i < 0 || i >= static_cast<int64_t>(run->size())) continue;
    const double cost = static_cast<double>(run->DayCost(static_cast<std::size_t>(i)));
    out += Px(layout.X(c->Drivers)) + "," + Px(Y(layout, layout.Cost, cost)) + " ";
  }
  out += "\"/>\n";
}

// A point's tip: the exact long-run cost where the long run has the count,
// then the simulated mean and its interval.
std::string CountTitle(const TCountStats& c, const TLongRun* run) {
  const std::string interval = FormatRange(FormatAmount(c.Ci95Low), FormatAmount(c.Ci95High));
  const int64_t i = run != nullptr ? c.Drivers - run->First : -1;
  if (i >= 0 && i < static_cast<int64_t>(run->size())) {
    return Format(TrN(c.Drivers, "{1} driver: exactly {2}; simulated {3} ({4}) roubles a day",
                      "{1} drivers: exactly {2}; simulated {3} ({4}) roubles a day"),
                  FormatInteger(c.Drivers),
                  FormatAmount(static_cast<double>(run->DayCost(static_cast<std::size_t>(i)))),
                  FormatAmount(c.MeanDayCost), interval);
  }
  return Format(TrN(c.Drivers, "{1} driver: {2} roubles a day, 95 %: {3}",
                    "{1} drivers: {2} roubles a day, 95 %: {3}"),
                FormatInteger(c.Drivers), FormatAmount(c.MeanDayCost), interval);
}

// The width each drawn count has to itself.
double DrawnSlot(const TChartLayout& layout, const TChartData& data) {
  return std::max(
      layout.Counts.SlotWidth(),
      layout.PlotWidth() / static_cast<double>(std::max<std::size_t>(data.Counts.size(), 1)));
}

// tips: each point carries its tip as a title. The narrow charts leave it to
// the wide ones, which hold every point they draw, so that a page of many
// counts stays small; the page's script finds it there.
void MarksSvg(std::string& out, const TChartLayout& layout, const TChartData& data, bool tips) {
  const double radius = std::clamp(DrawnSlot(layout, data) * 0.3, 1.5, 4.5);
  for (const TCountStats* c : data.Counts) {
    const bool best = c->Drivers == data.Best;
    const double x = layout.X(c->Drivers), y = Y(layout, layout.Cost, c->MeanDayCost);
    out += "<circle class=\"count" + std::string(best ? " best" : "") + "\" data-drivers=\"" +
           std::to_string(c->Drivers) + "\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
           Px(best ? radius + 1 : radius) + "\"";
    out += tips ? "><title>" + EscapeMarkup(CountTitle(*c, data.LongRun)) + "</title></circle>\n"
                : "/>\n";
    if (!best || data.Best == data.Answer) continue;
    const double d = radius + 6;
    out += "<path class=\"best-mark\" data-drivers=\"" + std::to_string(c->Drivers) + "\" d=\"M" +
           Px(x) + " " + Px(y - d) + " L" + Px(x + d) + " " + Px(y) + " L" + Px(x) + " " +
           Px(y + d) + " L" + Px(x - d) + " " + Px(y) + " Z\" fill=\"none\" stroke=\"" +
           kBestColour + "\" stroke-width=\"2\"/>\n";
  }
}

struct TRing {
  double X = 0, Y = 0, Radius = 0;
};

// The ring round the answer: on the long-run curve when it comes from the
// long run, else round the run's mean; none where the answer is not drawn.
std::optional<TRing> AnswerRing(const TChartLayout& layout, const TChartData& data) {
  if (data.Answer < data.First || data.Answer > data.Last) return std::nullopt;
  double cost = NAN;
  const TLongRun* run = data.LongRun;
  const int64_t i = run != nullptr ? data.Answer - run->First : -1;
  if (data.AnswerFromLongRun && i >= 0 && i < static_cast<int64_t>(run->size())) {
    cost = static_cast<double>(run->DayCost(static_cast<std::size_t>(i)));
  } else {
    for (const TCountStats* c : data.Counts) {
      if (c->Drivers == data.Answer) cost = c->MeanDayCost;
    }
  }
  if (!std::isfinite(cost)) return std::nullopt;
  const double radius = std::clamp(DrawnSlot(layout, data) * 0.3, 1.5, 4.5) + 5;
  return TRing{layout.X(data.Answer), Y(layout, layout.Cost, cost), radius};
}

void AnswerMarkSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  const std::optional<TRing> ring = AnswerRing(layout, data);
  if (!ring) return;
  out += "<circle class=\"answer-mark\" data-drivers=\"" + std::to_string(data.Answer) +
         "\" cx=\"" + Px(ring->X) + "\" cy=\"" + Px(ring->Y) + "\" r=\"" + Px(ring->Radius) +
         "\" fill=\"none\" stroke=\"" + kAnswerColour + "\" stroke-width=\"2.5\"/>\n";
}

// Whether a tick label's box, as the axes drawn it, comes within a pixel
// of the ring's box.
bool Meets(const TRing& ring, double left, double right, double top, double bottom) {
  return left < ring.X + ring.Radius + 1 && right > ring.X - ring.Radius - 1 &&
         top < ring.Y + ring.Radius + 1 && bottom > ring.Y - ring.Radius - 1;
}

// The layout with the tick labels the answer's ring would cover left blank:
// at the plot's corner the ring of a cheap first count can reach the lowest
// amount or the first count, and the answer matters more than one tick.
TChartLayout ClearOfTheRing(TChartLayout layout, const TChartData& data) {
  const std::optional<TRing> ring = AnswerRing(layout, data);
  if (!ring) return layout;
  const double font = layout.Size.Font;
  for (TTick& tick : layout.Cost.Ticks) {
    const double base = Y(layout, layout.Cost, tick.Value) + font * 0.35;
    const double right = layout.Left - 6;
    if (Meets(*ring, right - EstimateTextWidth(tick.Label, font), right, base - font, base)) {
      tick.Label.clear();
    }
  }
  const double base = Top(layout) + layout.Size.CostHeight + 8 + font;
  for (TTick& tick : layout.Counts.Ticks) {
    const double half = EstimateTextWidth(tick.Label, font) / 2;
    const double x = layout.Left + tick.Position;
    if (Meets(*ring, x - half, x + half, base - font, base)) tick.Label.clear();
  }
  return layout;
}

}  // namespace

TChartLayout MakeChartLayout(const TChartData& data, const TChartSize& size) {
  TValueRange cost = data.Cost, split = data.Split;
  if (cost.Empty()) cost.Low = cost.High = 0;
  if (split.Empty()) split.Low = split.High = 0;
  TChartLayout layout;
  layout.Size = size;
  const double font = size.Font;
  const bool log_cost = data.LogCost && cost.Low > 0 && cost.High > kLogCostRatio * cost.Low;
  layout.Cost = log_cost ? MakeLogValueAxis(cost.Low, cost.High, size.CostHeight, font)
                    : MakeValueAxis(cost.Low, cost.High, size.CostHeight, font);
  layout.Split = MakeValueAxis(split.Low, split.High, size.SplitHeight, font);
  double widest = EstimateTextWidth(Tr("roubles a day"), font) - 10;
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
  layout.Counts = data.LogCounts ? MakeLogCountAxis(data.First, data.Last, layout.PlotWidth(), font)
                                 : MakeCountAxis(data.First, data.Last, layout.PlotWidth(), font);
  return layout;
}

TChartData ThinForWidth(const TChartData& data, const TChartLayout& layout, double min_gap,
                        bool keep_near_best) {
  TChartData thin = data;
  thin.Counts.clear();
  const auto answer = [&data](int32_t drivers) {
    return drivers == data.Best || drivers == data.Answer || drivers == data.Service ||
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
  OpenSvg(out, layout, height, title, classes, Scales(layout, height));
  // Counts dearer than the axis holds (a close-up's) end at the plot's edge.
  std::string clip = "clip-" + std::string(classes);
  std::replace(clip.begin(), clip.end(), ' ', '-');
  // The marks' clip leaves room for the rings round marks at the edge.
  const double room = 12;
  out += "<clipPath id=\"" + clip + "\">";
  Rect(out, layout.Left, Top(layout), layout.PlotWidth(), height, "");
  out += "</clipPath>\n<clipPath id=\"" + clip + "-marks\">";
  Rect(out, layout.Left - room, Top(layout) - room, layout.PlotWidth() + 2 * room,
       height + 2 * room, "");
  out += "</clipPath>\n";
  NearBestSvg(out, layout, data);
  CloseUpSpanSvg(out, layout, data);
  const TChartLayout labelled = ClearOfTheRing(layout, data);
  ValueAxisSvg(out, labelled, labelled.Cost);
  out += "<g clip-path=\"url(#" + clip + ")\">\n";
  BandSvg(out, layout, data);
  if (layout.Counts.SlotWidth() >= 8) ErrorBarsSvg(out, layout, data);
  MeanLineSvg(out, layout, data);
  LongRunLineSvg(out, layout, data);
  out += "</g>\n";
  ServiceMarkSvg(out, layout, data, height);
  AnswerLinesSvg(out, layout, data, height);
  out += "<g clip-path=\"url(#" + clip + "-marks)\">\n";
  MarksSvg(out, layout, data, classes.find("narrow") == std::string_view::npos);
  AnswerMarkSvg(out, layout, data);
  out += "</g>\n";
  CountAxisSvg(out, labelled, height);
  out += "</svg>\n";
  return out;
}

