#include "page/records_section.h"

#include <gtest/gtest.h>

#include <string>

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
  const std::string few = RecordsSection(Judgement(13, 3));
  EXPECT_NE(few.find("<h2 id=\"records\">"), std::string::npos);
  EXPECT_NE(few.find("&lt;r&gt;.csv"), std::string::npos);
  EXPECT_NE(few.find("Надежный выбор — <strong>10 вод.</strong>"), std::string::npos);
  EXPECT_EQ(Count(few, "<tr><td>"), 3U);
  EXPECT_EQ(Count(few, "<rect "), 3U);
  const std::string many = RecordsSection(Judgement(1000, 1000));
  EXPECT_EQ(Count(many, "<tr><td>"), 40U);
  EXPECT_EQ(Count(many, "<rect "), 40U);
}

}  // namespace
