// What each model check does to the answer: the scenario's costs and range
// under the model the check points to, solved exactly, against the answer
// the scenario gives.
#ifndef STAFFPLAN_RECORDS_CHECK_EFFECTS_H_
#define STAFFPLAN_RECORDS_CHECK_EFFECTS_H_

#include <optional>

#include "analysis/findings.h"
#include "records/history_records.h"
#include "sim/scenario.h"

// The long-run optimum of the scenario; empty where it cannot be analysed.
std::optional<int64_t> LongRunAnswer(const TScenario& s);

// Demand counted for each day of the week from its own records, the
// supply as the scenario has it. Empty when a day of the week has fewer
// than 2 records.
std::optional<ModelEffect> WeekdayEffect(const HistoryTables& records, const TScenario& s,
                                         int64_t answer);

// The three tables counted from the later half of the records, by date.
std::optional<ModelEffect> DriftEffect(const HistoryTables& records, const TScenario& s,
                                       int64_t answer);

// The records' own days, each day's orders and hired drivers together: a
// count's cost is the mean of its cost over the weekdays of the records
// weighed 6/7 and over their Sundays 1/7.
std::optional<ModelEffect> HiredEffect(const HistoryTables& records, const TScenario& s,
                                       int64_t answer);

#endif  // STAFFPLAN_RECORDS_CHECK_EFFECTS_H_
