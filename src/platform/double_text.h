// The shortest text of a double that reads back as the same double, in plain
// notation (no exponent): the summary files write millions of figures that
// way, and the standard library's search for the digits costs more than the
// rest of a row.
#ifndef STAFFPLAN_PLATFORM_DOUBLE_TEXT_H_
#define STAFFPLAN_PLATFORM_DOUBLE_TEXT_H_

#include <cstddef>

// Room for any finite double in plain notation: the smallest subnormal takes
// 326 characters.
inline constexpr std::size_t kMaxDoubleTextSize = 400;

// Writes what std::to_chars(out, out + kMaxDoubleTextSize, value,
// std::chars_format::fixed) writes for a finite value, byte for byte, and
// returns the end. out must have room for kMaxDoubleTextSize bytes, which
// may all be written to. The fractional normal values below 2^53 (every share and
// every figure of a spread) take a faster way to the same digits.
char* FormatShortestFixed(double value, char* out);

#endif  // STAFFPLAN_PLATFORM_DOUBLE_TEXT_H_
