// How sure the answer is. After the run has picked its best count, the same
// days are replayed in batches of consecutive weeks; every batch is one
// independent observation of every count's cost, and of its difference from
// the best count on the very same days. The statistics are gathered batch by
// batch in memory proportional to the number of counts, whatever the weeks.
#ifndef STAFFPLAN_SIM_STATISTICS_H_
#define STAFFPLAN_SIM_STATISTICS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "sim/batch_costs.h"
#include "sim/records.h"
#include "sim/run_stats.h"

// The number of batches to split weeks into for counts driver counts: every
// week its own batch when that is cheap; otherwise as many batches as a
// fixed amount of work allows, but at least 30 (or every week, when there
// are fewer). The result is in 1..weeks.
int64_t ChooseBatchCount(int64_t weeks, int64_t counts);

// Bytes the statistics of counts driver counts hold at once while the
// batches are gathered, for the run's memory check before anything is
// written. The finished statistics are handed on count by count and not kept.
uint64_t RunStatsMemoryNeed(uint64_t counts);

// Gathers, batch by batch, what the statistics of every count need: per
// count two shifts and two sums of squares, a few words whatever the weeks.
class RunStatsAccumulator {
 public:
  // counts: the driver counts of the run; best_index: the place of the
  // report's best count among them.
  RunStatsAccumulator(std::size_t counts, std::size_t best_index);

  // The i-th cost of a batch: the exact cost of the i-th count over its
  // weeks. Reads them all, every batch's costs of a count together, so that
  // each count's figures are read and written once per group. The figures
  // are the same however the batches are grouped.
  void AddBatches(const BatchGroup& group);
  void AddBatch(int64_t weeks_in_batch, BatchCosts& costs) {
    BatchCosts* const one[] = {&costs};
    AddBatches({{&weeks_in_batch, 1}, one});
  }
  void AddBatch(int64_t weeks_in_batch, std::span<const __int128> costs) {
    CostList list(costs);
    AddBatch(weeks_in_batch, list);
  }

  // After the last batch: checks the batches against the report's totals
  // (ascending, one per count, their sums equal to the batches') and hands
  // the run's figures and its near-best set to sink. totals must outlive the
  // calls of Count that follow.
  void Begin(uint64_t seed, const TDataTable& totals, RunStatsSink& sink);
  // Then, for i = 0, 1, ... in turn: the i-th count's statistics, with split
  // its run totals of the cost split.
  void Count(std::size_t i, const TCountSplit& split, RunStatsSink& sink) const;

  // All of it at once: Begin, every count, and the whole statistics back.
  TRunStats Finish(uint64_t seed, const TDataTable& totals, std::span<const TCountSplit> splits);

 private:
  // A series of batch costs x_b, each over n_b weeks, as sums about a shift
  // (the first batch's weekly value), so that large costs with small
  // spreads lose no digits. Its exact sum is not kept: the report's totals
  // give it.
  // Set by the first batch: a million counts' worth is never written twice.
  struct Series {
    int64_t shift;   // per week
    double squares;  // sum of (x_b - n_b shift)^2 / n_b
  };
  struct PerCount {
    Series own;   // the count's cost
    Series diff;  // the count's cost minus the best count's
  };
  friend uint64_t RunStatsMemoryNeed(uint64_t counts);
  // Counts read at a time, and from how many counts on a second thread
  // takes half of them.
  static constexpr std::size_t kPiece = 256;
  static constexpr std::size_t kSharedCounts = std::size_t{1} << 16;
  // What every count takes from a group: per batch, the best count's cost
  // and 1 / weeks.
  struct GroupFacts {
    bool first = false;  // the run's first group
    std::vector<__int128> best;
    std::vector<double> inverse;
  };
  // Adds the group to the counts begin..end - 1, which readers give from
  // begin on; returns the sum of their costs modulo 2^128.
  unsigned __int128 AddCounts(const BatchGroup& group, std::span<BatchCosts* const> readers,
                              std::size_t begin, std::size_t end, const GroupFacts& facts);
  // Takes the first batch's weekly value as the shift.
  static void Start(Series& series, int64_t weeks, __int128 cost);
  // The per-week variance from the batches: sum n_b (x_b/n_b - mean)^2 / (B - 1).
  double WeekVariance(const Series& series, __int128 sum) const;
  __int128 DiffSum(std::size_t i) const;
  bool NearBest(std::size_t i) const;

  std::size_t best_;
  std::size_t count_;
  std::unique_ptr<PerCount[]> counts_;
  int64_t weeks_ = 0;
  int64_t batches_ = 0;
  unsigned __int128 cost_check_ = 0;  // every batch cost, summed modulo 2^128
  // Set by Begin.
  const TDataTable* totals_ = nullptr;
  double t_ = 0;                 // two-sided quantile for the intervals
  double h_ = 0;                 // one-sided, shared among the other counts, for the near-best set
  std::vector<bool> near_best_;  // by count
};

// Feeds the batches' costs to consume, in groups of consecutive batches,
// and sets one split per count; the driver binds this to the simulation's
// replay of the run from its seed.
using BatchReplay = std::function<void(int64_t batch_count, const BatchSink& consume,
                                       std::vector<TCountSplit>& splits)>;

// The whole second pass: chooses the batches, replays the run through them
// and forms the statistics. totals and best_drivers are the run's results.
TRunStats GatherRunStats(uint64_t seed, int64_t weeks, const TDataTable& totals,
                         int32_t best_drivers, const BatchReplay& replay);

// The same, handing the statistics to sink count by count. The replay feeds
// the batches to consume, then each count's split, in ascending order, to
// split.
using StreamedReplay =
    std::function<void(int64_t batch_count, const BatchSink& consume, const SplitSink& split)>;
void GatherRunStatsInto(uint64_t seed, int64_t weeks, const TDataTable& totals,
                        int32_t best_drivers, const StreamedReplay& replay, RunStatsSink& sink);

#endif  // STAFFPLAN_SIM_STATISTICS_H_
