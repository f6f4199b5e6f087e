#ifndef STAFFPLAN_APP_RUN_H_
#define STAFFPLAN_APP_RUN_H_

#include <cstdint>

#include "platform/random.h"
#include "sim/records.h"
#include "sim/scenario.h"

// The whole run: seed, read the scenario named by argv[1], judge it, then
// write the error note or simulate and write the report. Returns the exit
// status, 0 or 1; a failure is reported on standard error.
int RunProgram(int argc, char** argv) noexcept;

// The run of an accepted scenario: simulates every count on the days drawn
// from start, picks the best and writes the report. Fails before any file is
// created when the run cannot have its memory or its report cannot fit on
// the disk.
void SimulateAndReport(const TScenario& scenario, const RandomSource& start, TDataTable& data_table,
                       int32_t& best_drivers, int64_t& best_cost);

#endif  // STAFFPLAN_APP_RUN_H_
