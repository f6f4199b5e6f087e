#include "messages/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/double_text.h"
#include "platform/translation.h"

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kMinus = "\u2212";

// Unsigned decimal digits with a no-break space between groups of three.
std::string GroupDigits(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += kNoBreakSpace;
    out += digits[i];
  }
  return out;
}

// Decimal digits of a value of any width, with a hyphen-minus.
std::string PlainDigits(__int128 value) {
  char text[48];
  char* at = text + sizeof text;
  const bool negative = value < 0;
  do {
    const int digit = static_cast<int>(value % 10);
    *--at = static_cast<char>('0' + (digit < 0 ? -digit : digit));
    value /= 10;
  } while (value != 0);
  if (negative) *--at = '-';
  return {at, text + sizeof text};
}

std::string RussianDecimal(std::string_view plain);

bool Russian() {
  return MessageLanguage() == Language::kRussian;
}

}  // namespace

// Room for a long double's integer digits and the decimals asked for.
constexpr std::size_t kNumberSize = 5000;

std::string FormatNumber(long double value, int decimals) {
  if (!std::isfinite(value)) return "—";
  char buffer[kNumberSize];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, std::fabs(value));
  const std::string_view text(buffer);
  const std::size_t point = text.find('.');
  std::string out = GroupDigits(text.substr(0, point));
  if (point != std::string_view::npos) {
    out += ',';
    out += text.substr(point + 1);
  }
  // A value that rounds to zero prints without a sign.
  const bool zero = text.find_first_not_of("0.") == std::string_view::npos;
  return value < 0 && !zero ? std::string(kMinus) + out : out;
}

std::string FormatInteger(int64_t value) {
  return FormatWhole(value);
}

std::string FormatWhole(__int128 value) {
  const std::string digits = PlainDigits(value);
  if (value >= 0) return GroupDigits(digits);
  return std::string(kMinus) + GroupDigits(std::string_view(digits).substr(1));
}

std::string FormatAmount(double value) {
  const double magnitude = std::fabs(value);
  return FormatNumber(value, magnitude >= 100 || magnitude == 0 ? 0 : magnitude >= 1 ? 2 : 3);
}

std::string FormatShare(double share) {
  return FormatNumber(share * 100, 1) + std::string(kNoBreakSpace) + "%";
}

std::string FormatRange(std::string_view low, std::string_view high) {
  const bool below_zero = low.starts_with(kMinus) || high.starts_with(kMinus);
  return std::string(low) + (below_zero ? "…" : "–") + std::string(high);
}

std::string FormatCountRun(int64_t first, int64_t last) {
  if (last == first) return FormatInteger(first);
  if (last == first + 1) return FormatInteger(first) + ", " + FormatInteger(last);
  return FormatRange(FormatInteger(first), FormatInteger(last));
}

std::string FormatCountSet(const std::vector<int32_t>& counts) {
  std::string out;
  for (std::size_t i = 0; i < counts.size();) {
    std::size_t j = i;
    while (j + 1 < counts.size() && int64_t{counts[j + 1]} == int64_t{counts[j]} + 1) ++j;
    if (!out.empty()) out += ", ";
    out += FormatCountRun(counts[i], counts[j]);
    i = j + 1;
  }
  return out;
}

std::string_view PluralForm(int64_t n, std::string_view one, std::string_view few,
                            std::string_view many) {
  const int64_t last_two = (n < 0 ? -(n % 100) : n % 100);
  const int64_t last = last_two % 10;
  if (last_two >= 11 && last_two <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

std::string MessageNumber(long double value, int decimals) {
  if (Russian()) return FormatNumber(value, decimals);
  if (!std::isfinite(value)) return "—";
  char buffer[kNumberSize];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
  const std::string text(buffer);
  const bool zero = text.find_first_not_of("-0.") == std::string::npos;
  return zero && text[0] == '-' ? text.substr(1) : text;
}

std::string MessageInteger(__int128 value) {
  return Russian() ? FormatWhole(value) : PlainDigits(value);
}

std::string MessageRange(__int128 low, __int128 high) {
  if (Russian()) return FormatRange(FormatWhole(low), FormatWhole(high));
  return PlainDigits(low) + ".." + PlainDigits(high);
}

std::string MessageCountRun(int64_t first, int64_t last) {
  if (Russian()) return FormatCountRun(first, last);
  if (last == first) return PlainDigits(first);
  return PlainDigits(first) + (first < 0 ? ".." : "-") + PlainDigits(last);
}

std::string MessageShortest(double value) {
  if (Russian()) return FormatShortest(value);
  char buffer[kMaxDoubleTextSize];
  return {buffer, FormatShortestFixed(value == 0 ? 0.0 : value, buffer)};
}

std::string FormatShortest(double value) {
  char buffer[kMaxDoubleTextSize];
  return RussianDecimal({buffer, FormatShortestFixed(value == 0 ? 0.0 : value, buffer)});
}

std::string MessageDecimal(std::string_view text) {
  return Russian() ? RussianDecimal(text) : std::string(text);
}

namespace {

std::string RussianDecimal(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const std::size_t point = std::min(text.find('.'), text.size());
  std::string out(negative ? kMinus : "");
  out += GroupDigits(text.substr(0, point));
  if (point < text.size()) {
    out += ',';
    out.append(text.substr(point + 1));
  }
  return out;
}

}  // namespace
