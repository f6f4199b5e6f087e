#include "sim/batches.h"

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

// Each batch's pairs give every count's cost; the run's pairs give the splits.
void FromPairs(const TScenario& s, Xoshiro256 random, int64_t batch_count,
               const BatchConsumer& consume, std::vector<__int128>& costs,
               const SplitConsumer& split) {
  const DayDrawer drawer(s);
  PairTable batch(s), run(s);
  TDrawnDay days[kDaysPerWeek];
  for (int64_t b = 0; b < batch_count; ++b) {
    batch.Clear();
    const int64_t weeks = WeeksInBatch(s, batch_count, b);
    for (int64_t w = 0; w < weeks; ++w) {
      drawer.DrawWeek(random, days);
      batch.AddWeek(days);
    }
    const __int128 demand_sum = batch.DemandSum();
    batch.Sweep(s.MinDrivers, costs.size(), [&](uint64_t i, const TCountSums& sums) {
      costs[i] = CostOf(
          SplitOf(s, batch.Days(), demand_sum, s.MinDrivers + static_cast<int64_t>(i), sums));
    });
    consume(weeks, costs);
    run.Merge(batch);
  }
  const __int128 demand_sum = run.DemandSum();
  run.Sweep(s.MinDrivers, costs.size(), [&](uint64_t i, const TCountSums& sums) {
    split(i, SplitOf(s, run.Days(), demand_sum, s.MinDrivers + static_cast<int64_t>(i), sums));
  });
}

// Tables too large for pairs: every count's days of a batch, one by one.
void DayByDay(const TScenario& s, Xoshiro256 batch_start, int64_t batch_count,
              const BatchConsumer& consume, std::vector<__int128>& costs,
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
    consume(weeks, costs);
  }
}

}  // namespace

void SimulateBatches(const TScenario& s, const Xoshiro256& start, int64_t batch_count,
                     const BatchConsumer& consume, std::vector<TCountSplit>& splits) {
  SimulateBatches(s, start, batch_count, consume,
                  [&splits, &s](uint64_t i, const TCountSplit& split) {
                    if (i == 0) splits.assign(DriverCountOf(s), TCountSplit{});
                    splits[i] = split;
                  });
}

void SimulateBatches(const TScenario& s, const Xoshiro256& start, int64_t batch_count,
                     const BatchConsumer& consume, const SplitConsumer& split) {
  if (batch_count < 1 || batch_count > s.WeekCount) {
    throw std::invalid_argument("batch count outside 1..WeekCount");
  }
  const uint64_t count = DriverCountOf(s);
  const bool pairs = PairTable::Suits(s);
  // Counted day by day, the splits grow batch by batch and are kept.
  const uint64_t per_count = sizeof(__int128) + (pairs ? 0 : sizeof(TCountSplit));
  RequireMemory(SizeAdd(SizeMul(count, per_count), pairs ? 2 * PairTable::MemoryNeed(s) : 0));
  std::vector<__int128> costs(count);
  if (pairs) {
    FromPairs(s, start, batch_count, consume, costs, split);
  } else {
    std::vector<TCountSplit> splits(count);
    DayByDay(s, start, batch_count, consume, costs, splits);
    for (uint64_t i = 0; i < count; ++i) split(i, splits[i]);
  }
}
