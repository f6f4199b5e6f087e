/*
 * A finite number first becomes plain text with a hyphen-minus and a decimal point, and
 * LanguageFigure then rewrites that text for one language. The Format functions set the language
 * to Russian, while the Message functions ask MessageLanguage() at each call and so follow a
 * change of language at once. Ranges and runs are joined from figures already written, so their
 * sign is read from the text. InputFigure stops after the first step.
 */
#include "messages/figures.h"

#include <cmath>
#include <cstdio>

#include "platform/double_text.h"
#include "platform/translation.h"

namespace {

constexpr std::string_view kMinus = "\u2212";

// Decimal digits of a value of any width, with a hyphen-minus.
std::string PlainDigits(__int128 value) {
  // An __int128 has at most 39 digits, so 48 bytes hold them and a sign. They are filled from the
  // end, because division yields the last digit first.
  char text[48];
  char* at = text + sizeof text;
  const bool negative = value < 0;
  do {
    // The remainder takes the sign of value, so the sign is dropped digit by digit: -12 gives -2,
    // then -1. Negating value up front would overflow for the smallest __int128.
    const int digit = static_cast<int>(value % 10);
    *--at = static_cast<char>('0' + (digit < 0 ? -digit : digit));
    value /= 10;
  } while (value != 0);
  if (negative) *--at = '-';
  return {at, text + sizeof text};
}

// Room for a long double's integer digits and the decimals asked for.
constexpr std::size_t kNumberSize = 5000;

// value with decimals in the given language; a value that rounds to zero
// prints without a sign, "—" one that is not finite.
std::string NumberIn(Language language, long double value, int decimals) {
  if (!std::isfinite(value)) return "—";
  char buffer[kNumberSize];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
  std::string_view text(buffer);
  // "-0.00" holds nothing but these characters and loses its sign; "-0.01" has a 1 and keeps it.
  // Testing the text rather than value takes the rounding into account.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) {
    text.remove_prefix(1);
  }
  return LanguageFigure(text, language);
}

std::string ShortestIn(Language language, double value) {
  char buffer[kMaxDoubleTextSize];
  return LanguageFigure({buffer, FormatShortestFixed(value == 0 ? 0.0 : value, buffer)}, language);
}

bool BelowZero(std::string_view figure) {
  return figure.starts_with(kMinus) || figure.starts_with('-');
}

std::string RangeOf(std::string_view low, std::string_view high) {
  return std::string(low) + (BelowZero(low) || BelowZero(high) ? "…" : "–") + std::string(high);
}

// Expects first <= last. Equal ends return early, so first + 1 cannot overflow. 5 to 5 gives "5",
// 5 to 6 "5, 6" and 5 to 8 "5–8".
std::string CountRunIn(Language language, int64_t first, int64_t last) {
  const std::string low = LanguageFigure(PlainDigits(first), language);
  if (last == first) return low;
  const std::string high = LanguageFigure(PlainDigits(last), language);
  if (last == first + 1) return low + ", " + high;
  return RangeOf(low, high);
}

}  // namespace

std::string FormatNumber(long double value, int decimals) {
  return NumberIn(Language::kRussian, value, decimals);
}

std::string FormatInteger(int64_t value) {
  return FormatWhole(value);
}

std::string FormatWhole(__int128 value) {
  return LanguageFigure(PlainDigits(value), Language::kRussian);
}

std::string FormatAmount(double value) {
  const double magnitude = std::fabs(value);
  return FormatNumber(value, magnitude >= 100 || magnitude == 0 ? 0 : magnitude >= 1 ? 2 : 3);
}

std::string FormatShare(double share) {
  return FormatNumber(share * 100, 1) + "\u00A0%";
}

std::string FormatRange(std::string_view low, std::string_view high) {
  return RangeOf(low, high);
}

std::string FormatCountRun(int64_t first, int64_t last) {
  return CountRunIn(Language::kRussian, first, last);
}

std::string FormatCountSet(const std::vector<int32_t>& counts) {
  std::string out;
  for (std::size_t i = 0; i < counts.size();) {
    // j moves to the last count of the run that starts at i. The sum is done in 64 bits, as the
    // largest int32_t plus one would overflow.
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
  // The remainder is taken before the sign is dropped, so the smallest int64_t works too. -121
  // gives 21, then 1: the form for one.
  const int64_t last_two = (n < 0 ? -(n % 100) : n % 100);
  const int64_t last = last_two % 10;
  if (last_two >= 11 && last_two <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

std::string FormatShortest(double value) {
  return ShortestIn(Language::kRussian, value);
}

std::string MessageNumber(long double value, int decimals) {
  return NumberIn(MessageLanguage(), value, decimals);
}

std::string MessageInteger(__int128 value) {
  return LanguageFigure(PlainDigits(value), MessageLanguage());
}

std::string MessageRange(__int128 low, __int128 high) {
  return RangeOf(MessageInteger(low), MessageInteger(high));
}

std::string MessageCountRun(int64_t first, int64_t last) {
  return CountRunIn(MessageLanguage(), first, last);
}

std::string MessageShortest(double value) {
  return ShortestIn(MessageLanguage(), value);
}

std::string MessageDecimal(std::string_view text) {
  return LanguageFigure(text, MessageLanguage());
}

std::string InputFigure(__int128 value) {
  return PlainDigits(value);
}

std::string MessageSigned(long double value, int decimals) {
  const std::string figure = MessageNumber(value, decimals);
  // Zero is judged on the written figure: 0.3 with no decimals is "0" and takes no plus.
  return BelowZero(figure) || figure.find_first_not_of("0.,") == std::string::npos ? figure
                                                                                   : "+" + figure;
}

std::string MessagePercent(std::string_view figure) {
  return std::string(figure) + (MessageLanguage() == Language::kRussian ? "\u00A0%" : " %");
}
