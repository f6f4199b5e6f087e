// Prices every driver count of the scenario over one and the same stretch of
// simulated days, and picks the cheapest count.
#ifndef STAFFPLAN_SIM_SIMULATION_H_
#define STAFFPLAN_SIM_SIMULATION_H_

#include <cstdint>
#include <functional>

#include "platform/random.h"
#include "sim/records.h"
#include "sim/scenario.h"

// Receives each driver count's finished table, weeks included, before the
// next count is simulated; the weeks are overwritten afterwards.
using EntryConsumer = std::function<void(const TDriverTable&)>;

// Bytes the simulation of this (accepted) scenario holds at once.
uint64_t SimulationMemoryNeed(const TScenario& scenario);

// Simulates the counts MinDrivers..MaxDrivers in ascending order and appends
// each count's totals to data_table. Only the first count draws from random:
// 2 * 7 * WeekCount draws, week by week, Monday to Sunday, demand before
// supply; every later count sees the same days. Raises OutOfMemory when the
// storage cannot be had and OverflowError when a value leaves 64 bits.
void RunSimulation(const TScenario& scenario, RandomSource& random, TDataTable& data_table,
                   const EntryConsumer& consume);

// The count with the least TotalCost; on a tie the smallest count.
void SelectBest(const TDataTable& data_table, int32_t& best_drivers, int64_t& best_cost);

#endif  // STAFFPLAN_SIM_SIMULATION_H_
