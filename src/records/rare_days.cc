#include "records/rare_days.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/exact_analysis.h"
#include "records/resampling.h"

namespace {

// The days of the records weigh this much each beside the day supposed, so
// that its share is met to within a millionth.
constexpr int64_t kWeight = int64_t{1} << 20;

// The records' tables with days of `added` orders on `share` of days, and
// what the records' answer then costs above that optimum; empty when the
// answer still costs less than the limit more.
std::optional<RecordsMayMissRareDays> Supposed(const HistoryTables& records, const TScenario& base,
                                               int64_t added, double share, int64_t answer) {
  TScenario supposed = base;
  supposed.DemandTable.Add(static_cast<int32_t>(added), 1);
  std::vector<int64_t> counts;
  int64_t days = 0;
  for (const auto& [value, seen] : records.demand) {
    counts.push_back(int64_t{seen} * kWeight);
    days += seen;
  }
  counts.push_back(std::llround(share / (1 - share) * static_cast<double>(days) * kWeight));
  const ExactAnalysis analysis(supposed, {&counts, nullptr, nullptr});
  if (!analysis.Possible()) return std::nullopt;
  const TLongRun run = AnalyseLongRun(analysis, supposed, CostsOf(supposed), TTolerance(), false);
  const auto at = static_cast<std::size_t>(answer - run.First);
  const TWideInt more = run.CostSum(at) - run.CostSum(run.Optimum);
  const TWideInt optimum = run.CostSum(run.Optimum);
  if (more * 100 < abs(optimum) * kRestsOnRareDaysPercent || more == 0) return std::nullopt;
  RecordsMayMissRareDays f;
  f.days = days;
  f.share = share;
  f.added = added;
  f.answer = answer;
  f.optimum_with = run.OptimumDrivers();
  f.more = more;
  f.optimum_cost = optimum;
  f.over = run.Days();
  return f;
}

}  // namespace

double ShareThatCanBeMissed(int64_t days) {
  return 1 - std::pow(kMissedDayRisk, 1.0 / static_cast<double>(days));
}

std::optional<Finding> RecordsMayMissRareDaysOf(const HistoryTables& records, const TScenario& s) {
  if (records.demand.empty() || records.weekday.empty() || records.sunday.empty()) {
    return std::nullopt;
  }
  TScenario base = s;
  base.DemandTable = TableOfDays(records.demand);
  base.WeekdaySupply = TableOfDays(records.weekday);
  base.WeekendSupply = TableOfDays(records.sunday);
  const ExactAnalysis analysis(base);
  if (!analysis.Possible()) return std::nullopt;
  const int64_t answer =
      AnalyseLongRun(analysis, base, CostsOf(base), TTolerance(), false).OptimumDrivers();
  int64_t days = 0;
  for (const auto& [value, seen] : records.demand) days += seen;
  const double share = ShareThatCanBeMissed(days);
  std::optional<RecordsMayMissRareDays> told;
  for (const bool busier : {true, false}) {
    const int64_t held = busier ? records.demand.rbegin()->first : records.demand.begin()->first;
    // Orders are never below 0, nor above what a table holds.
    if (busier ? held >= INT32_MAX : held <= 0) continue;
    std::optional<RecordsMayMissRareDays> f =
        Supposed(records, base, busier ? held + 1 : held - 1, share, answer);
    if (!f) continue;
    f->busier = busier;
    f->held = held;
    // The side that would cost the answer more is told.
    if (!told || told->more * abs(f->optimum_cost) < f->more * abs(told->optimum_cost)) told = f;
  }
  if (!told) return std::nullopt;
  return Finding{FindingSeverity::kWarning, std::move(*told)};
}
