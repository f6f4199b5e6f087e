// How large a report must at least be, known before anything is simulated,
// so that a report that cannot fit on its disk fails at once.
#ifndef STAFFPLAN_REPORT_REPORT_SIZE_H_
#define STAFFPLAN_REPORT_REPORT_SIZE_H_

#include "sim/scenario.h"

// The least number of bytes the report of this (accepted) scenario takes:
// the fixed texts of its lines with their line ends, and one digit for every
// number. The widest scenarios come to some 2^73 bytes.
unsigned __int128 ReportSizeFloor(const TScenario& scenario);

#endif  // STAFFPLAN_REPORT_REPORT_SIZE_H_
