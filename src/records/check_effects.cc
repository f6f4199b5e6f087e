#include "records/check_effects.h"

#include <algorithm>

#include "analysis/exact_analysis.h"
#include "platform/wide_int.h"
#include "records/model_checks.h"
#include "sim/pricing.h"
#include "sim/records.h"

namespace {

// 100 x (answer - optimum) / |optimum|, both sums over one denominator.
std::optional<double> PercentAbove(const TWideInt& answer, const TWideInt& optimum) {
  const TWideInt above = answer - optimum;
  if (above == 0) return 0.0;
  if (optimum == 0) return std::nullopt;
  return NearestDouble(above * 100, abs(optimum));
}

// The long run of a scenario of the model: its optimum and what the
// answer costs there.
std::optional<ModelEffect> EffectOf(const TScenario& model, int64_t answer) {
  const ExactAnalysis analysis(model);
  if (!analysis.Possible()) return std::nullopt;
  const TLongRun run = AnalyseLongRun(analysis, model, CostsOf(model), TTolerance{}, false);
  const auto at = static_cast<std::size_t>(answer - run.First);
  return ModelEffect{run.OptimumDrivers(), answer,
                     PercentAbove(run.CostSum(at), run.CostSum(run.Optimum))};
}

}  // namespace

std::optional<int64_t> LongRunAnswer(const TScenario& s) {
  const ExactAnalysis analysis(s);
  if (!analysis.Possible()) return std::nullopt;
  return AnalyseLongRun(analysis, s, CostsOf(s), TTolerance{}, false).OptimumDrivers();
}

std::optional<ModelEffect> WeekdayEffect(const HistoryTables& records, const TScenario& s,
                                         int64_t answer) {
  DayCounts by_weekday[kDaysPerWeek];
  for (const HistoryDay& day : records.rows) ++by_weekday[WeekdayOf(day.day)][day.orders];
  TScenario model = s;
  for (int d = 0; d < kDaysPerWeek; ++d) {
    model.DayDemand[d] = FreqTableOf(by_weekday[d]);
    if (model.DayDemand[d]->MaxIndex() < 1) return std::nullopt;
  }
  return EffectOf(model, answer);
}

std::optional<ModelEffect> DriftEffect(const HistoryTables& records, const TScenario& s,
                                       int64_t answer) {
  DayCounts demand, weekday, sunday;
  const std::size_t later = records.rows.size() - records.rows.size() / 2;
  for (std::size_t k = later; k < records.rows.size(); ++k) {
    const HistoryDay& day = records.rows[k];
    ++demand[day.orders];
    if (day.hired) ++(day.sunday ? sunday : weekday)[*day.hired];
  }
  TScenario model = s;
  model.DayDemand = {};
  model.DaySupply = {};
  model.DemandTable = FreqTableOf(demand);
  model.WeekdaySupply = FreqTableOf(weekday);
  model.WeekendSupply = FreqTableOf(sunday);
  for (const TFreqTable* t : {&model.DemandTable, &model.WeekdaySupply, &model.WeekendSupply}) {
    if (t->MaxIndex() < 1) return std::nullopt;
  }
  return EffectOf(model, answer);
}

namespace {

// The records' days of one kind priced at a count: the sum of their costs.
TWideInt CostOfDays(const std::vector<const HistoryDay*>& days, const TUnitCosts& costs,
                    int64_t drivers) {
  __int128 demand = 0, shortage = 0, unserved = 0;
  for (const HistoryDay* day : days) {
    const int64_t short_of = std::max<int64_t>(day->orders - drivers, 0);
    const int64_t hired = std::min<int64_t>(short_of, *day->hired);
    demand += day->orders;
    shortage += short_of;
    unserved += short_of - hired;
  }
  const auto n = static_cast<int64_t>(days.size());
  return PriceSums<TWideInt>(costs, TWideInt(n), TWideInt(demand), TWideInt(drivers),
                             TWideInt(shortage), TWideInt(unserved))
      .Cost();
}

// Counts beyond which a day's cost is linear in the count whatever the day
// are priced at the ends of the range alone: more would be slow for a wide
// range and tell nothing.
constexpr int64_t kMostCountsPriced = 1 << 20;

}  // namespace

std::optional<ModelEffect> HiredEffect(const HistoryTables& records, const TScenario& s,
                                       int64_t answer) {
  std::vector<const HistoryDay*> weekdays, sundays;
  int64_t low = INT64_MAX, high = INT64_MIN;
  for (const HistoryDay& day : records.rows) {
    if (!day.hired) continue;
    (day.sunday ? sundays : weekdays).push_back(&day);
    low = std::min<int64_t>(low, int64_t{day.orders} - std::max(*day.hired, 0));
    high = std::max<int64_t>(high, day.orders);
  }
  if (weekdays.empty() || sundays.empty()) return std::nullopt;
  const TUnitCosts costs = CostsOf(s);
  const auto nw = static_cast<int64_t>(weekdays.size()), ns = static_cast<int64_t>(sundays.size());
  // Over 7 nw ns: a weekday weighs 6 ns, a Sunday nw.
  const auto cost = [&](int64_t n) {
    return CostOfDays(weekdays, costs, n) * (6 * ns) + CostOfDays(sundays, costs, n) * nw;
  };
  // Below every hinge and above every day's orders a count's cost is
  // linear, so the least cost is at an end of the range or between.
  std::vector<int64_t> counts = {s.MinDrivers, s.MaxDrivers, answer};
  const int64_t from = std::max<int64_t>(s.MinDrivers, low),
                to = std::min<int64_t>(s.MaxDrivers, high);
  if (to - from > kMostCountsPriced) return std::nullopt;
  for (int64_t n = from; n <= to; ++n) counts.push_back(n);
  std::sort(counts.begin(), counts.end());
  int64_t best = counts.front();
  TWideInt least = cost(best);
  for (const int64_t n : counts) {
    const TWideInt c = cost(n);
    if (c < least) {
      best = n;
      least = c;
    }
  }
  return ModelEffect{best, answer, PercentAbove(cost(answer), least)};
}
