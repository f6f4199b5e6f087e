#ifndef STAFFPLAN_APP_RUN_H_
#define STAFFPLAN_APP_RUN_H_

// The whole run: seed, read the scenario named by argv[1], judge it, then
// write the error note or simulate and write the report. Returns the exit
// status, 0 or 1; a failure is reported on standard error.
int RunProgram(int argc, char** argv) noexcept;

#endif  // STAFFPLAN_APP_RUN_H_
