/*
 * Checks FormatShortestFixed against a few hand-written texts and then, over families of generated
 * values, against std::to_chars in fixed notation. Both sides go through small helpers that return
 * strings. Each family turns a random source and an index into a double, so it can be random,
 * systematic or both.
 */
#include "platform/double_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Text(double value) {
  char text[kMaxDoubleTextSize];
  // The formatter writes no terminator, so the string is built from the start of the buffer and
  // the returned end.
  return {text, FormatShortestFixed(value, text)};
}

std::string Standard(double value) {
  char text[kMaxDoubleTextSize];
  return {text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr};
}

TEST(FormatShortestFixed, WritesTheShortestTextThatReadsBack) {
  const std::pair<double, std::string> cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {-2.5, "-2.5"},
      {78516.42857142857, "78516.42857142857"},
      {1e-7, "0.0000001"},
      {0.0, "0"},
      {-0.0, "-0"},
      {42.0, "42"},
      {9007199254740991.0, "9007199254740991"},
      {1e23, "99999999999999991611392"},
      {5e-324, "0." + std::string(323, '0') + "5"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Text(value), text) << value;
}

// Families of values, each compared with the standard library's text.
struct Family {
  const char* name;
  int count;
  std::function<double(std::mt19937_64&, int)> value;
};

TEST(FormatShortestFixed, WritesWhatTheStandardLibraryWrites) {
  const Family families[] = {
      {"any bits", 1'000'000,
       [](std::mt19937_64& random, int) { return std::bit_cast<double>(random()); }},
      // Every power of two and its neighbours: every scale the digits are
      // worked out at, and the narrower interval below a power of two.
      {"powers of two", 3 * 2098,
       [](std::mt19937_64&, int i) {
         // Three values per power, from 2^-1074 to 2^1023: i = 3 gives 2^-1073, i = 4 the double
         // just below it and i = 5 the one just above.
         const double power = std::ldexp(1.0, i / 3 - 1074);
         return i % 3 == 0 ? power : std::nextafter(power, i % 3 == 1 ? 0.0 : 1e300);
       }},
      {"powers of ten", 11 * 632,
       [](std::mt19937_64&, int i) {
         double value = std::pow(10.0, i / 11 - 323);
         // i % 11 - 5 runs from -5 to 5, so at most one of the two loops steps: i % 11 = 8 moves
         // three doubles up, 3 moves two down.
         for (int k = 0; k < i % 11 - 5; ++k) value = std::nextafter(value, 1e300);
         for (int k = 0; k > i % 11 - 5; --k) value = std::nextafter(value, 0.0);
         return value;
       }},
      // Exactly halfway between two shortest candidates: the even one.
      {"ties", 200'000,
       [](std::mt19937_64& random, int i) {
         const double whole = std::ldexp(1.0, 48 + i % 4) + static_cast<double>(random() >> 20);
         return whole + (i % 2 == 0 ? 0.25 : 0.75);
       }},
      {"money per day", 500'000,
       [](std::mt19937_64& random, int) {
         return static_cast<double>(static_cast<int64_t>(random() >> 14) - (int64_t{1} << 49)) /
                700;
       }},
      {"shares", 500'000,
       [](std::mt19937_64& random, int) {
         const double part = static_cast<double>(random() >> 20);
         // The added 1 keeps the divisor above zero and the share below 1, even when both random
         // parts are 0.
         return part / (part + static_cast<double>(random() >> 20) + 1);
       }},
  };
  for (const Family& family : families) {
    // Seeded anew for each family, so a failure repeats and does not depend on the families before
    // it.
    std::mt19937_64 random(7);
    int wrong = 0;
    for (int i = 0; i < family.count && wrong < 5; ++i) {
      const double value = family.value(random, i);
      // Random bits can form an infinity or a NaN, which the formatter's contract leaves out.
      if (!std::isfinite(value)) continue;
      const std::string text = Text(value);
      if (text == Standard(value)) continue;
      ++wrong;
      ADD_FAILURE() << family.name << ": " << std::hexfloat << value << " gave " << text << ", not "
                    << Standard(value);
    }
  }
}

}  // namespace
