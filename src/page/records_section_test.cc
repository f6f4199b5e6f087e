#include "page/records_section.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/translation.h"

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

RecordsJudgement Judgement(int64_t counts, int64_t ever_optimal) {
  RecordsJudgement j;
  j.file = "<r>.csv";
  ResampleVerdict& v = j.resampled;
  v.days = 112;
  v.sundays = 16;
  v.resamples = 1000;
  for (int64_t i = 0; i < counts; ++i) {
    ResampledCount& c = v.counts.emplace_back();
    c.drivers = 10 + i;
    c.optimal = i < ever_optimal ? 1000 / ever_optimal : 0;
    c.regret_p95_percent = 0.5 * static_cast<double>(i);
  }
  v.robust = 10;
  return j;
}

// A row and a bar for each count ever optimal, the robust choice named, the
// file's name escaped; however many counts are, at most 40 are shown.
TEST(RecordsSection, ShowsTheCountsEverOptimalAndNoMoreThanForty) {
  const ScopedMessageLanguage russian(Language::kRussian);
  const std::string few = RecordsSection(Judgement(13, 3));
  EXPECT_NE(few.find("<h2 id=\"records\">"), std::string::npos);
  EXPECT_NE(few.find("&lt;r&gt;.csv"), std::string::npos);
  EXPECT_NE(few.find("Надёжный выбор — <strong>10 постоянных водителей</strong>: в 95\u00A0% "),
            std::string::npos)
      << few;
  EXPECT_EQ(Count(few, "<tr><td>"), 3U);
  EXPECT_EQ(Count(few, "<rect "), 3U);
  const std::string many = RecordsSection(Judgement(1000, 1000));
  EXPECT_EQ(Count(many, "<tr><td>"), 40U);
  EXPECT_EQ(Count(many, "<rect "), 40U);
}

// The robust choice's sentence gives its regret to a tenth, as standard
// error does, and one too small for a tenth as less than 0,1; each bar's tip
// gives the share to a tenth and the regret's per cent to a hundredth, as
// the table does; roubles are whole.
TEST(RecordsSection, RobustChoiceAndTipsGiveTheirFigures) {
  const struct {
    double percent;
    const char* says;
  } cases[] = {
      {0.504, "своей выборки не более чем на 0,5\u00A0% (295 руб./день).</p>"},
      {0.1, "своей выборки не более чем на 0,1\u00A0% (295 руб./день).</p>"},
      {0.0999, "своей выборки менее чем на 0,1\u00A0% (295 руб./день).</p>"},
      {0, "своей выборки менее чем на 0,1\u00A0% (295 руб./день).</p>"},
  };
  const ScopedMessageLanguage russian(Language::kRussian);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    RecordsJudgement j = Judgement(3, 3);
    j.resampled.counts[0].regret_p95 = 295.4;
    j.resampled.counts[0].regret_p95_percent = c.percent;
    const std::string html = RecordsSection(j);
    for (const char* says :
         {"<p>Надёжный выбор — <strong>10 постоянных водителей</strong>: в 95\u00A0% повторных "
          "выборок он дороже оптимума ",
          c.says,
          "<title>11 водителей: оптимум в 33,3\u00A0% выборок, 95-й процентиль сожаления — "
          "0,50\u00A0%</title>"}) {
      EXPECT_NE(html.find(says), std::string::npos) << says << "\n" << html;
    }
  }
}

// Each count of the note fills its own noun, in the form its number takes.
TEST(RecordsSection, NoteCountsTheDaysTheSundaysAndTheDraws) {
  const struct {
    int64_t days, sundays, resamples;
    const char* says;
  } cases[] = {
      {21, 1, 2,
       "В файле записей &lt;r&gt;.csv — 21 день, из них 1 воскресенье. Из дней записей 2 раза "},
      {112, 16, 1000,
       "В файле записей &lt;r&gt;.csv — 112 дней, из них 16 воскресений. Из дней записей "
       "1\u00A0000 раз "},
      {2, 5, 21, "— 2 дня, из них 5 воскресений. Из дней записей 21 раз составлена"},
  };
  const ScopedMessageLanguage russian(Language::kRussian);
  for (const auto& c : cases) {
    RecordsJudgement j = Judgement(3, 1);
    j.resampled.days = c.days;
    j.resampled.sundays = c.sundays;
    j.resampled.resamples = c.resamples;
    const std::string html = RecordsSection(j);
    EXPECT_NE(html.find(c.says), std::string::npos) << html;
  }
}

}  // namespace
