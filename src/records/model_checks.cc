#include "records/model_checks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0
                        : std::accumulate(values.begin(), values.end(), 0.0) /
                              static_cast<double>(values.size());
}

bool Contradicts(const RankTest& test) {
  return test.made && test.p_value < kModelCheckLevel;
}

// The days named: those at least half as far from the mean as the furthest.
std::vector<DemandDiffersByWeekday::Day> FurthestDays(
    const std::vector<std::vector<double>>& by_weekday, double mean) {
  std::vector<DemandDiffersByWeekday::Day> days;
  for (int32_t weekday = 0; weekday < 7; ++weekday) {
    const double day_mean = Mean(by_weekday[weekday]);
    days.push_back({weekday, day_mean, mean != 0 ? day_mean / mean - 1 : 0});
  }
  std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) {
    return std::fabs(a.from_mean) > std::fabs(b.from_mean);
  });
  const double furthest = std::fabs(days.front().from_mean);
  std::erase_if(days, [furthest](const auto& d) { return std::fabs(d.from_mean) < furthest / 2; });
  return days;
}

}  // namespace

int32_t WeekdayOf(int64_t day_number) {
  // 1970-01-01, day 0, was a Thursday.
  return static_cast<int32_t>(((day_number + 3) % 7 + 7) % 7);
}

ModelChecks CheckModel(const HistoryTables& records) {
  ModelChecks checks;
  checks.days = static_cast<int64_t>(records.rows.size());
  if (checks.days < kFewestDaysToCheck) return checks;
  std::vector<std::vector<double>> by_weekday(7);
  std::vector<double> orders, dates, hired_orders, hired;
  for (const HistoryDay& day : records.rows) {
    const auto o = static_cast<double>(day.orders);
    by_weekday[WeekdayOf(day.day)].push_back(o);
    orders.push_back(o);
    dates.push_back(static_cast<double>(day.day));
    if (day.hired) {
      hired_orders.push_back(o);
      hired.push_back(static_cast<double>(*day.hired));
    }
  }
  const double mean = Mean(orders);
  // Every day of the week seen twice, or the test compares days with none.
  if (std::all_of(by_weekday.begin(), by_weekday.end(),
                  [](const std::vector<double>& g) { return g.size() >= 2; })) {
    checks.weekday = KruskalWallis(by_weekday);
  }
  checks.drift = Spearman(dates, orders);
  checks.hired_days = static_cast<int64_t>(hired.size());
  if (checks.hired_days >= kFewestDaysToCheck) checks.hired = Spearman(hired_orders, hired);
  if (Contradicts(checks.weekday)) {
    checks.findings.push_back(
        {FindingSeverity::kWarning,
         DemandDiffersByWeekday{checks.days, checks.weekday.statistic, checks.weekday.p_value, mean,
                                FurthestDays(by_weekday, mean)}});
  }
  if (Contradicts(checks.drift)) {
    // The rows are in the order of their dates.
    const auto half = static_cast<std::ptrdiff_t>(orders.size() / 2);
    const std::vector<double> first(orders.begin(), orders.begin() + half);
    const std::vector<double> second(orders.end() - half, orders.end());
    checks.findings.push_back(
        {FindingSeverity::kWarning, DemandDrifts{checks.days, checks.drift.statistic,
                                                 checks.drift.p_value, Mean(first), Mean(second)}});
  }
  if (Contradicts(checks.hired)) {
    checks.findings.push_back(
        {FindingSeverity::kWarning,
         DemandTracksHired{checks.hired_days, checks.hired.statistic, checks.hired.p_value}});
  }
  return checks;
}
