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

// A 30-order day on 1 % of days, which a run of a few months is likely to
// miss, decides the long-run answer at a penalty of 400,000.
inline TScenario RareCostlyDay(int32_t weeks) {
  TScenario s = ExampleScenario(weeks);
  s.DemandTable = TableOf({{19, 30}, {20, 40}, {21, 29}, {30, 1}});
  s.WeekdaySupply = TableOf({{0, 50}, {1, 50}});
  s.WeekendSupply = TableOf({{0, 1}, {1, 1}});
  s.MinDrivers = 10;
  s.MaxDrivers = 40;
  s.PenaltyCost = 400000;
  return s;
}

#endif  // STAFFPLAN_TESTS_EXAMPLE_SCENARIO_H_
