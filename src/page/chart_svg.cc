#include "page/chart_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/exact_analysis.h"
#include "messages/figures.h"
#include "page/markup.h"
#include "platform/translation.h"

namespace {

// Rows for the unit and the best count's label, and under the plot for the
// count labels and the axis title, in font sizes.
constexpr double kTopFonts = 3;
constexpr double kBottomFonts = 3.7;
constexpr double kMarginFonts = 2;

// The parts' colours, as the page's style fills the bars: #4e79a7, #f28e2b
// and #e15759.
// The answer black, the run's best vermillion and the long run bluish
// green: told apart with every kind of colour blindness, and by shape too.
constexpr const char* kAnswerColour = "#000000";
constexpr const char* kBestColour = "#d55e00";
constexpr const char* kLongRunColour = "#009e73";

// The shortest text that reads back as value, for the page's script.
std::string Plain(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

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
             std::string_view title, std::string_view classes, std::string_view attributes = {}) {
  const double height = Top(layout) + plot_height + kBottomFonts * layout.Size.Font;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart " + std::string(classes) +
         "\" viewBox=\"0 0 " + Px(layout.Size.Width) + " " + Px(height) + "\" width=\"" +
         Px(layout.Size.Width) + "\" height=\"" + Px(height) + "\"" + std::string(attributes) +
         " role=\"img\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" +
         Px(layout.Size.Font) + "\">\n<title>" + EscapeMarkup(title) + "</title>\n";
}

// The axes' scales, for the page's script to draw again at other costs:
// y = bottom - (amount - low) / (high - low) x length, and x = left +
// (count - first + 0.5) x slot, up to the last count.
std::string Scales(const TChartLayout& layout, double height, const TValueAxis& axis) {
  std::string scales = " data-y=\"";
  for (const std::string& piece :
       {Px(Top(layout) + height), Plain(axis.Low), Plain(axis.High), Px(axis.Length)}) {
    scales.append(piece).append(" ");
  }
  scales.back() = '"';
  scales.append(" data-x=\"").append(Px(layout.Left)).append(" ");
  scales.append(std::to_string(layout.Counts.First)).append(" ");
  scales.append(Plain(layout.Counts.SlotWidth())).append(" ");
  scales.append(std::to_string(layout.Counts.Last)).append("\"");
  return scales;
}

std::string Scales(const TChartLayout& layout, double height) {
  return Scales(layout, height, layout.Cost);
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

// A label centred on x above the plot, kept inside the plot's width.
void TopLabel(std::string& out, const TChartLayout& layout, double x, const std::string& label,
              std::string_view extra) {
  const double half = EstimateTextWidth(label, layout.Size.Font) / 2;
  const double low = layout.Left + half;
  const double centre = std::clamp(x, low, std::max(low, layout.Size.Width - layout.Right - half));
  Text(out, centre, Top(layout) - 6, "middle", label, extra);
}

// The answer's solid line across the plot, labelled above it; the run's
// best, where it differs, dashed, labelled inside the plot on the side away
// from the answer, so that the two labels never meet.
void AnswerLinesSvg(std::string& out, const TChartLayout& layout, const TChartData& data,
                    double plot_height) {
  const double top = Top(layout), font = layout.Size.Font;
  if (data.Answer >= data.First && data.Answer <= data.Last) {
    const double x = layout.X(data.Answer);
    out += "<line class=\"answer-line\" data-drivers=\"" + std::to_string(data.Answer) +
           "\" x1=\"" + Px(x) + "\" y1=\"" + Px(top) + "\" x2=\"" + Px(x) + "\" y2=\"" +
           Px(top + plot_height) + "\" stroke=\"" + kAnswerColour + "\" stroke-width=\"2\"/>\n";
    TopLabel(
        out, layout, x, Format(Tr("answer: {1}"), FormatInteger(data.Answer)),
        std::string(" class=\"answer-label\" fill=\"") + kAnswerColour + "\" font-weight=\"bold\"");
  }
  if (data.Best == data.Answer) return;
  const double x = layout.X(data.Best);
  out += "<line class=\"best-line\" data-drivers=\"" + std::to_string(data.Best) + "\" x1=\"" +
         Px(x) + "\" y1=\"" + Px(top) + "\" x2=\"" + Px(x) + "\" y2=\"" + Px(top + plot_height) +
         "\" stroke=\"" + kBestColour + "\" stroke-width=\"1.5\" stroke-dasharray=\"6 3\"/>\n";
  const std::string label = "моделирование: " + FormatInteger(data.Best);
  const double width = EstimateTextWidth(label, font);
  const double plot_right = layout.Left + layout.PlotWidth();
  // Right of its line when the answer is to the left, else left of it;
  // turned round where the plot has no room on that side.
  bool right = data.Best > data.Answer;
  if (right && x + 4 + width > plot_right) right = false;
  if (!right && x - 4 - width < layout.Left) right = true;
  const double at =
      right ? std::min(x + 4, plot_right - width) : std::max(x - 4, layout.Left + width);
  Text(out, at, top + font + 2, right ? "start" : "end", label,
       std::string(" class=\"best-label\" fill=\"") + kBestColour +
           "\" font-weight=\"bold\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\"");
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
         "\" stroke=\"#9467bd\" stroke-width=\"2.5\" stroke-dasharray=\"3 3\"/>\n";
  // Labelled inside the plot at its foot, so that it meets neither the
  // answer's label above nor the count labels below.
  const std::string label = "≤ " + data.ServiceLimit + " %: " + FormatInteger(data.Service);
  const double width = EstimateTextWidth(label, layout.Size.Font);
  const double plot_right = layout.Left + layout.PlotWidth();
  const bool right = x + 4 + width <= plot_right;
  Text(out, right ? x + 4 : std::max(x - 4, layout.Left + width), top + plot_height - 6,
       right ? "start" : "end", label,
       " class=\"service-label\" fill=\"#6a3d9a\" font-weight=\"bold\" stroke=\"#fff\" "
       "stroke-width=\"3\" paint-order=\"stroke\"");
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
  const std::string head = FormatInteger(c.Drivers) + " вод.";
  const std::string interval = FormatRange(FormatAmount(c.Ci95Low), FormatAmount(c.Ci95High));
  const int64_t i = run != nullptr ? c.Drivers - run->First : -1;
  if (i >= 0 && i < static_cast<int64_t>(run->size())) {
    return Format(Tr("{1}: exactly {2}; simulated {3} ({4}) roubles a day"), head,
                  FormatAmount(static_cast<double>(run->DayCost(static_cast<std::size_t>(i)))),
                  FormatAmount(c.MeanDayCost), interval);
  }
  return head + ": " + FormatAmount(c.MeanDayCost) + " руб./день, 95 %: " + interval;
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

// A ring round the answer: on the long-run curve when it comes from the long
// run, else round the run's mean.
void AnswerMarkSvg(std::string& out, const TChartLayout& layout, const TChartData& data) {
  if (data.Answer < data.First || data.Answer > data.Last) return;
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
  if (!std::isfinite(cost)) return;
  const double radius = std::clamp(DrawnSlot(layout, data) * 0.3, 1.5, 4.5) + 5;
  out += "<circle class=\"answer-mark\" data-drivers=\"" + std::to_string(data.Answer) +
         "\" cx=\"" + Px(layout.X(data.Answer)) + "\" cy=\"" + Px(Y(layout, layout.Cost, cost)) +
         "\" r=\"" + Px(radius) + "\" fill=\"none\" stroke=\"" + kAnswerColour +
         "\" stroke-width=\"2.5\"/>\n";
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
  ValueAxisSvg(out, layout, layout.Cost);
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
  CountAxisSvg(out, layout, height);
  out += "</svg>\n";
  return out;
}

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
      return "содержание водителя, руб./день";
    case TCostKind::kHired:
      return "содержание наёмника, руб./день";
    case TCostKind::kPenalty:
      break;
  }
  return "невыполненный заказ, руб.";
}

namespace {

double HeatShare(int64_t optimum, int64_t low, int64_t high) {
  return high > low ? static_cast<double>(optimum - low) / static_cast<double>(high - low) : 0.5;
}

}  // namespace

std::string HeatColour(int64_t optimum, int64_t low, int64_t high) {
  // Viridis, reversed: its lightness falls steadily, so the order reads in
  // grey too, and its hue turns, so that neighbours differ more than in one
  // hue's shades.
  static constexpr int kStops[][3] = {{0xfd, 0xe7, 0x25},
                                      {0x5e, 0xc9, 0x62},
                                      {0x21, 0x91, 0x8c},
                                      {0x3b, 0x52, 0x8b},
                                      {0x44, 0x01, 0x54}};
  const double t = HeatShare(optimum, low, high) * (std::size(kStops) - 1);
  const auto k = std::min<std::size_t>(static_cast<std::size_t>(t), std::size(kStops) - 2);
  const double f = t - static_cast<double>(k);
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    rgb[i] = static_cast<int>(std::lround(kStops[k][i] + f * (kStops[k + 1][i] - kStops[k][i])));
  }
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

bool DarkHeatColour(int64_t optimum, int64_t low, int64_t high) {
  return HeatShare(optimum, low, high) > 0.4;
}

std::string SweepChartSvg(const TSweepChartData& data, const TChartSize& size,
                          std::string_view title, std::string_view classes,
                          const std::vector<int64_t>& own) {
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
  // Where a cost's value lies, for the page's script to move the marks of
  // the costs now set: for each axis its cost (0 driver, 1 hired, 2
  // penalty), first value, step, the pixel of its start, a cell's size and
  // the cells; and for one cost the counts' scale, bottom - (count - first
  // + 0.5) x slot.
  std::string scales = " data-across=\"";
  for (const double v : {static_cast<double>(static_cast<int>(across.Cost)),
                         static_cast<double>(across.From), static_cast<double>(across.Step),
                         layout.Left, cell_w, static_cast<double>(columns)}) {
    scales.append(Plain(v)).append(" ");
  }
  scales.back() = '"';
  scales.append(grid ? " data-side=\"" : " data-counts=\"");
  const std::vector<double> side =
      grid ? std::vector<double>{static_cast<double>(static_cast<int>(data.Axes.front().Cost)),
                                 static_cast<double>(data.Axes.front().From),
                                 static_cast<double>(data.Axes.front().Step), bottom, cell_h,
                                 static_cast<double>(rows)}
           : std::vector<double>{bottom, static_cast<double>(counts.First), counts.SlotWidth()};
  for (const double v : side) scales.append(Plain(v)).append(" ");
  scales.back() = '"';
  std::string out;
  OpenSvg(out, layout, height, title, classes, scales);
  Text(out, 4, font + 2, "start",
       grid ? SweepAxisName(data.Axes.front()) : std::string("оптимум, водителей"),
       " font-weight=\"bold\"");
  // Where a cost's own value lies, in cells from the axis's first point;
  // empty outside the sweep.
  const auto own_at = [&own](const TSweepAxis& axis, std::size_t k) -> std::optional<double> {
    if (k >= own.size()) return std::nullopt;
    const double at = static_cast<double>(own[k] - axis.From) / static_cast<double>(axis.Step);
    if (at < -0.5 || at > static_cast<double>(axis.Points()) - 0.5) return std::nullopt;
    return at + 0.5;
  };
  const std::optional<double> own_across = own_at(across, data.Axes.size() - 1);
  const auto ring = [&out, font](double x, double y) {
    out += "<circle class=\"answer-mark\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
           Px(font * 0.6) + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"2.5\"/>\n";
  };
  if (grid) {
    struct CellLabel {
      double x, y;
      std::string text;
      bool dark;
    };
    std::vector<CellLabel> cell_labels;
    for (std::size_t r = 0; r < rows; ++r) {
      const double y = bottom - (r + 1) * cell_h;
      for (std::size_t c = 0; c < columns;) {
        const int64_t optimum = data.Points[r * columns + c].Optimum;
        std::size_t end = c + 1;
        while (end < columns && data.Points[r * columns + end].Optimum == optimum) ++end;
        Rect(out, x_of(c), y, (end - c) * cell_w, cell_h,
             "class=\"sweep-cell\" data-optimum=\"" + std::to_string(optimum) + "\" fill=\"" +
                 HeatColour(optimum, low, high) + "\"");
        const std::string label = FormatInteger(optimum);
        if (cell_h >= font * 1.1 &&
            (end - c) * cell_w >= EstimateTextWidth(label, font) + kLabelGap * font) {
          cell_labels.push_back({(x_of(c) + x_of(end)) / 2, y + cell_h / 2 + font * 0.35, label,
                                 DarkHeatColour(optimum, low, high)});
        }
        c = end;
      }
    }
    for (const CellLabel& l : cell_labels) {
      Text(out, l.x, l.y, "middle", l.text,
           l.dark ? " class=\"cell-label\" fill=\"#fff\"" : " class=\"cell-label\" fill=\"#000\"");
    }
    const std::optional<double> own_side = own_at(data.Axes.front(), 0);
    if (own_across && own_side) {
      const double x = layout.Left + *own_across * cell_w, y = bottom - *own_side * cell_h;
      // White under black: the ring shows on the darkest cell as on the lightest.
      out += "<circle class=\"answer-under\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" + Px(font * 0.6) +
             "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"5\"/>\n";
      ring(x, y);
    }
    for (const int64_t v : RoundLabels(data.Axes.front(), cell_h, font * 1.2, font)) {
      Text(out, layout.Left - 6, bottom - SweepOffset(data.Axes.front(), v) * cell_h + font * 0.35,
           "end", FormatInteger(v));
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
    if (own_across) {
      const double x = layout.Left + *own_across * cell_w;
      Line(out, x, top, x, bottom,
           "class=\"own-cost\" stroke=\"#000\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"");
      const auto column = std::min<std::size_t>(static_cast<std::size_t>(*own_across), columns - 1);
      ring(x, y_of_count(data.Points[column].Optimum));
    }
  }
  Line(out, layout.Left, bottom, layout.Left + width, bottom, "stroke=\"#555\"");
  for (const int64_t v : RoundLabels(across, cell_w, WidestValue(across, font), font)) {
    const double x = layout.Left + SweepOffset(across, v) * cell_w;
    Line(out, x, bottom, x, bottom + 4, "stroke=\"#555\"");
    Text(out, x, bottom + 8 + font, "middle", FormatInteger(v));
  }
  Text(out, layout.Left + width / 2, bottom + 12 + 2 * font, "middle", SweepAxisName(across),
       " font-weight=\"bold\"");
  out += "</svg>\n";
  return out;
}
