#include "page/svg_parts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "messages/figures.h"
#include "page/markup.h"
#include "platform/translation.h"

// The parts' colours, as the page's style fills the bars: #4e79a7, #f28e2b
// and #e15759.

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
             std::string_view title, std::string_view classes, std::string_view attributes) {
  const double height = Top(layout) + plot_height + kBottomFonts * layout.Size.Font;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart " + std::string(classes) +
         "\" viewBox=\"0 0 " + Px(layout.Size.Width) + " " + Px(height) + "\" width=\"" +
         Px(layout.Size.Width) + "\" height=\"" + Px(height) + "\"" + std::string(attributes) +
         " role=\"img\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" +
         Px(layout.Size.Font) + "\">\n<title>" + EscapeMarkup(title) + "</title>\n";
}

// The axes' scales, for the page's script to draw again at other costs:
// y = bottom - (amount - low) / (high - low) x length, and x = left +
// (count - first + 0.5) x slot, up to the last count. A log scale ends in
// "log": y = bottom - log(amount / low) / log(high / low) x length, and
// x = left + length x log(1 + count + 0.5 - first) / log(last - first + 2),
// the plot's length where the slot would be.
std::string Scales(const TChartLayout& layout, double height, const TValueAxis& axis) {
  std::string scales = " data-y=\"";
  for (const std::string& piece :
       {Px(Top(layout) + height), Plain(axis.Low), Plain(axis.High), Px(axis.Length)}) {
    scales.append(piece).append(" ");
  }
  scales.back() = '"';
  if (axis.Log) scales.insert(scales.size() - 1, " log");
  const TCountAxis& counts = layout.Counts;
  scales.append(" data-x=\"").append(Px(layout.Left)).append(" ");
  scales.append(std::to_string(counts.First)).append(" ");
  scales.append(Plain(counts.Log ? counts.Length : counts.SlotWidth())).append(" ");
  scales.append(std::to_string(counts.Last)).append(counts.Log ? " log\"" : "\"");
  return scales;
}

std::string Scales(const TChartLayout& layout, double height) {
  return Scales(layout, height, layout.Cost);
}

void Text(std::string& out, double x, double y, std::string_view anchor, std::string_view text,
          std::string_view extra) {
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
    if (!tick.Label.empty()) Text(out, layout.Left - 6, y + font * 0.35, "end", tick.Label);
  }
  Text(out, 4, font + 2, "start", axis.Log ? Tr("roubles a day (log scale)") : Tr("roubles a day"),
       " font-weight=\"bold\"");
}

// The count labels under the plot, with the axis title beneath them.
void CountAxisSvg(std::string& out, const TChartLayout& layout, double plot_height) {
  const double font = layout.Size.Font;
  const double bottom = Top(layout) + plot_height;
  Line(out, layout.Left, bottom, layout.Left + layout.PlotWidth(), bottom, "stroke=\"#555\"");
  for (const TTick& tick : layout.Counts.Ticks) {
    const double x = layout.Left + tick.Position;
    Line(out, x, bottom, x, bottom + 4, "stroke=\"#555\"");
    if (!tick.Label.empty()) Text(out, x, bottom + 8 + font, "middle", tick.Label);
  }
  // Under the plot's middle, or as near it as a long title fits the chart.
  const std::string_view title =
      layout.Counts.Log ? Tr("permanent drivers kept (log scale)") : Tr("permanent drivers kept");
  const double half = EstimateTextWidth(title, font) / 2 + 2;
  const double middle = layout.Left + layout.PlotWidth() / 2;
  Text(out, std::clamp(middle, half, std::max(half, layout.Size.Width - half)),
       bottom + 12 + 2 * font, "middle", title, " font-weight=\"bold\"");
}

// A label centred on x above the plot, kept inside the plot's width.
static void TopLabel(std::string& out, const TChartLayout& layout, double x, const std::string& label,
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
  const std::string label = Format(Tr("simulation: {1}"), FormatInteger(data.Best));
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

