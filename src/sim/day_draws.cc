/*
 * Prepares everything a draw looks up, so that drawing changes only the generator. Samplers keep
 * references to the scenario's tables, so the scenario must outlive the drawer.
 */
#include "sim/day_draws.h"

Sampler::Sampler(const TFreqTable& table)
    : table_(table), bound_(static_cast<uint64_t>(table.MaxIndex()) + 1) {
  if (bound_ <= kDirectLimit) {
    by_index_.resize(bound_);
    for (uint64_t i = 0; i < bound_; ++i) {
      const std::size_t entry = table.EntryAt(static_cast<int64_t>(i));
      by_index_[i] = {table.Entries[entry].Value, static_cast<uint32_t>(entry)};
    }
  }
}

DayDrawer::DayDrawer(const TScenario& s) {
  std::vector<const TFreqTable*> tables;
  const auto sampler_of = [&](const TFreqTable& table) {
    for (std::size_t k = 0; k < tables.size(); ++k) {
      // Tables match by address, not content; tables and samplers_ grow together, so k fits both.
      if (tables[k] == &table) return samplers_[k].get();
    }
    tables.push_back(&table);
    samplers_.push_back(std::make_unique<Sampler>(table));
    return samplers_.back().get();
  };
  for (int d = 0; d < kDaysPerWeek; ++d) {
    demand_[d] = sampler_of(s.DemandOn(d));
    supply_[d] = sampler_of(s.SupplyOn(d));
  }
}
