#include "records/rank_tests.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tails against tabled quantiles: chi-square's 5 % and 1 % points for
// 1 and 6 degrees of freedom, the closed forms of even degrees (a finite
// sum, both sides of the switch between series and fraction), the normal's.
TEST(RankTests, TailsMatchTabledValues) {
  struct Case {
    double x, df, p;
  };
  const Case cases[] = {
      {3.841459, 1, 0.05},      {6.634897, 1, 0.01},    {12.591587, 6, 0.05},
      {16.811894, 6, 0.01},     {5, 2, std::exp(-2.5)}, {60, 6, 481 * std::exp(-30)},
      {4, 4, 3 * std::exp(-2)}, {0.872085, 6, 0.99},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ChiSquareUpper(c.x, c.df) / c.p, 1, 1e-4) << c.x << " " << c.df;
  }
  EXPECT_EQ(ChiSquareUpper(0, 6), 1);
  EXPECT_NEAR(NormalTwoSided(1.959964), 0.05, 1e-7);
  EXPECT_NEAR(NormalTwoSided(-2.575829), 0.01, 1e-7);
}

TEST(RankTests, TiesShareTheirMeanRank) {
  EXPECT_EQ(AverageRanks({10, 20, 10, 30, 20, 10}), (std::vector<double>{2, 4.5, 2, 6, 4.5, 2}));
}

// Published figures: SciPy's documented examples of kruskal and spearmanr,
// and R's kruskal.test on the same groups.
TEST(RankTests, KruskalWallisAndSpearmanMatchPublishedFigures) {
  const RankTest plain = KruskalWallis({{1, 3, 5, 7, 9}, {2, 4, 6, 8, 10}});
  ASSERT_TRUE(plain.made);
  EXPECT_NEAR(plain.statistic, 0.2727272727272734, 1e-12);
  EXPECT_NEAR(plain.p_value, 0.6015081344405895, 1e-9);
  const RankTest tied = KruskalWallis({{1, 1, 1}, {2, 2, 2}, {2, 2}});
  ASSERT_TRUE(tied.made);
  EXPECT_NEAR(tied.statistic, 7.0, 1e-12);
  EXPECT_NEAR(tied.p_value, 0.0301973834223185, 1e-9);
  const RankTest rho = Spearman({1, 2, 3, 4, 5}, {5, 6, 7, 8, 7});
  ASSERT_TRUE(rho.made);
  EXPECT_NEAR(rho.statistic, 0.82078268166812329, 1e-12);
  EXPECT_NEAR(rho.p_value, NormalTwoSided(0.82078268166812329 * 2), 1e-12);
  EXPECT_NEAR(Spearman({1, 2, 3, 4}, {8, 6, 4, 2}).statistic, -1, 1e-12);
}

TEST(RankTests, NothingToRankIsNoTest) {
  EXPECT_FALSE(KruskalWallis({{4, 4}, {4, 4, 4}}).made);
  EXPECT_FALSE(KruskalWallis({{1, 2, 3}, {}}).made);
  EXPECT_FALSE(Spearman({1, 2, 3, 4}, {5, 5, 5, 5}).made);
  EXPECT_FALSE(Spearman({1, 2}, {3, 4}).made);
}

// Relabellings of {1} against {2, 3}: the 1 or the 3 alone give the H seen,
// the 2 alone a smaller one, so two thirds of the relabellings are at least
// as far out.
TEST(RankTests, PermutedKruskalWallisCountsTheRelabellingsAtLeastAsFarOut) {
  const RankTest test = KruskalWallisPermuted({{1}, {2, 3}}, 11, 30000);
  ASSERT_TRUE(test.made);
  EXPECT_EQ(test.permutations, 30000);
  EXPECT_NEAR(test.p_value, 2.0 / 3, 0.01);
  EXPECT_EQ(test.statistic, KruskalWallis({{1}, {2, 3}}).statistic);
  // Every relabelling is as far out as the one seen when all are alike.
  EXPECT_EQ(KruskalWallisPermuted({{1, 2}, {1, 2}}, 3, 99).p_value, 1.0);
}

// rho +1 over 4 days and -1 over 3: weighted by n - 1, (3 - 2) / 5; the
// normal scores 1 x sqrt(3) x sqrt(3) and -1 x sqrt(2) x sqrt(2) over sqrt(5).
TEST(RankTests, StratifiedSpearmanWeighsEachStratumByItsDays) {
  const RankTest test =
      StratifiedSpearman({{{1, 2, 3, 4}, {1, 2, 3, 4}}, {{1, 2, 3}, {3, 2, 1}}, {{5, 6}, {1, 2}}});
  ASSERT_TRUE(test.made);
  EXPECT_DOUBLE_EQ(test.statistic, 0.2);
  EXPECT_DOUBLE_EQ(test.p_value, NormalTwoSided(1 / std::sqrt(5.0)));
  // A tied stratum adds nothing; none left is no test.
  EXPECT_FALSE(StratifiedSpearman({{{1, 2, 3}, {4, 4, 4}}}).made);
}

}  // namespace
