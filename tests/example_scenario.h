// The bundled example scenario, for the tests of the simulation and of the
// long-run analysis: the values the program itself writes for it, so that
// the two cannot drift apart.
#ifndef STAFFPLAN_TESTS_EXAMPLE_SCENARIO_H_
#define STAFFPLAN_TESTS_EXAMPLE_SCENARIO_H_

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "scenario/scenario_writer.h"
#include "sim/scenario.h"

// A table of (value, frequency) entries, in the order given.
inline TFreqTable TableOf(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  TFreqTable table;
  for (const auto& [value, freq] : entries) table.Add(value, freq);
  return table;
}

// The example scenario's distributions and costs: 16 and 17 drivers are
// within 0.12 % of each other in expectation, so chance often picks the
// wrong one of the two.
inline TScenario ExampleScenario(int32_t weeks) {
  const ScenarioDraft draft = ExampleDraft();
  const auto Table = [](const DayCounts& counts) {
    TFreqTable table;
    for (const auto& [value, freq] : counts) table.Add(value, freq);
    return table;
  };
  TScenario s;
  s.DemandTable = Table(draft.demand);
  s.WeekdaySupply = Table(draft.weekday_supply);
  s.WeekendSupply = Table(draft.weekend_supply);
  s.MinDrivers = draft.min_drivers;
  s.MaxDrivers = draft.max_drivers;
  s.WeekCount = weeks;
  s.DriverCost = draft.driver_cost;
  s.HiredCost = draft.hired_cost;
  s.PenaltyCost = draft.penalty_cost;
  return s;
}

#endif  // STAFFPLAN_TESTS_EXAMPLE_SCENARIO_H_
