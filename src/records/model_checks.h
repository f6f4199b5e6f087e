// What the records say of the model's assumptions: one demand table for
// every day of the week, no trend over the period, and demand independent
// of the hired drivers available that day. Each is a rank test at the 1 %
// level; a contradiction is a finding with its numbers.
#ifndef STAFFPLAN_RECORDS_MODEL_CHECKS_H_
#define STAFFPLAN_RECORDS_MODEL_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/findings.h"
#include "records/history_records.h"
#include "records/rank_tests.h"

inline constexpr double kModelCheckLevel = 0.01;
// Fewer days than this are too few for the tests' approximations.
inline constexpr int32_t kFewestDaysToCheck = 28;
// Below this many records of some day of the week the weekday test takes
// its p-value from this many relabellings: the chi-square tail is far too
// cautious there.
inline constexpr size_t kFewestDaysForTheTail = 15;
inline constexpr int64_t kWeekdayPermutations = 9999;

struct ModelChecks {
  int64_t days = 0;
  RankTest weekday;  // Kruskal–Wallis H of the orders across the seven days
  RankTest drift;    // Spearman's rho of the orders with the date
  RankTest hired;    // Spearman's rho of the orders with the hired drivers, within
                     // weekdays and within Sundays, combined
  int64_t hired_days = 0;
  std::vector<Finding> findings;  // the contradicted ones, in the order above
};

// With a scenario, each contradiction says what its model does to the
// scenario's answer at the scenario's costs and range; the seed draws the
// weekday test's relabellings.
ModelChecks CheckModel(const HistoryTables& records, const TScenario* scenario = nullptr,
                       uint64_t seed = 0);

// Why a check was not made, in English as the summary gives it.
std::string_view SkippedReason(TestSkipped why);
// One line for each check not made, saying which and why, in the user's
// language; none when all were made.
std::vector<std::string> SkippedCheckNotes(const ModelChecks& checks);

// 0 Monday .. 6 Sunday.
int32_t WeekdayOf(int64_t day_number);

#endif  // STAFFPLAN_RECORDS_MODEL_CHECKS_H_
