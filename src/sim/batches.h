// The run's days in consecutive batches of weeks, each batch priced for
// every driver count: independent observations of each count's cost, on the
// same days for every count.
#ifndef STAFFPLAN_SIM_BATCHES_H_
#define STAFFPLAN_SIM_BATCHES_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/random.h"
#include "sim/batch_costs.h"
#include "sim/run_stats.h"
#include "sim/scenario.h"

// The i-th cost of a batch is the exact cost of count MinDrivers + i over
// its weeks. Consecutive batches come in groups, as many as their tables'
// memory and a bounded number of weeks allow, so that a reader can take all
// of a count's costs at once: a million counts' batches come together.

// Replays the run's days from `start` (the generator as it stood before the
// run's first draw; the same draws in the same order as RunSimulation) in
// batch_count consecutive batches of weeks (1 <= batch_count <= WeekCount;
// the first WeekCount % batch_count batches are one week longer), calling
// consume after each group of them, and sets splits to one TCountSplit per count
// (run totals: DriverPay, HiredPay, PenaltyPay, ServedPermanent = sum of
// (Demand - Shortage), ServedHired = sum of HiredUsed, Unserved). Raises
// OutOfMemory before drawing when the per-count arrays cannot be had.
void SimulateBatches(const TScenario& scenario, const Xoshiro256& start, int64_t batch_count,
                     const BatchSink& consume, std::vector<TCountSplit>& splits);

// The same, handing each count's split to split(i, ...) in ascending order
// after the last batch instead of keeping them all, where the days' pairs
// allow it.
void SimulateBatches(const TScenario& scenario, const Xoshiro256& start, int64_t batch_count,
                     const BatchSink& consume, const SplitSink& split);

#endif  // STAFFPLAN_SIM_BATCHES_H_
