/*
 * Computes exact weekly expectations by enumeration instead of drawing. The frequency tables
 * become counts of indices per value, ForEveryDay turns each pair of values into a weight, and
 * PricedDay prices that pair for a given number of drivers. Means and variances are weighted sums
 * over those pairs. The vector from ExpectedDays is addressed by count minus MinDrivers, so the
 * functions that take it need the same scenario it was built from.
 */
#include "rational_long_run.h"

#include <algorithm>
#include <utility>

namespace {

// Each distinct value with the draw indices that land on it: an index
// belongs to the first entry whose own run Low..High holds it, and the runs
// end at MaxIndex.
std::vector<std::pair<int64_t, int64_t>> IndicesByValue(const TFreqTable& table) {
  std::vector<std::pair<int64_t, int64_t>> taken;  // disjoint runs already held
  std::vector<std::pair<int64_t, int64_t>> values;
  for (const TFreqEntry& e : table.Entries) {
    const int64_t low = std::max<int64_t>(e.Low, 0), high = std::min(e.High, table.MaxIndex());
    if (low > high) continue;
    // The new indices are the run's length less its overlap with what is held: with 0..9 taken, a
    // run 5..14 holds 10 - 5 = 5. Subtracting run by run is right only while the taken runs are
    // disjoint, or a shared index would be subtracted twice.
    int64_t held = high - low + 1;
    for (const auto& [a, b] : taken)
      held -= std::max<int64_t>(0, std::min(b, high) - std::max(a, low) + 1);
    taken.push_back({low, high});
    // Keep the runs disjoint: merge whatever now overlaps.
    std::sort(taken.begin(), taken.end());
    std::vector<std::pair<int64_t, int64_t>> merged;
    for (const auto& run : taken) {
      // The + 1 also joins runs that merely touch, so 0..4 and 5..9 become 0..9.
      if (!merged.empty() && run.first <= merged.back().second + 1) {
        merged.back().second = std::max(merged.back().second, run.second);
      } else {
        merged.push_back(run);
      }
    }
    taken = merged;
    if (held == 0) continue;
    const auto same = std::find_if(values.begin(), values.end(),
                                   [&e](const auto& v) { return v.first == e.Value; });
    // A value listed in several entries gets one pair with the summed count, so callers meet each
    // value once.
    if (same != values.end()) {
      same->second += held;
    } else {
      values.push_back({e.Value, held});
    }
  }
  return values;
}

// Integer division truncates toward zero, so a negative x with a remainder needs one step down:
// -7/2 gives -3, then -4, while -4 stays as it is.
Rational FloorOf(const Rational& x) {
  BigInt q = numerator(x) / denominator(x);
  if (q * denominator(x) != numerator(x) && x < 0) --q;
  return q;
}

Rational CeilOf(const Rational& x) {
  return -FloorOf(-x);
}

}  // namespace

RationalCosts CostsOfScenario(const TScenario& s) {
  return {s.DriverCost, s.HiredCost, s.PenaltyCost};
}

namespace {

// Calls out(weight, demand, supply) for every pair of values of each day of
// the week, Monday to Sunday, each day from its own tables (a day without a
// table of its own takes the daily demand and the weekday or Sunday
// supply); the weights of one day add up to 1.
template <class Out>
void ForEveryDay(const TScenario& s, Out&& out) {
  for (int day = 0; day < 7; ++day) {
    const TFreqTable& demand_table = s.DayDemand[day] ? *s.DayDemand[day] : s.DemandTable;
    const TFreqTable& supply_table = day == 6           ? s.WeekendSupply
                                     : s.DaySupply[day] ? *s.DaySupply[day]
                                                        : s.WeekdaySupply;
    // Indices run from 0 to MaxIndex, hence the + 1.
    const Rational demand_total = demand_table.MaxIndex() + 1;
    const Rational supply_total = supply_table.MaxIndex() + 1;
    for (const auto& [d, d_indices] : IndicesByValue(demand_table)) {
      for (const auto& [u, u_indices] : IndicesByValue(supply_table)) {
        // Starting from a Rational keeps the divisions exact: 10 of 100 demand indices and 5 of 50
        // supply indices weigh 1/100.
        out(day, Rational(d_indices) * u_indices / demand_total / supply_total, d, u);
      }
    }
  }
}

// With 10 drivers, demand 14 and supply 3, the shortage is 4: 3 hired, 1 unserved, 10 served by
// permanent drivers. At demand 7 they serve 7, yet all 10 are still paid.
RationalDay PricedDay(const RationalCosts& costs, int64_t drivers, int64_t d, int64_t u) {
  const int64_t shortage = std::max<int64_t>(d - drivers, 0);
  const int64_t hired = std::min(shortage, u);
  const int64_t unserved = shortage - hired;
  return {costs.driver * drivers + costs.hired * hired + costs.penalty * unserved, d - shortage,
          hired, unserved};
}

}  // namespace

RationalDay ExpectedDay(const TScenario& s, const RationalCosts& costs, int64_t drivers) {
  RationalDay week;
  ForEveryDay(s, [&](int, const Rational& weight, int64_t d, int64_t u) {
    const RationalDay day = PricedDay(costs, drivers, d, u);
    week.cost += weight * day.cost;
    week.permanent += weight * day.permanent;
    week.hired += weight * day.hired;
    week.unserved += weight * day.unserved;
  });
  return {week.cost / 7, week.permanent / 7, week.hired / 7, week.unserved / 7};
}

// Means and squares are kept per day because pooling them would count the differences between the
// days' means as variance. A day costing 0 or 10 with equal weight gives 50 - 25 = 25, and seven
// such days 175.
Rational WeekVariance(const TScenario& s, const RationalCosts& costs, int64_t drivers,
                      std::optional<int64_t> minus) {
  Rational mean[7], square[7];
  ForEveryDay(s, [&](int day, const Rational& weight, int64_t d, int64_t u) {
    Rational cost = PricedDay(costs, drivers, d, u).cost;
    if (minus) cost -= PricedDay(costs, *minus, d, u).cost;
    mean[day] += weight * cost;
    square[day] += weight * cost * cost;
  });
  Rational variance;
  for (int day = 0; day < 7; ++day) variance += square[day] - mean[day] * mean[day];
  return variance;
}

std::vector<RationalDay> ExpectedDays(const TScenario& s, const RationalCosts& costs) {
  std::vector<RationalDay> days;
  for (int64_t n = s.MinDrivers; n <= s.MaxDrivers; ++n) days.push_back(ExpectedDay(s, costs, n));
  return days;
}

int64_t RationalOptimum(const TScenario& s, const std::vector<RationalDay>& days) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < days.size(); ++i) {
    // The strict comparison keeps the earlier, smaller count when costs are equal.
    if (days[i].cost < days[best].cost) best = i;
  }
  return s.MinDrivers + static_cast<int64_t>(best);
}

std::vector<int64_t> RationalPracticallyOptimal(const TScenario& s,
                                                const std::vector<RationalDay>& days,
                                                const Rational& percent) {
  const Rational optimum =
      days[static_cast<std::size_t>(RationalOptimum(s, days) - s.MinDrivers)].cost;
  std::vector<int64_t> set;
  for (std::size_t i = 0; i < days.size(); ++i) {
    // The limit is inclusive, so percent 0 still keeps every count tied with the optimum; abs
    // keeps the margin from going negative with a negative cost.
    if (days[i].cost - optimum <= percent / 100 * abs(optimum)) {
      set.push_back(s.MinDrivers + static_cast<int64_t>(i));
    }
  }
  return set;
}

RationalRange RationalCostRange(const TScenario& s, const RationalCosts& costs, int kind,
                                int64_t best) {
  // Every count's cost is a + m x in the cost x: a at x = 0, m what it pays for.
  RationalCosts at_zero = costs;
  (kind == 0 ? at_zero.driver : kind == 1 ? at_zero.hired : at_zero.penalty) = 0;
  // Pricing with the chosen cost at zero yields the base, and the expected quantity that cost
  // multiplies is the slope.
  const auto line = [&](int64_t n) {
    const RationalDay day = ExpectedDay(s, at_zero, n);
    const Rational slope = kind == 0 ? Rational(n) : kind == 1 ? day.hired : day.unserved;
    return std::pair{day.cost, slope};
  };
  const auto [best_base, best_slope] = line(best);
  RationalRange range;
  for (int64_t n = s.MinDrivers; n <= s.MaxDrivers; ++n) {
    if (n == best) continue;
    const auto [base, slope] = line(n);
    // best stays below n's line: (best_slope - slope) x < base - best_base
    // against a smaller count, <= against a larger one.
    const Rational step = best_slope - slope, room = base - best_base;
    // Parallel lines keep the same distance at every x, so this count sets no bound.
    if (step == 0) continue;
    const Rational bound = room / step;
    const bool strict = n < best;
    // A positive step bounds x from above. With step 2, room 301 gives 150.5 and so 150; room 300
    // gives exactly 150, which a smaller count would tie, so the top is 149.
    if (step > 0) {
      const Rational top = strict && FloorOf(bound) == bound ? bound - 1 : FloorOf(bound);
      const BigInt whole = numerator(top);
      if (!range.high || whole < *range.high) range.high = whole;
    } else {
      // Dividing by a negative step turns the inequality round, making this a lower bound: an
      // exact 150 becomes 151 against a smaller count and stays 150 against a larger one.
      const Rational bottom = strict && CeilOf(bound) == bound ? bound + 1 : CeilOf(bound);
      const BigInt whole = numerator(bottom);
      if (!range.low || whole > *range.low) range.low = whole;
    }
  }
  return range;
}

std::string RoundedText(const Rational& x, int decimals) {
  BigInt scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const Rational scaled = abs(x) * scale;
  BigInt q = numerator(scaled) / denominator(scaled);
  const Rational rest = scaled - Rational(q);
  // With two decimals, 0.125 scales to 12.5 and stays at the even 12, while 0.375 scales to 37.5
  // and goes up to 38.
  if (rest > Rational(1, 2) || (rest == Rational(1, 2) && q % 2 == 1)) ++q;
  std::string digits = q.str();
  // Zeros in front guarantee a digit before the point: 5 at two decimals becomes 005, read as
  // 0.05.
  if (digits.size() <= static_cast<std::size_t>(decimals)) {
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
  std::string part = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
  while (!part.empty() && part.back() == '0') part.pop_back();
  // Testing the rounded q avoids a negative zero: -0.001 at two decimals prints 0.
  const std::string sign = x < 0 && q != 0 ? "-" : "";
  return sign + whole + (part.empty() ? "" : "." + part);
}
