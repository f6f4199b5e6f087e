#include "sim/pair_table.h"

#include <algorithm>

#include "platform/checked.h"
#include "sim/pricing.h"

uint64_t PairTable::CellCount(const TScenario& s) {
  const uint64_t supply = s.WeekdaySupply.Entries.size() + s.WeekendSupply.Entries.size();
  return SizeMul(s.DemandTable.Entries.size(), supply);
}

uint64_t PairTable::MemoryNeed(const TScenario& s) {
  return SizeMul(CellCount(s), sizeof(uint64_t) + 2 * sizeof(Hinge));
}

PairTable::PairTable(const TScenario& s)
    : slots_(
          static_cast<uint32_t>(s.WeekdaySupply.Entries.size() + s.WeekendSupply.Entries.size())),
      weekday_slots_(static_cast<uint32_t>(s.WeekdaySupply.Entries.size())) {
  for (const TFreqEntry& e : s.DemandTable.Entries) demand_.push_back(e.Value);
  for (const TFreqEntry& e : s.WeekdaySupply.Entries) supply_.push_back(e.Value);
  for (const TFreqEntry& e : s.WeekendSupply.Entries) supply_.push_back(e.Value);
  counts_.assign(demand_.size() * slots_, 0);
  for (uint32_t cell = 0; cell < counts_.size(); ++cell) {
    const int64_t demand = demand_[cell / slots_];
    const int64_t supply = supply_[cell % slots_];
    shortage_.push_back({demand, cell});
    unserved_.push_back({supply >= 0 ? demand - supply : demand, cell});
  }
  const auto by_position = [](const Hinge& a, const Hinge& b) { return a.position < b.position; };
  std::sort(shortage_.begin(), shortage_.end(), by_position);
  std::sort(unserved_.begin(), unserved_.end(), by_position);
}

void PairTable::Clear() {
  std::fill(counts_.begin(), counts_.end(), 0);
  days_ = 0;
}

void PairTable::Merge(const PairTable& other) {
  for (std::size_t cell = 0; cell < counts_.size(); ++cell) counts_[cell] += other.counts_[cell];
  days_ += other.days_;
}

__int128 PairTable::DemandSum() const {
  __int128 sum = 0;
  for (std::size_t cell = 0; cell < counts_.size(); ++cell) {
    sum += static_cast<__int128>(counts_[cell]) * demand_[cell / slots_];
  }
  return sum;
}

PairTable::Front PairTable::AllActive(const std::vector<Hinge>& hinges) const {
  Front front;
  for (const Hinge& h : hinges) {
    const uint64_t n = counts_[h.cell];
    front.sum += static_cast<__int128>(n) * h.position;
    front.weight += n;
  }
  return front;
}

__int128 PairTable::UnservedFloor() const {
  __int128 floor = 0;
  for (std::size_t cell = 0; cell < counts_.size(); ++cell) {
    const int64_t supply = supply_[cell % slots_];
    if (supply < 0) floor += static_cast<__int128>(counts_[cell]) * -supply;
  }
  return floor;
}

TCountSplit SplitOf(const TScenario& s, int64_t days, __int128 demand_sum, int64_t drivers,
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
