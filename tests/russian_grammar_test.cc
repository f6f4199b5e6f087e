// Russian agrees a word with the noun or the number beside it, where English
// has one form: "any value" with each cost, "would cost less" with the count.
#include <gtest/gtest.h>

#include <string>

#include "analysis/finding_text.h"
#include "analysis/findings.h"
#include "analysis/what_if.h"
#include "platform/translation.h"
#include "sim/scenario.h"
#include "summary/what_if_output.h"

namespace {

// Each case leaves one cost's range open at both ends and bounds the other two, so the phrase for
// any value appears beside a single noun. The masculine noun for the penalty needs one ending, and
// the neuter noun shared by the hired and driver costs needs another.
TEST(RussianGrammar, AnyValueAgreesWithTheCostsNoun) {
  enum class Open { kPenalty, kHired, kDriver };
  const struct {
    Open open;
    std::string russian;
    std::string english;
  } cases[] = {
      {Open::kPenalty,
       "пока затраты в таких пределах: штраф за невыполненный заказ — любой, содержание наёмника — "
       "100–200",
       "while the penalty is any value, the hired cost 100–200"},  // masculine
      {Open::kHired, "содержание наёмника — любое и содержание", "the hired cost any value and"},
      {Open::kDriver, "и содержание постоянного водителя — любое", "and the driver cost any value"},
  };
  TScenario s;
  // All three costs sit inside the 100 to 200 bounds used below, so the scenario agrees with its
  // ranges.
  s.DriverCost = 150;
  s.HiredCost = 150;
  s.PenaltyCost = 150;
  for (const auto& c : cases) {
    TWhatIf w;
    w.Ranges.Optimum = 16;
    const TWholeRange bounded{100, 200};
    w.Ranges.Penalty = c.open == Open::kPenalty ? TWholeRange{} : bounded;
    w.Ranges.Hired = c.open == Open::kHired ? TWholeRange{} : bounded;
    w.Ranges.Driver = c.open == Open::kDriver ? TWholeRange{} : bounded;
    {
      // The inner block ends the Russian scope before the English one is opened for the same
      // input.
      const ScopedMessageLanguage russian(Language::kRussian);
      const std::string line = WhatIfLine(w, s, false);
      EXPECT_NE(line.find(c.russian), std::string::npos) << line;
      // None of the three nouns is feminine, so the feminine ending must not turn up anywhere in
      // the line.
      EXPECT_EQ(line.find("любая"), std::string::npos) << line;
    }
    const ScopedMessageLanguage english(Language::kEnglish);
    EXPECT_NE(WhatIfLine(w, s, false).find(c.english), std::string::npos)
        << WhatIfLine(w, s, false);
  }
}

// A range that misses the tables' optimum: its count stays the range's
// best, not optimal, and the adjective agrees with the count.
TEST(RussianGrammar, TheRangesBestAgreesWithItsCount) {
  TScenario s;
  s.MinDrivers = 8;
  s.MaxDrivers = 12;
  // One driver takes the singular verb and adjective, twelve take the plural of both. The count of
  // 1 lies outside 8–12, which does not matter here, as only the wording is compared.
  const struct {
    int64_t count;
    std::string says;
  } cases[] = {
      {1, "staffplan: 1 постоянный водитель остаётся лучшим в диапазоне 8–12, пока"},
      {12, "staffplan: 12 постоянных водителей остаются лучшими в диапазоне 8–12, пока"},
  };
  const ScopedMessageLanguage russian(Language::kRussian);
  for (const auto& c : cases) {
    TWhatIf w;
    w.Ranges.Optimum = c.count;
    // Searching backwards from position 0 can match only at the start, so this checks how the line
    // begins.
    EXPECT_EQ(WhatIfLine(w, s, true).rfind(c.says, 0), 0u) << WhatIfLine(w, s, true);
  }
}

// The verb follows the last digits and not the size of the count: 21 takes the singular just as 1
// does, while 2 and 5 share the plural verb but differ in the noun's form.
TEST(RussianGrammar, WouldCostAgreesWithTheCountOutside) {
  const struct {
    int64_t outside;
    std::string says;
  } cases[] = {
      {1, "а 1 постоянный водитель обошёлся бы дешевле"},
      {2, "а 2 постоянных водителя обошлись бы дешевле"},
      {5, "а 5 постоянных водителей обошлись бы дешевле"},
      {21, "а 21 постоянный водитель обошёлся бы дешевле"},
  };
  const ScopedMessageLanguage russian(Language::kRussian);
  for (const auto& c : cases) {
    for (const bool smallest : {true, false}) {
      OptimumAtRangeEdge edge;
      edge.smallest = smallest;
      // The optimum is the neighbour of the outside count, on the side of the edge being tested:
      // for 5 outside, it is 6 at the smallest edge and 4 at the largest. The phrase about the
      // outside count must be the same for both.
      edge.optimum = smallest ? c.outside + 1 : c.outside - 1;
      edge.outside = c.outside;
      edge.outside_cost = 48718;
      edge.optimum_cost = 49713;
      Finding f;
      f.values = edge;
      const std::string text = FindingMessage(f);
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      // The thousands are split by a no-break space, U+00A0, so an ordinary space in the expected
      // text would not match.
      EXPECT_NE(text.find("(48\u00A0718 против 49\u00A0713 руб./день)"), std::string::npos) << text;
    }
  }
}

// The page's counted words: the participle before the weeks agrees with
// them as the noun does, and the draws take «раз» in all three forms.
TEST(RussianGrammar, ThePagesCountsAgreeAtOneTwoFiveAndTwentyOne) {
  const struct {
    const char* one;
    const char* many;
    const char* says[4];  // at 1, 2, 5 and 21
  } cases[] = {
      {"({1} week simulated)",
       "({1} weeks simulated)",
       {"(смоделирована 1 неделя)", "(смоделировано 2 недели)", "(смоделировано 5 недель)",
        "(смоделирована 21 неделя)"}},
      {"{1} Sunday",
       "{1} Sundays",
       {"1 воскресенье", "2 воскресенья", "5 воскресений", "21 воскресенье"}},
      {"{1} day", "{1} days", {"1 день", "2 дня", "5 дней", "21 день"}},
      {"The records' days were drawn again with replacement {1} time (weekdays and Sundays "
       "apart), and for each resampled history the cost of every count of drivers was worked "
       "out exactly.",
       "The records' days were drawn again with replacement {1} times (weekdays and Sundays "
       "apart), and for each resampled history the cost of every count of drivers was worked "
       "out exactly.",
       {"Из дней записей 1 раз составлена", "Из дней записей 2 раза составлена",
        "Из дней записей 5 раз составлена", "Из дней записей 21 раз составлена"}},
  };
  const ScopedMessageLanguage russian(Language::kRussian);
  // These counts run in step with the four entries of says. Between them they reach the three
  // Russian plural forms, and 21 shows that the form for 1 returns beyond the teens.
  const int64_t counts[] = {1, 2, 5, 21};
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < 4; ++i) {
      // The count is passed twice: TrN uses it to choose the form, Format to fill in {1}.
      const std::string text = Format(TrN(counts[i], c.one, c.many), counts[i]);
      // Only the beginning is compared, which lets the long sentence about resampling be checked
      // by its first words, where the agreement shows.
      EXPECT_EQ(text.rfind(c.says[i], 0), 0u) << text;
    }
  }
}

}  // namespace
