/*
 * Checks the exact wording of the progress line over a table of shares, times, sizes and phases.
 */
#include "app/progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressText, ShareTimeTakenTimeLeftAndReportSize) {
  // At 0.999 the percentage is cut to 99, while 7200 * 0.001 / 0.999 = 7.2 s rounds to 7. 4000 s
  // is 66 full minutes, so 1 h 06 min, the 40 s dropped.
  const struct {
    double share, elapsed;
    uint64_t report_bytes;
    const char* phase;
    const char* text;
  } kCases[] = {
      {0, 1.2, 0, "", "staffplan: 0% done, 1 s"},
      {0.25, 10, 0, "", "staffplan: 25% done, 10 s, about 30 s left"},
      {0.5, 90, 0, "", "staffplan: 50% done, 1 min 30 s, about 1 min 30 s left"},
      {0.999, 7200, 0, "", "staffplan: 99% done, 2 h 00 min, about 7 s left"},
      {0.1, 4000, 0, "", "staffplan: 10% done, 1 h 06 min, about 10 h 00 min left"},
      {0.4, 2, 201000000, "", "staffplan: 40% done, 2 s, about 3 s left, report 201 MB"},
      {0.5, 4, 0, "statistics", "staffplan: statistics 50% done, 4 s, about 4 s left"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ProgressText(c.share, c.elapsed, c.report_bytes, c.phase), c.text);
  }
}

}  // namespace
