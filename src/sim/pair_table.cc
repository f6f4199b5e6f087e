/*
 * Lays out one cell per pair of demand and supply entries and sorts two hinges for each. Counts
 * only weight these hinges, so tables can be filled and merged in any order before a Cursor reads
 * them.
 */
#include "sim/pair_table.h"

#include <algorithm>

#include "platform/checked.h"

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
  // A cell is demand entry * slots_ + slot: with 3 slots, cell 7 is demand entry 2, slot 1.
  // Without slots there are no cells, so nothing divides by zero.
  for (uint32_t cell = 0; cell < counts_.size(); ++cell) {
    const int64_t demand = demand_[cell / slots_];
    const int64_t supply = supply_[cell % slots_];
    shortage_.push_back({demand, cell});
    // Demand 8 with supply 2 ends at 6. A negative supply leaves the end at demand; UnservedFloor
    // adds its constant part.
    unserved_.push_back({supply >= 0 ? demand - supply : demand, cell});
  }
  const auto by_position = [](const Hinge& a, const Hinge& b) { return a.position < b.position; };
  std::sort(shortage_.begin(), shortage_.end(), by_position);
  std::sort(unserved_.begin(), unserved_.end(), by_position);
}

// The hinges depend on the scenario alone, so they stay sorted for the next fill.
void PairTable::Clear() {
  std::fill(counts_.begin(), counts_.end(), 0);
  days_ = 0;
}

void PairTable::Merge(const PairTable& other) {
  // Cells are matched by index, so both tables need the same layout.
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

PairTable::Cursor::Cursor(const PairTable& table, int64_t first)
    : table_(table),
      c_(first),
      shortage_(table.AllActive(table.shortage_)),
      unserved_(table.AllActive(table.unserved_)),
      floor_(table.UnservedFloor()) {}

// Counts hinges already ended at the cursor's first count too; the first Next drops them before it
// reads the sums.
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
