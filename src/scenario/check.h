#ifndef STAFFPLAN_SCENARIO_CHECK_H_
#define STAFFPLAN_SCENARIO_CHECK_H_

#include "sim/scenario.h"

// True when every table can be drawn from (frequencies adding up to at least
// 2), the driver range holds two counts or more, and there is a week to run.
bool CheckScenario(const TScenario& scenario);

#endif  // STAFFPLAN_SCENARIO_CHECK_H_
