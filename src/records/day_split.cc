/*
 * Groups the records' orders or hired drivers by day of the week and takes out the days whose
 * values a rank test tells apart. Both entry points fill seven groups, 0 Monday to 6 Sunday, and
 * pass them to SplitWeekdays, which adds its findings to the DaySplit and returns the days left
 * together. SplitDays needs that list before it can test Sunday, which is compared with just those
 * days.
 */
#include "records/day_split.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "records/model_checks.h"
#include "records/rank_tests.h"

namespace {

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0
                        : std::accumulate(values.begin(), values.end(), 0.0) /
                              static_cast<double>(values.size());
}

// The rank test across the given weekdays, with the weekday check's choice
// of tail.
RankTest Across(const std::vector<std::vector<double>>& by_weekday,
                const std::vector<int32_t>& days, uint64_t seed) {
  std::vector<std::vector<double>> groups;
  std::size_t fewest = SIZE_MAX;
  for (const int32_t d : days) {
    groups.push_back(by_weekday[d]);
    fewest = std::min(fewest, by_weekday[d].size());
  }
  // Too little to compare: neither test is run, and the caller checks made before it uses the
  // p-value.
  if (groups.size() < 2 || fewest < 2) return {};
  // The smallest group chooses for all: one weekday with few records switches the whole comparison
  // to permutations.
  return fewest < kFewestDaysForTheTail ? KruskalWallisPermuted(groups, seed, kWeekdayPermutations)
                                        : KruskalWallis(groups);
}

// Each record weighs the same: 10 records averaging 10 and 2 averaging 16 have a pooled mean of
// 11, not 13.
std::vector<double> Pooled(const std::vector<std::vector<double>>& by_weekday,
                           const std::vector<int32_t>& days) {
  std::vector<double> all;
  for (const int32_t d : days) all.insert(all.end(), by_weekday[d].begin(), by_weekday[d].end());
  return all;
}

}  // namespace

namespace {

// Splits off weekdays one at a time from those sharing a table, while the
// rank test across them finds a difference; returns the days still sharing.
std::vector<int32_t> SplitWeekdays(const std::vector<std::vector<double>>& by_weekday,
                                   uint64_t seed, DaySplit& result) {
  std::vector<int32_t> sharing = {0, 1, 2, 3, 4, 5};
  // The mean measured against includes the candidate day itself; on a tie the earlier weekday is
  // taken.
  const auto furthest = [&](const std::vector<int32_t>& days) {
    const double rest = Mean(Pooled(by_weekday, days));
    return *std::max_element(days.begin(), days.end(), [&](int32_t a, int32_t b) {
      return std::fabs(Mean(by_weekday[a]) - rest) < std::fabs(Mean(by_weekday[b]) - rest);
    });
  };
  // At least two days stay together, so at most four are split off and the rest is never empty.
  while (sharing.size() > 2) {
    const RankTest test = Across(by_weekday, sharing, seed);
    if (!test.made || test.p_value >= kModelCheckLevel) break;
    const int32_t day = furthest(sharing);
    std::vector<int32_t> rest = sharing;
    std::erase(rest, day);
    // Here the day is left out of the mean: 15 against a rest of 10 is reported as 0.5.
    const double rest_mean = Mean(Pooled(by_weekday, rest));
    const SplitDay found{day, static_cast<int64_t>(by_weekday[day].size()), test.p_value,
                         rest_mean != 0 ? Mean(by_weekday[day]) / rest_mean - 1 : 0};
    // The day stays in sharing, so another round would only pick it again; the search ends here.
    if (found.records < kFewestDaysToSplit) {
      result.too_few.push_back(found);
      break;
    }
    result.split.push_back(found);
    sharing = rest;
  }
  return sharing;
}

}  // namespace

DaySplit SplitDays(const HistoryTables& records, uint64_t seed) {
  std::vector<std::vector<double>> by_weekday(7);
  for (const HistoryDay& day : records.rows) {
    by_weekday[WeekdayOf(day.day)].push_back(static_cast<double>(day.orders));
  }
  DaySplit result;
  const std::vector<int32_t> sharing = SplitWeekdays(by_weekday, seed, result);
  // Sunday against the weekdays still sharing the daily table.
  const std::vector<double> rest = Pooled(by_weekday, sharing);
  // Sunday's test has no permuted form, so the seed affects it only through the weekdays left.
  const RankTest sunday = KruskalWallis({rest, by_weekday[6]});
  if (sunday.made && sunday.p_value < kModelCheckLevel) {
    const double rest_mean = Mean(rest);
    const SplitDay found{6, static_cast<int64_t>(by_weekday[6].size()), sunday.p_value,
                         rest_mean != 0 ? Mean(by_weekday[6]) / rest_mean - 1 : 0};
    (found.records < kFewestDaysToSplit ? result.too_few : result.split).push_back(found);
  }
  return result;
}

DaySplit SplitWeekdaySupply(const HistoryTables& records, uint64_t seed) {
  std::vector<std::vector<double>> by_weekday(7);
  for (const HistoryDay& day : records.rows) {
    // A recorded 0 is kept as a value; only days without a count are passed over.
    if (day.hired) by_weekday[WeekdayOf(day.day)].push_back(static_cast<double>(*day.hired));
  }
  DaySplit result;
  // The days left are not needed, as no Sunday step follows; group 6 may be filled but is not
  // tested.
  SplitWeekdays(by_weekday, seed, result);
  return result;
}
