// What the records cannot show: resampling draws only the kinds of day the
// records hold, so an answer that rests on their busiest (or quietest) days
// is only as sure as the chance that no busier day was missed. A kind of
// day on a share p of days is missing from n independent days with the
// chance (1 - p)^n: the share at which that chance is 1 in 20 is supposed
// for one more kind of day just beyond the busiest (and the quietest) held,
// and the records' answer priced exactly with it.
#ifndef STAFFPLAN_RECORDS_RARE_DAYS_H_
#define STAFFPLAN_RECORDS_RARE_DAYS_H_

#include <cstdint>
#include <optional>

#include "analysis/findings.h"
#include "records/history_records.h"
#include "sim/scenario.h"

// The chance at which a kind of day is taken to be missing by chance.
inline constexpr double kMissedDayRisk = 0.05;
// The answer is told to rest on its busiest days when, with the day
// supposed, it costs at least this many per cent more than the optimum:
// ten times the practically optimal tolerance, so that counts the records
// cannot tell apart anyway do not make it speak.
inline constexpr int64_t kRestsOnRareDaysPercent = 1;

// The share p with (1 - p)^days = kMissedDayRisk: about 3 / days (days >= 1).
double ShareThatCanBeMissed(int64_t days);

// The finding records_may_miss_rare_days for the records' tables at the
// scenario's costs over its range, when the answer rests on such days.
std::optional<Finding> RecordsMayMissRareDaysOf(const HistoryTables& records, const TScenario& s);

#endif  // STAFFPLAN_RECORDS_RARE_DAYS_H_
