#include "sim/simulation.h"

#include <algorithm>
#include <initializer_list>

#include "platform/checked.h"
#include "platform/memory.h"

namespace {

// Room the rest of the run needs beside the simulation's own arrays: the
// report's buffer, the scenario and the program itself.
constexpr uint64_t kRunOverhead = 8 << 20;

uint64_t DriverCountOf(const TScenario& s) {
  return static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
}

// Draws values from a table. A small table is looked up through a list of
// its values by index, built once with ValueAt, so every draw costs one load.
class Sampler {
 public:
  explicit Sampler(const TFreqTable& table)
      : table_(table), bound_(static_cast<uint64_t>(table.MaxIndex()) + 1) {
    if (bound_ <= kDirectLimit) {
      by_index_.resize(bound_);
      for (uint64_t i = 0; i < bound_; ++i) by_index_[i] = table.ValueAt(static_cast<int64_t>(i));
    }
  }

  // Draws an index into index and returns its value.
  int32_t Draw(RandomSource& random, int64_t& index) const {
    const uint64_t drawn = random.Below(bound_);
    index = static_cast<int64_t>(drawn);
    return by_index_.empty() ? table_.ValueAt(index) : by_index_[drawn];
  }

 private:
  static constexpr uint64_t kDirectLimit = 4096;
  const TFreqTable& table_;
  uint64_t bound_;
  std::vector<int32_t> by_index_;
};

// The first count's draws, kept in Weeks for every later count.
void DrawDays(const TScenario& s, RandomSource& random, std::vector<TWeekRecord>& weeks) {
  const Sampler demand(s.DemandTable);
  const Sampler weekday(s.WeekdaySupply);
  const Sampler sunday(s.WeekendSupply);
  for (TWeekRecord& week : weeks) {
    for (int d = 0; d < kDaysPerWeek; ++d) {
      TDayRecord& day = week.Days[d];
      day.Demand = demand.Draw(random, day.DemandIndex);
      day.Supply = (d == kSunday ? sunday : weekday).Draw(random, day.SupplyIndex);
    }
  }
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

__int128 Abs(__int128 x) {
  return x < 0 ? -x : x;
}

// True when no product or sum of this count's days, weeks and total can
// leave 64 bits, judged from the extreme table values; the per-operation
// checks can then be skipped without changing a single result.
bool CannotOverflow(const TScenario& s, int64_t drivers, ValueRange demand, ValueRange supply) {
  const __int128 max_shortage = std::max<int64_t>(0, demand.max - drivers);
  const __int128 lowest_hired = std::min<int64_t>(0, supply.min);  // HiredUsed >= this
  const __int128 hired = std::max(max_shortage, -lowest_hired);
  const __int128 unserved = max_shortage - lowest_hired;
  const __int128 day = Abs(__int128{drivers} * s.DriverCost) + Abs(__int128{s.HiredCost}) * hired +
                       Abs(__int128{s.PenaltyCost}) * unserved;
  return day * kDaysPerWeek * s.WeekCount <= INT64_MAX;
}

struct Checked {
  static int64_t Add(int64_t a, int64_t b) { return CheckedAdd(a, b); }
  static int64_t Mul(int64_t a, int64_t b) { return CheckedMul(a, b); }
};

struct Unchecked {
  static int64_t Add(int64_t a, int64_t b) { return a + b; }
  static int64_t Mul(int64_t a, int64_t b) { return a * b; }
};

// Fills the derived fields of one day; returns its DayCost.
template <typename Op>
inline int64_t PriceDay(const TScenario& s, int64_t drivers, int64_t driver_pay, TDayRecord& day) {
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

template <typename Op>
void PriceEntry(const TScenario& s, TDriverTable& entry) {
  const int64_t driver_pay = Op::Mul(entry.Drivers, s.DriverCost);
  int64_t total = 0;
  for (TWeekRecord& week : entry.Weeks) {
    int64_t week_cost = 0;
    for (TDayRecord& day : week.Days) {
      week_cost = Op::Add(week_cost, PriceDay<Op>(s, entry.Drivers, driver_pay, day));
    }
    week.WeekCost = week_cost;
    week.AvgDayCost = DivRoundHalfEven(week_cost, kDaysPerWeek);
    total = Op::Add(total, week_cost);
  }
  entry.TotalCost = total;
  entry.AvgWeekCost = DivRoundHalfEven(total, s.WeekCount);
  // The sum of all day costs is the sum of the week costs.
  entry.AvgDayCost = DivRoundHalfEven(total, int64_t{kDaysPerWeek} * s.WeekCount);
}

}  // namespace

uint64_t SimulationMemoryNeed(const TScenario& s) {
  const uint64_t weeks = SizeMul(static_cast<uint64_t>(s.WeekCount), sizeof(TWeekRecord));
  const uint64_t totals = SizeMul(DriverCountOf(s), sizeof(TDriverTotals));
  return SizeAdd(SizeAdd(weeks, totals), kRunOverhead);
}

void RunSimulation(const TScenario& s, RandomSource& random, TDataTable& data_table,
                   const EntryConsumer& consume) {
  RequireMemory(SimulationMemoryNeed(s));
  const uint64_t count = DriverCountOf(s);
  data_table.clear();
  data_table.reserve(count);
  TDriverTable entry;
  entry.Weeks.resize(static_cast<std::size_t>(s.WeekCount));
  DrawDays(s, random, entry.Weeks);
  const ValueRange demand = RangeOf({&s.DemandTable});
  const ValueRange supply = RangeOf({&s.WeekdaySupply, &s.WeekendSupply});
  for (uint64_t i = 0; i < count; ++i) {
    entry.Drivers = static_cast<int32_t>(s.MinDrivers + static_cast<int64_t>(i));
    if (CannotOverflow(s, entry.Drivers, demand, supply)) {
      PriceEntry<Unchecked>(s, entry);
    } else {
      PriceEntry<Checked>(s, entry);
    }
    consume(entry);
    data_table.push_back(static_cast<const TDriverTotals&>(entry));
  }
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
