// The shortest text of a double that reads back as the same double, in plain
// notation (no exponent): the summary files write millions of figures that
// way, and the standard library's search for the digits costs more than the
// rest of a row.
#ifndef STAFFPLAN_PLATFORM_DOUBLE_TEXT_H_
#define STAFFPLAN_PLATFORM_DOUBLE_TEXT_H_

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/int_text.h"

// Room for any finite double in plain notation: the smallest subnormal takes
// 326 characters.
inline constexpr std::size_t kMaxDoubleTextSize = 400;

namespace double_text_detail {
char* FormatOther(double value, char* out);
}  // namespace double_text_detail

// Writes what std::to_chars(out, out + kMaxDoubleTextSize, value,
// std::chars_format::fixed) writes for a finite value, byte for byte, and
// returns the end. out must have room for kMaxDoubleTextSize bytes, which
// may all be written to. Whole values below 2^53 are their digits, written
// in line: most of a summary's figures are. The fractional normal values
// (every share and every figure of a spread) take a faster way than the
// library's to the same digits.
inline char* FormatShortestFixed(double value, char* out) {
  if (std::fabs(value) < 0x1p53) {
    const auto whole = static_cast<int64_t>(value);
    // -0 keeps its sign: the library writes "-0".
    if (static_cast<double>(whole) == value && (whole != 0 || !std::signbit(value))) {
      return FormatInt(whole, out);
    }
  }
  return double_text_detail::FormatOther(value, out);
}

#endif  // STAFFPLAN_PLATFORM_DOUBLE_TEXT_H_
