// The companion page's two charts as inline SVG, drawn from the run's
// statistics: the mean daily cost per driver count with its 95 % interval,
// and beneath it the cost split per count. Both share one horizontal axis,
// so a count sits at the same place in each.
#ifndef STAFFPLAN_REPORT_CHART_SVG_H_
#define STAFFPLAN_REPORT_CHART_SVG_H_

#include <string>
#include <string_view>

#include "report/axis.h"
#include "sim/run_stats.h"

inline constexpr double kChartWidth = 960;
inline constexpr double kChartFont = 12;

struct TChartLayout {
  double Left = 0;   // the plots' left edge: room for the widest amount label
  double Right = 0;  // room right of the plots for half the last count label
  TCountAxis Counts;
  TValueAxis Cost;
  TValueAxis Split;
};

// stats.Counts must not be empty.
TChartLayout MakeChartLayout(const TRunStats& stats);

// The mean daily cost against the driver count: the 95 % band, the
// near-best counts shaded, the best count marked. Every count has one
// circle of class "count" with data-drivers="N"; the best one is also of
// class "best". title is UTF-8 text, escaped here.
std::string CostChartSvg(const TChartLayout& layout, const TRunStats& stats,
                         std::string_view title);

// Permanent drivers' pay, hired drivers' pay and penalties per day, stacked
// per count: positive parts upwards from zero, negative ones downwards.
std::string SplitChartSvg(const TChartLayout& layout, const TRunStats& stats,
                          std::string_view title);

#endif  // STAFFPLAN_REPORT_CHART_SVG_H_
