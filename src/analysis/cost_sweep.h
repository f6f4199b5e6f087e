// Sweeps over the unit costs: the long-run answer at every point of a line
// or a grid of costs, the tables and the range of counts as written.
#ifndef STAFFPLAN_ANALYSIS_COST_SWEEP_H_
#define STAFFPLAN_ANALYSIS_COST_SWEEP_H_

#include <cstdint>

// The three unit costs a scenario prices a day with.
enum class TCostKind { kDriver, kHired, kPenalty };

// One swept cost: From, From + Step, ... up to To (reached only when the
// span is a whole number of steps).
struct TSweepAxis {
  TCostKind Cost = TCostKind::kPenalty;
  int64_t From = 0;
  int64_t To = 0;
  int64_t Step = 1;
  uint64_t Points() const { return static_cast<uint64_t>((To - From) / Step) + 1; }
  int64_t At(uint64_t i) const { return From + static_cast<int64_t>(i) * Step; }
};

// A sweep asks for this many points at most, all axes together.
inline constexpr uint64_t kMaxSweepPoints = 10000;

#endif  // STAFFPLAN_ANALYSIS_COST_SWEEP_H_
