/*
 * Converts text to a signed 32-bit integer by peeling a view from the front: blanks, a sign, a hex
 * prefix, then digits. TryStrToInt sends the rest to ParseHex or ParseDecimal, which reject empty
 * input and stray characters, and applies the sign last. StrToInt adds only the exception.
 */
#include "platform/int_text.h"

#include "platform/failure.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips a hex prefix; false when there is none.
bool StripHexPrefix(std::string_view& text) {
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
    text.remove_prefix(1);
    return true;
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    return true;
  }
  return false;
}

std::optional<uint32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(d);
    // Checking after each digit keeps the 64-bit value from overflowing however long the text is;
    // leading zeros cost nothing.
    if (value > 0xFFFFFFFFu) return std::nullopt;  // a ninth significant digit
  }
  return static_cast<uint32_t>(value);
}

// Magnitude of a decimal text, up to 2^31; larger values are rejected.
std::optional<uint64_t> ParseDecimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // The limit is one above the largest positive result because -2147483648 needs it; the caller
    // rejects it when there is no minus.
    if (value > 0x80000000u) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> TryStrToInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (StripHexPrefix(text)) {
    const std::optional<uint32_t> pattern = ParseHex(text);
    if (!pattern) return std::nullopt;
    // Negating as unsigned wraps without overflow: "-$10" gives FFFFFFF0, which is -16, and
    // "$FFFFFFFF" gives -1.
    const uint32_t bits = negative ? 0u - *pattern : *pattern;
    return static_cast<int32_t>(bits);
  }
  const std::optional<uint64_t> magnitude = ParseDecimal(text);
  if (!magnitude) return std::nullopt;
  // Negated in 64 bits, since a magnitude of 2^31 does not fit a positive int32_t.
  if (negative) return static_cast<int32_t>(-static_cast<int64_t>(*magnitude));
  if (*magnitude > 0x7FFFFFFFu) return std::nullopt;
  return static_cast<int32_t>(*magnitude);
}

int32_t StrToInt(std::string_view text) {
  const std::optional<int32_t> value = TryStrToInt(text);
  if (!value) throw ConvertError(text);
  return *value;
}
