#include "records/rank_tests.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/random.h"

namespace {

// The regularized lower incomplete gamma function by its series, for x
// below a + 1, where it converges fast.
double LowerGammaSeries(double a, double x) {
  double term = 1 / a, sum = term;
  for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-16; ++n) {
    term *= x / (a + n);
    sum += term;
  }
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The upper one by its continued fraction (modified Lentz), for x above a + 1.
double UpperGammaFraction(double a, double x) {
  constexpr double kTiny = 1e-300;
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-16) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

std::vector<double> AverageRanks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    const double rank = (static_cast<double>(i + j) + 2) / 2;  // ranks i+1..j+1
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = rank;
    i = j + 1;
  }
  return ranks;
}

namespace {

// The values of the non-empty groups in one list, and each group's size.
struct Pooled {
  std::vector<double> all;
  std::vector<std::size_t> sizes;
};

Pooled PoolOf(const std::vector<std::vector<double>>& groups) {
  Pooled pooled;
  for (const std::vector<double>& group : groups) {
    if (group.empty()) continue;
    pooled.all.insert(pooled.all.end(), group.begin(), group.end());
    pooled.sizes.push_back(group.size());
  }
  return pooled;
}

// Sum over the groups of (their rank sum)^2 / their size, the groups taking
// the ranks in turn.
double RankSquares(const std::vector<double>& ranks, const std::vector<std::size_t>& sizes) {
  double sum = 0;
  std::size_t at = 0;
  for (const std::size_t size : sizes) {
    const double r = std::accumulate(ranks.begin() + static_cast<std::ptrdiff_t>(at),
                                     ranks.begin() + static_cast<std::ptrdiff_t>(at + size), 0.0);
    sum += r * r / static_cast<double>(size);
    at += size;
  }
  return sum;
}

}  // namespace

RankTest KruskalWallis(const std::vector<std::vector<double>>& groups) {
  const Pooled pooled = PoolOf(groups);
  const std::vector<double>& all = pooled.all;
  const std::vector<std::size_t>& sizes = pooled.sizes;
  RankTest test;
  const double n = static_cast<double>(all.size());
  if (sizes.size() < 2 || all.size() < 3) return test;
  const std::vector<double> ranks = AverageRanks(all);
  const double sum = RankSquares(ranks, sizes);
  // Ties: sum of t^3 - t over each run of equal values.
  std::vector<double> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  double ties = 0;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    const double t = static_cast<double>(j - i);
    ties += t * t * t - t;
    i = j;
  }
  const double correction = 1 - ties / (n * n * n - n);
  if (correction <= 0) return test;  // every value the same
  test.made = true;
  test.statistic = (12 / (n * (n + 1)) * sum - 3 * (n + 1)) / correction;
  test.p_value = ChiSquareUpper(test.statistic, static_cast<double>(sizes.size() - 1));
  return test;
}

RankTest KruskalWallisPermuted(const std::vector<std::vector<double>>& groups, uint64_t seed,
                               int64_t permutations) {
  RankTest test = KruskalWallis(groups);
  if (!test.made || permutations <= 0) return test;
  const Pooled pooled = PoolOf(groups);
  std::vector<double> ranks = AverageRanks(pooled.all);
  // H grows with the sum of the squared rank sums, and the tie correction
  // is the same for every relabelling, so the sums compare as the H do;
  // a relabelling equal to the one seen but for rounding counts as at least.
  const double seen = RankSquares(ranks, pooled.sizes);
  const double slack = 1e-9 * std::fabs(seen);
  Xoshiro256 random(seed);
  int64_t as_large = 0;
  for (int64_t k = 0; k < permutations; ++k) {
    for (std::size_t i = ranks.size() - 1; i > 0; --i) {
      std::swap(ranks[i], ranks[random.Below(i + 1)]);
    }
    if (RankSquares(ranks, pooled.sizes) >= seen - slack) ++as_large;
  }
  test.p_value = static_cast<double>(as_large + 1) / static_cast<double>(permutations + 1);
  test.permutations = permutations;
  return test;
}

RankTest StratifiedSpearman(const std::vector<Stratum>& strata) {
  double weights = 0, weighted_rho = 0;
  for (const Stratum& stratum : strata) {
    const RankTest within = Spearman(stratum.x, stratum.y);
    if (!within.made) continue;
    const double w = static_cast<double>(stratum.x.size()) - 1;
    weights += w;
    weighted_rho += w * within.statistic;
  }
  RankTest test;
  if (weights <= 0) return test;
  test.made = true;
  test.statistic = weighted_rho / weights;
  // The sum of sqrt(w) x rho sqrt(w) over the strata, over sqrt(sum of w).
  test.p_value = NormalTwoSided(std::fabs(weighted_rho) / std::sqrt(weights));
  return test;
}

RankTest Spearman(const std::vector<double>& x, const std::vector<double>& y) {
  RankTest test;
  if (x.size() != y.size() || x.size() < 3) return test;
  const std::vector<double> rx = AverageRanks(x), ry = AverageRanks(y);
  const double mean = (static_cast<double>(x.size()) + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (rx[i] - mean) * (ry[i] - mean);
    sxx += (rx[i] - mean) * (rx[i] - mean);
    syy += (ry[i] - mean) * (ry[i] - mean);
  }
  if (sxx <= 0 || syy <= 0) return test;  // a column all tied
  test.made = true;
  test.statistic = sxy / std::sqrt(sxx * syy);
  test.p_value =
      NormalTwoSided(std::fabs(test.statistic) * std::sqrt(static_cast<double>(x.size()) - 1));
  return test;
}

double ChiSquareUpper(double x, double df) {
  if (!(x > 0)) return 1;
  const double a = df / 2, half = x / 2;
  return half < a + 1 ? 1 - LowerGammaSeries(a, half) : UpperGammaFraction(a, half);
}

double NormalTwoSided(double z) {
  return std::erfc(std::fabs(z) / std::sqrt(2.0));
}
