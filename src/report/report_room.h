// Whether the report can fit on its disk, judged before anything is
// simulated.
#ifndef STAFFPLAN_REPORT_REPORT_ROOM_H_
#define STAFFPLAN_REPORT_REPORT_ROOM_H_

#include "sim/scenario.h"

// Raises CreateError naming the need and the free space when even the least
// report of this scenario exceeds the free space of the disk that is to hold
// it, instead of filling the disk first; warns of a report over 1 GB.
void CheckReportRoom(const TScenario& scenario);

#endif  // STAFFPLAN_REPORT_REPORT_ROOM_H_
