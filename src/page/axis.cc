#include "page/axis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "messages/figures.h"
#include "platform/cp1251.h"

namespace {

// The next nice number above a nice step: 1 → 2 → 2.5 → 5 → 10 (for whole
// steps 2 → 5 below ten, since a count cannot be 2.5).
double NextNiceStep(double step, bool whole) {
  return NiceStepAtLeast(step * 1.1, whole);
}

// Decimals that show every multiple of a nice step exactly: one more than
// the step's power for a quarter step such as 0.25.
int StepDecimals(double step) {
  int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  const double scaled = step * std::pow(10.0, decimals);
  if (std::fabs(scaled - std::round(scaled)) > 1e-6 * scaled) ++decimals;
  return decimals;
}

// a / b rounded down (b > 0).
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && a < 0);
}

}  // namespace

double EstimateTextWidth(std::string_view utf8, double font_size) {
  double ems = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int32_t cp = cp1251::DecodeUtf8(utf8, pos);
    if (cp == ' ' || cp == 0xA0 || cp == ',' || cp == '.' || cp == ':') {
      ems += 0.35;
    } else if (cp >= '0' && cp <= '9') {
      ems += 0.65;
    } else {
      ems += 0.8;  // letters, the minus sign and anything else
    }
  }
  return ems * font_size;
}

double NiceStepAtLeast(double step, bool whole) {
  double power = std::pow(10.0, std::floor(std::log10(step)));
  // log10 may land a hair off for exact powers of ten.
  while (power > step) power /= 10;
  while (power * 10 <= step) power *= 10;
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (factor == 2.5 && whole && power < 10) continue;
    if (factor * power >= step) return factor * power;
  }
  return 10 * power;
}

TValueAxis MakeValueAxis(double data_low, double data_high, double length, double font_size) {
  if (data_low > data_high) std::swap(data_low, data_high);
  const double magnitude = std::max(std::fabs(data_low), std::fabs(data_high));
  // Steps finer than a billionth of the amounts could not be told apart in
  // a double, nor on screen.
  const double least_span = magnitude > 0 ? magnitude * 1e-9 : 1;
  if (data_high - data_low < least_span) {
    const double middle = data_low / 2 + data_high / 2;
    const double half = magnitude > 0 ? magnitude * 0.1 : 1;
    data_low = middle - half;
    data_high = middle + half;
  }
  const double min_spacing = kValueTickSpacing * font_size;
  const double intervals = std::max(1.0, std::floor(length / min_spacing));
  TValueAxis axis;
  axis.Length = length;
  axis.Step = NiceStepAtLeast((data_high - data_low) / intervals);
  for (;;) {
    axis.Low = std::floor(data_low / axis.Step) * axis.Step;
    axis.High = std::ceil(data_high / axis.Step) * axis.Step;
    if (axis.High == axis.Low) axis.High = axis.Low + axis.Step;
    if (axis.Step * length / (axis.High - axis.Low) >= min_spacing) break;
    axis.Step = NextNiceStep(axis.Step, false);
  }
  const int decimals = StepDecimals(axis.Step);
  const auto first = static_cast<int64_t>(std::llround(axis.Low / axis.Step));
  const auto last = static_cast<int64_t>(std::llround(axis.High / axis.Step));
  for (int64_t i = first; i <= last; ++i) {
    const double value = static_cast<double>(i) * axis.Step;
    axis.Ticks.push_back({value, axis.At(value), FormatNumber(value, decimals)});
  }
  return axis;
}

TCountAxis MakeCountAxis(int32_t first, int32_t last, double length, double font_size) {
  TCountAxis axis;
  axis.First = first;
  axis.Last = last;
  axis.Length = length;
  const double gap = kLabelGap * font_size;
  int64_t low = 0, high = 0;  // the first and last multiples of Step
  for (axis.Step = 1;; axis.Step = static_cast<int64_t>(NextNiceStep(static_cast<double>(axis.Step), true))) {
    low = -FloorDiv(-int64_t{first}, axis.Step) * axis.Step;
    high = FloorDiv(last, axis.Step) * axis.Step;
    if (low > high) break;
    // The widest labels are at the ends: the most digits, and the sign.
    const double widest = std::max(EstimateTextWidth(FormatInteger(low), font_size),
                                   EstimateTextWidth(FormatInteger(high), font_size));
    if (axis.Step * axis.SlotWidth() >= widest + gap) break;
  }
  for (int64_t n = low; n <= high; n += axis.Step) {
    axis.Ticks.push_back({static_cast<double>(n), axis.At(n), FormatInteger(n)});
  }
  // An axis narrower than any label: the first count alone keeps one.
  if (axis.Ticks.empty()) {
    axis.Ticks.push_back({static_cast<double>(first), axis.At(first), FormatInteger(first)});
  }
  return axis;
}

TValueAxis MakeLogValueAxis(double data_low, double data_high, double length, double font_size) {
  if (data_low > data_high) std::swap(data_low, data_high);
  TValueAxis axis;
  axis.Log = true;
  axis.Length = length;
  const int low = static_cast<int>(std::floor(std::log10(data_low) + 1e-9));
  int high = std::max(low + 1, static_cast<int>(std::ceil(std::log10(data_high) - 1e-9)));
  // Every power, or every second or fifth: the fewest that keep ticks a
  // line and a gap apart; the top rounded up to a labelled power.
  const double min_spacing = kValueTickSpacing * font_size;
  int every = 1;
  for (const int k : {1, 2, 5, 10, 20, 50}) {
    every = k;
    if (length * k / (high - low) >= min_spacing) break;
  }
  high = low + (high - low + every - 1) / every * every;
  axis.Low = std::pow(10.0, low);
  axis.High = std::pow(10.0, high);
  axis.Step = std::pow(10.0, every);
  for (int power = low; power <= high; power += every) {
    const double value = std::pow(10.0, power);
    axis.Ticks.push_back({value, axis.At(value), FormatNumber(value, std::max(0, -power))});
  }
  return axis;
}

TCountAxis MakeLogCountAxis(int32_t first, int32_t last, double length, double font_size) {
  TCountAxis axis;
  axis.First = first;
  axis.Last = last;
  axis.Length = length;
  axis.Log = true;
  const double gap = kLabelGap * font_size;
  // Each label's span along the axis, kept clear of the others'.
  std::vector<std::pair<double, double>> taken;
  const auto place = [&](int64_t n) {
    const double at = axis.At(n);
    const double half = EstimateTextWidth(FormatInteger(n), font_size) / 2 + gap / 2;
    for (const auto& [low, high] : taken) {
      if (at - half < high && at + half > low) return;
    }
    taken.emplace_back(at - half, at + half);
    axis.Ticks.push_back({static_cast<double>(n), at, FormatInteger(n)});
  };
  place(first);
  for (const int64_t factor : {1, 2, 5}) {
    for (int64_t power = 1; power <= int64_t{last} / factor; power *= 10) {
      if (factor * power > first) place(factor * power);
    }
  }
  std::sort(axis.Ticks.begin(), axis.Ticks.end(),
            [](const TTick& a, const TTick& b) { return a.Value < b.Value; });
  return axis;
}
