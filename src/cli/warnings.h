// The findings told on standard error, and --strict, which ends a run that
// has any warning before a file is put in place.
#ifndef STAFFPLAN_CLI_WARNINGS_H_
#define STAFFPLAN_CLI_WARNINGS_H_

#include <span>

#include "analysis/findings.h"

// Raised to end a --strict run that has warnings; caught where the run ends.
struct StoppedByWarnings {};

// Each finding as a warning line, in the order given.
void TellFindings(std::span<const Finding> findings);

// Raises StoppedByWarnings when any warning has been found so far.
void StopOnWarnings();

#endif  // STAFFPLAN_CLI_WARNINGS_H_
