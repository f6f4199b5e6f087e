#include "sim/student_t.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Published table values, to more digits than tables print: two-sided 95 %
// for small and large degrees of freedom, both sides of the switch between
// the exact sum and the expansion, and the far tails that a Bonferroni
// correction over many counts reaches.
struct TCase {
  double p;
  int64_t df;
  double t;
};

constexpr TCase kTable[] = {
    {0.975, 1, 12.7062047361747},       {0.975, 2, 4.30265272974946},
    {0.975, 3, 3.18244630528371},       {0.975, 5, 2.57058183563631},
    {0.975, 10, 2.22813885198627},      {0.975, 29, 2.0452296421327},
    {0.975, 51, 2.00758377031584},      {0.975, 100, 1.98397151852355},
    {0.975, 1000, 1.96233908082641},    {0.975, 1001, 1.96233670528088},
    {0.975, 1000000, 1.95996635681411}, {0.95, 1, 6.31375151467504},
    {0.95, 12, 1.78228755564932},       {0.995, 1, 63.6567411628715},
    {0.995, 30, 2.74999565356722},      {1 - 0.05 / 12, 51, 2.74508163597903},
    {0.9999, 4, 13.0336717208968},      {1 - 5e-8, 1, 6366197.71995875},
    {1 - 5e-8, 29, 7.02554846304771},   {1 - 5e-8, 2000, 5.34634460110659},
};

TEST(StudentTQuantile, MatchesTableValues) {
  for (const TCase& c : kTable) {
    EXPECT_NEAR(StudentTQuantile(c.p, c.df), c.t, 1e-8 * c.t) << "p " << c.p << " df " << c.df;
  }
}

TEST(StudentTQuantile, MedianIsZeroAndQuantilesFallTowardTheNormal) {
  EXPECT_EQ(StudentTQuantile(0.5, 7), 0);
  double previous = StudentTQuantile(0.975, 1);
  for (int64_t df = 2; df <= 5000; df += 7) {
    const double t = StudentTQuantile(0.975, df);
    EXPECT_LE(t, previous) << "df " << df;
    previous = t;
  }
  EXPECT_GT(previous, NormalQuantile(0.975));
}

TEST(NormalQuantile, MatchesTableValues) {
  const std::pair<double, double> cases[] = {{0.5, 0},
                                             {0.95, 1.64485362695147},
                                             {0.975, 1.95996398454005},
                                             {0.995, 2.5758293035489},
                                             {1 - 0.05 / 12, 2.63825727347675},
                                             {1 - 5e-8, 5.3267238862784}};
  for (const auto& [p, z] : cases) EXPECT_NEAR(NormalQuantile(p), z, 1e-8 * (1 + z)) << p;
}

}  // namespace
