/*
 * Checks the exact text of the figures by tables of cases that a loop runs through, with a few
 * single checks beside them. The Format functions and PluralForm are called with no language set,
 * since their result does not depend on one; each Message case runs twice, under English and then
 * Russian. Expected texts are built from kNbsp and kMinus, because in a literal a no-break space
 * looks like a plain space and the minus sign much like a hyphen.
 */
#include "messages/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/translation.h"

namespace {

const std::string kNbsp = "\u00A0";
const std::string kMinus = "\u2212";

// 999 and 1000 stand on either side of the first grouping. 0.0125 is stored a little above its
// decimal value, so three decimals round it up. Minus infinity gives the same dash as NaN, with no
// sign.
TEST(Figures, NumbersAreWrittenTheRussianWay) {
  const struct {
    double value;
    int decimals;
    std::string text;
  } cases[] = {
      {0, 0, "0"},
      {-0.0001, 2, "0,00"},  // rounds to zero: no sign
      {999, 0, "999"},
      {1000, 0, "1" + kNbsp + "000"},
      {-1234567.891, 2, kMinus + "1" + kNbsp + "234" + kNbsp + "567,89"},
      {0.0125, 3, "0,013"},
      {4.3e18, 0,
       "4" + kNbsp + "300" + kNbsp + "000" + kNbsp + "000" + kNbsp + "000" + kNbsp + "000" + kNbsp +
           "000"},
      {std::nan(""), 2, "—"},
      {-INFINITY, 0, "—"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value;
  // The smallest int64_t has no positive counterpart in its own type; it prints in full because
  // the digits are taken one by one from an __int128.
  EXPECT_EQ(FormatInteger(std::numeric_limits<int64_t>::min()),
            kMinus + "9" + kNbsp + "223" + kNbsp + "372" + kNbsp + "036" + kNbsp + "854" + kNbsp +
                "775" + kNbsp + "808");
  EXPECT_EQ(FormatInteger(-12), kMinus + "12");
  // One amount for each choice of decimals: none from 100 up, two from 1, three below 1. The
  // negative one shows that the magnitude decides, not the value.
  EXPECT_EQ(FormatAmount(62137.4), "62" + kNbsp + "137");
  EXPECT_EQ(FormatAmount(95.824), "95,82");
  EXPECT_EQ(FormatAmount(-0.0123), kMinus + "0,012");
  EXPECT_EQ(FormatShare(0.9345), "93,5" + kNbsp + "%");
}

TEST(Figures, CountSetsShortenRuns) {
  // The last pair ends at the largest int32_t, where adding one in 32 bits would overflow. The run
  // from -2 to 1 needs the ellipsis because its first figure has a minus.
  const struct {
    std::vector<int32_t> counts;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{17}, "17"},
      {{16, 17}, "16, 17"},
      {{3, 5, 6, 7, 8, 10}, "3, 5–8, 10"},
      {{-2, -1, 0, 1}, kMinus + "2…1"},
      {{2147483646, 2147483647},
       "2" + kNbsp + "147" + kNbsp + "483" + kNbsp + "646, 2" + kNbsp + "147" + kNbsp + "483" +
           kNbsp + "647"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCountSet(c.counts), c.text);
}

// A message's figures follow its language: the page's forms in Russian,
// commas between the groups and a decimal point in English; both group from
// four digits on and write a range with an en dash.
TEST(Figures, MessagesWriteFiguresByTheirLanguage) {
  const struct {
    // A function rather than a finished string, because the language is read when the figure is
    // written: the loop sets it first and calls write after.
    std::string (*write)();
    std::string english, russian;
  } cases[] = {
      {[] { return MessageNumber(48589.4, 0); }, "48,589", "48" + kNbsp + "589"},
      {[] { return MessageNumber(-1521, 0); }, "-1,521", kMinus + "1" + kNbsp + "521"},
      {[] { return MessageNumber(-0.001, 1); }, "0.0", "0,0"},
      {[] { return MessageNumber(16.1, 2); }, "16.10", "16,10"},
      {[] { return MessageInteger(__int128{1} << 100); }, "1,267,650,600,228,229,401,496,703,205,376",
       "1" + kNbsp + "267" + kNbsp + "650" + kNbsp + "600" + kNbsp + "228" + kNbsp + "229" + kNbsp +
           "401" + kNbsp + "496" + kNbsp + "703" + kNbsp + "205" + kNbsp + "376"},
      {[] { return MessageInteger(-12); }, "-12", kMinus + "12"},
      {[] { return MessageRange(20, 32); }, "20–32", "20–32"},
      {[] { return MessageRange(-5, 3); }, "-5…3", kMinus + "5…3"},
      {[] { return MessageRange(3700, 5193); }, "3,700–5,193",
       "3" + kNbsp + "700–5" + kNbsp + "193"},
      {[] { return MessageCountRun(16, 17); }, "16, 17", "16, 17"},
      {[] { return MessageCountRun(5, 8); }, "5–8", "5–8"},
      {[] { return MessageCountRun(-3, 2); }, "-3…2", kMinus + "3…2"},
      {[] { return MessageCountRun(9, 9); }, "9", "9"},
      {[] { return MessageShortest(0.1); }, "0.1", "0,1"},
      {[] { return MessageShortest(2); }, "2", "2"},
      {[] { return MessageShortest(-0.0); }, "0", "0"},
      {[] { return MessageNumber(999.5, 1); }, "999.5", "999,5"},
      {[] { return MessageNumber(1000, 0); }, "1,000", "1" + kNbsp + "000"},
      {[] { return MessageSigned(-22, 0); }, "-22", kMinus + "22"},
      {[] { return MessageSigned(5.4, 0); }, "+5", "+5"},
      {[] { return MessageSigned(-0.2, 0); }, "0", "0"},
      {[] { return MessagePercent(MessageNumber(1.4, 1)); }, "1.4 %", "1,4" + kNbsp + "%"},
      {[] { return InputFigure(100000); }, "100000", "100000"},
      {[] { return Format("{1} of {2}", int64_t{-1234}, 5); }, "-1,234 of 5",
       kMinus + "1" + kNbsp + "234 of 5"},
      {[] { return MessageDecimal("-48230.5"); }, "-48,230.5", kMinus + "48" + kNbsp + "230,5"},
  };
  for (const auto& c : cases) {
    {
      // The inner block ends this guard before the Russian one is made, so the two never overlap.
      const ScopedMessageLanguage english(Language::kEnglish);
      EXPECT_EQ(c.write(), c.english);
    }
    const ScopedMessageLanguage russian(Language::kRussian);
    EXPECT_EQ(c.write(), c.russian);
  }
}

TEST(Figures, PluralFormFollowsTheLastDigits) {
  // 11, 12, 14 and 111 check that the last two digits are looked at before the last one; -1 checks
  // that the sign is ignored.
  const struct {
    int64_t n;
    std::string_view form;
  } cases[] = {{0, "недель"},  {1, "неделя"},   {2, "недели"},  {4, "недели"},  {5, "недель"},
               {11, "недель"}, {12, "недель"},  {14, "недель"}, {21, "неделя"}, {22, "недели"},
               {52, "недели"}, {111, "недель"}, {-1, "неделя"}, {520, "недель"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PluralForm(c.n, "неделя", "недели", "недель"), c.form) << c.n;
  }
}

}  // namespace
