#include "sim/simulation.h"

#include <algorithm>
#include <initializer_list>

#include "platform/checked.h"
#include "platform/memory.h"
#include "sim/day_draws.h"
#include "sim/pair_table.h"

namespace {

// Room the rest of the run needs beside the simulation's own arrays: the
// report's two buffers of 1 MiB, the scenario and the program itself.
constexpr uint64_t kRunOverhead = 8 << 20;

// Weeks between two reports of progress.
constexpr int64_t kProgressStep = 4096;

uint64_t DriverCountOf(const TScenario& s) {
  return static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
}

// Largest and smallest values a table holds, drawable or not.
struct ValueRange {
  int64_t min = 0;
  int64_t max = 0;
};

ValueRange RangeOf(std::initializer_list<const TFreqTable*> tables) {
  ValueRange range{INT32_MAX, INT32_MIN};
  for (const TFreqTable* table : tables) {
    for (const TFreqEntry& entry : table->Entries) {
      range.min = std::min<int64_t>(range.min, entry.Value);
      range.max = std::max<int64_t>(range.max, entry.Value);
    }
  }
  return range;
}

// The range over the tables of every day, demand or supply.
ValueRange RangeOfDays(const TScenario& s, bool demand) {
  ValueRange range{INT32_MAX, INT32_MIN};
  for (int d = 0; d < kDaysPerWeek; ++d) {
    const ValueRange day = RangeOf({demand ? &s.DemandOn(d) : &s.SupplyOn(d)});
    range.min = std::min(range.min, day.min);
    range.max = std::max(range.max, day.max);
  }
  return range;
}

__int128 Abs(__int128 x) {
  return x < 0 ? -x : x;
}

// True when no product or sum of a count's days, weeks and total can leave
// 64 bits, judged from the extreme table values. The per-operation checks
// can then be skipped, and the exact sum of the days is the count's total,
// without changing a single result.
class OverflowBound {
 public:
  explicit OverflowBound(const TScenario& s)
      : s_(s), demand_(RangeOfDays(s, true)), supply_(RangeOfDays(s, false)) {}

  bool CannotOverflow(int64_t drivers) const {
    const __int128 max_shortage = std::max<int64_t>(0, demand_.max - drivers);
    const __int128 lowest_hired = std::min<int64_t>(0, supply_.min);  // HiredUsed >= this
    const __int128 hired = std::max(max_shortage, -lowest_hired);
    const __int128 unserved = max_shortage - lowest_hired;
    const __int128 day = Abs(__int128{drivers} * s_.DriverCost) +
                         Abs(__int128{s_.HiredCost}) * hired +
                         Abs(__int128{s_.PenaltyCost}) * unserved;
    return day * kDaysPerWeek * s_.WeekCount <= INT64_MAX;
  }

 private:
  const TScenario& s_;
  ValueRange demand_;
  ValueRange supply_;
};

struct Checked {
  static int64_t Add(int64_t a, int64_t b) { return CheckedAdd(a, b); }
  static int64_t Mul(int64_t a, int64_t b) { return CheckedMul(a, b); }
};

struct Unchecked {
  static int64_t Add(int64_t a, int64_t b) { return a + b; }
  static int64_t Mul(int64_t a, int64_t b) { return a * b; }
};

// Fills one day from its draws; returns its DayCost.
template <typename Op>
inline int64_t PriceDay(const TScenario& s, int64_t drivers, int64_t driver_pay,
                        const TDrawnDay& drawn, TDayRecord& day) {
  day.DemandIndex = drawn.DemandIndex;
  day.SupplyIndex = drawn.SupplyIndex;
  day.Demand = drawn.Demand;
  day.Supply = drawn.Supply;
  // Differences of 32-bit values cannot leave 64 bits; products and sums can.
  const int64_t gap = int64_t{day.Demand} - drivers;
  day.Shortage = gap > 0 ? gap : 0;
  day.HiredUsed = day.Shortage <= day.Supply ? day.Shortage : day.Supply;
  day.Unserved = day.Shortage - day.HiredUsed;
  day.DriverPay = driver_pay;
  day.HiredPay = Op::Mul(s.HiredCost, day.HiredUsed);
  day.PenaltyPay = Op::Mul(s.PenaltyCost, day.Unserved);
  day.DayCost = Op::Add(Op::Add(day.DriverPay, day.HiredPay), day.PenaltyPay);
  return day.DayCost;
}

const SimulationHooks kNoHooks;

// Reports the share of a known number of weeks done.
class Progress {
 public:
  Progress(const SimulationHooks& hooks, double total_weeks) : hooks_(hooks), total_(total_weeks) {}
  void Weeks(int64_t weeks) {
    done_ += static_cast<double>(weeks);
    if (hooks_.progress) hooks_.progress(std::min(1.0, done_ / total_));
  }

 private:
  const SimulationHooks& hooks_;
  double total_;
  double done_ = 0;
};

// Draws the days again from random (a copy of the start) and prices them for
// one count, handing each week to sink when there is one. Returns the total.
template <typename Op, class Rng>
int64_t PriceCount(const TScenario& s, const DayDrawer& drawer, Rng random, int32_t drivers,
                   WeekSink* sink, Progress& progress) {
  const int64_t driver_pay = Op::Mul(drivers, s.DriverCost);
  TDrawnDay drawn[kDaysPerWeek];
  TWeekRecord week;
  int64_t total = 0;
  if (sink != nullptr) sink->BeginCount(drivers);
  for (int64_t w = 1; w <= s.WeekCount; ++w) {
    drawer.DrawWeek(random, drawn);
    int64_t week_cost = 0;
    for (int d = 0; d < kDaysPerWeek; ++d) {
      week_cost = Op::Add(week_cost, PriceDay<Op>(s, drivers, driver_pay, drawn[d], week.Days[d]));
    }
    week.WeekCost = week_cost;
    week.AvgDayCost = DivRoundHalfEven(week_cost, kDaysPerWeek);
    total = Op::Add(total, week_cost);
    if (sink != nullptr) sink->Week(drivers, w, week);
    if (w % kProgressStep == 0) progress.Weeks(kProgressStep);
  }
  progress.Weeks(s.WeekCount % kProgressStep);
  if (sink != nullptr) sink->EndCount(MakeTotals(drivers, total, s.WeekCount));
  return total;
}

template <class Rng>
int64_t PriceCountChecked(const TScenario& s, const DayDrawer& drawer, const Rng& start,
                          const OverflowBound& bound, int32_t drivers, WeekSink* sink,
                          Progress& progress) {
  if (bound.CannotOverflow(drivers)) {
    return PriceCount<Unchecked>(s, drawer, start, drivers, sink, progress);
  }
  return PriceCount<Checked>(s, drawer, start, drivers, sink, progress);
}

// Every count's days drawn and priced one by one.
template <class Rng>
void PriceEveryCount(const TScenario& s, const Rng& start, TDataTable& data_table,
                     const SimulationHooks& hooks) {
  const DayDrawer drawer(s);
  const OverflowBound bound(s);
  const uint64_t count = DriverCountOf(s);
  Progress progress(hooks, static_cast<double>(count) * s.WeekCount);
  for (uint64_t i = 0; i < count; ++i) {
    const auto drivers = static_cast<int32_t>(s.MinDrivers + static_cast<int64_t>(i));
    data_table.Add(PriceCountChecked(s, drawer, start, bound, drivers, hooks.weeks, progress));
  }
}

// One pass over the days counts their pairs; every count's total follows
// from the pairs. A count whose values could leave 64 bits on the way is
// priced day by day instead, so that it fails exactly where it would.
template <class Rng>
void PriceFromPairs(const TScenario& s, const Rng& start, TDataTable& data_table,
                    const SimulationHooks& hooks) {
  const DayDrawer drawer(s);
  const OverflowBound bound(s);
  PairTable pairs(s);
  Progress progress(hooks, s.WeekCount);
  Rng random = start;
  TDrawnDay days[kDaysPerWeek];
  for (int64_t w = 1; w <= s.WeekCount; ++w) {
    drawer.DrawWeek(random, days);
    pairs.AddWeek(days);
    if (w % kProgressStep == 0) progress.Weeks(kProgressStep);
  }
  const __int128 demand_sum = pairs.DemandSum();
  Progress replays(kNoHooks, 1);  // the pass above stands for the run
  pairs.Sweep(s.MinDrivers, DriverCountOf(s), [&](uint64_t i, const TCountSums& sums) {
    const auto drivers = static_cast<int32_t>(s.MinDrivers + static_cast<int64_t>(i));
    if (bound.CannotOverflow(drivers)) {
      const TCountSplit split = SplitOf(s, pairs.Days(), demand_sum, drivers, sums);
      data_table.Add(static_cast<int64_t>(CostOf(split)));
    } else {
      data_table.Add(PriceCount<Checked>(s, drawer, start, drivers, nullptr, replays));
    }
  });
  progress.Weeks(s.WeekCount);
}

}  // namespace

uint64_t SimulationMemoryNeed(const TScenario& s) {
  const uint64_t totals = SizeMul(DriverCountOf(s), sizeof(int64_t));
  const uint64_t pairs = PairTable::Suits(s) ? PairTable::MemoryNeed(s) : 0;
  return SizeAdd(SizeAdd(totals, pairs), kRunOverhead);
}

void RunSimulation(const TScenario& s, const RandomSource& start, TDataTable& data_table,
                   const SimulationHooks& hooks) {
  RequireMemory(SimulationMemoryNeed(s));
  data_table = TDataTable(s.MinDrivers, s.WeekCount);
  data_table.reserve(DriverCountOf(s));
  WithCopyable(start, [&](const auto& copyable) {
    if (hooks.weeks == nullptr && !hooks.day_by_day && PairTable::Suits(s)) {
      PriceFromPairs(s, copyable, data_table, hooks);
    } else {
      PriceEveryCount(s, copyable, data_table, hooks);
    }
  });
}

void SelectBest(const TDataTable& data_table, int32_t& best_drivers, int64_t& best_cost) {
  best_drivers = data_table.front().Drivers;
  best_cost = data_table.front().TotalCost;
  for (const TDriverTotals& entry : data_table) {
    if (entry.TotalCost < best_cost) {
      best_drivers = entry.Drivers;
      best_cost = entry.TotalCost;
    }
  }
}
