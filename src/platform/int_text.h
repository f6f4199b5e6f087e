// Text <-> integer conversions with the system's exact syntax.
#ifndef STAFFPLAN_PLATFORM_INT_TEXT_H_
#define STAFFPLAN_PLATFORM_INT_TEXT_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Accepts blanks (code 32 only), at most one sign, then decimal digits within
// the signed 32-bit range, or a hex prefix ("$", "x", "X", "0x", "0X") and at
// most 8 significant hex digits taken as a 32-bit two's-complement pattern.
// Nothing may follow the digits.
std::optional<int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt; a rejected text raises ConvertError naming the whole text.
int32_t StrToInt(std::string_view text);

// Longest decimal text of a signed 64-bit value: "-9223372036854775808".
inline constexpr std::size_t kMaxIntTextSize = 20;

namespace int_text_detail {
static_assert(std::endian::native == std::endian::little, "digits are stored a word at a time");

// The eight digits of v < 10^8, leading zeros included, as the bytes of
// the result from the lowest on, each 0..9. The divisions by 10^4, 100 and
// 10 are done for every part at once, each part in lanes of the word, by
// multiplying with scaled reciprocals that are exact for the lanes' range.
inline uint64_t EightDigits(uint32_t v) {
  const uint64_t merged = (v / 10000) | (uint64_t{v % 10000} << 32);
  const uint64_t hundreds = ((merged * 10486) >> 20) & ((uint64_t{0x7F} << 32) | 0x7F);
  const uint64_t pairs = ((merged - 100 * hundreds) << 16) + hundreds;
  uint64_t tens = ((pairs * 103) >> 10) &
                  ((uint64_t{0xF} << 48) | (uint64_t{0xF} << 32) | (uint64_t{0xF} << 16) | 0xF);
  tens += (pairs - 10 * tens) << 8;
  return tens;
}

inline constexpr uint64_t kZeros = 0x3030303030303030;  // '0' in every byte

// The digits of 0 < v < 10^8 without leading zeros; stores 8 bytes.
inline char* WriteUpToEight(uint32_t v, char* out) {
  const uint64_t digits = EightDigits(v);
  const int leading = std::countr_zero(digits) / 8;  // zero digits; v > 0 leaves one
  const uint64_t text = (digits + kZeros) >> (8 * leading);
  std::memcpy(out, &text, 8);
  return out + 8 - leading;
}

// All eight digits of v < 10^8.
inline char* WriteEight(uint32_t v, char* out) {
  const uint64_t text = EightDigits(v) + kZeros;
  std::memcpy(out, &text, 8);
  return out + 8;
}
}  // namespace int_text_detail

// Writes plain decimal digits, "-" before a negative value, at out; returns
// the end. out must have room for kMaxIntTextSize bytes, which may all be
// written to. Inline, eight digits at a time: the report and the summary
// format hundreds of millions of numbers.
inline char* FormatInt(int64_t value, char* out) {
  using namespace int_text_detail;
  uint64_t u = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    u = 0 - u;
  }
  if (u < 10) {
    *out = static_cast<char>('0' + u);
    return out + 1;
  }
  constexpr uint64_t kEight = 100000000;
  if (u < kEight) return WriteUpToEight(static_cast<uint32_t>(u), out);
  const uint64_t high = u / kEight;
  if (high < kEight) {
    out = WriteUpToEight(static_cast<uint32_t>(high), out);
  } else {  // at most 19 digits: 3 before two blocks of 8
    out = WriteUpToEight(static_cast<uint32_t>(high / kEight), out);
    out = WriteEight(static_cast<uint32_t>(high % kEight), out);
  }
  return WriteEight(static_cast<uint32_t>(u % kEight), out);
}

#endif  // STAFFPLAN_PLATFORM_INT_TEXT_H_
