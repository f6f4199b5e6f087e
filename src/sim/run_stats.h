// How sure the answer is: per-count statistics of the run, gathered from
// independent batches of weeks, and the figures that tools and the companion
// page read. Money is in roubles per day, shares are between 0 and 1.
#ifndef STAFFPLAN_SIM_RUN_STATS_H_
#define STAFFPLAN_SIM_RUN_STATS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Run totals of one driver count that the statistics split the cost by.
// Orders: served by the permanent drivers (Demand - Shortage), by hired
// drivers (HiredUsed) and not at all (Unserved), summed over every day.
struct TCountSplit {
  __int128 DriverPay = 0;
  __int128 HiredPay = 0;
  __int128 PenaltyPay = 0;
  __int128 ServedPermanent = 0;
  __int128 ServedHired = 0;
  __int128 Unserved = 0;
};

// A run of a single week is a single batch, from which no spread can be
// estimated: there SeDayCost and the four interval bounds are NaN (the best
// count's difference fields stay 0), every count is NearBest, and the summary
// files write those figures as empty CSV fields and JSON nulls.
struct TCountStats {
  int32_t Drivers = 0;
  // The report's integers.
  int64_t TotalCost = 0;
  int64_t AvgWeekCost = 0;
  int64_t AvgDayCost = 0;
  // Mean daily cost, its standard error and 95 % confidence interval.
  double MeanDayCost = 0;
  double SeDayCost = 0;
  double Ci95Low = 0;
  double Ci95High = 0;
  // Mean daily difference from the best count, paired batch by batch, and
  // its 95 % interval (all zero for the best count itself).
  double DiffVsBest = 0;
  double DiffCi95Low = 0;
  double DiffCi95High = 0;
  // Cannot be told apart from the best at 95 %, adjusted for the number of
  // comparisons. Always true for the best count.
  bool NearBest = false;
  // The cost split per day and the shares of the orders. The shares are of
  // the run's total demand and add up to 1; with a total demand of 0 or less
  // they are not defined (SharesDefined false) and all 0.
  double DriverPayPerDay = 0;
  double HiredPayPerDay = 0;
  double PenaltyPerDay = 0;
  bool SharesDefined = true;
  double SharePermanent = 0;
  double ShareHired = 0;
  double ShareUnserved = 0;
};

struct TLongRun;  // sim/exact_analysis.h

// The figures of the run as a whole.
struct TRunFigures {
  uint64_t Seed = 0;
  int64_t Weeks = 0;
  int64_t Batches = 0;  // independent observations the intervals rest on
  int32_t Best = 0;     // the report's best count
  // With the long run: the least weeks at which 95 % of runs name a
  // practically optimal count, empty when every count is one. Without it:
  // weeks that would separate the best count from the runner-up (the least
  // TotalCost after the best's) at 95 %; empty when the two are practically
  // equal (their totals differ by less than 0.1 % of the best's), when there
  // is no runner-up, or when a single batch gives no variance.
  std::optional<int64_t> SuggestedWeeks;
  // The long run of the same counts, computed from the tables; null when it
  // could not be had. Then SuggestedWeeks is this run's own estimate.
  const TLongRun* LongRun = nullptr;
};

struct TRunStats : TRunFigures {
  std::vector<TCountStats> Counts;  // ascending Drivers
};

// Takes each count's split, i ascending.
using SplitSink = std::function<void(uint64_t i, const TCountSplit& split)>;

// Takes a run's statistics as they are formed, so that a million counts need
// not be held at once: the run's figures first, then every count in
// ascending order, then the end.
class RunStatsSink {
 public:
  virtual ~RunStatsSink() = default;
  // near_best holds the near-best counts, ascending.
  virtual void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) = 0;
  virtual void Count(const TCountStats& count) = 0;
  virtual void End() = 0;
};

// Feeds whole statistics to a sink as if they were being formed.
inline void StreamRunStats(const TRunStats& stats, RunStatsSink& sink) {
  std::vector<int32_t> near_best;
  for (const TCountStats& c : stats.Counts) {
    if (c.NearBest) near_best.push_back(c.Drivers);
  }
  sink.Begin(stats, near_best);
  for (const TCountStats& c : stats.Counts) sink.Count(c);
  sink.End();
}

#endif  // STAFFPLAN_SIM_RUN_STATS_H_
