/*
 * Chooses which driver counts of a run the page charts and lists, while gathering figures over
 * every count it is given. PickPageCounts builds a picker for the run's span and hands it to
 * StreamRunStats. Begin has to come before Count, because it sets the region around the best
 * counts and the steps that Count tests against. Count then updates the shared totals, but keeps a
 * row only where a step or a landmark picks it.
 */
#include "report/page_counts.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A step that leaves about want of size values: 1 while size fits.
int64_t StepFor(int64_t size, int64_t all, int64_t want) {
  // Rounding up keeps the sample at or below want: size 250 with want 100 gives 349 / 100 = 3, and
  // offsets 0, 3, ... 249 leave 84 values.
  return size <= all ? 1 : (size + want - 1) / want;
}

}  // namespace

int64_t TPageCounts::TableRows() const {
  return std::count_if(Kept.begin(), Kept.end(), [](const TPageCount& c) { return c.Table; });
}

PageCountPicker::PageCountPicker(int32_t first, int32_t last) {
  if (first > last) throw std::invalid_argument("no counts for the page");
  counts_.First = first;
  counts_.Last = last;
  counts_.Split.Add(0);
}

std::vector<int32_t> PageCountPicker::KeyCounts(const TRunFigures& run,
                                                const std::vector<int32_t>& near_best) {
  std::vector<int32_t> key = near_best;
  // Best joins the list, so the key is never empty and Begin can dereference its minimum and
  // maximum.
  key.push_back(run.Best);
  return key;
}

void PageCountPicker::Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) {
  TPageCounts& c = counts_;
  c.Run = run;
  c.NearBest = near_best;
  const std::vector<int32_t> key = KeyCounts(run, near_best);
  const auto [low, high] = std::minmax_element(key.begin(), key.end());
  // Half the spread of the key counts, rounded up, but at least kRegionMargin: counts 10 to 15
  // give (5 + 1) / 2 = 3. The sums are 64-bit, so they cannot overflow before the clamp to First
  // and Last.
  const int64_t margin = std::max<int64_t>(kRegionMargin, (int64_t{*high} - *low + 1) / 2);
  c.RegionFirst = static_cast<int32_t>(std::max<int64_t>(c.First, *low - margin));
  c.RegionLast = static_cast<int32_t>(std::min<int64_t>(c.Last, *high + margin));
  const int64_t total = c.Total(), region = c.RegionSize();
  chart_step_ = StepFor(total, kChartAllCounts, kChartSample);
  region_chart_step_ = StepFor(region, kRegionCounts, kRegionCounts);
  table_step_ = StepFor(total, kTableAllCounts, kTableSample);
  c.TableStep = table_step_;
  c.RegionTableStep = region_table_step_ =
      total <= kTableAllCounts ? 1 : StepFor(region, kTableRegionRows, kTableRegionRows);
}

void PageCountPicker::Count(const TCountStats& count) {
  TPageCounts& c = counts_;
  const int64_t i = int64_t{count.Drivers} - c.First;
  // Negative below the region, so the tests on r stand behind in_region.
  const int64_t r = int64_t{count.Drivers} - c.RegionFirst;
  const bool in_region = count.Drivers >= c.RegionFirst && count.Drivers <= c.RegionLast;
  const bool ends = i == 0 || count.Drivers == c.Last || count.Drivers == c.RegionFirst ||
                    count.Drivers == c.RegionLast || count.Drivers == c.Run.Best;
  ++c.Seen;
  for (double value : {count.MeanDayCost, count.Ci95Low, count.Ci95High}) {
    c.Cost.Add(value);
    if (in_region) c.RegionCost.Add(value);
  }
  // Parts of opposite sign are summed apart, so they do not cancel: 30, -10 and 5 give 35 and -10.
  double positive = 0, negative = 0;
  for (double part : {count.DriverPayPerDay, count.HiredPayPerDay, count.PenaltyPerDay}) {
    if (!std::isfinite(part)) continue;
    (part > 0 ? positive : negative) += part;
    c.NegativeParts = c.NegativeParts || part < 0;
  }
  c.Split.Add(positive);
  c.Split.Add(negative);
  if (count.Drivers == c.Run.Best) c.Best = count;
  TPageCount kept;
  kept.Chart = ends || i % chart_step_ == 0 || (in_region && r % region_chart_step_ == 0);
  kept.Table = ends || i % table_step_ == 0 || (in_region && r % region_table_step_ == 0);
  // A count dropped here has already entered Seen, the cost figures and the split.
  if (!kept.Chart && !kept.Table) return;
  kept.Stats = count;
  c.Kept.push_back(kept);
}

TPageCounts PickPageCounts(const TRunStats& stats) {
  if (stats.Counts.empty()) {
    TPageCounts none;
    none.Run = stats;
    // Last one below First marks an empty span, which the picker's constructor would refuse.
    none.Last = none.First - 1;
    return none;
  }
  PageCountPicker picker(stats.Counts.front().Drivers, stats.Counts.back().Drivers);
  StreamRunStats(stats, picker);
  return picker.Counts();
}
