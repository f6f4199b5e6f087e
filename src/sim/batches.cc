#include "sim/batches.h"

#include <algorithm>
#include <stdexcept>

#include "platform/checked.h"
#include "platform/memory.h"
#include "sim/day_draws.h"
#include "sim/pair_table.h"

namespace {

uint64_t DriverCountOf(const TScenario& s) {
  return static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
}

int64_t WeeksInBatch(const TScenario& s, int64_t batch_count, int64_t batch) {
  return s.WeekCount / batch_count + (batch < s.WeekCount % batch_count ? 1 : 0);
}

// A batch's costs from its pairs, each count's formed as it is read.
class PairCosts final : public BatchCosts {
 public:
  // The costs of count first_drivers and the count - 1 above it.
  PairCosts(const TScenario& s, const PairTable& table, int64_t first_drivers, std::size_t count)
      : BatchCosts(count),
        s_(s),
        table_(table),
        first_drivers_(first_drivers),
        demand_sum_(table.DemandSum()),
        cursor_(table, first_drivers) {}
  __int128 At(std::size_t i) const override {
    PairTable::Cursor alone(table_, Drivers(i));
    return Cost(i, alone.Next());
  }

 private:
  std::unique_ptr<BatchCosts> Part(std::size_t first) const override {
    return std::make_unique<PairCosts>(s_, table_, Drivers(first), size() - first);
  }
  void Fill(std::size_t first, std::span<__int128> out) override {
    for (std::size_t k = 0; k < out.size();) {
      out[k] = Cost(first + k, cursor_.Next());
      // Between hinges the cost is linear in the count: each is the one
      // before plus the cost of one more driver and the sums' slope, in
      // exact integers, a fraction of pricing each count anew.
      const uint64_t steady = std::min<uint64_t>(cursor_.Steady(), out.size() - k - 1);
      if (steady > 0) {
        const __int128 step = CostOf(SplitOf(s_, table_.Days(), 0, 1, cursor_.Slope()));
        for (std::size_t end = k + steady; k < end; ++k) out[k + 1] = out[k] + step;
        cursor_.Skip(steady);
      }
      ++k;
    }
  }
  int64_t Drivers(std::size_t i) const { return first_drivers_ + static_cast<int64_t>(i); }
  __int128 Cost(std::size_t i, const TCountSums& sums) const {
    return CostOf(SplitOf(s_, table_.Days(), demand_sum_, Drivers(i), sums));
  }

  const TScenario& s_;
  const PairTable& table_;
  int64_t first_drivers_;
  __int128 demand_sum_;
  PairTable::Cursor cursor_;
};

// Batches handed over at once: enough for the many counts of a short run,
// whose every pass over the counts would cost more than drawing the days.
constexpr std::size_t kGroupBatches = 32;
// Bytes of pair tables a group may hold.
constexpr uint64_t kGroupMemory = uint64_t{16} << 20;
// A group takes no further batch once it has this many weeks, so that a
// long run's progress still moves batch by batch.
constexpr int64_t kGroupWeeks = int64_t{1} << 16;

std::size_t GroupSize(const TScenario& s, int64_t batch_count) {
  const uint64_t affordable = std::max<uint64_t>(kGroupMemory / PairTable::MemoryNeed(s), 1);
  return static_cast<std::size_t>(
      std::min({affordable, uint64_t{kGroupBatches}, static_cast<uint64_t>(batch_count)}));
}

// Each batch's pairs give every count's cost; the run's pairs give the splits.
void FromPairs(const TScenario& s, Xoshiro256 random, int64_t batch_count, uint64_t count,
               std::size_t group_size, const BatchSink& consume, const SplitSink& split) {
  const DayDrawer drawer(s);
  PairTable run(s);
  std::vector<PairTable> tables(group_size, run);
  std::vector<int64_t> weeks;
  std::vector<PairCosts> costs;
  std::vector<BatchCosts*> group;
  costs.reserve(group_size);  // no costs move once made
  TDrawnDay days[kDaysPerWeek];
  for (int64_t b = 0; b < batch_count;) {
    weeks.clear();
    int64_t group_weeks = 0;
    while (b < batch_count && weeks.size() < group_size && group_weeks < kGroupWeeks) {
      PairTable& table = tables[weeks.size()];
      table.Clear();
      const int64_t size = WeeksInBatch(s, batch_count, b++);
      for (int64_t w = 0; w < size; ++w) {
        drawer.DrawWeek(random, days);
        table.AddWeek(days);
      }
      weeks.push_back(size);
      group_weeks += size;
    }
    costs.clear();
    group.clear();
    for (std::size_t k = 0; k < weeks.size(); ++k) {
      group.push_back(&costs.emplace_back(s, tables[k], s.MinDrivers, count));
    }
    consume({weeks, group});
    for (std::size_t k = 0; k < weeks.size(); ++k) run.Merge(tables[k]);
  }
  const __int128 demand_sum = run.DemandSum();
  run.Sweep(s.MinDrivers, count, [&](uint64_t i, const TCountSums& sums) {
    split(i, SplitOf(s, run.Days(), demand_sum, s.MinDrivers + static_cast<int64_t>(i), sums));
  });
}

// Tables too large for pairs: every count's days of a batch, one by one.
void DayByDay(const TScenario& s, Xoshiro256 batch_start, int64_t batch_count,
              const BatchSink& consume, std::vector<__int128>& costs,
              std::vector<TCountSplit>& splits) {
  const DayDrawer drawer(s);
  TDrawnDay days[kDaysPerWeek];
  for (int64_t b = 0; b < batch_count; ++b) {
    const int64_t weeks = WeeksInBatch(s, batch_count, b);
    Xoshiro256 random = batch_start;
    for (std::size_t i = 0; i < costs.size(); ++i) {
      const int64_t drivers = s.MinDrivers + static_cast<int64_t>(i);
      random = batch_start;
      TCountSums sums;
      __int128 demand_sum = 0;
      for (int64_t w = 0; w < weeks; ++w) {
        drawer.DrawWeek(random, days);
        for (const TDrawnDay& day : days) {
          const int64_t shortage = std::max<int64_t>(day.Demand - drivers, 0);
          sums.Shortage += shortage;
          sums.Unserved += shortage - std::min<int64_t>(shortage, day.Supply);
          demand_sum += day.Demand;
        }
      }
      const TCountSplit split = SplitOf(s, weeks * kDaysPerWeek, demand_sum, drivers, sums);
      costs[i] = CostOf(split);
      TCountSplit& total = splits[i];
      total.DriverPay += split.DriverPay;
      total.HiredPay += split.HiredPay;
      total.PenaltyPay += split.PenaltyPay;
      total.ServedPermanent += split.ServedPermanent;
      total.ServedHired += split.ServedHired;
      total.Unserved += split.Unserved;
    }
    batch_start = random;  // every count drew the batch's days: the next batch starts here
    CostList list(costs);
    BatchCosts* const one[] = {&list};
    consume({{&weeks, 1}, one});
  }
}

}  // namespace

void SimulateBatches(const TScenario& s, const Xoshiro256& start, int64_t batch_count,
                     const BatchSink& consume, std::vector<TCountSplit>& splits) {
  SimulateBatches(s, start, batch_count, consume,
                  [&splits, &s](uint64_t i, const TCountSplit& split) {
                    if (i == 0) splits.assign(DriverCountOf(s), TCountSplit{});
                    splits[i] = split;
                  });
}

void SimulateBatches(const TScenario& s, const Xoshiro256& start, int64_t batch_count,
                     const BatchSink& consume, const SplitSink& split) {
  if (batch_count < 1 || batch_count > s.WeekCount) {
    throw std::invalid_argument("batch count outside 1..WeekCount");
  }
  const uint64_t count = DriverCountOf(s);
  // From pairs, the costs are formed as they are read. Counted day by day,
  // they are kept, and the splits grow batch by batch.
  if (PairTable::Suits(s)) {
    const std::size_t group_size = GroupSize(s, batch_count);
    RequireMemory(SizeMul(group_size + 1, PairTable::MemoryNeed(s)));
    FromPairs(s, start, batch_count, count, group_size, consume, split);
  } else {
    RequireMemory(SizeMul(count, sizeof(__int128) + sizeof(TCountSplit)));
    std::vector<__int128> costs(count);
    std::vector<TCountSplit> splits(count);
    DayByDay(s, start, batch_count, consume, costs, splits);
    for (uint64_t i = 0; i < count; ++i) split(i, splits[i]);
  }
}
