/*
 * Fills the by-index list that Draw reads for small tables.
 */
#include "sim/day_draws.h"

Sampler::Sampler(const TFreqTable& table)
    : table_(table), bound_(static_cast<uint64_t>(table.MaxIndex()) + 1) {
  // A MaxIndex() of 4095 still gets the list; above it by_index_ stays empty and Draw calls
  // EntryAt.
  if (bound_ <= kDirectLimit) {
    by_index_.resize(bound_);
    for (uint64_t i = 0; i < bound_; ++i) {
      const std::size_t entry = table.EntryAt(static_cast<int64_t>(i));
      by_index_[i] = {table.Entries[entry].Value, static_cast<uint32_t>(entry)};
    }
  }
}
