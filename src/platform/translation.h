// The language of the program's messages. A message is written in English
// at the place that says it, marked by Tr or TrN; po/ru.po holds its Russian
// text under the English one, and the build turns the catalog into a table
// compiled into the program. A message built from pieces is one whole
// sentence with numbered places, "{1} is ignored", filled by Format, so that
// a translation may put the pieces in its own order.
#ifndef STAFFPLAN_PLATFORM_TRANSLATION_H_
#define STAFFPLAN_PLATFORM_TRANSLATION_H_

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

enum class Language { kEnglish, kRussian };

// The language a locale name asks for ("ru_RU.UTF-8", "ru-RU", "ru:en",
// "russian" give Russian; "C", "POSIX", "" and every other name English).
Language LanguageOfLocale(std::string_view locale);

// The language the user's system asks for, as DefaultEnv() tells it.
Language UserLanguage();

// English until set; set once before the run's threads start.
void SetMessageLanguage(Language language);
Language MessageLanguage();

// The language set for the object's lifetime.
class ScopedMessageLanguage {
 public:
  explicit ScopedMessageLanguage(Language language) : previous_(MessageLanguage()) {
    SetMessageLanguage(language);
  }
  ~ScopedMessageLanguage() { SetMessageLanguage(previous_); }
  ScopedMessageLanguage(const ScopedMessageLanguage&) = delete;
  ScopedMessageLanguage& operator=(const ScopedMessageLanguage&) = delete;

 private:
  Language previous_;
};

// The message in the language set. english must be a string literal (the
// catalog's test reads them out of the sources); the text returned lives as
// long as the program.
std::string_view Tr(std::string_view english);

// The form of a message for the number n: one and many are the English
// forms; Russian has three, chosen by the catalog's own plural rule (on the
// magnitude: "-2 водителя" as "2 водителя").
std::string_view TrN(int64_t n, std::string_view one, std::string_view many);

// The catalog's Russian: its plural rule and its entries. Generated from
// po/ru.po at build time.
struct CatalogEntry {
  const char* id;         // the English text
  const char* plural_id;  // the English plural, or nullptr
  const char* forms[4];   // the Russian texts; only [0] without a plural
};
int RussianPluralForm(uint64_t n);
std::span<const CatalogEntry> RussianCatalog();

// pattern with "{1}", "{2}", ... replaced by the arguments in that order.
// A place named twice takes the argument twice; "{{" is a lone "{".
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// A plain decimal text ("-48230.5", of any length) as the message language
// writes a figure for people: digits grouped by threes from four digits on,
// in Russian by a no-break space, with a decimal comma and the minus sign
// "−" ("−48 230,5"); in English by a comma ("-48,230.5").
// Anything but a sign, digits and one point is copied as it is.
std::string LanguageFigure(std::string_view plain, Language language);

// A whole number given to Format is a figure like any other, so that no
// message writes one by itself.
template <typename T>
std::string FormatPiece(const T& value) {
  if constexpr (std::integral<T> && !std::same_as<T, bool>) {
    return LanguageFigure(std::to_string(value), MessageLanguage());
  } else {
    return std::string(std::string_view(value));
  }
}

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatText(pattern, {std::string_view(FormatPiece(args))...});
}

#endif  // STAFFPLAN_PLATFORM_TRANSLATION_H_
