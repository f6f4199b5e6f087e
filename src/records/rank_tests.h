// Rank tests, as the records' checks of the model use them: they assume no
// shape of the orders' distribution, and ties (counts repeat a lot) are
// given average ranks with the usual corrections. p-values come from the
// large-sample approximations, fair from a few dozen days on.
#ifndef STAFFPLAN_RECORDS_RANK_TESTS_H_
#define STAFFPLAN_RECORDS_RANK_TESTS_H_

#include <cstdint>
#include <vector>

// The ranks 1..n of values, ties sharing the mean of their ranks.
std::vector<double> AverageRanks(const std::vector<double>& values);

// Why a test was not made.
enum class TestSkipped { kNo, kTooFewDays, kTooFewOnAWeekday, kOrdersConstant, kHiredConstant };

struct RankTest {
  bool made = false;     // false: the data cannot be ranked (too few, all tied)
  double statistic = 0;  // H, or Spearman's rho
  double p_value = 1;
  TestSkipped skipped = TestSkipped::kNo;  // when not made, where the caller says why
  int64_t permutations = 0;                // for a p-value from permutations, how many
};

// Kruskal–Wallis H across groups, corrected for ties, against chi-square
// with groups - 1 degrees of freedom. Groups with no value are left out.
RankTest KruskalWallis(const std::vector<std::vector<double>>& groups);

// The same H with its p-value from random relabellings of the values
// (permutations of them, from the seed), for groups too small for the
// chi-square tail to hold its level: (1 + relabellings with an H at least
// the one seen) / (1 + permutations).
RankTest KruskalWallisPermuted(const std::vector<std::vector<double>>& groups, uint64_t seed,
                               int64_t permutations);

// Spearman's rho within each stratum, combined: the mean of the strata's
// rho weighted by n - 1, with the p-value of the sum of their normal scores
// rho sqrt(n - 1) (Stouffer's, weighted alike). A stratum of fewer than 3
// days or a tied column adds nothing; made when one adds.
struct Stratum {
  std::vector<double> x, y;
};
RankTest StratifiedSpearman(const std::vector<Stratum>& strata);

// Spearman's rho (the correlation of the average ranks), two-sided p from
// rho sqrt(n - 1) taken as standard normal.
RankTest Spearman(const std::vector<double>& x, const std::vector<double>& y);

// P(X > x) for X chi-square with df degrees of freedom.
double ChiSquareUpper(double x, double df);
// P(|Z| > z) for a standard normal Z.
double NormalTwoSided(double z);

#endif  // STAFFPLAN_RECORDS_RANK_TESTS_H_
