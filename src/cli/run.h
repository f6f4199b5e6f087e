// The cli room: the program's entry, its command line, the progress line and
// the driver that runs a run's phases in order (read, judge, analyse,
// simulate, form the findings, write each output) and words the findings on
// standard error. It is the top of the house and may use every room; no
// other room includes it.
#ifndef STAFFPLAN_CLI_RUN_H_
#define STAFFPLAN_CLI_RUN_H_

// The whole run: seed, read the scenario named by argv[1], judge it, then
// write the error note or simulate and write the report. Returns the exit
// status, 0, 1 or 2; a failure is reported on standard error.
int RunProgram(int argc, char** argv) noexcept;

#endif  // STAFFPLAN_CLI_RUN_H_
