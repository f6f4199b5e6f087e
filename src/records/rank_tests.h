// Rank tests, as the records' checks of the model use them: they assume no
// shape of the orders' distribution, and ties (counts repeat a lot) are
// given average ranks with the usual corrections. p-values come from the
// large-sample approximations, fair from a few dozen days on.
#ifndef STAFFPLAN_RECORDS_RANK_TESTS_H_
#define STAFFPLAN_RECORDS_RANK_TESTS_H_

#include <vector>

// The ranks 1..n of values, ties sharing the mean of their ranks.
std::vector<double> AverageRanks(const std::vector<double>& values);

struct RankTest {
  bool made = false;     // false: the data cannot be ranked (too few, all tied)
  double statistic = 0;  // H, or Spearman's rho
  double p_value = 1;
};

// Kruskal–Wallis H across groups, corrected for ties, against chi-square
// with groups - 1 degrees of freedom. Groups with no value are left out.
RankTest KruskalWallis(const std::vector<std::vector<double>>& groups);

// Spearman's rho (the correlation of the average ranks), two-sided p from
// rho sqrt(n - 1) taken as standard normal.
RankTest Spearman(const std::vector<double>& x, const std::vector<double>& y);

// P(X > x) for X chi-square with df degrees of freedom.
double ChiSquareUpper(double x, double df);
// P(|Z| > z) for a standard normal Z.
double NormalTwoSided(double z);

#endif  // STAFFPLAN_RECORDS_RANK_TESTS_H_
