// A cost's range as a planner reads it. The exact ends of cost ranging can
// lie where no planner would take the cost: a pay below zero when the pay is
// positive, or past what a scenario can hold (32 bits). Such an end says
// only that the answer holds all the way on that side, so it is left open.
#ifndef STAFFPLAN_ANALYSIS_PLAIN_RANGE_H_
#define STAFFPLAN_ANALYSIS_PLAIN_RANGE_H_

#include <cstdint>

#include "analysis/cost_ranging.h"

// The forms the outputs word: "from X to Y", "at most Y", "from X", "any
// value".
enum class TPlainRangeForm { kBetween, kAtMost, kFrom, kAny };

struct TPlainRange {
  TPlainRangeForm Form = TPlainRangeForm::kAny;
  __int128 Low = 0;   // with kBetween and kFrom
  __int128 High = 0;  // with kBetween and kAtMost
};

// exact: the range of one cost whose own value in the scenario is own.
TPlainRange PlainRange(const TWholeRange& exact, int64_t own);

#endif  // STAFFPLAN_ANALYSIS_PLAIN_RANGE_H_
