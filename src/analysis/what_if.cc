#include "analysis/what_if.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// A count's expected daily cost as a line in each of the three unit costs
// (driver, hired, penalty): the slope is what the cost is paid for, the
// base the other two parts.
template <class T>
using TLinesOf = std::array<TCostLine<T>, 3>;

TLinesOf<__int128> ExactLines(const TLongRunCount& c, __int128 denominator) {
  const TPriced<__int128>& p = c.Sums;
  return {{{p.HiredPay + p.PenaltyPay, denominator * c.Drivers},
           {p.DriverPay + p.PenaltyPay, p.ServedHired},
           {p.DriverPay + p.HiredPay, p.Unserved}}};
}

TLinesOf<TWideInt> WideLines(const TLongRunCount& c) {
  const TPriced<TWideInt>& p = c.WideSums;
  return {{{p.HiredPay + p.PenaltyPay, c.WideDenominator * c.Drivers},
           {p.DriverPay + p.PenaltyPay, p.ServedHired},
           {p.DriverPay + p.HiredPay, p.Unserved}}};
}

// Within a stretch of the analysis a count's base and slope are linear in
// the count, so the value of a cost at which its line crosses the best
// count's is a ratio of two linear functions of the count: monotone wherever
// the slope stays on one side of the best one's. On either side of the best
// count it does: more drivers cost more in driver pay and never leave more
// orders to hired drivers or to nobody. Where a slope is level with the best
// one at an end, the crossing runs off to infinity there (or the two lines
// are one and the crossing is the same all along), so the far end bounds the
// part all the same. Only the ends of each part can narrow a range: a few
// lines per stretch, however long.
template <class T, class LinesOf>
TCostRanges RangeAs(const ExactAnalysis& analysis, const TScenario& s, const TUnitCosts& costs,
                    int64_t optimum, const LinesOf& lines_of) {
  TLinesOf<T> best;
  analysis.Sweep(costs, optimum, optimum, [&](const TLongRunCount& c) { best = lines_of(c); });
  std::array<CostRanging<T>, 3> ranging = {
      {{optimum, best[0]}, {optimum, best[1]}, {optimum, best[2]}}};
  const auto part = [&](const TLongRunStretch& stretch, int64_t first, int64_t last) {
    if (first > last) return;
    for (const int64_t end : {first, last}) {
      const TLinesOf<T> lines = lines_of(stretch.At(end));
      for (std::size_t kind = 0; kind < 3; ++kind) ranging[kind].Add(end, lines[kind]);
    }
  };
  // The best count itself is left out, so that each part keeps one rule
  // for ties.
  analysis.SweepStretches(costs, s.MinDrivers, s.MaxDrivers, [&](const TLongRunStretch& stretch) {
    part(stretch, stretch.First, std::min(stretch.Last, optimum - 1));
    part(stretch, std::max(stretch.First, optimum + 1), stretch.Last);
  });
  return {optimum, ranging[0].Range(), ranging[1].Range(), ranging[2].Range()};
}

// Whether unserved / demand <= percent / 100, demand > 0: in 128 bits where
// the products fit, else in 256.
bool WithinShare(const TWideInt& unserved, const TWideInt& demand, const TServiceLimit& limit) {
  return unserved * 100 * limit.denominator <= demand * limit.numerator;
}

bool WithinShare(__int128 unserved, __int128 demand, const TServiceLimit& limit) {
  __int128 left = 0, right = 0;
  if (!__builtin_mul_overflow(unserved, __int128{100} * limit.denominator, &left) &&
      !__builtin_mul_overflow(demand, __int128{limit.numerator}, &right)) {
    return left <= right;
  }
  return WithinShare(TWideInt(unserved), TWideInt(demand), limit);
}

// The orders of a count's day, and what nobody serves of them.
template <class T>
T Orders(const TPriced<T>& p) {
  return p.ServedPermanent + p.ServedHired + p.Unserved;
}

}  // namespace

TCostRanges RangeCosts(const ExactAnalysis& analysis, const TScenario& s, const TUnitCosts& costs,
                       int64_t optimum) {
  // The driver cost's slopes are denominator x count, which the cost sums
  // need not hold when that cost is small; twice it must fit, for the
  // differences.
  const __int128 drivers =
      std::max(std::abs(int64_t{s.MinDrivers}), std::abs(int64_t{s.MaxDrivers}));
  __int128 slope = 0;
  const bool narrow = analysis.Narrow(costs, s.MinDrivers, s.MaxDrivers) &&
                      !__builtin_mul_overflow(analysis.Denominator(), 2 * drivers, &slope);
  if (narrow) {
    const __int128 denominator = analysis.Denominator();
    return RangeAs<__int128>(analysis, s, costs, optimum, [denominator](const TLongRunCount& c) {
      return ExactLines(c, denominator);
    });
  }
  // The sweep's own counts are narrow where the slopes alone would not be.
  return RangeAs<TWideInt>(analysis, s, costs, optimum, [](const TLongRunCount& c) {
    return c.Wide ? WideLines(c) : WideLines(Widened(c));
  });
}

bool TServiceCounts::Any() const {
  return std::find(Meets.begin(), Meets.end(), true) != Meets.end();
}

TServiceCounts CountsMeeting(const ExactAnalysis& analysis, const TScenario& s,
                             const TServiceLimit& limit) {
  // The shares do not depend on the costs: none are asked, so that the sums
  // stay exact as long as the orders do.
  const TUnitCosts none;
  TServiceCounts counts;
  analysis.Sweep(none, s.MinDrivers, s.MaxDrivers, [&](const TLongRunCount& c) {
    // The orders of a day do not depend on the count.
    const TWideInt orders = c.Wide ? Orders(c.WideSums) : TWideInt(Orders(c.Sums));
    counts.SharesDefined = orders > 0;
    counts.Meets.push_back(counts.SharesDefined &&
                           (c.Wide ? WithinShare(c.WideSums.Unserved, Orders(c.WideSums), limit)
                                   : WithinShare(c.Sums.Unserved, Orders(c.Sums), limit)));
    if (counts.SharesDefined && c.Drivers == s.MaxDrivers) {
      counts.LargestUnserved = c.Wide ? c.WideSums.Unserved : TWideInt(c.Sums.Unserved);
      counts.Orders = orders;
      counts.LargestShare = NearestLongDouble(counts.LargestUnserved, orders);
    }
  });
  return counts;
}

std::optional<int64_t> ServiceOptimum(const TLongRun& run, const TServiceCounts& counts) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (!counts.Meets[i]) continue;
    if (!best || run.Less(i, *best)) best = i;
  }
  if (!best) return std::nullopt;
  return run.Drivers(*best);
}

TUnitCosts CostsAt(const TScenario& s, const std::vector<TSweepAxis>& axes,
                   const std::vector<uint64_t>& indices) {
  TUnitCosts costs = CostsOf(s);
  for (std::size_t k = 0; k < axes.size(); ++k) {
    const int64_t value = axes[k].At(indices[k]);
    switch (axes[k].Cost) {
      case TCostKind::kDriver:
        costs.Driver = value;
        break;
      case TCostKind::kHired:
        costs.Hired = value;
        break;
      case TCostKind::kPenalty:
        costs.Penalty = value;
        break;
    }
  }
  return costs;
}

void SweepCosts(const ExactAnalysis& analysis, const TScenario& s,
                const std::vector<TSweepAxis>& axes, const TTolerance& tolerance,
                const TServiceCounts* service, const std::function<void(const TSweepPoint&)>& out) {
  std::vector<uint64_t> indices(axes.size(), 0);
  TSweepPoint point;
  for (;;) {
    point.Costs = CostsAt(s, axes, indices);
    const TLongRun run = AnalyseLongRun(analysis, s, point.Costs, tolerance, false);
    point.Optimum = run.OptimumDrivers();
    point.Days = run.Days();
    point.OptimumCost = run.CostSum(run.Optimum);
    point.PracticallyOptimal = CountRanges(run.First, run.PracticallyOptimal);
    // The one count may be summed in another width than the range: over
    // the same denominator all the same.
    analysis.Sweep(point.Costs, point.Optimum, point.Optimum, [&point](const TLongRunCount& c) {
      const TPriced<TWideInt> p = c.Wide ? c.WideSums : Widened(c).WideSums;
      point.Permanent = p.ServedPermanent;
      point.Hired = p.ServedHired;
      point.Unserved = p.Unserved;
    });
    point.ServiceOptimum = service != nullptr ? ServiceOptimum(run, *service) : std::nullopt;
    out(point);
    // The last axis turns fastest.
    std::size_t k = axes.size();
    while (k > 0 && ++indices[k - 1] == axes[k - 1].Points()) indices[--k] = 0;
    if (k == 0) return;
  }
}

std::vector<std::pair<int64_t, int64_t>> CountRanges(int64_t first, const std::vector<bool>& set) {
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (!set[i]) continue;
    const int64_t count = first + static_cast<int64_t>(i);
    if (i > 0 && set[i - 1]) {
      ranges.back().second = count;
    } else {
      ranges.push_back({count, count});
    }
  }
  return ranges;
}

long double TSweepPoint::OptimumDayCost() const {
  return NearestLongDouble(OptimumCost, Days);
}

bool TSweepPoint::SharesDefined() const {
  return Permanent + Hired + Unserved > 0;
}
