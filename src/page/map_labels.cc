#include "page/map_labels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "messages/figures.h"
#include "page/axis.h"

namespace {

// A piece of a line between two cells, by its middle; across marks a
// piece between columns (upright), which the label straddles best. First
// is the count left of it or below it, Second the other.
struct TSegment {
  double X = 0, Y = 0;
  bool Across = false;
  int64_t First = 0, Second = 0;
};

using TPair = std::pair<int64_t, int64_t>;

constexpr double kAir = 2;

std::map<TPair, std::vector<TSegment>> SegmentsByPair(const TMapGrid& g) {
  std::map<TPair, std::vector<TSegment>> pairs;
  const auto add = [&pairs](TSegment s) {
    pairs[{std::min(s.First, s.Second), std::max(s.First, s.Second)}].push_back(s);
  };
  for (std::size_t r = 0; r < g.Rows; ++r) {
    const double middle = g.Bottom - (static_cast<double>(r) + 0.5) * g.CellHeight;
    for (std::size_t c = 0; c < g.Columns; ++c) {
      const double x = g.Left + static_cast<double>(c + 1) * g.CellWidth;
      const int64_t here = g.Optimum(r, c);
      if (c + 1 < g.Columns && here != g.Optimum(r, c + 1)) {
        add({x, middle, true, here, g.Optimum(r, c + 1)});
      }
      if (r + 1 < g.Rows && here != g.Optimum(r + 1, c)) {
        add({x - g.CellWidth / 2, g.Bottom - static_cast<double>(r + 1) * g.CellHeight, false, here,
             g.Optimum(r + 1, c)});
      }
    }
  }
  return pairs;
}

// The pair's segments in the order they are tried: upright ones first,
// each kind from the line's middle (the mean of its pieces) outwards.
void OrderFromTheMiddle(std::vector<TSegment>& segments) {
  double x = 0, y = 0;
  for (const TSegment& s : segments) x += s.X, y += s.Y;
  x /= static_cast<double>(segments.size());
  y /= static_cast<double>(segments.size());
  std::stable_sort(segments.begin(), segments.end(), [x, y](const TSegment& a, const TSegment& b) {
    if (a.Across != b.Across) return a.Across;
    return std::hypot(a.X - x, a.Y - y) < std::hypot(b.X - x, b.Y - y);
  });
}

}  // namespace

TLabelBox CentredTextBox(double x, double y, const std::string& text, double font) {
  const double half = EstimateTextWidth(text, font) / 2;
  return {x - half, x + half, y - font, y};
}

TLabelBox TMapGrid::Plot() const {
  return {Left, Left + static_cast<double>(Columns) * CellWidth,
          Bottom - static_cast<double>(Rows) * CellHeight, Bottom};
}

std::vector<TBoundaryLabel> BoundaryLabels(const TMapGrid& grid, double font,
                                           std::vector<TLabelBox> taken) {
  std::map<TPair, std::vector<TSegment>> pairs = SegmentsByPair(grid);
  std::vector<std::pair<TPair, std::vector<TSegment>>> longest(pairs.begin(), pairs.end());
  std::stable_sort(longest.begin(), longest.end(),
                   [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  const TLabelBox plot = grid.Plot();
  std::vector<TBoundaryLabel> labels;
  for (auto& [pair, segments] : longest) {
    OrderFromTheMiddle(segments);
    for (const TSegment& s : segments) {
      // Across an upright piece the counts stand where they are, left and
      // right of the bar; along a row the less first.
      const std::string text = s.Across ? FormatInteger(s.First) + " | " + FormatInteger(s.Second)
                                        : FormatInteger(pair.first) + " | " +
                                              FormatInteger(pair.second);
      // Centred on the segment's middle: the baseline a third of a font
      // below it, as the regions' counts sit in their cells.
      const double y = s.Y + font * 0.35;
      const TLabelBox box = CentredTextBox(s.X, y, text, font);
      if (!box.Inside(plot)) continue;
      // A little air around it, so that neighbours do not touch.
      const TLabelBox air{box.Left - kAir, box.Right + kAir, box.Top - kAir, box.Bottom + kAir};
      if (std::any_of(taken.begin(), taken.end(),
                      [&air](const TLabelBox& t) { return t.Meets(air); })) {
        continue;
      }
      taken.push_back(box);
      labels.push_back({s.X, y, pair.first, pair.second, text, box});
      break;
    }
  }
  return labels;
}
