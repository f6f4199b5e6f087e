#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr uint64_t kMaxBound = std::numeric_limits<uint64_t>::max();

// Pearson's statistic of observed counts against equal expected counts.
double ChiSquare(const std::vector<int>& counts) {
  int total = 0;
  for (int count : counts) total += count;
  const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
  double sum = 0;
  for (int count : counts) sum += (count - expected) * (count - expected) / expected;
  return sum;
}

TEST(Xoshiro256, DrawsStayBelowTheBound) {
  Xoshiro256 random(7);
  const uint64_t bounds[] = {1,
                             2,
                             3,
                             7,
                             1000,
                             (uint64_t{1} << 32) - 1,
                             uint64_t{1} << 32,
                             (uint64_t{1} << 32) + 1,
                             uint64_t{1} << 63,
                             (uint64_t{1} << 63) + 1,
                             kMaxBound};
  for (uint64_t bound : bounds) {
    uint64_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
      const uint64_t value = random.Below(bound);
      ASSERT_LT(value, bound) << "bound " << bound;
      if (value > largest) largest = value;
    }
    // The upper half of the range is reached, so draws are not narrowed.
    EXPECT_GE(largest, bound / 2) << "bound " << bound;
  }
}

TEST(Xoshiro256, SameSeedSameDraws) {
  Xoshiro256 a(20240607), b(20240607), other(20240608);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const uint64_t bound = static_cast<uint64_t>(i % 50) + 2;
    const uint64_t value = a.Below(bound);
    ASSERT_EQ(value, b.Below(bound)) << "draw " << i;
    if (value != other.Below(bound)) differs = true;
  }
  EXPECT_TRUE(differs);
}

// With the fixed seed the statistic is a fixed number; the limits sit where
// a fair generator of any seed exceeds them about once in ten thousand runs.
TEST(Xoshiro256, SmallBoundIsUniform) {
  Xoshiro256 random(99);
  std::vector<int> counts(6);
  for (int i = 0; i < 60000; ++i) ++counts[random.Below(6)];
  EXPECT_LT(ChiSquare(counts), 25.7);  // 5 degrees of freedom
}

// Bounds above 2^32 use the full width of the draw and show no bias. For a
// bound of 3 * 2^k both the third of the range a draw falls in and its
// residue modulo 3 are uniform; a draw taken modulo the bound puts half of
// all draws into the lowest third of 3 * 2^62, a draw of 32 bits scaled up
// gives multiples of 3 only, and a multiplication without rejection makes
// residue 0 twice as likely as the others.
TEST(Xoshiro256, LargeBoundsAreUniform) {
  Xoshiro256 random(4242);
  const struct {
    uint64_t bound;
    int shift;  // value >> shift is the third of the range
  } kCases[] = {{uint64_t{3} << 32, 32}, {uint64_t{3} << 62, 62}};
  for (const auto& c : kCases) {
    std::vector<int> thirds(3), residues(3);
    for (int i = 0; i < 30000; ++i) {
      const uint64_t value = random.Below(c.bound);
      ++thirds[value >> c.shift];
      ++residues[value % 3];
    }
    // 2 degrees of freedom each
    EXPECT_LT(ChiSquare(thirds), 18.5) << "bound " << c.bound;
    EXPECT_LT(ChiSquare(residues), 18.5) << "bound " << c.bound;
  }
}

}  // namespace
