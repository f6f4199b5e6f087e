#include "messages/figures.h"

#include <cmath>
#include <cstdio>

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

}  // namespace

std::string FormatNumber(double value, int decimals) {
  if (!std::isfinite(value)) return "—";
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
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
  std::string digits = std::to_string(value);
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

std::string FormatCountSet(const std::vector<int32_t>& counts) {
  std::string out;
  for (std::size_t i = 0; i < counts.size();) {
    std::size_t j = i;
    while (j + 1 < counts.size() && int64_t{counts[j + 1]} == int64_t{counts[j]} + 1) ++j;
    if (!out.empty()) out += ", ";
    out += FormatInteger(counts[i]);
    if (j > i) {
      out += j == i + 1 ? ", " : "–";
      out += FormatInteger(counts[j]);
    }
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

std::string MessageNumber(double value, int decimals) {
  if (MessageLanguage() == Language::kRussian) return FormatNumber(value, decimals);
  if (!std::isfinite(value)) return "—";
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  const std::string text(buffer);
  const bool zero = text.find_first_not_of("-0.") == std::string::npos;
  return zero && text[0] == '-' ? text.substr(1) : text;
}
