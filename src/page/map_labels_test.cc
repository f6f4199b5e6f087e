#include "page/map_labels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A map of two regions, 8 left of column `split` and 9 from it on, over
// rows x columns cells of 40 x 20 pixels from (100, 300) up.
struct TTwoRegions {
  std::vector<int64_t> optima;
  TMapGrid grid;
  TTwoRegions(std::size_t rows, std::size_t columns, std::size_t split) {
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t c = 0; c < columns; ++c) optima.push_back(c < split ? 8 : 9);
    }
    grid = {columns, rows, &optima, 100, 300, 40, 20};
  }
};

// The line's label sits on it, at its middle row where nothing is in the
// way, on the next row free otherwise, and is left out where no row is:
// a box in the way, or cells too small to hold it.
TEST(MapLabels, ALineIsLabelledAtItsMiddleOrLeftOut) {
  const TTwoRegions map(5, 6, 3);
  const double line = 100 + 3 * 40;  // the line between columns 2 and 3
  const auto row_middle = [](int r) { return 300 - (r + 0.5) * 20; };
  const struct {
    const char* name;
    std::vector<TLabelBox> taken;
    double cell_width;
    int row;  // of the label, -1 for none
  } cases[] = {
      {"nothing in the way", {}, 40, 2},
      {"the middle row taken", {{line - 5, line + 5, row_middle(2) - 5, row_middle(2) + 5}}, 40, 1},
      {"the whole plot taken", {{0, 1000, 0, 1000}}, 40, -1},
      {"cells too small", {}, 5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMapGrid grid = map.grid;
    grid.CellWidth = c.cell_width;
    grid.CellHeight = c.cell_width == 40 ? 20 : 2;
    const std::vector<TBoundaryLabel> labels = BoundaryLabels(grid, 16, c.taken);
    if (c.row < 0) {
      EXPECT_TRUE(labels.empty());
      continue;
    }
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].Text, "8 | 9");
    EXPECT_EQ(labels[0].Low, 8);
    EXPECT_EQ(labels[0].High, 9);
    EXPECT_DOUBLE_EQ(labels[0].X, line);
    EXPECT_NEAR(labels[0].Y - 16 * 0.35, row_middle(c.row), 1e-9);
    for (const TLabelBox& t : c.taken) EXPECT_FALSE(labels[0].Box.Meets(t));
    EXPECT_TRUE(labels[0].Box.Inside(grid.Plot()));
  }
}

}  // namespace
