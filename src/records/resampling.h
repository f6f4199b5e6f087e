// How sure the long-run answer is, given the records it was counted from:
// the records' days drawn again with replacement (weekdays and Sundays each
// in their own numbers, a day's orders and hired drivers together), each
// resample's tables analysed exactly at the scenario's costs and range, and
// what the answers have in common told per count.
#ifndef STAFFPLAN_RECORDS_RESAMPLING_H_
#define STAFFPLAN_RECORDS_RESAMPLING_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/exact_analysis.h"
#include "platform/random.h"
#include "records/history_records.h"
#include "sim/scenario.h"

inline constexpr int64_t kDefaultResamples = 1000;
inline constexpr int64_t kFewestResamples = 100;
inline constexpr int64_t kMostResamples = 100000;
// Fewer days than this, or no Sunday, and the resamples say little.
inline constexpr int32_t kFewestDaysToResample = 28;
// Resamples times counts beyond this would take many seconds and hundreds
// of megabytes for the percentiles: not judged.
inline constexpr int64_t kMostResampledCounts = 100000000;

struct ResampledCount {
  int64_t drivers = 0;
  int64_t optimal = 0;    // resamples in which it is the optimum
  int64_t practical = 0;  // in which it is practically optimal
  // Its cost minus each resample's optimum, roubles a day and % of it.
  double regret_mean = 0, regret_p95 = 0;
  double regret_mean_percent = 0, regret_p95_percent = 0;
};

struct ResampleVerdict {
  enum class Outcome {
    kJudged,
    kTooFewDays,
    kNoSundays,
    kConstantOrders,
    kTooManyPairs,
    kTooMuchWork,
    kNoDaysForTable  // a day's own table that no day of the records counts
  };
  Outcome outcome = Outcome::kJudged;
  int64_t days = 0;
  int64_t sundays = 0;
  int64_t resamples = 0;
  std::vector<ResampledCount> counts;  // MinDrivers..MaxDrivers
  int64_t robust = 0;           // the least 95th-percentile regret, the smaller count on a tie
  int32_t constant_orders = 0;  // kConstantOrders: the orders of every day
  int64_t counts_asked = 0;     // the scenario's range
  // The answer rests on days the records may miss (records_may_miss_rare_days):
  // the figures speak only of the kinds of day held.
  bool covers_held_days_only = false;
  // kTooManyPairs: the records' pairs of distinct values, as the exact
  // analysis counts them, and the distinct values behind them.
  uint64_t pairs = 0;
  int64_t distinct_orders = 0;
  int64_t distinct_hired[2] = {0, 0};  // weekdays, Sundays
  bool Judged() const { return outcome == Outcome::kJudged; }
};

// The per-count figures of a set of resamples, one long run at a time.
class ResampleTally {
 public:
  ResampleTally(int64_t first, std::size_t counts, int64_t resamples);
  void Add(const TLongRun& run);
  // Once every resample is added.
  ResampleVerdict Result() const;

 private:
  int64_t first_;
  int64_t added_ = 0;
  std::size_t keep_;  // the largest regrets kept per count: the 95th percentile is the least
  std::vector<int64_t> optimal_, practical_;
  std::vector<double> sum_, sum_percent_;
  // Per count, a min-heap of its keep_ largest regrets.
  std::vector<double> top_, top_percent_;
};

// A table of every value the records hold, one entry each, in ascending
// order: a resample only changes how many indices each entry has.
TFreqTable TableOfDays(const DayCounts& counts);

// The pairs of distinct values of the records' tables: more than the exact
// analysis takes, and the records are refused before the first resample.
uint64_t PairsOf(const HistoryTables& records);

class ResampledDays;

// One resample for a scenario with day tables: each day of the week drawn
// apart, in the records' number of its days, and counted into the table it
// takes in the scenario (its own, or the one it shares), so that the
// records judge the week the scenario models.
class WeekResample {
 public:
  WeekResample(const HistoryTables& records, const TScenario& s);
  WeekResample(const WeekResample&) = delete;
  WeekResample& operator=(const WeekResample&) = delete;
  ~WeekResample();
  // Whether each table the days take has a day of the records to count it
  // from (with hired drivers, for a table of hired drivers).
  bool Drawable() const { return drawable_; }
  // The scenario with the records' tables, each value one entry.
  const TScenario& Base() const { return base_; }
  void Draw(Xoshiro256& random);
  // The last draw's index counts, for the analysis of Base().
  const ExactAnalysis::Override& Counts() const { return counts_; }
  // The same for the tables a day takes (0 Monday .. 6 Sunday), over the
  // entries of the records' orders and hired drivers of its kind.
  const std::vector<int64_t>& DemandCountsOn(int day) const { return demand_[demand_of_[day]]; }
  const std::vector<int64_t>& SupplyCountsOn(int day) const { return supply_[supply_of_[day]]; }

 private:
  static constexpr std::size_t kShared = 7;
  TScenario base_;
  std::vector<ResampledDays> days_;  // Monday first
  std::array<std::size_t, 7> demand_of_{}, supply_of_{};
  // Index counts: a day's own table at its day, the shared one at kShared,
  // Sunday's hired drivers at 6; a slot past the end of each supply one.
  std::array<std::vector<int64_t>, 8> demand_, supply_;
  std::vector<int64_t> drawn_;
  ExactAnalysis::Override counts_;
  bool drawable_ = true;
};

// The resampled answers of the scenario's range at its costs, the tables
// drawn from records; seed makes them repeatable. progress, when given, is
// told the share of the resamples done after each.
ResampleVerdict ResampleRecords(const HistoryTables& records, const TScenario& s,
                                const TTolerance& tolerance, int64_t resamples, uint64_t seed,
                                const std::function<void(double)>& progress = {});

// The one line for standard error of a judged verdict, with its line end:
// the shares of the counts most often optimal and the robust choice's
// regret.
std::string ResampledLine(const ResampleVerdict& verdict);
// Why the records cannot judge, for an error message.
std::string CannotJudgeMessage(const ResampleVerdict& verdict);

#endif  // STAFFPLAN_RECORDS_RESAMPLING_H_
