// The axes of the companion page's charts: ticks at nice numbers (1, 2, 2.5
// or 5 times a power of ten; counts skip 2.5 below 25) and only as many labels as fit without overlapping,
// judged by an estimate of the width each label takes. The charts draw the
// labels where these functions put them, so the estimate is the one that
// decides, and the one the tests hold the labels to.
#ifndef STAFFPLAN_PAGE_AXIS_H_
#define STAFFPLAN_PAGE_AXIS_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Space left free between two neighbouring labels, in font sizes.
inline constexpr double kLabelGap = 0.8;
// Least distance between two ticks of a value axis, in font sizes: one line
// of text and the gap.
inline constexpr double kValueTickSpacing = 1.2 + kLabelGap;

// A generous width of a label in the charts' sans-serif font: wider than
// the glyphs of the common fonts (DejaVu Sans, Liberation Sans, Arial), so
// that labels kept apart by it do not touch on screen.
double EstimateTextWidth(std::string_view utf8, double font_size);

// The smallest 1, 2, 2.5 or 5 times a power of ten that is not below step
// (> 0); whole steps skip 2.5, the only one of them that is not whole.
double NiceStepAtLeast(double step, bool whole = false);

struct TTick {
  double Value = 0;
  double Position = 0;  // pixels along the axis from its low end
  std::string Label;
};

// A vertical axis of amounts: Low and High are multiples of Step that hold
// the data, and the ticks are every Step from Low to High.
struct TValueAxis {
  double Low = 0;
  double High = 1;
  double Step = 1;
  double Length = 0;
  // Powers of ten equally spaced, for amounts that span several of them;
  // Low and High are then powers of ten, and amounts below Low sit at it.
  bool Log = false;
  std::vector<TTick> Ticks;

  double At(double value) const {
    if (Log) return std::log(std::max(value, Low) / Low) / std::log(High / Low) * Length;
    return (value - Low) / (High - Low) * Length;
  }
};

// An axis over data_low..data_high drawn length pixels long with labels of
// font_size. A range of one value is widened around it.
TValueAxis MakeValueAxis(double data_low, double data_high, double length, double font_size);
// The same on a log scale (0 < data_low): a tick at every power of ten, or
// at every second or fifth where they would crowd.
TValueAxis MakeLogValueAxis(double data_low, double data_high, double length, double font_size);

// A horizontal axis of driver counts First..Last, each in a slot of equal
// width, labelled every Step counts (at the multiples of Step).
struct TCountAxis {
  int32_t First = 0;
  int32_t Last = 0;
  int64_t Step = 1;
  double Length = 0;
  // Slots narrowing as log(1 + count - First) grows, so that the few counts
  // near the first keep room beside a million dearer ones; SlotWidth is
  // then the last, narrowest slot's.
  bool Log = false;
  std::vector<TTick> Ticks;

  double Span() const { return static_cast<double>(int64_t{Last} - First + 1); }
  double SlotWidth() const { return Log ? Length - Edge(Last) : Length / Span(); }
  // Where the slot of a count starts (a whole count) or lies (between).
  double Edge(double drivers) const {
    if (Log) return std::log1p(drivers - First) / std::log1p(Span()) * Length;
    return (drivers - First) * SlotWidth();
  }
  double At(int64_t drivers) const {
    return Log ? Edge(static_cast<double>(drivers) + 0.5) : (drivers - First + 0.5) * SlotWidth();
  }
};

TCountAxis MakeCountAxis(int32_t first, int32_t last, double length, double font_size);
// The same on a log scale: the first count, then 1, 2 and 5 times powers
// of ten, the powers first, as many as fit without overlapping.
TCountAxis MakeLogCountAxis(int32_t first, int32_t last, double length, double font_size);

#endif  // STAFFPLAN_PAGE_AXIS_H_
