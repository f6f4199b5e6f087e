// Text <-> integer conversions with the system's exact syntax.
#ifndef STAFFPLAN_PLATFORM_INT_TEXT_H_
#define STAFFPLAN_PLATFORM_INT_TEXT_H_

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
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
}  // namespace int_text_detail

// Writes plain decimal digits, "-" before a negative value, at out; returns
// the end. out must have room for kMaxIntTextSize bytes. Inline and
// table-driven: the report formats hundreds of millions of numbers.
inline char* FormatInt(int64_t value, char* out) {
  using int_text_detail::kDigitPairs;
  uint64_t u = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    u = 0 - u;
  }
  char digits[kMaxIntTextSize];
  char* p = digits + sizeof digits;
  while (u >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + (u % 100) * 2, 2);
    u /= 100;
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + u * 2, 2);
  } else {
    *--p = static_cast<char>('0' + u);
  }
  const auto size = static_cast<std::size_t>(digits + sizeof digits - p);
  std::memcpy(out, p, size);
  return out + size;
}

#endif  // STAFFPLAN_PLATFORM_INT_TEXT_H_
