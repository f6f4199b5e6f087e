// The sim room: drawing and pricing days, every count over the same days,
// the batches of weeks and the run's statistics. It stands on freq, messages
// and platform only: it draws and counts, and says nothing to the user.
//
// Prices every driver count of the scenario over one and the same stretch of
// simulated days, and picks the cheapest count.
#ifndef STAFFPLAN_SIM_SIMULATION_H_
#define STAFFPLAN_SIM_SIMULATION_H_

#include <cstdint>
#include <functional>

#include "platform/random.h"
#include "sim/records.h"
#include "sim/scenario.h"

// Receives each driver count's weeks as they are priced, then its totals;
// the counts come in ascending order and nothing of a week is kept after it
// is handed over.
class WeekSink {
 public:
  virtual ~WeekSink() = default;
  virtual void BeginCount(int32_t drivers) = 0;
  // number: 1 for the first week of every count
  virtual void Week(int32_t drivers, int64_t number, const TWeekRecord& week) = 0;
  virtual void EndCount(const TDriverTotals& totals) = 0;
};

struct SimulationHooks {
  // The weekly tables, when they are wanted; without them the counts' totals
  // come from the days' pairs, far faster.
  WeekSink* weeks = nullptr;
  // Told now and then the share of the run done, 0 to 1.
  std::function<void(double share)> progress;
  // Prices every count day by day even without weekly tables: the slow
  // reference that the totals from the pairs are checked against.
  bool day_by_day = false;
};

// Bytes the simulation of this (accepted) scenario holds at once, with the
// rest of the run: the program, the scenario and the report's buffers.
uint64_t SimulationMemoryNeed(const TScenario& scenario);

// Simulates the counts MinDrivers..MaxDrivers in ascending order and appends
// each count's totals to data_table. The days are drawn from copies of
// start, never from start itself: every count sees 2 * 7 * WeekCount draws,
// week by week, Monday to Sunday, demand before supply, the same ones in the
// same order. Raises OutOfMemory before drawing when the storage cannot be
// had and OverflowError when a value leaves 64 bits.
void RunSimulation(const TScenario& scenario, const RandomSource& start, TDataTable& data_table,
                   const SimulationHooks& hooks = {});

// The count with the least TotalCost; on a tie the smallest count.
void SelectBest(const TDataTable& data_table, int32_t& best_drivers, int64_t& best_cost);

#endif  // STAFFPLAN_SIM_SIMULATION_H_
