// The counts the companion page shows. A run may have a million counts, far
// more than a chart can draw or a reader can scan, so the page keeps, as the
// statistics stream past, the counts around the answer and a regular sample
// of the rest, and ranges of values over every count so that the axes hold
// them all. What it keeps is bounded whatever the number of counts.
#ifndef STAFFPLAN_PAGE_PAGE_COUNTS_H_
#define STAFFPLAN_PAGE_PAGE_COUNTS_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "sim/run_stats.h"

// Counts every chart draws in full; beyond it, about this many are sampled.
inline constexpr int64_t kChartAllCounts = 1500;
inline constexpr int64_t kChartSample = 1000;
// Counts of the answer's region kept in full; a wider region is sampled.
inline constexpr int64_t kRegionCounts = 1000;
// Rows the table lists in full; beyond it, the region and about this many
// rows of the rest.
inline constexpr int64_t kTableAllCounts = 300;
inline constexpr int64_t kTableSample = 200;
inline constexpr int64_t kTableRegionRows = 300;
// Neighbours the region takes on each side of the counts it is built
// around, at least; half the span of those counts when that is more.
inline constexpr int64_t kRegionMargin = 5;

struct TValueRange {
  double Low = INFINITY;
  double High = -INFINITY;
  void Add(double value) {
    if (!std::isfinite(value)) return;
    Low = std::min(Low, value);
    High = std::max(High, value);
  }
  bool Empty() const { return !(Low <= High); }
};

// A count's items as its bar stacks them: its positive items up from zero,
// its negative ones down, so the bar reaches these two sums.
inline void AddStackedItems(TValueRange& range, const TCountStats& count) {
  double positive = 0, negative = 0;
  for (double part : {count.DriverPayPerDay, count.HiredPayPerDay, count.PenaltyPerDay}) {
    if (std::isfinite(part)) (part > 0 ? positive : negative) += part;
  }
  range.Add(positive);
  range.Add(negative);
}

struct TPageCount {
  TCountStats Stats;
  bool Chart = false;  // drawn in the charts
  bool Table = false;  // listed in the table
};

struct TPageCounts {
  TRunFigures Run;
  std::vector<int32_t> NearBest;  // every near-best count, ascending
  int32_t First = 0;              // the run's counts: First..Last
  int32_t Last = 0;
  // The answer's region: the counts that must never be left out, and their
  // neighbours.
  int32_t RegionFirst = 0;
  int32_t RegionLast = 0;
  // The counts the region is built around: from the least to the greatest.
  int32_t KeyFirst = 0;
  int32_t KeyLast = 0;
  std::vector<TPageCount> Kept;  // ascending
  // Over every count: the mean, the bounds of its interval and its long-run
  // cost.
  TValueRange Cost;
  TValueRange RegionCost;
  // Over every count: the sums of its negative and of its positive parts,
  // and zero.
  TValueRange Split;
  bool NegativeParts = false;
  std::optional<TCountStats> Best;
  int64_t Seen = 0;             // counts handed over
  int64_t TableStep = 1;        // the table's sample: every TableStep-th count
  int64_t RegionTableStep = 1;  // and in the region, every RegionTableStep-th

  int64_t Total() const { return int64_t{Last} - First + 1; }
  int64_t RegionSize() const { return int64_t{RegionLast} - RegionFirst + 1; }
  int64_t TableRows() const;
};

// Picks the counts as they are handed over, in ascending order.
class PageCountPicker : public RunStatsSink {
 public:
  // first..last: the run's counts; also_key: more counts of the answer
  // (the service level's), kept like the long-run optimum.
  PageCountPicker(int32_t first, int32_t last, std::vector<int32_t> also_key = {});

  void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) override;
  void Count(const TCountStats& count) override;
  void End() override {}

  const TPageCounts& Counts() const { return counts_; }

 private:
  // Counts the page never leaves out (while the region is kept in full):
  // the best, the near-best set, the long-run optimum and the practically
  // optimal set (given by its ends: the region spans them).
  static std::vector<int32_t> KeyCounts(const TRunFigures& run,
                                        const std::vector<int32_t>& near_best);
  // The long-run optimum and the ends of the practically optimal set, kept
  // even where the region is sampled; none without the long run.
  static std::vector<int32_t> LongRunCounts(const TRunFigures& run);

  TPageCounts counts_;
  std::vector<int32_t> also_key_;
  std::vector<int32_t> always_;  // LongRunCounts and also_key_: kept whatever the steps
  int64_t chart_step_ = 1;
  int64_t region_chart_step_ = 1;
  int64_t table_step_ = 1;
  int64_t region_table_step_ = 1;
};

// Every count whole: for pages of statistics already in memory.
TPageCounts PickPageCounts(const TRunStats& stats);

#endif  // STAFFPLAN_PAGE_PAGE_COUNTS_H_
