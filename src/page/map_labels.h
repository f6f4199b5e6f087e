// Where the two-cost map writes the counts on either side of the lines
// between its regions, "16 | 17" (or "17 | 16" where 17 is left of the
// line): on a line, clear of what is written
// already and of each other, judged by the boxes the axes' width estimate
// gives; a line with no such room goes unlabelled.
#ifndef STAFFPLAN_PAGE_MAP_LABELS_H_
#define STAFFPLAN_PAGE_MAP_LABELS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A box on the chart, in pixels, y downwards.
struct TLabelBox {
  double Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool Meets(const TLabelBox& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  bool Inside(const TLabelBox& o) const {
    return Left >= o.Left && Right <= o.Right && Top >= o.Top && Bottom <= o.Bottom;
  }
};

// The box of a text centred on x with its baseline at y, as the tests of
// the charts reckon it: the estimated width, one font size up.
TLabelBox CentredTextBox(double x, double y, const std::string& text, double font);

// The map as drawn: Optimum(r, c) of rows counted up from the bottom.
struct TMapGrid {
  std::size_t Columns = 0, Rows = 0;
  const std::vector<int64_t>* Optima = nullptr;  // row by row
  double Left = 0, Bottom = 0, CellWidth = 0, CellHeight = 0;

  int64_t Optimum(std::size_t r, std::size_t c) const { return (*Optima)[r * Columns + c]; }
  TLabelBox Plot() const;
};

struct TBoundaryLabel {
  double X = 0, Y = 0;  // the text's middle and baseline
  int64_t Low = 0, High = 0;  // the two counts, the less first
  // "16 | 17": on an upright line the left count first, on one along the
  // rows the less.
  std::string Text;
  TLabelBox Box;
};

// One label for each pair of neighbouring regions, the longest lines
// first: on the line's segment nearest its middle that has room, a
// segment across the rows before one along them; taken holds the boxes it
// must stay clear of (the regions' counts, the ring).
std::vector<TBoundaryLabel> BoundaryLabels(const TMapGrid& grid, double font,
                                           std::vector<TLabelBox> taken);

#endif  // STAFFPLAN_PAGE_MAP_LABELS_H_
