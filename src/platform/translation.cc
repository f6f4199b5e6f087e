/*
 * Looks up messages in the Russian catalog, fills their numbered places and writes figures the way
 * a language does. Tr and TrN read the language from the global g_language and reach the catalog
 * only when it is not English, through an index built on the first such look-up. LanguageFigure
 * and FormatText work from their arguments alone. The global has no lock, so it must be set before
 * other threads read it.
 */
#include "platform/translation.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/env.h"

namespace {

Language g_language = Language::kEnglish;

struct PluralKey {
  std::string_view one;
  std::string_view many;
  bool operator==(const PluralKey&) const = default;
};

struct PluralKeyHash {
  std::size_t operator()(const PluralKey& key) const {
    const std::hash<std::string_view> hash;
    // The factor makes the order of the two texts count; keys whose hashes collide are still told
    // apart by PluralKey's comparison.
    return hash(key.one) * 31 + hash(key.many);
  }
};

// The catalog by its English texts, made on the first look-up.
class RussianIndex {
 public:
  // Keys are views of the catalog's strings and values point to its entries, so the catalog must
  // outlive the index. If a text occurs twice, emplace keeps the first entry.
  RussianIndex() {
    for (const CatalogEntry& entry : RussianCatalog()) {
      if (entry.plural_id == nullptr) {
        singles_.emplace(entry.id, &entry);
      } else {
        plurals_.emplace(PluralKey{entry.id, entry.plural_id}, &entry);
      }
    }
  }

  const CatalogEntry* Find(std::string_view id) const {
    const auto found = singles_.find(id);
    return found == singles_.end() ? nullptr : found->second;
  }

  const CatalogEntry* Find(std::string_view one, std::string_view many) const {
    const auto found = plurals_.find({one, many});
    return found == plurals_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string_view, const CatalogEntry*> singles_;
  std::unordered_map<PluralKey, const CatalogEntry*, PluralKeyHash> plurals_;
};

const RussianIndex& Russian() {
  // A local static is built once, even when several threads arrive together.
  static const RussianIndex index;
  return index;
}

}  // namespace

Language LanguageOfLocale(std::string_view locale) {
  return locale.starts_with("ru") ? Language::kRussian : Language::kEnglish;
}

Language UserLanguage() {
  std::string locale;
  DefaultEnv().UserLocale(&locale);
  return LanguageOfLocale(locale);
}

void SetMessageLanguage(Language language) {
  g_language = language;
}

Language MessageLanguage() {
  return g_language;
}

// A message the catalog lacks stays English rather than empty: the test of
// the catalog is what keeps that from shipping.
std::string_view Tr(std::string_view english) {
  if (g_language == Language::kEnglish) return english;
  const CatalogEntry* entry = Russian().Find(english);
  return entry == nullptr ? english : entry->forms[0];
}

std::string_view TrN(int64_t n, std::string_view one, std::string_view many) {
  // Only exactly 1 takes the singular; 0 and -1 take the plural.
  if (g_language == Language::kEnglish) return n == 1 ? one : many;
  const CatalogEntry* entry = Russian().Find(one, many);
  if (entry == nullptr) return n == 1 ? one : many;
  // Negated as unsigned, because -n would overflow for the smallest int64_t; this way it gives
  // 2^63.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  return entry->forms[RussianPluralForm(magnitude)];
}

std::string LanguageFigure(std::string_view plain, Language language) {
  const bool russian = language == Language::kRussian;
  std::string out;
  if (plain.starts_with('-')) {
    out += russian ? "\u2212" : "-";
    plain.remove_prefix(1);
  }
  // With digits alone the search gives npos, which min turns into the length.
  const std::size_t digits = std::min(plain.find_first_not_of("0123456789"), plain.size());
  for (std::size_t i = 0; i < digits; ++i) {
    // A separator goes in where the digits left are a multiple of three: in 48230 that is at i =
    // 2, giving 48,230.
    if (i > 0 && (digits - i) % 3 == 0) out += russian ? "\u00A0" : ",";
    out += plain[i];
  }
  if (digits < plain.size() && plain[digits] == '.') {
    out += russian ? ',' : '.';
    out += plain.substr(digits + 1);
  } else {
    out += plain.substr(digits);
  }
  return out;
}

// Goes over the pattern once and never scans an inserted argument, so braces inside an argument
// stay as they are.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      text += '{';
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    std::size_t number = 0;
    // Reading stops once the number exceeds the count of arguments, so a long run of digits cannot
    // overflow it.
    while (c == '{' && end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9' &&
           number < args.size() + 1) {
      number = number * 10 + static_cast<std::size_t>(pattern[end] - '0');
      ++end;
    }
    if (c == '{' && end > i + 1 && end < pattern.size() && pattern[end] == '}' && number >= 1 &&
        number <= args.size()) {
      text += args.begin()[number - 1];
      i = end;
    } else {
      // Whatever is not a valid place is copied as written: with two arguments "{3}" stays "{3}".
      text += c;
    }
  }
  return text;
}
