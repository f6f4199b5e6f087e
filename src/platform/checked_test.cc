/*
 * Pins the rounding division and the overflow checks at the edges of their ranges.
 * DivRoundHalfEven is tested against a table of known quotients and against long double rounding
 * over a grid of operands. The signed operations are checked at the 64-bit limits and just past
 * them, where OverflowError must come; the size operations must raise OutOfMemory instead.
 */
#include "platform/checked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

struct QuotientCase {
  int64_t num;
  int64_t den;
  int64_t expected;
};

// For -35 / 14 the floor form is -3 with remainder 7, which equals the distance to the upper
// neighbour; -3 is odd, so the result moves up to -2. kMax / 2 lies halfway above the odd
// 4611686018427387903 and therefore also goes up.
const QuotientCase kQuotients[] = {
    // a week's average day: never halfway
    {10, 7, 1},
    {11, 7, 2},
    {-10, 7, -1},
    {-11, 7, -2},
    {0, 7, 0},
    // two weeks: halves go to the even neighbour
    {5, 2, 2},
    {6, 2, 3},
    {7, 2, 4},
    {-5, 2, -2},
    {-6, 2, -3},
    {-7, 2, -4},
    {1, 2, 0},
    {-1, 2, 0},
    {3, 2, 2},
    {-3, 2, -2},
    // fourteen days
    {35, 14, 2},
    {49, 14, 4},
    {-35, 14, -2},
    {-49, 14, -4},
    {-21, 14, -2},
    // the ends of the 64-bit range
    {kMax, 1, kMax},
    {kMin, 1, kMin},
    {kMax, 2, 4611686018427387904},
    {kMin, 2, -4611686018427387904},
    {kMax - 1, 2, 4611686018427387903},
    {kMin + 1, 2, -4611686018427387904},
    {kMax, 3, 3074457345618258602},
    {kMin, 3, -3074457345618258603},
    {kMax, 14, 658812288346769700},
    {kMin, 14, -658812288346769701},
    {kMax, kMax, 1},
    {kMin, kMax, -1},
    {kMax, int64_t{7} * 2147483647, 613566757},
    {kMin, int64_t{7} * 2147483647, -613566757},
};

TEST(DivRoundHalfEven, KnownQuotients) {
  for (const QuotientCase& c : kQuotients) {
    EXPECT_EQ(DivRoundHalfEven(c.num, c.den), c.expected) << c.num << " / " << c.den;
  }
}

// For operands of the size the averages see, the quotient formed in extended
// precision and taken to the nearest integer (halves to even, the default
// rounding mode) is exact.
TEST(DivRoundHalfEven, AgreesWithExtendedPrecisionRounding) {
  const int64_t numerators[] = {
      0, 1, 2, 3, 13, 97, 1000, 65537, 2147483647, 4294967295, int64_t{7} * 2147483647 * 3 + 1};
  const int64_t divisors[] = {1, 2, 3, 4, 6, 7, 8, 14, 28, 70, 1000, 65536, 2147483647};
  for (int64_t base : numerators) {
    // The 81 consecutive numerators around each base cover every remainder of the divisors up to
    // 70, exact halves included for the even ones.
    for (int64_t offset = -40; offset <= 40; ++offset) {
      for (int64_t sign : {1, -1}) {
        const int64_t num = sign * (base + offset);
        for (int64_t den : divisors) {
          const auto expected = static_cast<int64_t>(
              std::rint(static_cast<long double>(num) / static_cast<long double>(den)));
          ASSERT_EQ(DivRoundHalfEven(num, den), expected) << num << " / " << den;
        }
      }
    }
  }
}

TEST(CheckedArithmetic, ResultsInsideTheRange) {
  EXPECT_EQ(CheckedAdd(kMax - 5, 5), kMax);
  EXPECT_EQ(CheckedAdd(kMin + 5, -5), kMin);
  EXPECT_EQ(CheckedSub(kMin + 5, 5), kMin);
  // The negative range is one longer than the positive, so -1 - kMax lands exactly on kMin.
  EXPECT_EQ(CheckedSub(-1, kMax), kMin);
  EXPECT_EQ(CheckedMul(2147483647, 2147483647), 4611686014132420609);
  EXPECT_EQ(CheckedMul(-2147483648, -2147483648), 4611686018427387904);
  // 3037000499 is the largest integer whose square fits; 3037000500 squared is among the overflow
  // cases below.
  EXPECT_EQ(CheckedMul(3037000499, 3037000499), 9223372030926249001);
  EXPECT_EQ(CheckedMul(kMin, 1), kMin);
  EXPECT_EQ(CheckedMul(kMax, -1), kMin + 1);
}

TEST(CheckedArithmetic, ResultsBeyondTheRangeRaiseOverflow) {
  // One table serves all three signed operations through a function pointer. "0 - min" and "min *
  // -1" fail because the result would be kMax + 1.
  const struct {
    const char* label;
    int64_t (*op)(int64_t, int64_t);
    int64_t a, b;
  } kCases[] = {
      {"max + 1", CheckedAdd, kMax, 1},
      {"min + -1", CheckedAdd, kMin, -1},
      {"min - 1", CheckedSub, kMin, 1},
      {"0 - min", CheckedSub, 0, kMin},
      {"max - -1", CheckedSub, kMax, -1},
      {"min * -1", CheckedMul, kMin, -1},
      {"3037000500 squared", CheckedMul, 3037000500, 3037000500},
      {"max * 2", CheckedMul, kMax, 2},
      {"min * 2", CheckedMul, kMin, 2},
  };
  for (const auto& c : kCases) {
    try {
      c.op(c.a, c.b);
      // A call that returns skips the handler, so it has to be reported here.
      ADD_FAILURE() << c.label << " did not raise";
    } catch (const OverflowError& e) {
      EXPECT_EQ(e.ClassName(), "EIntOverflow") << c.label;
      EXPECT_EQ(e.Message(), "Arithmetic overflow") << c.label;
    }
  }
}

TEST(CheckedArithmetic, SizesBeyond64BitsRaiseOutOfMemory) {
  constexpr uint64_t kMaxSize = std::numeric_limits<uint64_t>::max();
  // The product 2^63 fits only because sizes are unsigned; 2^64 below is the first power of two
  // that does not.
  EXPECT_EQ(SizeMul(uint64_t{1} << 32, uint64_t{1} << 31), uint64_t{1} << 63);
  EXPECT_EQ(SizeAdd(kMaxSize - 1, 1), kMaxSize);
  EXPECT_THROW(SizeMul(uint64_t{1} << 32, uint64_t{1} << 32), OutOfMemory);
  EXPECT_THROW(SizeAdd(kMaxSize, 1), OutOfMemory);
}

}  // namespace
