/*
 * Each row gives PlainRange an exact range and the cost's own value, then compares the form and
 * the ends that come back. The own value decides as much as the ends do: a low end below zero is
 * dropped for a cost of 3500, yet kept for a cost of 0 or -800. The rows also sit on the borders,
 * with an end of exactly 0 or INT32_MAX kept and one a step past 32 bits left open.
 */
#include "analysis/plain_range.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Widened before the step, since INT32_MAX + 1 would overflow in int.
constexpr __int128 kAbove32 = __int128{INT32_MAX} + 1;
constexpr __int128 kBelow32 = __int128{INT32_MIN} - 1;

TEST(PlainRange, LeavesOpenTheEndsNoPlannerPricesAt) {
  const std::optional<__int128> none;
  const struct {
    const char* name;
    TWholeRange exact;
    int64_t own;
    TPlainRangeForm form;
    __int128 low, high;
  } kCases[] = {
      {"both ends plain", {3700, 5193}, 5000, TPlainRangeForm::kBetween, 3700, 5193},
      {"a pay below zero for a positive pay",
       {-493103, 100000},
       3500,
       TPlainRangeForm::kAtMost,
       0,
       100000},
      {"zero itself is a price", {0, 100000}, 3500, TPlainRangeForm::kBetween, 0, 100000},
      {"the only end below zero", {-1521, none}, 2500, TPlainRangeForm::kAny, 0, 0},
      {"past the 32-bit range above",
       {250001, kAbove32},
       400000,
       TPlainRangeForm::kFrom,
       250001,
       0},
      {"the 32-bit bound itself", {1, INT32_MAX}, 5, TPlainRangeForm::kBetween, 1, INT32_MAX},
      {"past the 32-bit range below a negative cost",
       {kBelow32, -10},
       -800,
       TPlainRangeForm::kAtMost,
       0,
       -10},
      // A subsidy (a negative cost) may be priced either side of zero.
      {"a negative cost's ends either side of zero",
       {-2000, 300},
       -800,
       TPlainRangeForm::kBetween,
       -2000,
       300},
      {"a zero cost keeps a negative end", {-50, 60}, 0, TPlainRangeForm::kBetween, -50, 60},
      {"open ends stay open", {none, none}, 5000, TPlainRangeForm::kAny, 0, 0},
      {"an open low end", {none, 7000}, 5000, TPlainRangeForm::kAtMost, 0, 7000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TPlainRange r = PlainRange(c.exact, c.own);
    EXPECT_EQ(r.Form, c.form);
    // Low has a meaning only in these two forms, so the 0 a row lists for an open low end is never
    // compared.
    if (r.Form == TPlainRangeForm::kBetween || r.Form == TPlainRangeForm::kFrom) {
      EXPECT_TRUE(r.Low == c.low);
    }
    if (r.Form == TPlainRangeForm::kBetween || r.Form == TPlainRangeForm::kAtMost) {
      EXPECT_TRUE(r.High == c.high);
    }
  }
}

}  // namespace
