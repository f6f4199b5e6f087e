// The bundled example scenario, for the tests of the simulation and of the
// long-run analysis.
#ifndef STAFFPLAN_TESTS_EXAMPLE_SCENARIO_H_
#define STAFFPLAN_TESTS_EXAMPLE_SCENARIO_H_

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "sim/scenario.h"

// The example scenario's distributions and costs: 16 and 17 drivers are
// within 0.12 % of each other in expectation, so chance often picks the
// wrong one of the two.
inline TScenario ExampleScenario(int32_t weeks) {
  const auto Table = [](std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    TFreqTable table;
    for (const auto& [value, freq] : entries) table.Add(value, freq);
    return table;
  };
  TScenario s;
  s.DemandTable = Table({{10, 2},
                         {11, 3},
                         {12, 5},
                         {13, 8},
                         {14, 11},
                         {15, 14},
                         {16, 16},
                         {17, 17},
                         {18, 16},
                         {19, 14},
                         {20, 11},
                         {21, 8},
                         {22, 6},
                         {23, 4},
                         {24, 3},
                         {25, 2}});
  s.WeekdaySupply = Table({{0, 5}, {1, 10}, {2, 20}, {3, 25}, {4, 20}, {5, 12}, {6, 8}});
  s.WeekendSupply = Table({{0, 30}, {1, 35}, {2, 20}, {3, 10}, {4, 5}});
  s.MinDrivers = 8;
  s.MaxDrivers = 20;
  s.WeekCount = weeks;
  s.DriverCost = 2500;
  s.HiredCost = 3500;
  s.PenaltyCost = 5000;
  return s;
}

#endif  // STAFFPLAN_TESTS_EXAMPLE_SCENARIO_H_
