/*
 * Checks the conversion between text and integers in both directions. One table of texts, each
 * with its expected value or none, drives the parsing test, and a second test pins the message of
 * the failure that the raising form throws. The formatting tests turn the written range into a
 * string and compare it with literals, std::to_chars or std::to_string.
 */
#include "platform/int_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/random.h"

namespace {

struct ConversionCase {
  const char* text;
  // std::nullopt marks a text that must be rejected, which keeps 0 free as an ordinary expected
  // value.
  std::optional<int32_t> expected;
};

// Every accepted and rejected form the conversion knows.
const ConversionCase kCases[] = {
    {"0", 0},
    {"007", 7},
    {"  42", 42},
    {"+5", 5},
    {"-5", -5},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"0002147483647", 2147483647},
    {"0x10", 16},
    {"0X10", 16},
    {"$10", 16},
    {"x10", 16},
    {"X10", 16},
    {"-$10", -16},
    {"$A", 10},
    {"$a", 10},
    {"$FFFFFFFF", -1},
    {"$FFFFFFFD", -3},
    {"$FFFFFFFE", -2},
    {" 5", 5},
    {"+3", 3},
    {"$80000000", INT32_MIN},
    {"-$80000000", INT32_MIN},
    {"-$FFFFFFFF", 1},
    {"$000000001", 1},
    {"+0x2", 2},
    {" -$1", -1},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$100000000", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"x", std::nullopt},
    {"-0x", std::nullopt},
    {"12abc", std::nullopt},
    {"1 2", std::nullopt},
    {"5 ", std::nullopt},
    {"\t5", std::nullopt},
    {"+-5", std::nullopt},
    {"--5", std::nullopt},
    {"$G", std::nullopt},
    {"0x-1", std::nullopt},
    {"$ 1", std::nullopt},
    {"1e3", std::nullopt},
    {"abc", std::nullopt},
    {"b", std::nullopt},
};

// Hexadecimal digits give the 32-bit pattern, decimal ones the signed value: "$FFFFFFFF" must give
// -1 and "-$FFFFFFFF" its negation 1, while "2147483648" is out of range.
TEST(IntText, ConvertsExactlyTheSystemSyntax) {
  for (const ConversionCase& c : kCases) {
    EXPECT_EQ(TryStrToInt(c.text), c.expected) << "text: '" << c.text << "'";
  }
}

TEST(IntText, RejectionNamesTheWholeText) {
  try {
    StrToInt(" 12abc");
    // Reached only when StrToInt returns; without it a missing exception would let the test pass.
    FAIL() << "no failure";
  } catch (const ConvertError& e) {
    // The leading blank stays inside the quotes, although the conversion itself skips blanks.
    EXPECT_EQ(e.Message(), "' 12abc' is not a valid integer value");
  }
}

std::string Formatted(int64_t value) {
  char buffer[kMaxIntTextSize];
  // FormatInt returns the end of what it wrote, so the length comes from the two pointers and no
  // terminator is needed.
  return std::string(buffer, FormatInt(value, buffer));
}

TEST(IntText, FormatsPlainDecimal) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {9, "9"},
      {-9, "-9"},
      {10, "10"},
      {-10, "-10"},
      {99, "99"},
      {-99, "-99"},
      {100, "100"},
      {-100, "-100"},
      {-5, "-5"},
      {2147483647, "2147483647"},
      {INT32_MIN, "-2147483648"},
      {INT64_MIN, "-9223372036854775808"},
      {INT64_MIN + 1, "-9223372036854775807"},
      {INT64_MAX, "9223372036854775807"},
  };
  // INT64_MIN is the case to watch: its magnitude does not fit int64_t, so plain negation would
  // overflow.
  for (const auto& [value, text] : cases) EXPECT_EQ(Formatted(value), text);
}

// Digits go out eight at a time: values of every length, with zeros and
// nines inside their blocks, read as std::to_chars writes them, and
// nothing is written beyond the room the caller gives.
TEST(IntText, FormatsLikeToCharsWithinItsRoom) {
  Xoshiro256 dice(7);
  std::vector<int64_t> values = {100000000,          99999999,         1000000000000000,
                                 10000000000000000,  9999999999999999, 1000000010000000,
                                 7000000000000000007};
  for (int n = 0; n < 200000; ++n) {
    // Nineteen digits at most: even 9999999999999999999 fits uint64_t, though not int64_t.
    const int digits = 1 + static_cast<int>(dice.Below(19));
    uint64_t value = 0;
    for (int d = 0; d < digits; ++d) {
      const uint64_t pick = dice.Below(10);
      // Picks 0 to 2 become 0, 3 to 5 become 9, and 6 to 9 stay, so runs of zeros and nines are
      // frequent.
      value = value * 10 + (pick < 3 ? 0 : pick < 6 ? 9 : pick);
    }
    // The remainder is at most INT64_MAX - 1, so both the cast and the negation below stay in
    // range.
    values.push_back(static_cast<int64_t>(value % static_cast<uint64_t>(INT64_MAX)));
  }
  for (const int64_t value : values) {
    for (const int64_t signed_value : {value, -value}) {
      char want[kMaxIntTextSize];
      const std::string_view expected(
          want, static_cast<std::size_t>(std::to_chars(want, want + sizeof want, signed_value).ptr -
                                         want));
      // Eight bytes more than the formatter may use; they must still hold '#' afterwards.
      char room[kMaxIntTextSize + 8];
      std::memset(room, '#', sizeof room);
      const char* end = FormatInt(signed_value, room);
      ASSERT_EQ(std::string_view(room, static_cast<std::size_t>(end - room)), expected);
      ASSERT_EQ(std::string_view(room + kMaxIntTextSize, 8), "########") << expected;
    }
  }
}

// Every digit count, and the step to the next one: 10^k - 1, 10^k and
// 10^k + 1, of either sign, up to the largest power of ten in 64 bits.
TEST(IntText, FormatsAroundEachPowerOfTen) {
  int64_t power = 1;
  for (int zeros = 0; zeros <= 18; ++zeros) {
    for (const int64_t value : {power - 1, power, power + 1}) {
      EXPECT_EQ(Formatted(value), std::to_string(value));
      EXPECT_EQ(Formatted(-value), std::to_string(-value));
    }
    // Skipped on the last round, since 10^19 would overflow int64_t.
    if (zeros < 18) power *= 10;
  }
}

}  // namespace
