// The companion page's chart of a sweep: the long-run optimum over one
// swept cost or a map of it over two.
#ifndef STAFFPLAN_PAGE_SWEEP_CHART_H_
#define STAFFPLAN_PAGE_SWEEP_CHART_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/cost_sweep.h"
#include "page/chart_svg.h"

// A sweep of one or two unit costs as the page draws it: the long-run
// optimum at every point.
struct TSweepChartData {
  std::vector<TSweepAxis> Axes;  // one or two; the first the slowest
  struct Point {
    int64_t Optimum = 0;
    int64_t BandLow = 0;  // the practically optimal counts' least and greatest
    int64_t BandHigh = 0;
  };
  std::vector<Point> Points;  // in grid order
};

// The name of a swept cost on the page, e.g. "penalty per unserved order, roubles" in English.
std::string SweepAxisName(const TSweepAxis& axis);

// One cost: the optimum against the cost as a step line (class
// "sweep-optimum") over the practically optimal band (rects of class
// "sweep-band"). Two costs: a heat map of the optimum, the first cost up
// the side and the second along the bottom, rects of class "sweep-cell"
// with data-optimum="N", equal neighbours in a row drawn as one and the
// count written in it where it fits. own holds the scenario's value of each
// swept cost: where it lies inside the sweep, a ring of class "answer-mark"
// marks it (with a line of class "own-cost" across one cost's chart).
std::string SweepChartSvg(const TSweepChartData& data, const TChartSize& size,
                          std::string_view title, std::string_view classes,
                          const std::vector<int64_t>& own = {});

// The heat map's colour of an optimum: from light yellow for low through
// green and blue to dark violet for high, in steps of equal contrast ratio,
// so that the darkest neighbours differ as much as the lightest: the n
// optima of a map differ neighbour to neighbour by the ends' contrast (above
// 12:1) to the power 1/(n-1), less a fifth of the step for 8-bit rounding.
inline constexpr double kHeatEndsContrast = 12;
std::string HeatColour(int64_t optimum, int64_t low, int64_t high);

// A colour's relative luminance, 0 for black to 1 for white, on which
// contrast ratios are reckoned.
double RelativeLuminance(double r, double g, double b);

// Whether text on the heat map's colour is best written white.
bool DarkHeatColour(int64_t optimum, int64_t low, int64_t high);

#endif  // STAFFPLAN_PAGE_SWEEP_CHART_H_
