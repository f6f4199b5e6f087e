// Which days of the week the records say need a demand table of their own:
// the weekdays apart, one at a time, while the rank test among the days of
// Monday to Saturday still sharing the daily table finds a difference at
// the checks' level, the day furthest from their mean first; then Sunday,
// when its orders differ from those days'. A day resting on fewer than
// kFewestDaysToSplit records is never split off.
#ifndef STAFFPLAN_RECORDS_DAY_SPLIT_H_
#define STAFFPLAN_RECORDS_DAY_SPLIT_H_

#include <cstdint>
#include <vector>

#include "records/history_records.h"

inline constexpr int64_t kFewestDaysToSplit = 8;

struct SplitDay {
  int32_t weekday = 0;  // 0 Monday .. 6 Sunday
  int64_t records = 0;
  double p_value = 1;    // of the test that found the difference
  double from_rest = 0;  // its mean orders over the rest's, less 1
};

struct DaySplit {
  std::vector<SplitDay> split;  // in the order found
  // A day that differed but rests on too few records, kept in the daily table.
  std::vector<SplitDay> too_few;
};

// The seed draws the weekday test's relabellings where the days are few.
DaySplit SplitDays(const HistoryTables& records, uint64_t seed);

// The same for the hired drivers of Monday to Saturday, over the days with
// hired drivers counted (Sunday has its table already).
DaySplit SplitWeekdaySupply(const HistoryTables& records, uint64_t seed);

#endif  // STAFFPLAN_RECORDS_DAY_SPLIT_H_
