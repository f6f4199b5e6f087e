#include "sim/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/checked.h"
#include "sim/student_t.h"

namespace {

// Batch steps (one count's cost or its difference from the best, in one
// batch) that a run may spend on its statistics: a few tens of
// milliseconds, so that even a million counts stay cheap.
constexpr int64_t kWorkBudget = int64_t{1} << 24;
// Fewer batches than this make the t quantile, and so every interval, wide.
constexpr int64_t kMinBatches = 30;

constexpr double kConfidence = 0.95;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double ToDouble(__int128 x) {
  // The 64-bit conversion is one instruction; the 128-bit one a library call.
  if (x >= INT64_MIN && x <= INT64_MAX) return static_cast<double>(static_cast<int64_t>(x));
  return static_cast<double>(x);
}

// Index of the least TotalCost other than best, the smaller count on a tie.
std::size_t RunnerUp(const TDataTable& totals, std::size_t best) {
  std::size_t runner_up = best == 0 ? 1 : 0;
  for (std::size_t i = 0; i < totals.size(); ++i) {
    if (i != best && totals[i].TotalCost < totals[runner_up].TotalCost) runner_up = i;
  }
  return runner_up;
}

}  // namespace

int64_t ChooseBatchCount(int64_t weeks, int64_t counts) {
  const int64_t per_batch = 2 * std::max<int64_t>(counts, 1);
  const int64_t affordable = std::max<int64_t>(kWorkBudget / per_batch, kMinBatches);
  return std::clamp<int64_t>(affordable, 1, std::max<int64_t>(weeks, 1));
}

uint64_t RunStatsMemoryNeed(uint64_t counts) {
  constexpr uint64_t kPerCount =
      2 * sizeof(RunStatsAccumulator::Series) + sizeof(TCountSplit) + sizeof(TCountStats);
  return SizeMul(counts, kPerCount);
}

RunStatsAccumulator::RunStatsAccumulator(std::size_t counts, std::size_t best_index)
    : best_(best_index), own_(counts), diff_(counts) {
  if (best_index >= counts) throw std::invalid_argument("best count outside the run");
}

void RunStatsAccumulator::Add(Series& series, int64_t weeks, double inverse_weeks, __int128 cost,
                              bool first) {
  if (first) series.shift = cost / weeks;
  const double deviation = ToDouble(cost - series.shift * weeks);
  series.squares += deviation * deviation * inverse_weeks;
  series.sum += cost;
}

void RunStatsAccumulator::AddBatch(int64_t weeks_in_batch, std::span<const __int128> costs) {
  if (costs.size() != own_.size() || weeks_in_batch < 1) {
    throw std::invalid_argument("batch does not match the run");
  }
  const bool first = batches_ == 0;
  const double inverse = 1.0 / static_cast<double>(weeks_in_batch);
  const __int128 best_cost = costs[best_];
  for (std::size_t i = 0; i < costs.size(); ++i) {
    Add(own_[i], weeks_in_batch, inverse, costs[i], first);
    Add(diff_[i], weeks_in_batch, inverse, costs[i] - best_cost, first);
  }
  weeks_ += weeks_in_batch;
  ++batches_;
}

// With N weeks in all and d_b = x_b - n_b shift:
//   sum n_b (x_b/n_b - mean)^2 = sum d_b^2 / n_b - (sum d_b)^2 / N,
// whose expectation is (B - 1) times the variance of one week's cost, for
// equal and unequal batches alike.
double RunStatsAccumulator::WeekVariance(const Series& series) const {
  if (batches_ < 2) return kNaN;
  const double centred = ToDouble(series.sum - series.shift * weeks_);
  const double spread = series.squares - centred * centred / static_cast<double>(weeks_);
  return std::max(spread, 0.0) / static_cast<double>(batches_ - 1);
}

TRunStats RunStatsAccumulator::Finish(uint64_t seed, const TDataTable& totals,
                                      std::span<const TCountSplit> splits) const {
  const std::size_t counts = own_.size();
  if (totals.size() != counts || splits.size() != counts || batches_ == 0) {
    throw std::invalid_argument("statistics do not match the run");
  }
  TRunStats run;
  run.Seed = seed;
  run.Weeks = weeks_;
  run.Batches = batches_;
  run.Best = totals[best_].Drivers;
  const double days = 7.0 * static_cast<double>(weeks_);
  const double weeks = static_cast<double>(weeks_);
  // Two-sided for the intervals; one-sided and shared among the other
  // counts (Bonferroni) for the near-best set.
  const int64_t df = batches_ - 1;
  const double t = df > 0 ? StudentTQuantile(1 - (1 - kConfidence) / 2, df) : kNaN;
  const double others = static_cast<double>(std::max<std::size_t>(counts - 1, 1));
  const double h = df > 0 ? StudentTQuantile(1 - (1 - kConfidence) / others, df) : kNaN;
  run.Counts.resize(counts);
  for (std::size_t i = 0; i < counts; ++i) {
    if (own_[i].sum != totals[i].TotalCost) {
      throw std::logic_error("replayed batches differ from the run");
    }
    TCountStats& c = run.Counts[i];
    c.Drivers = totals[i].Drivers;
    c.TotalCost = totals[i].TotalCost;
    c.AvgWeekCost = totals[i].AvgWeekCost;
    c.AvgDayCost = totals[i].AvgDayCost;
    c.MeanDayCost = ToDouble(own_[i].sum) / days;
    c.SeDayCost = std::sqrt(WeekVariance(own_[i]) / weeks) / 7;
    c.Ci95Low = c.MeanDayCost - t * c.SeDayCost;
    c.Ci95High = c.MeanDayCost + t * c.SeDayCost;
    if (i != best_) {
      c.DiffVsBest = ToDouble(diff_[i].sum) / days;
      const double se = std::sqrt(WeekVariance(diff_[i]) / weeks) / 7;
      c.DiffCi95Low = c.DiffVsBest - t * se;
      c.DiffCi95High = c.DiffVsBest + t * se;
      // One batch tells nothing apart.
      c.NearBest = df == 0 || c.DiffVsBest <= h * se;
    } else {
      c.NearBest = true;
    }
    const TCountSplit& split = splits[i];
    c.DriverPayPerDay = ToDouble(split.DriverPay) / days;
    c.HiredPayPerDay = ToDouble(split.HiredPay) / days;
    c.PenaltyPerDay = ToDouble(split.PenaltyPay) / days;
    const __int128 orders = split.ServedPermanent + split.ServedHired + split.Unserved;
    if (orders > 0) {
      c.SharePermanent = ToDouble(split.ServedPermanent) / ToDouble(orders);
      c.ShareHired = ToDouble(split.ServedHired) / ToDouble(orders);
      c.ShareUnserved = ToDouble(split.Unserved) / ToDouble(orders);
    }
  }
  if (counts < 2) return run;
  // Weeks that would put the runner-up out of the near-best set, were its
  // difference from the best what this run saw; many weeks mean many
  // batches, so the normal quantile stands in for t.
  const std::size_t runner_up = RunnerUp(totals, best_);
  const __int128 gap = diff_[runner_up].sum;
  const __int128 best_total = own_[best_].sum;
  const bool practically_equal =
      gap == 0 || gap * 1000 < (best_total < 0 ? -best_total : best_total);
  if (practically_equal || df == 0) return run;
  const double z = NormalQuantile(1 - (1 - kConfidence) / others);
  const double per_week = ToDouble(gap) / weeks;
  const double needed = std::ceil(z * z * WeekVariance(diff_[runner_up]) / (per_week * per_week));
  run.SuggestedWeeks = needed < 2 ? 2 : needed >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(needed);
  return run;
}

TRunStats GatherRunStats(uint64_t seed, int64_t weeks, const TDataTable& totals,
                         int32_t best_drivers, const BatchReplay& replay) {
  // The counts run without gaps from the first one.
  const auto best = static_cast<std::size_t>(int64_t{best_drivers} - totals.front().Drivers);
  RunStatsAccumulator accumulator(totals.size(), best);
  std::vector<TCountSplit> splits;
  replay(
      ChooseBatchCount(weeks, static_cast<int64_t>(totals.size())),
      [&accumulator](int64_t weeks_in_batch, std::span<const __int128> costs) {
        accumulator.AddBatch(weeks_in_batch, costs);
      },
      splits);
  return accumulator.Finish(seed, totals, splits);
}
