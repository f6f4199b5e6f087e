// The run's days as the generator gives them: week by week, Monday to Sunday,
// the demand before the supply, two draws a day. Drawing again from a copy of
// the generator as it stood before the first draw gives the same days, so a
// run never stores them: each driver count draws them anew.
#ifndef STAFFPLAN_SIM_DAY_DRAWS_H_
#define STAFFPLAN_SIM_DAY_DRAWS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "freq/freq_table.h"
#include "platform/random.h"
#include "sim/records.h"
#include "sim/scenario.h"

struct TDrawnDay {
  int64_t DemandIndex = 0;
  int64_t SupplyIndex = 0;
  int32_t Demand = 0;
  int32_t Supply = 0;
  // Positions in Entries of the demand entry and of the day's supply entry.
  uint32_t DemandEntry = 0;
  uint32_t SupplyEntry = 0;
};

// Draws from one table. A small table is looked up through a list of its
// values and entries by index, built once, so every draw costs one load.
class Sampler {
 public:
  explicit Sampler(const TFreqTable& table);

  template <class Rng>
  void Draw(Rng& random, int64_t& index, int32_t& value, uint32_t& entry) const {
    const uint64_t drawn = random.Below(bound_);
    index = static_cast<int64_t>(drawn);
    if (by_index_.empty()) {
      entry = static_cast<uint32_t>(table_.EntryAt(index));
      value = table_.Entries[entry].Value;
    } else {
      value = by_index_[drawn].value;
      entry = by_index_[drawn].entry;
    }
  }

 private:
  static constexpr uint64_t kDirectLimit = 4096;
  struct Slot {
    int32_t value;
    uint32_t entry;
  };
  const TFreqTable& table_;
  uint64_t bound_;
  std::vector<Slot> by_index_;
};

// A day's demand is drawn from its own table where the scenario gives one,
// else from the daily one; each distinct table has one sampler, so a week of
// one demand table draws as it always has.
class DayDrawer {
 public:
  explicit DayDrawer(const TScenario& s);

  template <class Rng>
  void DrawWeek(Rng& random, TDrawnDay (&days)[kDaysPerWeek]) const {
    for (int d = 0; d < kDaysPerWeek; ++d) {
      TDrawnDay& day = days[d];
      demand_[d]->Draw(random, day.DemandIndex, day.Demand, day.DemandEntry);
      supply_[d]->Draw(random, day.SupplyIndex, day.Supply, day.SupplyEntry);
    }
  }

 private:
  std::vector<std::unique_ptr<Sampler>> samplers_;
  const Sampler* demand_[kDaysPerWeek] = {};
  const Sampler* supply_[kDaysPerWeek] = {};
};

// A generator that can be copied with its state: a Xoshiro256 is one itself;
// any other RandomSource (a test's scripted draws) is copied through Clone.
class SourceCopy {
 public:
  explicit SourceCopy(const RandomSource& source) : source_(source.Clone()) {}
  SourceCopy(const SourceCopy& other) : source_(other.source_->Clone()) {}
  SourceCopy& operator=(const SourceCopy& other) {
    source_ = other.source_->Clone();
    return *this;
  }
  uint64_t Below(uint64_t bound) { return source_->Below(bound); }

 private:
  std::unique_ptr<RandomSource> source_;
};

// Calls body with the generator as a copyable value of its own type, so that
// the program's draws are direct calls.
template <class Body>
void WithCopyable(const RandomSource& start, Body&& body) {
  if (const auto* xoshiro = dynamic_cast<const Xoshiro256*>(&start)) {
    body(*xoshiro);
  } else {
    body(SourceCopy(start));
  }
}

#endif  // STAFFPLAN_SIM_DAY_DRAWS_H_
