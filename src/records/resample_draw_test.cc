#include "records/resample_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Outcome = std::vector<int64_t>;
using Tally = std::map<Outcome, int64_t>;

// The same resample drawn day by day, as it would be without the
// multinomial: each of the n days picks one of the records' days.
Outcome DayByDay(const std::vector<int64_t>& days, Xoshiro256& random) {
  std::vector<std::size_t> kind_of;
  for (std::size_t k = 0; k < days.size(); ++k) kind_of.insert(kind_of.end(), days[k], k);
  Outcome drawn(days.size(), 0);
  for (std::size_t i = 0; i < kind_of.size(); ++i) ++drawn[kind_of[random.Below(kind_of.size())]];
  return drawn;
}

// The multinomial's probability of an outcome, exactly as a product of
// shares over the multinomial coefficient (by logarithms).
double Probability(const Outcome& x, const std::vector<int64_t>& days) {
  const double n = static_cast<double>(std::accumulate(days.begin(), days.end(), int64_t{0}));
  double log_p = std::lgamma(n + 1);
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (x[k] == 0) continue;
    if (days[k] == 0) return 0;
    log_p += static_cast<double>(x[k]) * std::log(static_cast<double>(days[k]) / n) -
             std::lgamma(static_cast<double>(x[k]) + 1);
  }
  return std::exp(log_p);
}

// Every outcome of n draws over the kinds.
void Outcomes(std::size_t kind, int64_t left, Outcome& x, std::vector<Outcome>& all) {
  if (kind + 1 == x.size()) {
    x[kind] = left;
    all.push_back(x);
    return;
  }
  for (int64_t v = 0; v <= left; ++v) {
    x[kind] = v;
    Outcomes(kind + 1, left - v, x, all);
  }
}

// Pearson's statistic of the draws against the exact probabilities, the
// outcomes expected fewer than 5 times pooled into one cell; and the upper
// 0.1 % point of its chi-square law (Wilson-Hilferty).
struct Fit {
  double statistic = 0;
  double limit = 0;
};

Fit GoodnessOfFit(const Tally& seen, const std::vector<int64_t>& days, int64_t draws) {
  const int64_t n = std::accumulate(days.begin(), days.end(), int64_t{0});
  std::vector<Outcome> all;
  Outcome x(days.size());
  Outcomes(0, n, x, all);
  Fit fit;
  double pooled_expected = 0, pooled_seen = 0;
  int cells = 0;
  for (const Outcome& o : all) {
    const double expected = Probability(o, days) * static_cast<double>(draws);
    const auto it = seen.find(o);
    const double observed = it == seen.end() ? 0 : static_cast<double>(it->second);
    if (expected < 5) {
      pooled_expected += expected;
      pooled_seen += observed;
      continue;
    }
    fit.statistic += (observed - expected) * (observed - expected) / expected;
    ++cells;
  }
  if (pooled_expected > 0) {
    fit.statistic +=
        (pooled_seen - pooled_expected) * (pooled_seen - pooled_expected) / pooled_expected;
    ++cells;
  }
  const double df = cells - 1, z = 3.0902;
  fit.limit = df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3);
  return fit;
}

TEST(DrawMultinomial, GivesTheTablesOfDrawingDayByDay) {
  const struct {
    const char* name;
    std::vector<int64_t> days;
  } cases[] = {
      {"three kinds of six days", {3, 1, 2}},
      {"a kind seen on no day", {2, 0, 3}},
      {"one kind rare among many days", {1, 9, 5}},
      {"four even kinds", {2, 2, 2, 2}},
  };
  constexpr int64_t kDraws = 20000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Xoshiro256 random(37);
    Tally multinomial, day_by_day;
    Outcome drawn;
    for (int64_t i = 0; i < kDraws; ++i) {
      DrawMultinomial(c.days, random, drawn);
      EXPECT_EQ(std::accumulate(drawn.begin(), drawn.end(), int64_t{0}),
                std::accumulate(c.days.begin(), c.days.end(), int64_t{0}));
      ++multinomial[drawn];
      ++day_by_day[DayByDay(c.days, random)];
    }
    for (const Tally* tally : {&multinomial, &day_by_day}) {
      const Fit fit = GoodnessOfFit(*tally, c.days, kDraws);
      EXPECT_LT(fit.statistic, fit.limit) << (tally == &multinomial ? "multinomial" : "day by day");
    }
    // A kind no day holds is never drawn.
    for (const auto& [outcome, times] : multinomial) {
      for (std::size_t k = 0; k < c.days.size(); ++k) {
        if (c.days[k] == 0) {
          EXPECT_EQ(outcome[k], 0);
        }
      }
    }
  }
}

// Over millions of days, as the largest records give, the binomials keep
// their mean and spread.
TEST(DrawBinomial, KeepsMeanAndSpreadOverManyTrials) {
  const struct {
    int64_t trials;
    double share;
  } cases[] = {{3650000, 0.5}, {3650000, 1e-6}, {3650000, 0.999}, {12, 0.25}};
  Xoshiro256 random(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.trials) + " trials at " + std::to_string(c.share));
    constexpr int kDraws = 4000;
    double sum = 0, sum_sq = 0;
    for (int i = 0; i < kDraws; ++i) {
      const auto x = static_cast<double>(DrawBinomial(c.trials, c.share, random));
      ASSERT_GE(x, 0);
      ASSERT_LE(x, static_cast<double>(c.trials));
      sum += x;
      sum_sq += x * x;
    }
    const double mean = c.trials * c.share, variance = mean * (1 - c.share);
    const double seen_mean = sum / kDraws;
    const double seen_variance = sum_sq / kDraws - seen_mean * seen_mean;
    // Five standard errors of each.
    EXPECT_NEAR(seen_mean, mean, 5 * std::sqrt(variance / kDraws));
    EXPECT_NEAR(seen_variance, variance, 5 * variance * std::sqrt(2.0 / kDraws) + 1e-9);
  }
  EXPECT_EQ(DrawBinomial(7, 0, random), 0);
  EXPECT_EQ(DrawBinomial(7, 1, random), 7);
  EXPECT_EQ(DrawBinomial(0, 0.5, random), 0);
}

}  // namespace
