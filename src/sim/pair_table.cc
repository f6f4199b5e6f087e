/*
 * Counts days by pair of table entries and prepares the hinges that a sweep over driver counts
 * reads. The constructor lays out the cells and sorts the hinges once, as their positions depend
 * on the tables alone; counting days afterwards changes only how much each hinge weighs. A Cursor
 * takes its starting sums from the counts, so it has to be made after the days are added.
 */
#include "sim/pair_table.h"

#include <algorithm>

#include "platform/checked.h"

namespace {

// The distinct pairs of a day's demand and supply tables, in the order of
// their first day, and each day's pair.
struct DayBlocks {
  std::vector<std::pair<const TFreqTable*, const TFreqTable*>> tables;
  std::size_t of_day[kDaysPerWeek] = {};
};

DayBlocks BlocksOf(const TScenario& s) {
  DayBlocks blocks;
  for (int d = 0; d < kDaysPerWeek; ++d) {
    const std::pair<const TFreqTable*, const TFreqTable*> day{&s.DemandOn(d), &s.SupplyOn(d)};
    const auto at = std::find(blocks.tables.begin(), blocks.tables.end(), day);
    blocks.of_day[d] = static_cast<std::size_t>(at - blocks.tables.begin());
    // For a new pair, of_day already holds the old size, which is the index this push fills.
    if (at == blocks.tables.end()) blocks.tables.push_back(day);
  }
  return blocks;
}

}  // namespace

uint64_t PairTable::CellCount(const TScenario& s) {
  uint64_t cells = 0;
  for (const auto& [demand, supply] : BlocksOf(s).tables) {
    cells = SizeAdd(cells, SizeMul(demand->Entries.size(), supply->Entries.size()));
  }
  return cells;
}

uint64_t PairTable::MemoryNeed(const TScenario& s) {
  return SizeMul(CellCount(s), sizeof(uint64_t) + 2 * sizeof(Hinge));
}

PairTable::PairTable(const TScenario& s) {
  const DayBlocks blocks = BlocksOf(s);
  std::vector<uint32_t> bases;
  for (const auto& [demand_table, supply_table] : blocks.tables) {
    bases.push_back(static_cast<uint32_t>(demand_.size()));
    // The supply entry runs fastest, matching the cell formula in AddWeek.
    for (const TFreqEntry& d : demand_table->Entries) {
      for (const TFreqEntry& u : supply_table->Entries) {
        demand_.push_back(d.Value);
        supply_.push_back(u.Value);
      }
    }
  }
  for (int d = 0; d < kDaysPerWeek; ++d) {
    base_[d] = bases[blocks.of_day[d]];
    slots_[d] = static_cast<uint32_t>(blocks.tables[blocks.of_day[d]].second->Entries.size());
  }
  counts_.assign(demand_.size(), 0);
  for (uint32_t cell = 0; cell < counts_.size(); ++cell) {
    const int64_t demand = demand_[cell];
    const int64_t supply = supply_[cell];
    shortage_.push_back({demand, cell});
    // Demand 10 and supply 4 leave nothing unserved from count 6 on. With supply -2 the hinge ends
    // at 10, and the other 2 orders come from UnservedFloor.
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
  // Cells are added by index, which relies on both tables having the same layout.
  for (std::size_t cell = 0; cell < counts_.size(); ++cell) counts_[cell] += other.counts_[cell];
  days_ += other.days_;
}

__int128 PairTable::DemandSum() const {
  __int128 sum = 0;
  for (std::size_t cell = 0; cell < counts_.size(); ++cell) {
    sum += static_cast<__int128>(counts_[cell]) * demand_[cell];
  }
  return sum;
}

// Hinges at or below first start out active too; the first Next drops them before it computes its
// sums.
PairTable::Cursor::Cursor(const PairTable& table, int64_t first)
    : table_(table),
      c_(first),
      shortage_(table.AllActive(table.shortage_)),
      unserved_(table.AllActive(table.unserved_)),
      floor_(table.UnservedFloor()) {}

PairTable::Front PairTable::AllActive(const std::vector<Hinge>& hinges) const {
  Front front;
  // Three days at position 10 and two at 6 give sum 42 and weight 5; at count 4 that is 42 - 4 * 5
  // = 22, or 3 * 6 + 2 * 2.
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
    const int64_t supply = supply_[cell];
    if (supply < 0) floor += static_cast<__int128>(counts_[cell]) * -supply;
  }
  return floor;
}
