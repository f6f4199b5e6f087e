// Text <-> integer conversions with the system's exact syntax.
#ifndef STAFFPLAN_PLATFORM_INT_TEXT_H_
#define STAFFPLAN_PLATFORM_INT_TEXT_H_

#include <cstdint>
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

// Writes plain decimal digits, "-" before a negative value, at out; returns
// the end. out must have room for kMaxIntTextSize bytes.
char* FormatInt(int64_t value, char* out);

#endif  // STAFFPLAN_PLATFORM_INT_TEXT_H_
