// What the records say of the model's assumptions: one demand table for
// every day of the week, no trend over the period, and demand independent
// of the hired drivers available that day. Each is a rank test at the 1 %
// level; a contradiction is a finding with its numbers.
#ifndef STAFFPLAN_RECORDS_MODEL_CHECKS_H_
#define STAFFPLAN_RECORDS_MODEL_CHECKS_H_

#include <vector>

#include "analysis/findings.h"
#include "records/history_records.h"
#include "records/rank_tests.h"

inline constexpr double kModelCheckLevel = 0.01;
// Fewer days than this are too few for the tests' approximations.
inline constexpr int32_t kFewestDaysToCheck = 28;

struct ModelChecks {
  int64_t days = 0;
  RankTest weekday;  // Kruskal–Wallis H of the orders across the seven days
  RankTest drift;    // Spearman's rho of the orders with the date
  RankTest hired;    // Spearman's rho of the orders with the hired drivers
  int64_t hired_days = 0;
  std::vector<Finding> findings;  // the contradicted ones, in the order above
};

ModelChecks CheckModel(const HistoryTables& records);

// 0 Monday .. 6 Sunday.
int32_t WeekdayOf(int64_t day_number);

#endif  // STAFFPLAN_RECORDS_MODEL_CHECKS_H_
