#include "sim/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "platform/background_task.h"
#include "platform/checked.h"
#include "platform/memory.h"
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
  return SizeMul(counts, sizeof(RunStatsAccumulator::PerCount));
}

RunStatsAccumulator::RunStatsAccumulator(std::size_t counts, std::size_t best_index)
    : best_(best_index),
      count_(counts),
      counts_(std::make_unique_for_overwrite<PerCount[]>(counts)) {
  PreferLargePages(counts_.get(), counts * sizeof(PerCount));
  if (best_index >= counts) throw std::invalid_argument("best count outside the run");
}

void RunStatsAccumulator::Start(Series& series, int64_t weeks, __int128 cost) {
  // Any shift gives the same variance; only a weekly cost beyond 64 bits,
  // which no run has, would be held at the nearest one that fits.
  const __int128 shift = cost / weeks;
  series.shift = shift > INT64_MAX ? INT64_MAX : shift < INT64_MIN ? INT64_MIN : int64_t(shift);
  series.squares = 0;
}

void RunStatsAccumulator::AddBatches(const BatchGroup& group) {
  const std::size_t batches = group.costs.size();
  if (batches == 0 || group.weeks.size() != batches) {
    throw std::invalid_argument("batch group without its weeks");
  }
  GroupFacts facts;
  facts.first = batches_ == 0;
  int64_t weeks = 0;
  for (std::size_t b = 0; b < batches; ++b) {
    if (group.costs[b]->size() != count_ || group.weeks[b] < 1) {
      throw std::invalid_argument("batch does not match the run");
    }
    facts.best.push_back(group.costs[b]->At(best_));
    facts.inverse.push_back(1.0 / static_cast<double>(group.weeks[b]));
    weeks = CheckedAdd(weeks, group.weeks[b]);
  }
  // Many counts are shared with a second thread: the later half of them,
  // read by readers of their own.
  const std::size_t split = count_ >= kSharedCounts && std::thread::hardware_concurrency() > 1
                                ? count_ / 2 / kPiece * kPiece
                                : count_;
  unsigned __int128 check = 0;
  if (split == count_) {
    check = AddCounts(group, group.costs, 0, count_, facts);
  } else {
    std::vector<std::unique_ptr<BatchCosts>> later;
    std::vector<BatchCosts*> later_readers;
    for (BatchCosts* costs : group.costs)
      later_readers.push_back(later.emplace_back(costs->From(split)).get());
    unsigned __int128 later_check = 0;
    BackgroundTask later_counts(
        [&] { later_check = AddCounts(group, later_readers, split, count_, facts); });
    check = AddCounts(group, group.costs, 0, split, facts);
    later_counts.Wait();
    check += later_check;
  }
  cost_check_ += check;
  weeks_ = CheckedAdd(weeks_, weeks);
  batches_ += static_cast<int64_t>(batches);
}

unsigned __int128 RunStatsAccumulator::AddCounts(const BatchGroup& group,
                                                 std::span<BatchCosts* const> readers,
                                                 std::size_t begin, std::size_t end,
                                                 const GroupFacts& facts) {
  // A piece of counts at a time, its figures at hand in the cache while
  // every batch of the group adds to them in turn.
  __int128 piece[kPiece];
  PerCount figures[kPiece];
  unsigned __int128 check = 0;
  for (std::size_t start = begin; start < end; start += kPiece) {
    const std::size_t size = std::min(kPiece, end - start);
    if (!facts.first) std::copy_n(&counts_[start], size, figures);
    for (std::size_t b = 0; b < readers.size(); ++b) {
      readers[b]->Next({piece, size});
      if (best_ - start < size && piece[best_ - start] != facts.best[b]) {
        throw std::logic_error("the best count's cost differs when read alone");
      }
      const int64_t n = group.weeks[b];
      const bool starts = facts.first && b == 0;
      const __int128 best = facts.best[b];
      const double inverse = facts.inverse[b];
      for (std::size_t k = 0; k < size; ++k) {
        PerCount& c = figures[k];
        const __int128 cost = piece[k];
        if (starts) {
          Start(c.own, n, cost);
          Start(c.diff, n, cost - best);
        }
        const double own = ToDouble(cost - __int128{c.own.shift} * n);
        const double diff = ToDouble(cost - best - __int128{c.diff.shift} * n);
        c.own.squares += own * own * inverse;
        c.diff.squares += diff * diff * inverse;
        check += static_cast<unsigned __int128>(cost);
      }
    }
    std::copy_n(figures, size, &counts_[start]);
  }
  return check;
}

// With N weeks in all and d_b = x_b - n_b shift:
//   sum n_b (x_b/n_b - mean)^2 = sum d_b^2 / n_b - (sum d_b)^2 / N,
// whose expectation is (B - 1) times the variance of one week's cost, for
// equal and unequal batches alike.
double RunStatsAccumulator::WeekVariance(const Series& series, __int128 sum) const {
  if (batches_ < 2) return kNaN;
  const double centred = ToDouble(sum - __int128{series.shift} * weeks_);
  const double spread = series.squares - centred * centred / static_cast<double>(weeks_);
  return std::max(spread, 0.0) / static_cast<double>(batches_ - 1);
}

__int128 RunStatsAccumulator::DiffSum(std::size_t i) const {
  return __int128{(*totals_)[i].TotalCost} - (*totals_)[best_].TotalCost;
}

bool RunStatsAccumulator::NearBest(std::size_t i) const {
  if (i == best_ || batches_ == 1) return true;  // one batch tells nothing apart
  const double weeks = static_cast<double>(weeks_);
  const double days = 7.0 * weeks;
  const double diff = ToDouble(DiffSum(i)) / days;
  const double se = std::sqrt(WeekVariance(counts_[i].diff, DiffSum(i)) / weeks) / 7;
  return diff <= h_ * se;
}

void RunStatsAccumulator::Begin(uint64_t seed, const TDataTable& totals, RunStatsSink& sink) {
  const std::size_t counts = count_;
  if (totals.size() != counts || batches_ == 0) {
    throw std::invalid_argument("statistics do not match the run");
  }
  unsigned __int128 total = 0;
  for (const TDriverTotals& t : totals) total += static_cast<unsigned __int128>(t.TotalCost);
  if (total != cost_check_) throw std::logic_error("replayed batches differ from the run");
  totals_ = &totals;
  TRunFigures run;
  run.Seed = seed;
  run.Weeks = weeks_;
  run.Batches = batches_;
  run.Best = totals[best_].Drivers;
  // Two-sided for the intervals; one-sided and shared among the other
  // counts (Bonferroni) for the near-best set.
  const int64_t df = batches_ - 1;
  const double others = static_cast<double>(std::max<std::size_t>(counts - 1, 1));
  t_ = df > 0 ? StudentTQuantile(1 - (1 - kConfidence) / 2, df) : kNaN;
  h_ = df > 0 ? StudentTQuantile(1 - (1 - kConfidence) / others, df) : kNaN;
  std::vector<int32_t> near_best;
  near_best_.assign(counts, false);
  for (std::size_t i = 0; i < counts; ++i) {
    near_best_[i] = NearBest(i);
    if (near_best_[i]) near_best.push_back(totals[i].Drivers);
  }
  // Weeks that would put the runner-up out of the near-best set, were its
  // difference from the best what this run saw; many weeks mean many
  // batches, so the normal quantile stands in for t.
  if (counts >= 2 && df > 0) {
    const std::size_t runner_up = RunnerUp(totals, best_);
    const __int128 gap = DiffSum(runner_up);
    const __int128 best_total = totals[best_].TotalCost;
    const bool practically_equal =
        gap == 0 || gap * 1000 < (best_total < 0 ? -best_total : best_total);
    if (!practically_equal) {
      const double z = NormalQuantile(1 - (1 - kConfidence) / others);
      const double per_week = ToDouble(gap) / static_cast<double>(weeks_);
      const double needed =
          std::ceil(z * z * WeekVariance(counts_[runner_up].diff, gap) / (per_week * per_week));
      run.SuggestedWeeks = needed < 2         ? 2
                           : needed >= 9.2e18 ? INT64_MAX
                                              : static_cast<int64_t>(needed);
    }
  }
  sink.Begin(run, near_best);
}

void RunStatsAccumulator::Count(std::size_t i, const TCountSplit& split, RunStatsSink& sink) const {
  if (totals_ == nullptr || i >= count_) throw std::logic_error("count outside the run");
  const double weeks = static_cast<double>(weeks_);
  const double days = 7.0 * weeks;
  const TDriverTotals totals = (*totals_)[i];
  TCountStats c;
  c.Drivers = totals.Drivers;
  c.TotalCost = totals.TotalCost;
  c.AvgWeekCost = totals.AvgWeekCost;
  c.AvgDayCost = totals.AvgDayCost;
  c.MeanDayCost = ToDouble(totals.TotalCost) / days;
  c.SeDayCost = std::sqrt(WeekVariance(counts_[i].own, totals.TotalCost) / weeks) / 7;
  c.Ci95Low = c.MeanDayCost - t_ * c.SeDayCost;
  c.Ci95High = c.MeanDayCost + t_ * c.SeDayCost;
  if (i != best_) {
    c.DiffVsBest = ToDouble(DiffSum(i)) / days;
    const double se = std::sqrt(WeekVariance(counts_[i].diff, DiffSum(i)) / weeks) / 7;
    c.DiffCi95Low = c.DiffVsBest - t_ * se;
    c.DiffCi95High = c.DiffVsBest + t_ * se;
  }
  c.NearBest = near_best_[i];
  c.DriverPayPerDay = ToDouble(split.DriverPay) / days;
  c.HiredPayPerDay = ToDouble(split.HiredPay) / days;
  c.PenaltyPerDay = ToDouble(split.PenaltyPay) / days;
  const __int128 orders = split.ServedPermanent + split.ServedHired + split.Unserved;
  c.SharesDefined = orders > 0;
  if (c.SharesDefined) {
    c.SharePermanent = ToDouble(split.ServedPermanent) / ToDouble(orders);
    c.ShareHired = ToDouble(split.ServedHired) / ToDouble(orders);
    c.ShareUnserved = ToDouble(split.Unserved) / ToDouble(orders);
  }
  sink.Count(c);
}

namespace {

// Keeps what it is handed: the statistics whole.
class WholeStats : public RunStatsSink {
 public:
  explicit WholeStats(TRunStats& stats) : stats_(stats) {}
  void Begin(const TRunFigures& run, const std::vector<int32_t>&) override {
    static_cast<TRunFigures&>(stats_) = run;
  }
  void Count(const TCountStats& count) override { stats_.Counts.push_back(count); }
  void End() override {}

 private:
  TRunStats& stats_;
};

}  // namespace

TRunStats RunStatsAccumulator::Finish(uint64_t seed, const TDataTable& totals,
                                      std::span<const TCountSplit> splits) {
  if (splits.size() != count_) {
    throw std::invalid_argument("statistics do not match the run");
  }
  TRunStats stats;
  WholeStats whole(stats);
  Begin(seed, totals, whole);
  stats.Counts.reserve(count_);
  for (std::size_t i = 0; i < splits.size(); ++i) Count(i, splits[i], whole);
  return stats;
}

namespace {

std::size_t BestIndex(const TDataTable& totals, int32_t best_drivers) {
  // The counts run without gaps from the first one.
  return static_cast<std::size_t>(int64_t{best_drivers} - totals.front().Drivers);
}

}  // namespace

TRunStats GatherRunStats(uint64_t seed, int64_t weeks, const TDataTable& totals,
                         int32_t best_drivers, const BatchReplay& replay) {
  RunStatsAccumulator accumulator(totals.size(), BestIndex(totals, best_drivers));
  std::vector<TCountSplit> splits;
  replay(
      ChooseBatchCount(weeks, static_cast<int64_t>(totals.size())),
      [&accumulator](const BatchGroup& group) { accumulator.AddBatches(group); }, splits);
  return accumulator.Finish(seed, totals, splits);
}

void GatherRunStatsInto(uint64_t seed, int64_t weeks, const TDataTable& totals,
                        int32_t best_drivers, const StreamedReplay& replay, RunStatsSink& sink) {
  RunStatsAccumulator accumulator(totals.size(), BestIndex(totals, best_drivers));
  uint64_t next = 0;
  replay(
      ChooseBatchCount(weeks, static_cast<int64_t>(totals.size())),
      [&accumulator](const BatchGroup& group) { accumulator.AddBatches(group); },
      [&](uint64_t i, const TCountSplit& split) {
        if (i != next) throw std::logic_error("splits out of order");
        if (i == 0) accumulator.Begin(seed, totals, sink);
        accumulator.Count(static_cast<std::size_t>(i), split, sink);
        ++next;
      });
  if (next != totals.size()) throw std::logic_error("splits missing");
  sink.End();
}
