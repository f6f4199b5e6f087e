// The analysis room: the exact long run of every count, the practically
// optimal set, cost ranging, sweeps, the service level, and the findings that
// say what the user should be told. It stands on sim, freq, messages and
// platform; it decides what to say, and the outputs only word it.
//
// The long run of every driver count, computed rather than sampled. The days
// are independent, and a day is one draw index of the demand table and one
// of the day's supply table, every index equally likely; so a count's
// expected daily cost is a finite weighted sum over pairs of table values.
// Each pair's day is a piecewise linear function of the count (hinges at
// Demand and Demand - Supply), so one sweep over the hinges, sorted once,
// gives the sums of every count in O(pairs + counts) without a single draw.
// The products of two such functions are piecewise quadratic, so the same
// sweep with three more sums gives the exact second moments too.
//
// Sums are exact integer numerators over a common denominator, always: in
// 128 bits while the bound judged beforehand from the tables' extremes and
// the costs allows, which it does for all but huge frequencies, else in 256.
// How wide they can get, for any scenario the reader accepts: a table's
// text holds at most IniFile::kMaxValueSize (2047) characters and an entry
// takes at least four with its TAB ("1-1\t"), so a table has at most 512
// entries of 32-bit frequencies, fewer than 2^40 draw indices, and the
// denominator 7 x demand x weekday x Sunday indices is below 2^123. Values,
// counts and costs are 32-bit: a day's orders, shortage, hired drivers and
// unserved orders are below 2^33 in magnitude, its cost below 2^31 x 2^31 +
// 2^33 x 3 x 2^31 < 2^67. So every numerator is below 2^190 and the
// difference of two below 2^191; the tolerance's cross products (a
// percentage of at most 9 decimals, below 2^37 over below 2^30) stay below
// 2^228, a ranging line's slope below 2^158, and the spread's sums of
// squares (weights below 2^80, pieces below 2^68, count offsets below 2^33)
// below 2^220. 256 bits hold every one; the wide integers are checked all
// the same, so that nothing could ever wrap silently.
#ifndef STAFFPLAN_ANALYSIS_EXACT_ANALYSIS_H_
#define STAFFPLAN_ANALYSIS_EXACT_ANALYSIS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/percent.h"
#include "analysis/tables_optimum.h"
#include "freq/freq_table.h"
#include "platform/wide_int.h"
#include "sim/pricing.h"
#include "sim/scenario.h"

// How many of the draw indices 0..MaxIndex() land on each entry, by the
// table's own rule (the first entry whose reach covers the index): 0 for
// entries of frequency 0 or below and for entries whose indices a negative
// frequency before them took away. They add up to MaxIndex() + 1.
std::vector<int64_t> IndexCounts(const TFreqTable& table);

// One count's expected day as numerators over a denominator, in 128 bits
// or, where they need more, in 256. The per-day figures are formed on
// request, as converting the numbers costs more than the sweep itself.
struct TLongRunCount {
  int64_t Drivers = 0;
  bool Wide = false;
  TPriced<__int128> Sums;  // when not Wide: numerators over Denominator
  __int128 Denominator = 1;
  TPriced<TWideInt> WideSums;  // when Wide: numerators over WideDenominator
  TWideInt WideDenominator = 1;

  // Expected money and orders per day, each the nearest long double.
  TPriced<long double> PerDay() const;
  // Expected cost per day, the nearest long double.
  long double Cost() const;
  // The cost's numerator and the denominator, whatever the width.
  TWideInt CostSum() const;
  TWideInt Days() const;
};

// Whether a costs less than b, exactly; both from one analysis.
bool CostsLess(const TLongRunCount& a, const TLongRunCount& b);
// The same count with its sums in 256 bits.
TLongRunCount Widened(const TLongRunCount& count);

// Counts over which no hinge of the analysis ends: there every figure of a
// count is linear in the count, so whatever is monotone in them is at its
// extremes at the ends of the stretch.
class TLongRunStretch {
 public:
  int64_t First = 0;
  int64_t Last = 0;
  virtual TLongRunCount At(int64_t drivers) const = 0;

 protected:
  ~TLongRunStretch() = default;
};

// The spread of one count's weeks (6 weekdays and a Sunday, independent).
struct TLongRunSpread {
  int64_t Drivers = 0;
  long double WeekVariance = 0;      // of the week's cost
  long double DiffWeekVariance = 0;  // of the week's cost minus the reference count's
};

class ExactAnalysis {
 public:
  // More pairs of distinct table values than this would take more memory
  // and time than the rest of the run: the analysis is then left out.
  static constexpr uint64_t kMaxCells = uint64_t{1} << 20;

  explicit ExactAnalysis(const TScenario& s);

  // False when a table has no draw index or there are too many pairs.
  bool Possible() const { return possible_; }
  uint64_t Cells() const { return cells_; }
  // 7 x demand indices x weekday indices x Sunday indices; 0 where it needs
  // more than 128 bits.
  __int128 Denominator() const { return denominator_; }
  const TWideInt& WideDenominator() const { return wide_denominator_; }
  // Whether the counts first..last at these costs are summed in 128 bits
  // (else in 256; exact either way).
  bool Narrow(const TUnitCosts& costs, int64_t first, int64_t last) const;

  // Calls out for the counts first..last in ascending order.
  void Sweep(const TUnitCosts& costs, int64_t first, int64_t last,
             const std::function<void(const TLongRunCount&)>& out) const;
  // The counts first..last as stretches, in ascending order: O(pairs) work
  // however many counts there are.
  void SweepStretches(const TUnitCosts& costs, int64_t first, int64_t last,
                      const std::function<void(const TLongRunStretch&)>& out) const;
  // The same for the spread, the differences against the count reference;
  // without own, WeekVariance is left 0 (half the work).
  void SweepSpread(const TUnitCosts& costs, int64_t first, int64_t last, int64_t reference,
                   const std::function<void(const TLongRunSpread&)>& out, bool own = true) const;
  // The same, ended early when out returns false.
  void SweepSpreadWhile(const TUnitCosts& costs, int64_t first, int64_t last, int64_t reference,
                        const std::function<bool(const TLongRunSpread&)>& out,
                        bool own = true) const;
  // The least count from which on no hinge ends: past it each count's day
  // costs one driver more than the count before's, whatever the day, so
  // the spread of its difference from another count no longer changes.
  int64_t SteadyFrom() const { return hinges_.empty() ? INT64_MIN : hinges_.back().position; }
  // The largest drawable demand value (0 without any).
  int64_t LargestDemand() const { return demand_.value.empty() ? 0 : demand_.value.back(); }

  // A table's distinct drawable values and how many draw indices give each.
  struct Values {
    std::vector<int64_t> value;
    std::vector<int64_t> indices;
    int64_t total = 0;
  };
  // Index counts that replace a table's own, for the analysis of a table
  // with some entries left out (0 where an entry is left out).
  struct Override {
    const std::vector<int64_t>* demand = nullptr;
    const std::vector<int64_t>* weekday = nullptr;
    const std::vector<int64_t>* sunday = nullptr;
  };
  ExactAnalysis(const TScenario& s, const Override& counts);

 private:
  // A position from which on a hinge of a pair adds nothing: the shortage
  // hinge at Demand, the unserved one at Demand - Supply (Demand for a
  // negative Supply). Pairs are numbered weekday pairs first.
  struct Hinge {
    int64_t position;
    uint32_t pair;
    uint32_t unserved;  // 0: the shortage hinge, 1: the unserved one
  };
  struct Pair {
    int64_t demand;
    int64_t supply;
    int64_t demand_indices;
    int64_t supply_indices;
    bool sunday;
  };
  Pair PairAt(uint32_t pair) const;
  int64_t HingePosition(const Pair& p, bool unserved) const;

  // The sums over the hinges still active at some count.
  template <class T>
  struct Running {
    T shortage_sum{}, shortage_weight{}, unserved_sum{}, unserved_weight{};
    T unserved_floor{}, demand_sum{};
    std::size_t next = 0;  // the first hinge still active
  };
  template <class T>
  T Weight(const Pair& p) const;
  // The sums at the start, when every hinge is active; they do not depend
  // on the costs, so they are formed once.
  template <class T>
  Running<T> Initial() const;
  template <class T>
  const Running<T>& Start() const;
  template <class T>
  T Days() const;
  // Ends the hinges at or below drivers.
  template <class T>
  void Advance(Running<T>& r, int64_t drivers) const;
  template <class T>
  TLongRunCount Blank(const Running<T>& r) const;
  template <class T>
  void Form(const Running<T>& r, const TUnitCosts& costs, int64_t drivers,
            TLongRunCount& count) const;

  template <class T>
  void StretchesAs(const TUnitCosts& costs, int64_t first, int64_t last,
                   const std::function<void(const TLongRunStretch&)>& out) const;
  template <class T>
  void SweepAs(const TUnitCosts& costs, int64_t first, int64_t last,
               const std::function<void(const TLongRunCount&)>& out) const;
  template <class T>
  void SpreadAs(const TUnitCosts& costs, int64_t first, int64_t last, int64_t reference,
                const std::function<bool(const TLongRunSpread&)>& out, bool own) const;
  // A bound on the magnitude of any day's cost for the counts first..last.
  long double CostBound(const TUnitCosts& costs, int64_t first, int64_t last) const;

  bool possible_ = false;
  uint64_t cells_ = 0;
  __int128 denominator_ = 0;
  TWideInt wide_denominator_ = 0;
  long double denominator_ld_ = 0;  // for judging the bounds
  Values demand_, weekday_, sunday_;
  uint32_t weekday_pairs_ = 0;
  std::vector<Hinge> hinges_;       // ascending position
  Running<__int128> start_narrow_;  // when any sweep can be narrow
  // Formed when a sweep first needs it: the narrow sums serve most runs.
  mutable std::once_flag wide_formed_;
  mutable Running<TWideInt> start_wide_;
  long double largest_value_ = 0;  // |Demand| + |Supply| at most
};

// The answer the long run gives for a scenario at some costs.
// How far above the optimum's cost a count is still practically optimal,
// 0..100 %: 0.1 % unless asked otherwise.
struct TTolerance : TPercent {
  constexpr TTolerance() : TPercent{1, 10} {}
  constexpr TTolerance(int64_t n, int64_t d) : TPercent{n, d} {}
  constexpr explicit TTolerance(const TPercent& p) : TPercent(p) {}
};

struct TLongRun {
  bool Wide = false;
  int64_t First = 0;  // the count of index 0
  // Expected daily cost per count: numerators over Denominator, or where
  // they need more than 128 bits over WideDenominator.
  __int128 Denominator = 1;
  std::vector<__int128> CostSums;
  TWideInt WideDenominator = 1;
  std::vector<TWideInt> WideCostSums;
  std::size_t Optimum = 0;  // index of the least expected cost, the smaller count on a tie
  std::vector<bool> PracticallyOptimal;
  TTolerance Tolerance;
  // Least weeks at which a run names a practically optimal count in at
  // least 95 % of runs; empty when every count is practically optimal.
  std::optional<int64_t> SuggestedWeeks;
  // The cheapest count of all, in or out of the range; set for the
  // scenario's own costs (AnalyseScenario), not for a sweep's.
  std::optional<TTablesOptimum> TablesOptimum;

  std::size_t size() const { return PracticallyOptimal.size(); }
  int64_t Drivers(std::size_t i) const { return First + static_cast<int64_t>(i); }
  int64_t OptimumDrivers() const { return Drivers(Optimum); }
  // The nearest long double.
  long double DayCost(std::size_t i) const;
  long double DiffVsOptimum(std::size_t i) const;
  // The cost's numerator and the denominator, whatever the width.
  TWideInt CostSum(std::size_t i) const;
  TWideInt Days() const;
  // Whether count i costs less than count j, exactly.
  bool Less(std::size_t i, std::size_t j) const {
    return Wide ? WideCostSums[i] < WideCostSums[j] : CostSums[i] < CostSums[j];
  }
};

// The share of runs that may name a count outside the practically optimal
// set at the suggested number of weeks.
inline constexpr double kWeeksRisk = 0.05;

// The long run of the counts MinDrivers..MaxDrivers, for an analysis that
// is Possible().
// Without weeks, SuggestedWeeks is left empty: the answer alone, for many
// costs at a time.
TLongRun AnalyseLongRun(const ExactAnalysis& analysis, const TScenario& s, const TUnitCosts& costs,
                        const TTolerance& tolerance, bool weeks = true);

// Least W >= 1 with sum over i of P(Z > ratio_i sqrt(W)) <= risk, ratio_i
// being a count's weekly mean difference from the optimum over its standard
// deviation; a ratio of +inf adds nothing. Empty when no count is given.
std::optional<int64_t> WeeksForRisk(const std::vector<double>& ratios, double risk);

#endif  // STAFFPLAN_ANALYSIS_EXACT_ANALYSIS_H_
