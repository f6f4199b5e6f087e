#include "page/axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "messages/figures.h"

namespace {

constexpr double kFont = 12;

bool IsNice(double step) {
  const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double factor = step / power;
  for (double nice : {1.0, 2.0, 2.5, 5.0}) {
    if (std::fabs(factor - nice) < 1e-9) return true;
  }
  return false;
}

// The nice step below a nice step: 10 → 5, 5 → 2.5, 2.5 → 2, 2 → 1; a
// whole step goes from 5 to 2.
double FinerNiceStep(double step, bool whole = false) {
  const double factor = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  if (std::fabs(factor - 5) < 1e-9) return step * (whole && step < 10 ? 0.4 : 0.5);
  if (std::fabs(factor - 2.5) < 1e-9) return step * 0.8;
  return step * 0.5;
}

bool IsMultiple(double value, double step) {
  const double ratio = value / step;
  return std::fabs(ratio - std::round(ratio)) < 1e-6;
}

TEST(NiceStep, IsTheSmallestOneTwoTwoAndAHalfOrFiveTimesAPowerOfTenNotBelow) {
  const struct {
    double step, nice, whole;  // whole: the step of a count axis
  } cases[] = {
      {1, 1, 1},           {1.01, 2, 2},         {2, 2, 2},          {2.01, 2.5, 5},
      {2.5, 2.5, 5},       {2.6, 5, 5},          {5, 5, 5},          {7, 10, 10},
      {10, 10, 10},        {20.5, 25, 25},       {25, 25, 25},       {25.1, 50, 50},
      {1000, 1000, 1000},  {0.003, 0.005, 0.005}, {0.0021, 0.0025, 0.005},
      {0.1, 0.1, 0.1},     {1.2e-7, 2e-7, 2e-7}, {3e17, 5e17, 5e17}, {2.2e17, 2.5e17, 2.5e17},
      {9.9e18, 1e19, 1e19}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(NiceStepAtLeast(c.step), c.nice) << c.step;
    EXPECT_DOUBLE_EQ(NiceStepAtLeast(c.step, true), c.whole) << c.step;
  }
}

TEST(ValueAxis, StepsThroughTwoAndAHalfAsTheSpanGrows) {
  // 300 px at 12 px holds twelve intervals of 24 px.
  const struct {
    double low, high, step;
    const char* second_label;
  } cases[] = {
      {0, 12, 1, "1"},           {0, 24, 2, "2"},          {0, 30, 2.5, "2,5"},
      {0, 60, 5, "5"},           {0, 120, 10, "10"},       {0, 300, 25, "25"},
      {0, 3, 0.25, "0,25"},      {0, 0.3, 0.025, "0,025"}, {43000, 46000, 250, "43\u00A0250"},
      {0, 3e6, 250000, "250\u00A0000"},
      {0.5, 24.5, 2.5, "2,5"},  // 2 rounds out to 13 intervals: one too many
  };
  for (const auto& c : cases) {
    const TValueAxis axis = MakeValueAxis(c.low, c.high, 300, kFont);
    EXPECT_DOUBLE_EQ(axis.Step, c.step) << c.low << ".." << c.high;
    ASSERT_GE(axis.Ticks.size(), 2u);
    EXPECT_EQ(axis.Ticks[1].Label, c.second_label) << c.low << ".." << c.high;
  }
}

TEST(CountAxis, StepsThroughTwentyFiveButNeverTwoAndAHalf) {
  std::set<int64_t> steps;
  for (int32_t last = 9; last <= 20000; last += 7) {
    steps.insert(MakeCountAxis(1, last, 880, kFont).Step);
  }
  EXPECT_TRUE(steps.count(25)) << "no step of 25";
  EXPECT_TRUE(steps.count(2));
  EXPECT_TRUE(steps.count(5));
}

struct CountCase {
  int32_t first;
  int32_t last;
  double length;
};

// From two counts to a thousand, at the chart's width and at a narrow one,
// with signs and with the widest numbers a count can have.
const CountCase kCountCases[] = {
    {8, 9, 880},
    {8, 10, 880},
    {8, 17, 880},
    {8, 64, 880},
    {1, 1000, 880},
    {-500, 499, 880},
    {-57, -1, 880},
    {8, 20, 300},
    {1, 1000, 300},
    {0, 56, 120},
    {2147482648, 2147483647, 880},
    {-2147483647 - 1, -2147482649, 880},
    {-2147483647 - 1, 2147483647, 880},
};

// The table above, and every range length up to 1,200 counts at two
// widths: the steps jump by 2 and 2.5, so faults show near the switch points.
std::vector<CountCase> CountCasesAndSweep() {
  std::vector<CountCase> cases(std::begin(kCountCases), std::end(kCountCases));
  for (int32_t last = 9; last <= 1208; ++last) {
    cases.push_back({8, last, 880});
    cases.push_back({-last, 0, 450});
  }
  return cases;
}

void ExpectNiceLabelsApart(const CountCase& c) {
  const TCountAxis axis = MakeCountAxis(c.first, c.last, c.length, kFont);
  ASSERT_FALSE(axis.Ticks.empty());
  EXPECT_TRUE(IsNice(static_cast<double>(axis.Step))) << axis.Step;
  for (std::size_t i = 0; i < axis.Ticks.size(); ++i) {
    const TTick& tick = axis.Ticks[i];
    EXPECT_GE(tick.Value, c.first);
    EXPECT_LE(tick.Value, c.last);
    EXPECT_EQ(static_cast<int64_t>(tick.Value) % axis.Step, 0) << tick.Label;
    EXPECT_DOUBLE_EQ(tick.Position, axis.At(static_cast<int64_t>(tick.Value)));
    if (i == 0) continue;
    const TTick& left = axis.Ticks[i - 1];
    const double room =
        (EstimateTextWidth(left.Label, kFont) + EstimateTextWidth(tick.Label, kFont)) / 2 +
        kLabelGap * kFont;
    EXPECT_GE(tick.Position - left.Position, room) << left.Label << " / " << tick.Label;
  }
}

TEST(CountAxis, LabelsAreNiceAndNeverOverlap) {
  for (const CountCase& c : CountCasesAndSweep()) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " on " << c.length);
    ExpectNiceLabelsApart(c);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(CountAxis, ThinsOutOnlyAsFarAsTheLabelsNeed) {
  // Few counts keep every label; many keep one every nice step, the finest
  // step whose labels fit.
  EXPECT_EQ(MakeCountAxis(8, 9, 880, kFont).Ticks.size(), 2u);
  EXPECT_EQ(MakeCountAxis(8, 20, 880, kFont).Ticks.size(), 13u);
  for (const CountCase& c : CountCasesAndSweep()) {
    const TCountAxis axis = MakeCountAxis(c.first, c.last, c.length, kFont);
    if (axis.Step == 1) continue;
    const double finer = FinerNiceStep(static_cast<double>(axis.Step), true);
    const double widest = std::max(EstimateTextWidth(axis.Ticks.front().Label, kFont),
                                   EstimateTextWidth(axis.Ticks.back().Label, kFont));
    ASSERT_LT(finer * axis.SlotWidth(), widest + kLabelGap * kFont)
        << c.first << ".." << c.last << " step " << axis.Step;
  }
}

struct ValueCase {
  double low;
  double high;
  double length;
};

const ValueCase kValueCases[] = {
    {43547, 52495, 300},  // the example's daily costs
    {-20944, 27740, 300}, {-30000, 0, 220},    {0, 2.5e6, 220},          {0.0012, 0.0013, 300},
    {-0.014, 0.027, 300}, {1e15, 4.3e18, 300}, {-4e18, 4e18, 220},       {5, 5, 300},
    {0, 0, 300},          {-3, -3, 220},       {1e18, 1e18 + 4096, 300}, {62137, 62138, 300},
    {43000, 53000, 40},
};

TEST(ValueAxis, HoldsTheDataWithNiceTicksFarEnoughApart) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " on " << c.length);
    const TValueAxis axis = MakeValueAxis(c.low, c.high, c.length, kFont);
    EXPECT_LE(axis.Low, c.low);
    EXPECT_GE(axis.High, c.high);
    EXPECT_LT(axis.Low, axis.High);
    EXPECT_TRUE(IsNice(axis.Step)) << axis.Step;
    ASSERT_GE(axis.Ticks.size(), 2u);
    EXPECT_DOUBLE_EQ(axis.Ticks.front().Value, axis.Low);
    EXPECT_DOUBLE_EQ(axis.Ticks.back().Value, axis.High);
    if (c.length >= 200) {
      EXPECT_GE(axis.Ticks.size(), 4u);
    }
    std::set<std::string> labels;
    for (std::size_t i = 0; i < axis.Ticks.size(); ++i) {
      const TTick& tick = axis.Ticks[i];
      EXPECT_TRUE(IsMultiple(tick.Value, axis.Step)) << tick.Value;
      EXPECT_NEAR(tick.Position, axis.At(tick.Value), 1e-6);
      EXPECT_TRUE(labels.insert(tick.Label).second) << "twice: " << tick.Label;
      if (i > 0) {
        EXPECT_GE(tick.Position - axis.Ticks[i - 1].Position, kValueTickSpacing * kFont - 1e-9);
      }
    }
  }
}

TEST(ValueAxis, HasAsManyTicksAsFit) {
  for (const ValueCase& c : kValueCases) {
    // A range below a billionth of the amounts is widened first.
    if (c.high - c.low <= std::max(std::fabs(c.low), std::fabs(c.high)) * 1e-9) continue;
    const TValueAxis axis = MakeValueAxis(c.low, c.high, c.length, kFont);
    const double finer = FinerNiceStep(axis.Step);
    const double span = std::ceil(c.high / finer) * finer - std::floor(c.low / finer) * finer;
    EXPECT_LT(finer * c.length / span, kValueTickSpacing * kFont)
        << c.low << ".." << c.high << " step " << axis.Step;
  }
}

TEST(ValueAxis, LabelsShowTheStepsDecimalsOnly) {
  const TValueAxis money = MakeValueAxis(43547, 52495, 300, kFont);
  EXPECT_EQ(money.Ticks.front().Label, "43\u00A0000");
  const TValueAxis small = MakeValueAxis(-0.014, 0.027, 300, kFont);
  EXPECT_EQ(small.Ticks.front().Label, "\u22120,015");
  for (const TTick& tick : small.Ticks) {
    if (tick.Value == 0) {
      EXPECT_EQ(tick.Label, "0,000");
    }
  }
}

// A log axis of amounts runs from the power of ten at or below the least
// to the one at or above the greatest, two at least, with a tick at every
// power, or every second or fifth where a tick a power would crowd; the top
// then rounded up to a labelled power. Labels show the decimals of powers
// below one only.
TEST(LogValueAxis, TicksAtPowersOfTenFarEnoughApart) {
  const struct {
    double low, high, length;
    double axis_low, axis_high;
    std::vector<std::string> labels;
  } cases[] = {
      {48230, 2.5e9, 240, 1e4, 1e10,
       {"10\u00a0000", "100\u00a0000", "1\u00a0000\u00a0000", "10\u00a0000\u00a0000",
        "100\u00a0000\u00a0000", "1\u00a0000\u00a0000\u00a0000", "10\u00a0000\u00a0000\u00a0000"}},
      // Six decades in 100 pixels: every second power.
      {20000, 9e9, 100, 1e4, 1e10, {"10\u00a0000", "1\u00a0000\u00a0000", "100\u00a0000\u00a0000",
                                    "10\u00a0000\u00a0000\u00a0000"}},
      // Five decades in 100 pixels: every second, the top rounded up.
      {20000, 9e8, 100, 1e4, 1e10, {"10\u00a0000", "1\u00a0000\u00a0000", "100\u00a0000\u00a0000",
                                    "10\u00a0000\u00a0000\u00a0000"}},
      // Within one decade: it and the next.
      {200, 300, 240, 100, 1000, {"100", "1\u00a0000"}},
      {100, 1000, 240, 100, 1000, {"100", "1\u00a0000"}},
      {0.05, 20, 240, 0.01, 100, {"0,01", "0,1", "1", "10", "100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " in " << c.length);
    const TValueAxis axis = MakeLogValueAxis(c.low, c.high, c.length, kFont);
    EXPECT_TRUE(axis.Log);
    EXPECT_DOUBLE_EQ(axis.Low, c.axis_low);
    EXPECT_DOUBLE_EQ(axis.High, c.axis_high);
    std::vector<std::string> labels;
    for (const TTick& tick : axis.Ticks) labels.push_back(tick.Label);
    EXPECT_EQ(labels, c.labels);
    ASSERT_FALSE(axis.Ticks.empty());
    EXPECT_NEAR(axis.Ticks.front().Position, 0, 1e-9);
    EXPECT_NEAR(axis.Ticks.back().Position, c.length, 1e-9);
    for (std::size_t i = 1; i < axis.Ticks.size(); ++i) {
      EXPECT_GE(axis.Ticks[i].Position - axis.Ticks[i - 1].Position,
                kValueTickSpacing * kFont - 1e-9);
    }
    // Amounts below the axis sit at its foot; the data within it.
    EXPECT_DOUBLE_EQ(axis.At(c.axis_low / 10), 0);
    EXPECT_GE(axis.At(c.low), 0);
    EXPECT_LE(axis.At(c.high), c.length + 1e-9);
  }
}

// A log axis of counts labels the first count, then the powers of ten and
// the twos and fives between as they fit: none meets another, the powers
// win over the twos and fives, and on a long axis every one is there.
TEST(LogCountAxis, LabelsThePowersFirstAndNeverOverlap) {
  const struct {
    int32_t first, last;
    double length;
    std::vector<double> must, never;  // labelled, and not
  } cases[] = {
      {8, 1000000, 4000, {8, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 1e4, 2e4, 5e4, 1e5, 2e5,
                          5e5, 1e6}, {}},
      // The first count crowds 10 out, and 100 keeps 50 out.
      {8, 1000000, 230, {8, 100}, {10, 50}},
      // The first count a power: labelled once.
      {10, 1000, 600, {10, 100, 1000}, {}},
      {0, 5, 300, {0, 1, 2, 5}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " in " << c.length);
    const TCountAxis axis = MakeLogCountAxis(c.first, c.last, c.length, kFont);
    EXPECT_TRUE(axis.Log);
    std::set<double> labelled;
    for (std::size_t i = 0; i < axis.Ticks.size(); ++i) {
      const TTick& tick = axis.Ticks[i];
      labelled.insert(tick.Value);
      EXPECT_EQ(tick.Label, FormatInteger(static_cast<int64_t>(tick.Value)));
      EXPECT_DOUBLE_EQ(tick.Position, axis.At(static_cast<int64_t>(tick.Value)));
      if (i == 0) continue;
      const TTick& before = axis.Ticks[i - 1];
      EXPECT_LT(before.Value, tick.Value);
      const double room = (EstimateTextWidth(before.Label, kFont) + EstimateTextWidth(tick.Label, kFont)) / 2 +
                          kLabelGap * kFont;
      EXPECT_GE(tick.Position - before.Position, room - 1e-9) << before.Label << " and " << tick.Label;
    }
    for (const double v : c.must) EXPECT_TRUE(labelled.count(v)) << v;
    for (const double v : c.never) EXPECT_FALSE(labelled.count(v)) << v;
    // The slots narrow towards the last, whose width is the axis's slot.
    for (const int32_t n : {c.first, c.first + 1, (c.first + c.last) / 2, c.last - 1}) {
      EXPECT_GT(axis.Edge(n + 1) - axis.Edge(n), axis.Edge(n + 2) - axis.Edge(n + 1) - 1e-9) << n;
      EXPECT_LE(axis.SlotWidth(), axis.Edge(n + 1) - axis.Edge(n) + 1e-9) << n;
    }
    EXPECT_NEAR(axis.SlotWidth(), axis.Length - axis.Edge(c.last), 1e-9);
    EXPECT_GT(axis.SlotWidth(), 0);
    EXPECT_NEAR(axis.Edge(c.first), 0, 1e-9);
    EXPECT_NEAR(axis.Edge(c.last + 1.0), axis.Length, 1e-9);
  }
}

}  // namespace
