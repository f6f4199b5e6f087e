// The companion page's charts of the counts as inline SVG, drawn from the
// counts the page keeps: their sizes, their layout, and the mean daily cost
// per driver count with its 95 % interval. The cost split per count
// (split_chart) shares its horizontal axis, so a count sits at the same place
// in each; the sweeps have a chart of their own (sweep_chart). Every chart
// comes in two sizes, one for wide screens and paper and one whose text
// stays legible on a phone.
#ifndef STAFFPLAN_PAGE_CHART_SVG_H_
#define STAFFPLAN_PAGE_CHART_SVG_H_

#include <string>
#include <string_view>
#include <vector>

#include "page/axis.h"
#include "page/page_counts.h"
#include "sim/run_stats.h"

struct TChartSize {
  double Width = 960;
  double Font = 12;
  double CostHeight = 300;
  double SplitHeight = 220;
};
// Shown from about 690 pixels wide on (the page switches below 720): its
// 16-unit text stays above 11 px; full size on a desktop and on paper.
inline constexpr TChartSize kWideChart{960, 16, 300, 220};
// Shown at about 360 pixels on a phone, never wider than its own size: its
// 14-unit text stays above 11 px.
inline constexpr TChartSize kNarrowChart{400, 14, 260, 190};
// The overview beside a close-up: one size for every screen, drawn at most
// its own width, so that its 14-unit text stays above 11 px from a 360-px
// phone up.
inline constexpr TChartSize kOverviewChart{400, 14, 240, 190};

// What one chart draws.
struct TChartData {
  int32_t First = 0;  // the axis: First..Last
  int32_t Last = 0;
  std::vector<const TCountStats*> Counts;  // ascending, inside First..Last
  int32_t Best = 0;                        // the run's best
  int64_t Answer = 0;                      // the count the page recommends
  bool AnswerFromLongRun = false;          // marked on the long-run curve, else on the run's mean
  const std::vector<int32_t>* NearBest = nullptr;  // ascending; shaded where inside
  TValueRange Cost;                                // the cost axis holds it
  TValueRange Split;                               // the split axis holds it
  const TLongRun* LongRun = nullptr;               // drawn where it has the counts
  // The cheapest count within the service level asked for, marked with a
  // line of class "service"; none below First.
  int64_t Service = INT64_MIN;
  std::string ServiceLimit;  // its limit as the page writes it, "2"
  // The counts a close-up shows, as a band across the plot; none when
  // SpanFirst > SpanLast.
  int32_t SpanFirst = 0;
  int32_t SpanLast = -1;
  // The axes on log scales (MakeLogCountAxis, MakeLogValueAxis); the cost's
  // only where every cost is positive and they spread over more than
  // kLogCostRatio times, else it stays linear.
  bool LogCounts = false;
  bool LogCost = false;
};
inline constexpr double kLogCostRatio = 10;

struct TChartLayout {
  TChartSize Size;
  double Left = 0;   // the plots' left edge: room for the widest amount label
  double Right = 0;  // room right of the plots for half the last count label
  TCountAxis Counts;
  TValueAxis Cost;
  TValueAxis Split;

  double PlotWidth() const { return Size.Width - Left - Right; }
  double X(int64_t drivers) const { return Left + Counts.At(drivers); }
};

TChartLayout MakeChartLayout(const TChartData& data, const TChartSize& size);

// The counts of data that lie at least min_gap pixels apart on layout's
// axis, the first count, the best, the answer and the long-run optimum
// always among them, and the near-best counts too with keep_near_best.
TChartData ThinForWidth(const TChartData& data, const TChartLayout& layout, double min_gap,
                        bool keep_near_best);

// The mean daily cost against the driver count: the 95 % band, the
// near-best counts shaded, and the long-run cost dashed (class "long-run")
// when data has it. Every drawn count has one circle of class "count" with
// data-drivers="N"; the best one is also of class "best". The answer has a
// solid line of class "answer-line" and a ring of class "answer-mark"; the
// run's best, where it differs, a dashed line of class "best-line" and a
// diamond of class "best-mark", so that the two differ in shape, not only in
// colour. A close-up's span is a band of class "close-up-span" under the
// rest. Counts outside the cost axis are cut off at the plot's edge. title
// is UTF-8 text, escaped here; classes are added to the svg element's.
std::string CostChartSvg(const TChartLayout& layout, const TChartData& data, std::string_view title,
                         std::string_view classes);

#endif  // STAFFPLAN_PAGE_CHART_SVG_H_
