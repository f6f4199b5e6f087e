#include "platform/wide_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Below 2^64 both conversions are exact and the division rounds once: the
// nearest value, which the wide quotient must match whatever its sizes.
TEST(WideInt, NearestValuesOfQuotients) {
  std::mt19937_64 random(18);
  for (int k = 0; k < 20000; ++k) {
    const int64_t num = static_cast<int64_t>(random() >> (1 + random() % 63));
    const int64_t den = static_cast<int64_t>((random() >> (1 + random() % 63)) | 1);
    const int64_t signed_num = k % 2 == 0 ? num : -num;
    ASSERT_EQ(NearestLongDouble(signed_num, den),
              static_cast<long double>(signed_num) / static_cast<long double>(den))
        << signed_num << " / " << den;
    // The same below 2^53 for doubles, scaled far beyond 128 bits.
    const int64_t short_num = signed_num / 2048, short_den = den / 2048 + 1;
    const TWideInt scale = TWideInt(1) << 150;
    ASSERT_EQ(NearestDouble(TWideInt(short_num) * scale, TWideInt(short_den) * scale),
              static_cast<double>(short_num) / static_cast<double>(short_den))
        << short_num << " / " << short_den;
  }
}

TEST(WideInt, TiesGoToTheEvenMantissa) {
  const TWideInt two_64 = TWideInt(1) << 64;
  const struct {
    TWideInt num, den;
    long double value;
  } cases[] = {
      // 2^64 + 1 lies halfway between 2^64 and 2^64 + 2: to 2^64.
      {two_64 + 1, 1, 0x1p64L},
      {two_64 + 3, 1, 0x1p64L + 4},
      // Just past the half the rest decides.
      {(two_64 + 1) * 3 + 1, 3, 0x1p64L + 2},
      {-(two_64 + 1), 1, -0x1p64L},
      {0, 5, 0},
      {TWideInt(1) << 200, (TWideInt(1) << 201) - 1, 0.5L},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestLongDouble(c.num, c.den), c.value) << c.num;
  EXPECT_EQ(NearestDouble((TWideInt(1) << 53) + 1, 1), 0x1p53);
  EXPECT_EQ(NearestDouble((TWideInt(1) << 53) + 3, 1), 0x1p53 + 4);
}

TEST(WideInt, DecimalsRoundedOnce) {
  EXPECT_EQ(WideText(-(TWideInt(1) << 200)),
            "-1606938044258990275541962092341162602522202993782792835301376");
  EXPECT_EQ(RoundedDecimal(1, 8, 2), "0.12");  // 0.125, to the even 2
  EXPECT_EQ(RoundedDecimal(3, 8, 2), "0.38");
  EXPECT_EQ(RoundedDecimal(-1, 3, 0), "0");
  EXPECT_EQ(FixedDecimal(5, 1, 2), "5.00");
  EXPECT_EQ(FixedDecimal(-1, 1000, 2), "0.00");
  EXPECT_EQ(FixedDecimal(-1, 8, 2), "-0.12");
  EXPECT_EQ(FixedDecimal(2, 3, 0), "1");
}

}  // namespace
