/*
 * Cuts a stream of per-count statistics down to what the page can show, while its value ranges
 * still cover every count handed over. The constructor fixes the run's bounds, Begin then sets the
 * region around the answer and the sampling steps, and Count relies on both, so that order must
 * hold. Count widens the ranges before it decides whether to store the count, so dropped counts
 * still shape the axes. PickPageCounts drives the same picker over statistics already in memory.
 */
#include "page/page_counts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "analysis/exact_analysis.h"

namespace {

// A step that leaves about want of size values: 1 while size fits.
int64_t StepFor(int64_t size, int64_t all, int64_t want) {
  // Rounding the division up keeps the sample at want or fewer: with size 2500, all 1500 and want
  // 1000 the step is 3499 / 1000 = 3, which picks 834 counts.
  return size <= all ? 1 : (size + want - 1) / want;
}

}  // namespace

int64_t TPageCounts::TableRows() const {
  return std::count_if(Kept.begin(), Kept.end(), [](const TPageCount& c) { return c.Table; });
}

PageCountPicker::PageCountPicker(int32_t first, int32_t last, std::vector<int32_t> also_key)
    : also_key_(std::move(also_key)) {
  if (first > last) throw std::invalid_argument("no counts for the page");
  counts_.First = first;
  counts_.Last = last;
  counts_.Split.Add(0);
}

std::vector<int32_t> PageCountPicker::LongRunCounts(const TRunFigures& run) {
  std::vector<int32_t> counts;
  const TLongRun* long_run = run.LongRun;
  if (long_run == nullptr) return counts;
  counts.push_back(static_cast<int32_t>(long_run->OptimumDrivers()));
  // A first equal to size means that no count is flagged practically optimal; last is read only
  // once first has moved.
  std::size_t first = long_run->size(), last = 0;
  for (std::size_t i = 0; i < long_run->size(); ++i) {
    if (!long_run->PracticallyOptimal[i]) continue;
    first = std::min(first, i);
    last = i;
  }
  if (first < long_run->size()) {
    counts.push_back(static_cast<int32_t>(long_run->Drivers(first)));
    counts.push_back(static_cast<int32_t>(long_run->Drivers(last)));
  }
  return counts;
}

std::vector<int32_t> PageCountPicker::KeyCounts(const TRunFigures& run,
                                                const std::vector<int32_t>& near_best) {
  std::vector<int32_t> key = near_best;
  // The best count makes the list non-empty even without near-best counts or a long run, and Begin
  // dereferences its least and greatest on that ground.
  key.push_back(run.Best);
  const std::vector<int32_t> long_run = LongRunCounts(run);
  key.insert(key.end(), long_run.begin(), long_run.end());
  return key;
}

void PageCountPicker::Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) {
  TPageCounts& c = counts_;
  c.Run = run;
  c.NearBest = near_best;
  std::vector<int32_t> key = KeyCounts(run, near_best);
  key.insert(key.end(), also_key_.begin(), also_key_.end());
  const auto [low, high] = std::minmax_element(key.begin(), key.end());
  always_ = LongRunCounts(run);
  always_.insert(always_.end(), also_key_.begin(), also_key_.end());
  // Keys from 100 to 140 give a margin of 41 / 2 = 20 and so a region of 80 to 160, cut to the
  // run's bounds; a single key gets the least margin, 5. The sums are in 64 bits so that they
  // cannot overflow before the cut.
  const int64_t margin = std::max<int64_t>(kRegionMargin, (int64_t{*high} - *low + 1) / 2);
  c.KeyFirst = *low;
  c.KeyLast = *high;
  c.RegionFirst = static_cast<int32_t>(std::max<int64_t>(c.First, *low - margin));
  c.RegionLast = static_cast<int32_t>(std::min<int64_t>(c.Last, *high + margin));
  const int64_t total = c.Total(), region = c.RegionSize();
  chart_step_ = StepFor(total, kChartAllCounts, kChartSample);
  region_chart_step_ = StepFor(region, kRegionCounts, kRegionCounts);
  table_step_ = StepFor(total, kTableAllCounts, kTableSample);
  c.TableStep = table_step_;
  // A table that lists the whole run must not thin out its region, hence the step of 1 there.
  c.RegionTableStep = region_table_step_ =
      total <= kTableAllCounts ? 1 : StepFor(region, kTableRegionRows, kTableRegionRows);
}

void PageCountPicker::Count(const TCountStats& count) {
  TPageCounts& c = counts_;
  // The run and its region are sampled from their own first counts, so each has its own offset; r
  // is negative below the region, where in_region keeps it from being used.
  const int64_t i = int64_t{count.Drivers} - c.First;
  const int64_t r = int64_t{count.Drivers} - c.RegionFirst;
  const bool in_region = count.Drivers >= c.RegionFirst && count.Drivers <= c.RegionLast;
  const TLongRun* long_run = c.Run.LongRun;
  const bool ends = i == 0 || count.Drivers == c.Last || count.Drivers == c.RegionFirst ||
                    count.Drivers == c.RegionLast || count.Drivers == c.Run.Best ||
                    std::find(always_.begin(), always_.end(), count.Drivers) != always_.end();
  ++c.Seen;
  // The long-run curve is drawn through the same axes.
  const int64_t exact = long_run != nullptr ? count.Drivers - long_run->First : -1;
  // A count outside the long run gets NAN, which TValueRange::Add skips.
  const double expected =
      exact >= 0 && exact < static_cast<int64_t>(long_run->size())
          ? static_cast<double>(long_run->DayCost(static_cast<std::size_t>(exact)))
          : NAN;
  for (double value : {count.MeanDayCost, count.Ci95Low, count.Ci95High, expected}) {
    c.Cost.Add(value);
    if (in_region) c.RegionCost.Add(value);
  }
  for (double part : {count.DriverPayPerDay, count.HiredPayPerDay, count.PenaltyPerDay}) {
    c.NegativeParts = c.NegativeParts || (std::isfinite(part) && part < 0);
  }
  AddStackedItems(c.Split, count);
  if (count.Drivers == c.Run.Best) c.Best = count;
  TPageCount kept;
  kept.Chart = ends || i % chart_step_ == 0 || (in_region && r % region_chart_step_ == 0);
  kept.Table = ends || i % table_step_ == 0 || (in_region && r % region_table_step_ == 0);
  if (!kept.Chart && !kept.Table) return;
  kept.Stats = count;
  c.Kept.push_back(kept);
}

TPageCounts PickPageCounts(const TRunStats& stats) {
  if (stats.Counts.empty()) {
    TPageCounts none;
    none.Run = stats;
    // Makes Total() come to 0, where the default bounds of 0 and 0 would claim one count.
    none.Last = none.First - 1;
    return none;
  }
  PageCountPicker picker(stats.Counts.front().Drivers, stats.Counts.back().Drivers);
  StreamRunStats(stats, picker);
  return picker.Counts();
}
