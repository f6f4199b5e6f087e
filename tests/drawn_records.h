// Records as a planner would keep them, drawn from known tables: for the
// tests and benches that judge what the records say against the truth.
#ifndef STAFFPLAN_TESTS_DRAWN_RECORDS_H_
#define STAFFPLAN_TESTS_DRAWN_RECORDS_H_

#include <cstdint>
#include <string>

#include "platform/random.h"
#include "records/history_records.h"
#include "sim/scenario.h"

// Records of `days` days from a Monday, each day's orders and hired drivers
// drawn from the scenario's tables; the same seed, the same records.
inline HistoryTables RecordsDrawnFrom(const TScenario& truth, int days, uint64_t seed) {
  Xoshiro256 random(seed);
  const auto draw = [&random](const TFreqTable& table) {
    return table.ValueAt(static_cast<int64_t>(random.Below(table.MaxIndex() + 1)));
  };
  std::string text = "date,orders,hired\n";
  const int64_t monday = DayNumber({2024, 1, 1});
  for (int i = 0; i < days; ++i) {
    const CivilDate date = DateOfDay(monday + i);
    const TFreqTable& supply = IsSunday(date) ? truth.WeekendSupply : truth.WeekdaySupply;
    const int32_t orders = draw(truth.DemandTable);
    text +=
        DateText(date) + "," + std::to_string(orders) + "," + std::to_string(draw(supply)) + "\n";
  }
  return ReadHistory(text, "drawn.csv").tables;
}

#endif  // STAFFPLAN_TESTS_DRAWN_RECORDS_H_
