/*
 * Checks a history of daily orders against three assumptions of the demand model and turns each
 * contradiction into a warning. CheckModel sorts the rows into series, runs the three rank tests,
 * and builds a finding only where a test was made and its p-value is below the level. A test that
 * was not made carries a reason instead, which SkippedReason gives in fixed English and
 * SkippedCheckNotes in translated lines. The findings share one Answer, so the scenario's long-run
 * answer is worked out at most once, and not at all when nothing is contradicted.
 */
#include "records/model_checks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>

#include "platform/translation.h"
#include "records/check_effects.h"

namespace {

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0
                        : std::accumulate(values.begin(), values.end(), 0.0) /
                              static_cast<double>(values.size());
}

// The p-value counts only when the test was made; one of exactly 0.01 is not a contradiction.
bool Contradicts(const RankTest& test) {
  return test.made && test.p_value < kModelCheckLevel;
}

// The days named: those at least half as far from the mean as the furthest.
std::vector<DemandDiffersByWeekday::Day> FurthestDays(
    const std::vector<std::vector<double>>& by_weekday, double mean) {
  std::vector<DemandDiffersByWeekday::Day> days;
  for (int32_t weekday = 0; weekday < 7; ++weekday) {
    const double day_mean = Mean(by_weekday[weekday]);
    // The distance is relative: a day mean of 120 against 100 gives 0.2. A zero mean gives 0 for
    // every day, and then all seven are kept, since no distance is below half of 0.
    days.push_back({weekday, day_mean, mean != 0 ? day_mean / mean - 1 : 0});
  }
  // Stable, so days equally far from the mean stay in Monday-to-Sunday order.
  std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) {
    return std::fabs(a.from_mean) > std::fabs(b.from_mean);
  });
  const double furthest = std::fabs(days.front().from_mean);
  // With distances of 0.20, -0.12 and 0.05 the limit is 0.10, so the first two stay. The furthest
  // day always passes, so the result is not empty.
  std::erase_if(days, [furthest](const auto& d) { return std::fabs(d.from_mean) < furthest / 2; });
  return days;
}

}  // namespace

// The remainder takes the sign of the dividend, so 7 is added to bring days before 1970 into 0..6:
// day -4 gives -1, then 6, a Sunday. Day 0 gives 3.
int32_t WeekdayOf(int64_t day_number) {
  // 1970-01-01, day 0, was a Thursday.
  return static_cast<int32_t>(((day_number + 3) % 7 + 7) % 7);
}

namespace {

RankTest Skipped(TestSkipped why) {
  RankTest test;
  test.skipped = why;
  return test;
}

// Monday to Saturday apart from Sunday, as the hired drivers' tables are.
RankTest HiredTest(const HistoryTables& records, int64_t& hired_days) {
  std::vector<Stratum> strata(2);
  for (const HistoryDay& day : records.rows) {
    // Days without a hired count are passed over, which is what allows the dereference below.
    if (!day.hired) continue;
    Stratum& stratum = strata[day.sunday ? 1 : 0];
    stratum.x.push_back(static_cast<double>(day.orders));
    stratum.y.push_back(static_cast<double>(*day.hired));
  }
  // Set before the early return, so the caller learns the count even when it is too small to test.
  hired_days = static_cast<int64_t>(strata[0].x.size() + strata[1].x.size());
  if (hired_days < kFewestDaysToCheck) return Skipped(TestSkipped::kTooFewDays);
  RankTest test = StratifiedSpearman(strata);
  if (!test.made) {
    const auto constant = [](const std::vector<double>& v) {
      return std::adjacent_find(v.begin(), v.end(), std::not_equal_to<>()) == v.end();
    };
    // Each stratum is judged alone: 4 hired on every weekday and 2 on every Sunday is constant, as
    // there is no variation left to rank within either. An empty or single-value stratum also
    // counts as constant.
    const bool hired_constant = constant(strata[0].y) && constant(strata[1].y);
    test.skipped = hired_constant ? TestSkipped::kHiredConstant : TestSkipped::kOrdersConstant;
  }
  return test;
}

RankTest WeekdayTest(const std::vector<std::vector<double>>& by_weekday, uint64_t seed) {
  // Every day of the week seen twice, or the test compares days with none.
  std::size_t fewest = SIZE_MAX;
  for (const std::vector<double>& g : by_weekday) fewest = std::min(fewest, g.size());
  if (fewest < 2) return Skipped(TestSkipped::kTooFewOnAWeekday);
  // The scarcest weekday decides for all seven: 100 consecutive days leave some weekday with 14
  // records and use relabellings, while 105 give each 15 and use the chi-square tail.
  RankTest test = fewest < kFewestDaysForTheTail
                      ? KruskalWallisPermuted(by_weekday, seed, kWeekdayPermutations)
                      : KruskalWallis(by_weekday);
  if (!test.made) test.skipped = TestSkipped::kOrdersConstant;
  return test;
}

// The scenario's answer, found once and only when a finding needs it.
class Answer {
 public:
  // The scenario is borrowed, not copied, so it must outlive this object; null means no answer.
  explicit Answer(const TScenario* s) : s_(s) {}
  std::optional<int64_t> Get() {
    if (s_ == nullptr) return std::nullopt;
    // A separate flag marks the question as asked, so an empty answer would be remembered too.
    if (!asked_) answer_ = LongRunAnswer(*s_);
    asked_ = true;
    return answer_;
  }

 private:
  const TScenario* s_;
  bool asked_ = false;
  std::optional<int64_t> answer_;
};

}  // namespace

ModelChecks CheckModel(const HistoryTables& records, const TScenario* scenario, uint64_t seed) {
  ModelChecks checks;
  checks.days = static_cast<int64_t>(records.rows.size());
  if (checks.days < kFewestDaysToCheck) {
    // hired_days stays 0 here and there are no findings, as no row has been looked at.
    checks.weekday = checks.drift = checks.hired = Skipped(TestSkipped::kTooFewDays);
    return checks;
  }
  std::vector<std::vector<double>> by_weekday(7);
  std::vector<double> orders, dates;
  for (const HistoryDay& day : records.rows) {
    const auto o = static_cast<double>(day.orders);
    by_weekday[WeekdayOf(day.day)].push_back(o);
    orders.push_back(o);
    dates.push_back(static_cast<double>(day.day));
  }
  const double mean = Mean(orders);
  // The seed matters only when the scarcest weekday has 2 to 14 records.
  checks.weekday = WeekdayTest(by_weekday, seed);
  checks.drift = Spearman(dates, orders);
  if (!checks.drift.made) checks.drift.skipped = TestSkipped::kOrdersConstant;
  checks.hired = HiredTest(records, checks.hired_days);
  Answer answer(scenario);
  if (Contradicts(checks.weekday)) {
    DemandDiffersByWeekday f{checks.days, checks.weekday.statistic,       checks.weekday.p_value,
                             mean,        FurthestDays(by_weekday, mean), std::nullopt};
    // An answer exists only when the scenario is not null, so this test also guards the
    // dereference. Without one the finding still stands, with no effect given.
    if (const auto a = answer.Get()) f.effect = WeekdayEffect(records, *scenario, *a);
    checks.findings.push_back({FindingSeverity::kWarning, std::move(f)});
  }
  if (Contradicts(checks.drift)) {
    // The rows are in the order of their dates.
    const auto half = static_cast<std::ptrdiff_t>(orders.size() / 2);
    // With an odd count the middle row is in neither half: 29 rows compare the first 14 with the
    // last 14. At least 28 rows are present by now, so neither half is empty.
    const std::vector<double> first(orders.begin(), orders.begin() + half);
    const std::vector<double> second(orders.end() - half, orders.end());
    DemandDrifts f{checks.days, checks.drift.statistic, checks.drift.p_value,
                   Mean(first), Mean(second),           std::nullopt};
    if (const auto a = answer.Get()) f.effect = DriftEffect(records, *scenario, *a);
    checks.findings.push_back({FindingSeverity::kWarning, std::move(f)});
  }
  if (Contradicts(checks.hired)) {
    // The count given is of the days with a hired count, which can be fewer than all the records.
    DemandTracksHired f{checks.hired_days, checks.hired.statistic, checks.hired.p_value,
                        std::nullopt};
    if (const auto a = answer.Get()) f.effect = HiredEffect(records, *scenario, *a);
    checks.findings.push_back({FindingSeverity::kWarning, std::move(f)});
  }
  return checks;
}

// The 28 and the 2 in these texts are written out, so they must change together with
// kFewestDaysToCheck and the limit in WeekdayTest. A test that was made gives an empty string.
std::string_view SkippedReason(TestSkipped why) {
  switch (why) {
    case TestSkipped::kTooFewDays:
      return "fewer than 28 days";
    case TestSkipped::kTooFewOnAWeekday:
      return "a day of the week has fewer than 2 records";
    case TestSkipped::kOrdersConstant:
      return "the orders are the same on every day";
    case TestSkipped::kHiredConstant:
      return "the hired drivers are the same on every day";
    case TestSkipped::kNo:
      break;
  }
  return "";
}

namespace {

// The wording matches SkippedReason and must be kept in step with it. SkippedCheckNotes never
// passes kNo.
std::string_view ReasonText(TestSkipped why) {
  switch (why) {
    case TestSkipped::kTooFewDays:
      return Tr("fewer than 28 days");
    case TestSkipped::kTooFewOnAWeekday:
      return Tr("a day of the week has fewer than 2 records");
    case TestSkipped::kOrdersConstant:
      return Tr("the orders are the same on every day");
    case TestSkipped::kHiredConstant:
    case TestSkipped::kNo:
      break;
  }
  return Tr("the hired drivers are the same on every day");
}

}  // namespace

std::vector<std::string> SkippedCheckNotes(const ModelChecks& checks) {
  // Each pattern is a whole sentence with the reason put in at {1}, so a translation can place it
  // where its grammar needs.
  const std::pair<const RankTest*, std::string_view> tests[] = {
      {&checks.weekday, Tr("the check of the orders by the day of the week is not made: {1}")},
      {&checks.drift, Tr("the check of the orders' drift over the records is not made: {1}")},
      {&checks.hired, Tr("the check of the orders against the hired drivers is not made: {1}")}};
  std::vector<std::string> notes;
  for (const auto& [test, pattern] : tests) {
    if (test->skipped != TestSkipped::kNo)
      notes.push_back(Format(pattern, ReasonText(test->skipped)));
  }
  return notes;
}
