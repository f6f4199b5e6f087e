#include "freq/freq_table.h"

#include <algorithm>

namespace {
constexpr std::size_t kLinearSearchLimit = 64;
}  // namespace

void TFreqTable::Add(int32_t value, int32_t freq) {
  const int64_t before = MaxIndex();
  const int64_t high = before + freq;
  Entries.push_back({value, freq, before + 1, high});
  reach_.push_back(reach_.empty() ? high : std::max(reach_.back(), high));
}

std::size_t TFreqTable::EntryAt(int64_t index) const {
  if (reach_.size() <= kLinearSearchLimit) {
    // Short tables: counting the entries that end below the index has no
    // branch to mispredict.
    std::size_t k = 0;
    for (int64_t reach : reach_) k += reach < index;
    return k;
  }
  return static_cast<std::size_t>(std::lower_bound(reach_.begin(), reach_.end(), index) -
                                  reach_.begin());
}

int32_t TFreqTable::ValueAt(int64_t index) const {
  if (index >= 0 && index <= MaxIndex()) return Entries[EntryAt(index)].Value;
  // Outside the drawn range (never asked by the simulation): plain scan.
  for (const TFreqEntry& entry : Entries) {
    if (entry.Low <= index && index <= entry.High) return entry.Value;
  }
  return -1;
}
