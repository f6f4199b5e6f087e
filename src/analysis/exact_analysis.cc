#include "analysis/exact_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/ini_file.h"
#include "platform/memory.h"
#include "sim/records.h"
#include "sim/student_t.h"

namespace {

constexpr long double kNarrowLimit = 0x1p125L;  // room to spare below 2^127

// The widths are judged for tables of at most 512 entries (see the header):
// a longer value read would need them judged anew.
static_assert(IniFile::kMaxValueSize + 1 <= 4 * 512);
constexpr double kInfinity = std::numeric_limits<double>::infinity();

long double Abs(long double x) {
  return x < 0 ? -x : x;
}

bool Fits64(__int128 x) {
  return x >= INT64_MIN && x <= INT64_MAX;
}

// The nearest long double to num / den: from 64 bits both convert exactly
// in one instruction each and the division rounds once; most sums fit.
long double Ratio(__int128 num, __int128 den) {
  if (Fits64(num) && Fits64(den)) {
    return static_cast<long double>(static_cast<int64_t>(num)) /
           static_cast<long double>(static_cast<int64_t>(den));
  }
  return NearestLongDouble(num, den);
}

long double Ratio(const TWideInt& num, const TWideInt& den) {
  return NearestLongDouble(num, den);
}

// The same for the spread and the weeks, which are estimates: two roundings
// serve them as well as one, and cost no wide division a count.
long double ToLd(__int128 x) {
  return Fits64(x) ? static_cast<long double>(static_cast<int64_t>(x))
                   : static_cast<long double>(x);
}

long double Rough(__int128 num, __int128 den) {
  return ToLd(num) / ToLd(den);
}

long double Rough(const TWideInt& num, const TWideInt& den) {
  return NearestLongDouble(num, den);
}

ExactAnalysis::Values DistinctValues(const TFreqTable& table, const std::vector<int64_t>& counts) {
  std::map<int64_t, int64_t> by_value;
  for (std::size_t k = 0; k < table.Entries.size(); ++k) {
    if (counts[k] > 0) by_value[table.Entries[k].Value] += counts[k];
  }
  ExactAnalysis::Values values;
  for (const auto& [value, indices] : by_value) {
    values.value.push_back(value);
    values.indices.push_back(indices);
    values.total += indices;
  }
  return values;
}

long double LargestMagnitude(const ExactAnalysis::Values& values) {
  long double largest = 0;
  for (const int64_t v : values.value)
    largest = std::max(largest, Abs(static_cast<long double>(v)));
  return largest;
}

// E[X^2] - E[X]^2 from the sums m1 = sum w x, m2 = sum w x^2 over the
// weights' total d. Exactly: with m1 = q d + r, d m2 - m1^2 = d (m2 - q (m1
// + r)) - r^2, whose first part is of the size of the variance itself, so
// the one rounding comes last.
template <class T>
long double Variance(const T& d, const T& m1, const T& m2) {
  const T q = m1 / d;
  const T r = m1 - q * d;
  const long double ratio = Rough(r, d);
  return Rough(T(m2 - q * (m1 + r)), d) - ratio * ratio;
}

}  // namespace

std::vector<int64_t> IndexCounts(const TFreqTable& table) {
  std::vector<int64_t> counts(table.Entries.size(), 0);
  const int64_t max_index = table.MaxIndex();
  // Entry k holds the indices above the reach of the entries before it, up
  // to its own reach: the first entry whose reach covers an index holds it.
  int64_t reach_before = -1;
  for (std::size_t k = 0; k < table.Entries.size(); ++k) {
    const int64_t reach = std::max(reach_before, table.Entries[k].High);
    const int64_t low = std::max<int64_t>(reach_before, -1);
    const int64_t high = std::min(reach, max_index);
    counts[k] = high > low ? high - low : 0;
    reach_before = reach;
  }
  return counts;
}

ExactAnalysis::ExactAnalysis(const TScenario& s) : ExactAnalysis(s, Override{}) {}

ExactAnalysis::ExactAnalysis(const TScenario& s, const Override& counts) {
  if (!FormGroups(s, counts)) return;
  cells_ = 0;
  for (const Group& g : groups_) cells_ += g.demand.value.size() * g.supply.value.size();
  if (cells_ > kMaxCells) return;
  possible_ = true;
  for (const Group& g : groups_) {
    largest_value_ =
        std::max(largest_value_, LargestMagnitude(g.demand) + LargestMagnitude(g.supply));
  }
  hinges_.reserve(2 * cells_);
  for (uint32_t pair = 0; pair < cells_; ++pair) {
    const Pair p = PairAt(pair);
    hinges_.push_back({HingePosition(p, false), pair, 0});
    hinges_.push_back({HingePosition(p, true), pair, 1});
  }
  std::sort(hinges_.begin(), hinges_.end(), [](const Hinge& a, const Hinge& b) {
    return a.position != b.position ? a.position < b.position : a.unserved > b.unserved;
  });
  // Every sum is of weights up to the denominator times values up to the
  // largest; where that does not fit, every sweep is wide.
  if (denominator_ != 0 && denominator_ld_ * 16 * largest_value_ < kNarrowLimit) {
    start_narrow_ = Initial<__int128>();
  }
}

// The groups of days, in the order of their first day, and the common
// denominator; false when a table has no draw index or the denominator
// would leave the widths judged in the header.
bool ExactAnalysis::FormGroups(const TScenario& s, const Override& counts) {
  std::vector<const TFreqTable*> tables;
  std::vector<Values> values;
  const auto values_of = [&](const TFreqTable& table, const std::vector<int64_t>* given) {
    for (const auto& [t, c] : counts.tables) {
      if (t == &table) given = c;
    }
    for (std::size_t k = 0; k < tables.size(); ++k) {
      if (tables[k] == &table) return k;
    }
    tables.push_back(&table);
    values.push_back(DistinctValues(table, given != nullptr ? *given : IndexCounts(table)));
    return values.size() - 1;
  };
  const auto given = [&](const TFreqTable& table) -> const std::vector<int64_t>* {
    if (&table == &s.DemandTable) return counts.demand;
    if (&table == &s.WeekdaySupply) return counts.weekday;
    if (&table == &s.WeekendSupply) return counts.sunday;
    return nullptr;
  };
  std::vector<std::pair<std::size_t, std::size_t>> of_group;
  for (int d = 0; d < kDaysPerWeek; ++d) {
    const std::size_t demand = values_of(s.DemandOn(d), given(s.DemandOn(d)));
    const std::size_t supply = values_of(s.SupplyOn(d), given(s.SupplyOn(d)));
    const std::pair<std::size_t, std::size_t> day{demand, supply};
    const auto at = std::find(of_group.begin(), of_group.end(), day);
    if (at != of_group.end()) {
      ++groups_[static_cast<std::size_t>(at - of_group.begin())].days;
      continue;
    }
    of_group.push_back(day);
    groups_.push_back({values[demand], values[supply], 1});
  }
  for (const Values& v : values) {
    if (v.total == 0) return false;
  }
  uint32_t pairs = 0;
  for (Group& g : groups_) {
    g.first_pair = pairs;
    pairs += static_cast<uint32_t>(
        std::min<uint64_t>(g.demand.value.size() * g.supply.value.size(), kMaxCells + 1));
  }
  std::vector<const Values*> used;
  for (const Values& v : values) used.push_back(&v);
  return FormDenominator(used);
}

namespace {

using BigInt = boost::multiprecision::cpp_int;

// Below this the denominator leaves every sum within the widths judged in
// the header, as 7 x three tables of fewer than 2^40 indices each does.
constexpr long double kWidestDenominator = 0x1p123L;

}  // namespace

// 7 x the product of every table's indices, as for the three of a scenario
// without day tables; when day tables make that too wide, 7 x the least
// common multiple of the groups' index pairs, which divides it.
bool ExactAnalysis::FormDenominator(const std::vector<const Values*>& tables) {
  long double product_ld = 7.0L;
  BigInt common = 1;
  for (const Values* v : tables) {
    product_ld *= v->total;
    common *= v->total;
  }
  if (!(product_ld < kWidestDenominator)) {
    common = 1;
    for (const Group& g : groups_) {
      const BigInt pair = BigInt(g.demand.total) * g.supply.total;
      common = common / boost::multiprecision::gcd(common, pair) * pair;
    }
    if (boost::multiprecision::msb(common) + 4 >= 123) {
      indices_too_many_ = true;
      return false;
    }
    product_ld = 7.0L * static_cast<long double>(common);
  }
  denominator_ld_ = product_ld;
  wide_denominator_ = TWideInt(BigInt(7) * common);
  if (denominator_ld_ < kNarrowLimit) denominator_ = static_cast<__int128>(BigInt(7) * common);
  for (Group& g : groups_) {
    const BigInt weight = BigInt(g.days) * (common / (BigInt(g.demand.total) * g.supply.total));
    g.wide_weight = TWideInt(weight);
    if (denominator_ != 0) g.weight = static_cast<__int128>(weight);
  }
  return true;
}

ExactAnalysis::Pair ExactAnalysis::PairAt(uint32_t pair) const {
  uint32_t group = 0;
  while (group + 1 < groups_.size() && groups_[group + 1].first_pair <= pair) ++group;
  const Group& g = groups_[group];
  const uint32_t within = pair - g.first_pair;
  const std::size_t d = within / g.supply.value.size(), k = within % g.supply.value.size();
  return {g.demand.value[d], g.supply.value[k], g.demand.indices[d], g.supply.indices[k], group};
}

int64_t ExactAnalysis::HingePosition(const Pair& p, bool unserved) const {
  return unserved && p.supply >= 0 ? p.demand - p.supply : p.demand;
}

long double ExactAnalysis::CostBound(const TUnitCosts& c, int64_t first, int64_t last) const {
  const long double drivers = std::max(Abs(first), Abs(last));
  const long double orders = largest_value_ + drivers;  // |Shortage|, |Unserved| at most
  return drivers * Abs(c.Driver) + orders * (2 * Abs(c.Hired) + Abs(c.Penalty)) + orders;
}

bool ExactAnalysis::Narrow(const TUnitCosts& costs, int64_t first, int64_t last) const {
  return possible_ && denominator_ != 0 &&
         denominator_ld_ * 16 * CostBound(costs, first, last) < kNarrowLimit;
}

void ExactAnalysis::Sweep(const TUnitCosts& costs, int64_t first, int64_t last,
                          const std::function<void(const TLongRunCount&)>& out) const {
  if (!possible_ || first > last) return;
  if (Narrow(costs, first, last)) {
    SweepAs<__int128>(costs, first, last, out);
  } else {
    SweepAs<TWideInt>(costs, first, last, out);
  }
}

void ExactAnalysis::SweepStretches(const TUnitCosts& costs, int64_t first, int64_t last,
                                   const std::function<void(const TLongRunStretch&)>& out) const {
  if (!possible_ || first > last) return;
  if (Narrow(costs, first, last)) {
    StretchesAs<__int128>(costs, first, last, out);
  } else {
    StretchesAs<TWideInt>(costs, first, last, out);
  }
}

// Every group at once: without day tables a weekday pair weighs 6 x its
// index pairs x the Sunday indices, a Sunday pair its index pairs x the
// weekday indices, so that every sum is over 7 x demand x weekday x Sunday
// indices.
template <class T>
T ExactAnalysis::Weight(const Pair& p) const {
  const T pair = T(p.demand_indices) * T(p.supply_indices);
  if constexpr (std::is_same_v<T, __int128>) {
    return pair * groups_[p.group].weight;
  } else {
    return pair * groups_[p.group].wide_weight;
  }
}

// Every hinge starts active: the sums of weight x position and of weight
// over the active hinges give a count's Shortage and Unserved sums.
template <class T>
ExactAnalysis::Running<T> ExactAnalysis::Initial() const {
  Running<T> r;
  for (uint32_t pair = 0; pair < cells_; ++pair) {
    const Pair p = PairAt(pair);
    const T w = Weight<T>(p);
    r.demand_sum += w * T(p.demand);
    if (p.supply < 0) r.unserved_floor += w * T(-p.supply);
  }
  for (const Hinge& h : hinges_) {
    const T w = Weight<T>(PairAt(h.pair));
    (h.unserved ? r.unserved_sum : r.shortage_sum) += w * T(h.position);
    (h.unserved ? r.unserved_weight : r.shortage_weight) += w;
  }
  return r;
}

template <class T>
const ExactAnalysis::Running<T>& ExactAnalysis::Start() const {
  if constexpr (std::is_same_v<T, __int128>) {
    return start_narrow_;
  } else {
    std::call_once(wide_formed_, [this] { start_wide_ = Initial<TWideInt>(); });
    return start_wide_;
  }
}

template <class T>
T ExactAnalysis::Days() const {
  if constexpr (std::is_same_v<T, __int128>) {
    return denominator_;
  } else {
    return wide_denominator_;
  }
}

template <class T>
void ExactAnalysis::Advance(Running<T>& r, int64_t drivers) const {
  for (; r.next < hinges_.size() && hinges_[r.next].position <= drivers; ++r.next) {
    const Hinge& h = hinges_[r.next];
    const T w = Weight<T>(PairAt(h.pair));
    (h.unserved ? r.unserved_sum : r.shortage_sum) -= w * T(h.position);
    (h.unserved ? r.unserved_weight : r.shortage_weight) -= w;
  }
}

template <class T>
void ExactAnalysis::Form(const Running<T>& r, const TUnitCosts& costs, int64_t drivers,
                         TLongRunCount& count) const {
  const T n(drivers);
  const TPriced<T> sums =
      PriceSums<T>(costs, Days<T>(), r.demand_sum, n, T(r.shortage_sum - n * r.shortage_weight),
                   T(r.unserved_sum - n * r.unserved_weight + r.unserved_floor));
  count.Drivers = drivers;
  if constexpr (std::is_same_v<T, __int128>) {
    count.Sums = sums;
  } else {
    count.WideSums = sums;
  }
}

template <class T>
TLongRunCount ExactAnalysis::Blank(const Running<T>&) const {
  TLongRunCount count;
  count.Wide = !std::is_same_v<T, __int128>;
  if (count.Wide) {
    count.WideDenominator = wide_denominator_;
  } else {
    count.Denominator = denominator_;
  }
  return count;
}

template <class T>
void ExactAnalysis::SweepAs(const TUnitCosts& costs, int64_t first, int64_t last,
                            const std::function<void(const TLongRunCount&)>& out) const {
  Running<T> r = Start<T>();
  TLongRunCount count = Blank(r);
  for (int64_t n = first;; ++n) {
    Advance(r, n);
    Form(r, costs, n, count);
    out(count);
    if (n == last) break;
  }
}

template <class T>
void ExactAnalysis::StretchesAs(const TUnitCosts& costs, int64_t first, int64_t last,
                                const std::function<void(const TLongRunStretch&)>& out) const {
  struct Stretch : TLongRunStretch {
    const ExactAnalysis* analysis;
    const TUnitCosts* costs;
    Running<T> running;
    mutable TLongRunCount count;
    TLongRunCount At(int64_t drivers) const override {
      analysis->Form(running, *costs, drivers, count);
      return count;
    }
  } stretch;
  stretch.analysis = this;
  stretch.costs = &costs;
  stretch.running = Start<T>();
  stretch.count = Blank(stretch.running);
  for (int64_t n = first;;) {
    Advance(stretch.running, n);
    // The next hinge ends above n, so nothing changes before it.
    const std::size_t next = stretch.running.next;
    const int64_t end =
        next < hinges_.size() && hinges_[next].position <= last ? hinges_[next].position - 1 : last;
    stretch.First = n;
    stretch.Last = end;
    out(stretch);
    if (end == last) break;
    n = end + 1;
  }
}

namespace {

template <class T>
TPriced<long double> PerDayOf(const TPriced<T>& s, const T& d) {
  return {Ratio(s.DriverPay, d),       Ratio(s.HiredPay, d),    Ratio(s.PenaltyPay, d),
          Ratio(s.ServedPermanent, d), Ratio(s.ServedHired, d), Ratio(s.Unserved, d)};
}

}  // namespace

TPriced<long double> TLongRunCount::PerDay() const {
  return Wide ? PerDayOf(WideSums, WideDenominator) : PerDayOf(Sums, Denominator);
}

long double TLongRunCount::Cost() const {
  return Wide ? Ratio(WideSums.Cost(), WideDenominator) : Ratio(Sums.Cost(), Denominator);
}

TWideInt TLongRunCount::CostSum() const {
  return Wide ? WideSums.Cost() : TWideInt(Sums.Cost());
}

TWideInt TLongRunCount::Days() const {
  return Wide ? WideDenominator : TWideInt(Denominator);
}

TLongRunCount Widened(const TLongRunCount& count) {
  if (count.Wide) return count;
  TLongRunCount wide = count;
  const TPriced<__int128>& p = count.Sums;
  wide.Wide = true;
  wide.WideSums = {TWideInt(p.DriverPay),       TWideInt(p.HiredPay),    TWideInt(p.PenaltyPay),
                   TWideInt(p.ServedPermanent), TWideInt(p.ServedHired), TWideInt(p.Unserved)};
  wide.WideDenominator = count.Denominator;
  return wide;
}

bool CostsLess(const TLongRunCount& a, const TLongRunCount& b) {
  if (!a.Wide && !b.Wide) return a.Sums.Cost() < b.Sums.Cost();
  return a.CostSum() < b.CostSum();
}

void ExactAnalysis::SweepSpread(const TUnitCosts& costs, int64_t first, int64_t last,
                                int64_t reference,
                                const std::function<void(const TLongRunSpread&)>& out,
                                bool own) const {
  SweepSpreadWhile(
      costs, first, last, reference,
      [&out](const TLongRunSpread& spread) {
        out(spread);
        return true;
      },
      own);
}

void ExactAnalysis::SweepSpreadWhile(const TUnitCosts& costs, int64_t first, int64_t last,
                                     int64_t reference,
                                     const std::function<bool(const TLongRunSpread&)>& out,
                                     bool own) const {
  if (!possible_ || first > last) return;
  const long double bound = CostBound(costs, std::min(first, reference), std::max(last, reference));
  long double weights = 0;
  for (const Group& g : groups_) {
    weights = std::max(weights, static_cast<long double>(g.supply.total) * g.demand.total);
  }
  if (weights * 64 * bound * bound < kNarrowLimit) {
    SpreadAs<__int128>(costs, first, last, reference, out, own);
  } else {
    SpreadAs<TWideInt>(costs, first, last, reference, out, own);
  }
}

// Each group of days on its own, as a week is 7 independent days: without
// day tables, 6 weekdays and a Sunday. A pair's cost at count n is a + b (n - reference), its
// difference from the reference count's (a - k) + b (n - reference), with a and b changing where a
// hinge of the pair ends; the sums of w a, w a^2, w a b, w b, w b^2 (and the same with a - k) give
// both second moments of every count.
template <class T>
void ExactAnalysis::SpreadAs(const TUnitCosts& costs, int64_t first, int64_t last,
                             int64_t reference,
                             const std::function<bool(const TLongRunSpread&)>& out,
                             bool own) const {
  struct Sums {
    T w{}, a{}, aa{}, ab{}, b{}, bb{}, d{}, dd{}, db{};
  };
  // The pair's cost as a + b (n - reference) while its hinges are as given.
  const auto piece = [&costs, reference](const Pair& p, bool shortage_on, bool unserved_on) {
    const int64_t floor = p.supply < 0 ? -p.supply : 0;
    const int64_t hinge = p.supply >= 0 ? p.demand - p.supply : p.demand;
    // Shortage and Unserved as alpha + beta n.
    const T shortage_a = shortage_on ? T(p.demand) : T(0), shortage_b = shortage_on ? T(-1) : T(0);
    const T unserved_a = T(floor) + (unserved_on ? T(hinge) : T(0));
    const T unserved_b = unserved_on ? T(-1) : T(0);
    const T alpha = PriceSums<T>(costs, T(1), T(0), T(0), shortage_a, unserved_a).Cost();
    const T beta = PriceSums<T>(costs, T(1), T(0), T(1), shortage_b, unserved_b).Cost();
    return std::pair<T, T>{alpha + beta * T(reference), beta};
  };
  const auto on_at = [this](const Pair& p, int64_t n, bool unserved) {
    return n < HingePosition(p, unserved);
  };
  const auto add = [](Sums& s, T w, T a, T b, T k, T sign) {
    const T d = a - k;
    s.w += sign * w;
    s.a += sign * w * a;
    s.aa += sign * w * a * a;
    s.ab += sign * w * a * b;
    s.b += sign * w * b;
    s.bb += sign * w * b * b;
    s.d += sign * w * d;
    s.dd += sign * w * d * d;
    s.db += sign * w * d * b;
  };
  std::vector<Sums> of_group(groups_.size());
  // The reference count's cost on each pair, and each pair's starting piece.
  const auto reference_cost = [&](const Pair& p) {
    return piece(p, on_at(p, reference, false), on_at(p, reference, true)).first;
  };
  for (uint32_t pair = 0; pair < cells_; ++pair) {
    const Pair p = PairAt(pair);
    const auto [a, b] = piece(p, on_at(p, first, false), on_at(p, first, true));
    add(of_group[p.group], T(p.demand_indices) * T(p.supply_indices), a, b, reference_cost(p),
        T(1));
  }
  std::size_t next = 0;
  // Hinges at or below first are already off.
  while (next < hinges_.size() && hinges_[next].position <= first) ++next;
  const auto variance = [own](const Sums& s, T m) {
    const T d1 = s.d + m * s.b, d2 = s.dd + T(2) * m * s.db + m * m * s.bb;
    if (!own) return std::pair<long double, long double>{0, Variance(s.w, d1, d2)};
    const T m1 = s.a + m * s.b, m2 = s.aa + T(2) * m * s.ab + m * m * s.bb;
    return std::pair<long double, long double>{Variance(s.w, m1, m2), Variance(s.w, d1, d2)};
  };
  for (int64_t n = first;; ++n) {
    for (; next < hinges_.size() && hinges_[next].position <= n; ++next) {
      const Hinge& h = hinges_[next];
      const Pair p = PairAt(h.pair);
      // A pair's unserved hinge never lies above its shortage hinge and
      // comes first on a tie, so it ends while the shortage is still on,
      // and the shortage hinge ends with the unserved one already off.
      const auto [a0, b0] = piece(p, true, h.unserved == 1);
      const auto [a1, b1] = piece(p, h.unserved == 1, false);
      const T w = T(p.demand_indices) * T(p.supply_indices);
      const T k = reference_cost(p);
      Sums& s = of_group[p.group];
      add(s, w, a0, b0, k, T(-1));
      add(s, w, a1, b1, k, T(1));
    }
    const T m = T(n - reference);
    long double week_own = 0, week_diff = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      const auto [own_variance, diff_variance] = variance(of_group[g], m);
      week_own += groups_[g].days * own_variance;
      week_diff += groups_[g].days * diff_variance;
    }
    if (!out({n, week_own, week_diff})) break;
    if (n == last) break;
  }
}

long double TLongRun::DayCost(std::size_t i) const {
  return Wide ? Ratio(WideCostSums[i], WideDenominator) : Ratio(CostSums[i], Denominator);
}

long double TLongRun::DiffVsOptimum(std::size_t i) const {
  return Wide ? Ratio(TWideInt(WideCostSums[i] - WideCostSums[Optimum]), WideDenominator)
              : Ratio(CostSums[i] - CostSums[Optimum], Denominator);
}

TWideInt TLongRun::CostSum(std::size_t i) const {
  return Wide ? WideCostSums[i] : TWideInt(CostSums[i]);
}

TWideInt TLongRun::Days() const {
  return Wide ? WideDenominator : TWideInt(Denominator);
}

namespace {

// Whether diff <= percent / 100 x |optimum|, percent being the tolerance:
// in 128 bits where the products fit, else in 256.
bool WithinTolerance(const TWideInt& diff, const TWideInt& optimum, const TTolerance& t) {
  return diff * 100 * t.denominator <= abs(optimum) * t.numerator;
}

bool WithinTolerance(__int128 diff, __int128 optimum, const TTolerance& t) {
  __int128 left = 0, right = 0;
  const __int128 magnitude = optimum < 0 ? -optimum : optimum;
  if (!__builtin_mul_overflow(diff, __int128{100} * t.denominator, &left) &&
      !__builtin_mul_overflow(magnitude, __int128{t.numerator}, &right)) {
    return left <= right;
  }
  return WithinTolerance(TWideInt(diff), TWideInt(optimum), t);
}

long double RoughDiff(const TLongRun& run, std::size_t i) {
  if (run.Wide) return run.DiffVsOptimum(i);
  return Rough(run.CostSums[i] - run.CostSums[run.Optimum], run.Denominator);
}

// P(Z > x) for a standard normal Z.
double UpperTail(double x) {
  return 0.5 * std::erfc(x / std::sqrt(2.0));
}

// A term smaller than this cannot matter to a sum compared with a risk of a
// few per cent, even over millions of counts. WeeksForRisk never asks for
// fewer than one week, so a ratio of this or more adds nothing at all: of
// an ascending run of them, the first one stands for all.
constexpr double kNegligibleRatio = 38;

}  // namespace

std::optional<int64_t> WeeksForRisk(const std::vector<double>& ratios, double risk) {
  if (ratios.empty()) return std::nullopt;
  const double least = *std::min_element(ratios.begin(), ratios.end());
  if (!(least < kInfinity)) return 1;
  // The largest term alone must be within the risk, which takes at least
  // (z / least)^2 weeks; beyond that many terms are too small to count.
  const double lowest = std::floor(std::pow(NormalQuantile(1 - risk) / least, 2) * 0.999);
  std::vector<double> relevant;
  for (const double r : ratios) {
    if (r * std::sqrt(lowest) < kNegligibleRatio) relevant.push_back(r);
  }
  const auto risk_at = [&relevant](double weeks) {
    const double root = std::sqrt(weeks);
    double sum = 0;
    for (const double r : relevant) {
      if (r * root < kNegligibleRatio) sum += UpperTail(r * root);
    }
    return sum;
  };
  constexpr double kMaxWeeks = 9.2e18;
  if (risk_at(kMaxWeeks) > risk) return INT64_MAX;
  // risk_at falls as the weeks grow: bisect for the least W within the risk.
  // risk_at(low) > risk (or low = 0), risk_at(high) <= risk
  int64_t low = lowest >= 1 ? static_cast<int64_t>(lowest) : 0,
          high = low > INT64_MAX / 2 ? INT64_MAX : std::max<int64_t>(1, 2 * low);
  while (risk_at(static_cast<double>(high)) > risk) {
    low = high;
    high = high > INT64_MAX / 2 ? INT64_MAX : high * 2;
  }
  while (high - low > 1) {
    const int64_t mid = low + (high - low) / 2;
    (risk_at(static_cast<double>(mid)) > risk ? low : high) = mid;
  }
  return high;
}

TLongRun AnalyseLongRun(const ExactAnalysis& analysis, const TScenario& s, const TUnitCosts& costs,
                        const TTolerance& tolerance, bool weeks) {
  TLongRun run;
  run.First = s.MinDrivers;
  run.Tolerance = tolerance;
  run.Wide = !analysis.Narrow(costs, s.MinDrivers, s.MaxDrivers);
  const std::size_t counts = static_cast<std::size_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  if (run.Wide) {
    run.WideDenominator = analysis.WideDenominator();
    run.WideCostSums.reserve(counts);
  } else {
    run.Denominator = analysis.Denominator();
    run.CostSums.reserve(counts);
    PreferLargePages(run.CostSums.data(), counts * sizeof(__int128));
  }
  analysis.Sweep(costs, s.MinDrivers, s.MaxDrivers, [&run](const TLongRunCount& count) {
    if (run.Wide) {
      run.WideCostSums.push_back(count.WideSums.Cost());
    } else {
      run.CostSums.push_back(count.Sums.Cost());
    }
  });
  for (std::size_t i = 1; i < counts; ++i) {
    if (run.Less(i, run.Optimum)) run.Optimum = i;
  }
  run.PracticallyOptimal.resize(counts);
  bool all = true;
  for (std::size_t i = 0; i < counts; ++i) {
    run.PracticallyOptimal[i] =
        run.Wide ? WithinTolerance(TWideInt(run.WideCostSums[i] - run.WideCostSums[run.Optimum]),
                                   run.WideCostSums[run.Optimum], tolerance)
                 : WithinTolerance(run.CostSums[i] - run.CostSums[run.Optimum],
                                   run.CostSums[run.Optimum], tolerance);
    all = all && run.PracticallyOptimal[i];
  }
  if (all || !weeks) return run;
  // The chance that a run of W weeks names a count outside the set is at
  // most the sum, over those counts, of the chance that its W weeks cost no
  // more than the optimum's on the same days; each W-week difference is
  // taken as normal, with the exact weekly mean and variance.
  std::vector<double> ratios;
  ratios.reserve(counts);
  PreferLargePages(ratios.data(), counts * sizeof(double));
  // Past the last hinge a count's difference from the optimum grows by a
  // driver's pay a day while its spread stays the same, so once a ratio
  // there is well beyond what can matter, every later one is too: the
  // sweep ends there and the million counts beyond cost nothing.
  const int64_t steady = std::max(analysis.SteadyFrom(), run.OptimumDrivers() + 1);
  analysis.SweepSpreadWhile(
      costs, s.MinDrivers, s.MaxDrivers, run.OptimumDrivers(),
      [&](const TLongRunSpread& spread) {
        const auto i = static_cast<std::size_t>(spread.Drivers - run.First);
        if (run.PracticallyOptimal[i]) return true;
        const long double mean = kDaysPerWeek * RoughDiff(run, i);
        const long double sd = std::sqrt(std::max(spread.DiffWeekVariance, 0.0L));
        const double ratio = sd > 0 ? static_cast<double>(mean / sd) : kInfinity;
        ratios.push_back(ratio);
        return costs.Driver <= 0 || spread.Drivers < steady || ratio < 2 * kNegligibleRatio;
      },
      false);
  run.SuggestedWeeks = WeeksForRisk(ratios, kWeeksRisk);
  return run;
}

int64_t ExactAnalysis::LargestDemand() const {
  int64_t largest = 0;
  for (const Group& g : groups_) {
    if (!g.demand.value.empty()) largest = std::max(largest, g.demand.value.back());
  }
  return largest;
}
