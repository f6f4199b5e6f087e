// How often each pair of a demand entry and a supply entry occurred among a
// stretch of days, and what every driver count's days add up to.
//
// For a count c a day's shortage is max(Demand - c, 0) and its unserved
// orders max(Demand - Supply - c, 0) (for a negative Supply: the shortage
// plus -Supply): hinge functions of c. Their sums over all days are
// piecewise linear in c, so one sweep over the hinges, sorted once by
// position, gives them for every count of the range in O(pairs + counts),
// whatever the number of days.
#ifndef STAFFPLAN_SIM_PAIR_TABLE_H_
#define STAFFPLAN_SIM_PAIR_TABLE_H_

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/day_draws.h"
#include "sim/pricing.h"
#include "sim/records.h"
#include "sim/run_stats.h"
#include "sim/scenario.h"

// One count's sums over the days of a table.
struct TCountSums {
  __int128 Shortage = 0;  // of Shortage
  __int128 Unserved = 0;  // of Unserved
};

class PairTable {
 public:
  // Tables with more pairs than this are priced count by count instead: the
  // pairs would cost more than they save.
  static constexpr uint64_t kMaxCells = 1 << 16;

  // Over the day's distinct pairs of tables, demand entries times supply
  // entries: for the daily demand, times the weekday and Sunday ones.
  static uint64_t CellCount(const TScenario& s);
  static bool Suits(const TScenario& s) { return CellCount(s) <= kMaxCells; }
  // Bytes a table for this scenario holds.
  static uint64_t MemoryNeed(const TScenario& s);

  explicit PairTable(const TScenario& s);

  void Clear();
  void AddWeek(const TDrawnDay (&days)[kDaysPerWeek]) {
    for (int d = 0; d < kDaysPerWeek; ++d) {
      ++counts_[base_[d] + days[d].DemandEntry * slots_[d] + days[d].SupplyEntry];
    }
    days_ += kDaysPerWeek;
  }
  // Adds the counts of another table of the same scenario.
  void Merge(const PairTable& other);

  int64_t Days() const { return days_; }
  // The sum of Demand over the days.
  __int128 DemandSum() const;

  // Calls out(i, sums) for the counts min_drivers + i, i = 0..count - 1, in
  // ascending order.
  template <class Out>
  void Sweep(int64_t min_drivers, uint64_t count, Out&& out) const;

  // The sweep one count at a time, for a reader that takes the counts in
  // pieces: Next gives the sums of first, first + 1, ... in turn. The table
  // must not change meanwhile.
  class Cursor;

 private:
  struct Hinge {
    int64_t position;  // the count from which on the hinge adds nothing
    uint32_t cell;
  };
  // The active hinges' sum at c is sum - c * weight.
  struct Front {
    __int128 sum = 0;
    __int128 weight = 0;
  };
  Front AllActive(const std::vector<Hinge>& hinges) const;
  void Drop(const std::vector<Hinge>& hinges, std::size_t& next, int64_t c, Front& front) const {
    while (next < hinges.size() && hinges[next].position <= c) {
      const Hinge& h = hinges[next++];
      const uint64_t n = counts_[h.cell];
      front.sum -= static_cast<__int128>(n) * h.position;
      front.weight -= n;
    }
  }
  // The part of Unserved that no count removes: -Supply on days of a
  // negative Supply.
  __int128 UnservedFloor() const;

  // Each distinct pair of a day's demand and supply tables has a block of
  // cells, demand entry by supply entry; the days that share both tables
  // share their block.
  uint32_t base_[kDaysPerWeek] = {};   // the day's block's first cell
  uint32_t slots_[kDaysPerWeek] = {};  // supply entries per demand entry of that block
  std::vector<int32_t> demand_;        // by cell
  std::vector<int32_t> supply_;        // by cell
  std::vector<uint64_t> counts_;
  int64_t days_ = 0;
  std::vector<Hinge> shortage_;  // ascending position
  std::vector<Hinge> unserved_;  // ascending position
};

class PairTable::Cursor {
 public:
  Cursor(const PairTable& table, int64_t first);
  TCountSums Next() {
    table_.Drop(table_.shortage_, next_shortage_, c_, shortage_);
    table_.Drop(table_.unserved_, next_unserved_, c_, unserved_);
    const TCountSums sums{shortage_.sum - shortage_.weight * c_,
                          unserved_.sum - unserved_.weight * c_ + floor_};
    ++c_;
    return sums;
  }
  // How many counts from the next one on no hinge ends: over them the sums
  // change by Slope() from one count to the next, and Skip may pass them.
  uint64_t Steady() const {
    const int64_t end = std::min(NextPosition(table_.shortage_, next_shortage_),
                                 NextPosition(table_.unserved_, next_unserved_));
    if (end == INT64_MAX) return UINT64_MAX;  // every hinge has ended
    return end > c_ ? static_cast<uint64_t>(end - c_) : 0;
  }
  TCountSums Slope() const { return {-shortage_.weight, -unserved_.weight}; }
  void Skip(uint64_t counts) { c_ += static_cast<int64_t>(counts); }

 private:
  static int64_t NextPosition(const std::vector<Hinge>& hinges, std::size_t next) {
    return next < hinges.size() ? hinges[next].position : INT64_MAX;
  }

  const PairTable& table_;
  int64_t c_;
  Front shortage_, unserved_;
  __int128 floor_;
  std::size_t next_shortage_ = 0, next_unserved_ = 0;
};

template <class Out>
void PairTable::Sweep(int64_t min_drivers, uint64_t count, Out&& out) const {
  Cursor cursor(*this, min_drivers);
  for (uint64_t i = 0; i < count; ++i) out(i, cursor.Next());
}

// The money and the orders of one count over days, from the sums of its
// days: DriverPay is days * drivers * DriverCost, HiredUsed is Shortage -
// Unserved, the permanent drivers serve Demand - Shortage.
// Inline, so that pricing a count for its cost alone computes no more.
inline TCountSplit SplitOf(const TScenario& s, int64_t days, __int128 demand_sum, int64_t drivers,
                           const TCountSums& sums) {
  const TPriced<__int128> priced =
      PriceSums<__int128>(CostsOf(s), days, demand_sum, drivers, sums.Shortage, sums.Unserved);
  TCountSplit split;
  split.DriverPay = priced.DriverPay;
  split.HiredPay = priced.HiredPay;
  split.PenaltyPay = priced.PenaltyPay;
  split.ServedPermanent = priced.ServedPermanent;
  split.ServedHired = priced.ServedHired;
  split.Unserved = priced.Unserved;
  return split;
}

inline __int128 CostOf(const TCountSplit& split) {
  return split.DriverPay + split.HiredPay + split.PenaltyPay;
}

#endif  // STAFFPLAN_SIM_PAIR_TABLE_H_
