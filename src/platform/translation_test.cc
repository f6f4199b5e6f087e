/*
 * Checks the choice of language from a locale name, the filling of numbered places, the Russian
 * plural rule and the look-up with its fall-back to English. The first three go through tables of
 * inputs and expected results. The look-up test changes the global language through a scoped
 * object, so the tests after it start in English again.
 */
#include "platform/translation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the start of the name counts, so "ru:en" is Russian and "en:ru" is English.
TEST(LanguageOfLocale, RussianOnlyForRussianNames) {
  const struct {
    const char* locale;
    Language language;
  } cases[] = {
      {"ru_RU.UTF-8", Language::kRussian},
      {"ru", Language::kRussian},
      {"ru:en", Language::kRussian},
      {"ru-RU", Language::kRussian},
      {"ru_UA.KOI8-U", Language::kRussian},
      {"russian", Language::kRussian},
      {"en_US.UTF-8", Language::kEnglish},
      {"en:ru", Language::kEnglish},
      {"C", Language::kEnglish},
      {"POSIX", Language::kEnglish},
      {"C.UTF-8", Language::kEnglish},
      {"", Language::kEnglish},
      {"de_DE", Language::kEnglish},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(Format, FillsNumberedPlacesInAnyOrder) {
  const struct {
    const char* pattern;
    std::string text;
  } cases[] = {
      {"{1} and {2}", "a and b"},
      {"{2} before {1}", "b before a"},
      {"{1}, again {1}", "a, again a"},
      {"{{1} stays", "{1} stays"},
      {"{3} and {0} are not places", "{3} and {0} are not places"},
      {"open { and {1", "open { and {1"},
      {"", ""},
  };
  // With two arguments, {3} and {0} are out of range and "{1" lacks its closing brace, so they
  // stay as written.
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, {"a", "b"}), c.text) << c.pattern;
  EXPECT_EQ(Format("{1} of {2}: {3}", 3, int64_t{-12}, std::string("x")), "3 of -12: x");
}

// The catalog's own rule: 1 неделя, 2 недели, 5 недель, and so on through
// the teens and the hundreds.
TEST(RussianPluralForm, FollowsTheCatalogsRule) {
  const struct {
    uint64_t n;
    int form;
  } cases[] = {{0, 2},   {1, 0},   {2, 1},   {4, 1},   {5, 2},       {11, 2},
               {12, 2},  {14, 2},  {20, 2},  {21, 0},  {22, 1},      {25, 2},
               {101, 0}, {111, 2}, {112, 2}, {122, 1}, {1000001, 0}, {UINT64_MAX, 2}};
  // The last two digits decide: 111 ends in 11 and takes form 2, while 1000001 ends in 01 and
  // takes form 0.
  for (const auto& c : cases) EXPECT_EQ(RussianPluralForm(c.n), c.form) << c.n;
}

TEST(Tr, EnglishUntilRussianIsSetAndEnglishForTextsTheCatalogLacks) {
  EXPECT_EQ(Tr("{1} needs ru or en, not '{2}'"), "{1} needs ru or en, not '{2}'");
  const ScopedMessageLanguage russian(Language::kRussian);
  EXPECT_EQ(Tr("{1} needs ru or en, not '{2}'"), "{1}: нужно ru или en, а не «{2}»");
  EXPECT_EQ(Tr("a text nobody translated"), "a text nobody translated");
  // Without an entry the English rule applies, and 2 is not 1, so the second text returns.
  EXPECT_EQ(TrN(2, "one text nobody", "many texts nobody"), "many texts nobody");
}

}  // namespace
