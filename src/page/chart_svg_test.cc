#include "page/chart_svg.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/figures.h"
#include "page/axis.h"
#include "page/split_chart.h"
#include "page/sweep_chart.h"
#include "page_test_util.h"
#include "platform/translation.h"
#include "svg_test_util.h"

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The chart data of a shape's statistics, every count drawn.
TChartData DataOf(const TRunStats& stats) {
  TChartData data;
  data.First = stats.Counts.front().Drivers;
  data.Last = stats.Counts.back().Drivers;
  data.Best = stats.Best;
  data.Answer = stats.Best;
  for (const TCountStats& c : stats.Counts) {
    data.Counts.push_back(&c);
    for (double v : {c.MeanDayCost, c.Ci95Low, c.Ci95High}) data.Cost.Add(v);
    data.Split.Add(c.DriverPayPerDay + c.HiredPayPerDay + c.PenaltyPerDay);
  }
  data.Split.Add(0);
  return data;
}

// The answer's label stays inside the plot's width at either end of the
// axis, in both sizes: a label clamped to the chart's edge alone would
// reach into the margin the last count's label needs.
TEST(ChartSvg, TheAnswersLabelStaysAboveThePlot) {
  const TRunStats stats = ShapedStats({8, 13, 2500, 3500, 5000, 16, 52});
  for (const int32_t answer : {8, 20}) {
    for (const TChartSize& size : {kWideChart, kNarrowChart}) {
      SCOPED_TRACE(testing::Message() << answer << " at " << size.Width);
      TChartData data = DataOf(stats);
      data.Answer = answer;
      const TChartLayout layout = MakeChartLayout(data, size);
      const std::string svg = CostChartSvg(layout, data, "t", "cost");
      XMLDocument doc;
      ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
      int labels = 0;
      ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
        if (!HasClass(e, "answer-label")) return;
        ++labels;
        const double half = EstimateTextWidth(e.GetText(), size.Font) / 2;
        const double x = e.DoubleAttribute("x");
        EXPECT_GE(x - half, layout.Left - 0.01);
        EXPECT_LE(x + half, layout.Size.Width - layout.Right + 0.01);
      });
      EXPECT_EQ(labels, 1);
    }
  }
}

struct TBox {
  double Left, Right, Top, Bottom;
  bool Meets(const TBox& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
};

// A text's box as the axes estimate it: the estimated width from its anchor,
// one font size above its baseline.
TBox TextBox(const XMLElement& e, double font) {
  const double width = EstimateTextWidth(e.GetText(), font);
  const std::string anchor = e.Attribute("text-anchor");
  const double x = e.DoubleAttribute("x");
  const double left = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
  const double y = e.DoubleAttribute("y");
  return {left, left + width, y - font, y};
}

// The answer's ring and label leave every tick label readable: with the
// answer in the middle, at the first count (the plot's corner, where its
// ring meets the lowest amount and the first count) and at the last, over
// a few counts and over a million, in every size, on linear axes and on
// the log axes of an overview.
TEST(ChartSvg, TheAnswerCoversNoTickLabel) {
  const struct {
    int32_t first, count;
  } ranges[] = {{8, 13}, {0, 5}, {1, 60}, {0, 1000000}, {8, 999993}};
  for (const auto& r : ranges) {
    const TRunStats stats = ShapedStats({r.first, r.count, 2500, 3500, 5000, 16, 52});
    for (const int32_t answer : {stats.Best, r.first, r.first + r.count - 1}) {
      for (const auto& [size, log] : {std::pair{kWideChart, false}, std::pair{kNarrowChart, false},
                                      std::pair{kOverviewChart, false},
                                      std::pair{kOverviewChart, true}}) {
        SCOPED_TRACE(testing::Message() << r.first << "+" << r.count << " answer " << answer
                                        << " at " << size.Width << (log ? " log" : ""));
        TChartData data = DataOf(stats);
        data.Answer = answer;
        data.LogCounts = data.LogCost = log;
        const TChartLayout layout = MakeChartLayout(data, size);
        // Thinned as the page draws it, or a million marks would be drawn.
        const std::string svg =
            CostChartSvg(layout, ThinForWidth(data, layout, 1.5, false), "t", "cost");
        XMLDocument doc;
        ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
        std::vector<TBox> answer_boxes, ticks;
        ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
          const std::string name = e.Name();
          if (name == "circle" && HasClass(e, "answer-mark")) {
            const double cx = e.DoubleAttribute("cx"), cy = e.DoubleAttribute("cy");
            const double reach = e.DoubleAttribute("r") + 1.25;  // half the stroke
            answer_boxes.push_back({cx - reach, cx + reach, cy - reach, cy + reach});
          } else if (name == "text" && HasClass(e, "answer-label")) {
            answer_boxes.push_back(TextBox(e, size.Font));
          } else if (name == "text" && e.GetText() != nullptr &&
                     std::string_view(e.GetText()).find_first_of("0123456789") == 0) {
            ticks.push_back(TextBox(e, size.Font));
          }
        });
        ASSERT_EQ(answer_boxes.size(), 2u);
        EXPECT_GE(ticks.size(), 4u);
        for (const TBox& a : answer_boxes) {
          for (const TBox& t : ticks) {
            EXPECT_FALSE(a.Meets(t)) << "tick label at " << t.Left << "," << t.Bottom;
          }
        }
      }
    }
  }
}

// The close-up's band only where a span is given and reaches the axis,
// from the first count's slot to the last's, clipped to the axis.
TEST(ChartSvg, TheCloseUpsBandIsDrawnOnlyWhereGiven) {
  const TRunStats stats = ShapedStats({0, 6, 2500, 3500, 5000, 3, 52});
  const struct {
    int32_t first, last;
    bool drawn;
    int32_t from, to;  // the counts it covers
  } cases[] = {{0, -1, false, 0, 0}, {2, 3, true, 2, 3}, {-3, 1, true, 0, 1},
               {7, 9, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    TChartData data = DataOf(stats);
    if (c.first <= c.last) {
      data.SpanFirst = c.first;
      data.SpanLast = c.last;
    }
    const TChartLayout layout = MakeChartLayout(data, kWideChart);
    const std::string svg = CostChartSvg(layout, data, "t", "cost");
    XMLDocument doc;
    ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
    std::vector<const XMLElement*> bands;
    ForEachElement(doc.RootElement(), [&bands](const XMLElement& e) {
      if (HasClass(e, "close-up-span")) bands.push_back(&e);
    });
    ASSERT_EQ(bands.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const double slot = layout.Counts.SlotWidth();
    EXPECT_NEAR(bands[0]->DoubleAttribute("x"), layout.X(c.from) - slot / 2, 0.01);
    EXPECT_NEAR(bands[0]->DoubleAttribute("width"), (c.to - c.from + 1) * slot, 0.02);
  }
}

// A log cost axis only where every cost is positive and they spread over
// more than ten times; else the chart stays linear whatever it asks.
TEST(ChartSvg, ALogCostAxisOnlyForPositiveCostsSpreadWide) {
  const struct {
    double low, high;
    bool log;
  } cases[] = {{0.5, 100, true}, {100, 1001, true}, {100, 1000, false}, {100, 999, false},
               {0, 100, false}, {-5, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
    TChartData data;
    data.First = 1;
    data.Last = 1000;
    data.LogCost = true;
    data.Cost.Add(c.low);
    data.Cost.Add(c.high);
    EXPECT_EQ(MakeChartLayout(data, kOverviewChart).Cost.Log, c.log);
    data.LogCost = false;
    EXPECT_FALSE(MakeChartLayout(data, kOverviewChart).Cost.Log);
  }
}

// Thinning for a narrow chart keeps the first count, the answer and the
// best even when they sit side by side among a thousand counts.
TEST(ChartSvg, ThinningKeepsTheFirstCountBesideTheAnswer) {
  const TRunStats stats = ShapedStats({1, 1000, 2500, 3500, 5000, 600, 520});
  for (const int32_t answer : {2, 3}) {
    SCOPED_TRACE(answer);
    TChartData data = DataOf(stats);
    data.Answer = answer;
    data.Best = 2;
    const TChartLayout layout = MakeChartLayout(data, kNarrowChart);
    const TChartData thin = ThinForWidth(data, layout, 1.5, false);
    ASSERT_FALSE(thin.Counts.empty());
    EXPECT_LT(thin.Counts.size(), 400u);
    EXPECT_EQ(thin.Counts.front()->Drivers, 1);
    std::vector<int32_t> kept;
    for (const TCountStats* c : thin.Counts) kept.push_back(c->Drivers);
    for (const int32_t d : {2, answer}) {
      EXPECT_NE(std::find(kept.begin(), kept.end(), d), kept.end()) << d;
    }
  }
}

void ExpectTextsInside(const std::string& svg, const TChartSize& size);

// Every text of a sweep's chart lies inside it, at both sizes and in both
// languages: the count
// or cost labels beside the plot as much as the values along its foot,
// counts of one digit or of seven.
TEST(ChartSvg, SweepTextsStayInsideTheChart) {
  TSweepChartData one;
  one.Axes = {{TCostKind::kPenalty, 1000, 4000, 1000}};
  one.Points = {{8, 8, 9}, {1200000, 1199990, 1200010}, {15, 14, 16}, {15, 15, 15}};
  TSweepChartData two;
  two.Axes = {{TCostKind::kPenalty, 100000, 300000, 100000},
              {TCostKind::kHired, 2000, 5000, 1000}};
  for (int64_t n : {8, 8, 9, 9, 12, 13, 13, 14, 15, 15, 15, 16}) two.Points.push_back({n, n, n});
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    const ScopedMessageLanguage words(language);
    for (const TSweepChartData* sweep : {&one, &two}) {
      for (const TChartSize& size : {kWideChart, kNarrowChart}) {
        SCOPED_TRACE(testing::Message() << sweep->Axes.size() << " at " << size.Width);
        ExpectTextsInside(SweepChartSvg(*sweep, size, "t", "sweep"), size);
      }
    }
  }
}

void ExpectTextsInside(const std::string& svg, const TChartSize& size) {
  XMLDocument doc;
  ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
  int texts = 0;
  ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
    if (std::strcmp(e.Name(), "text") != 0 || e.GetText() == nullptr) return;
    ++texts;
    const double width = EstimateTextWidth(e.GetText(), size.Font);
    const double x = e.DoubleAttribute("x");
    const char* anchor = e.Attribute("text-anchor");
    const std::string_view at = anchor != nullptr ? anchor : "start";
    const double left = at == "end" ? x - width : at == "middle" ? x - width / 2 : x;
    EXPECT_GE(left, -0.01) << e.GetText();
    EXPECT_LE(left + width, size.Width + 0.01) << e.GetText();
  });
  EXPECT_GT(texts, 4);
}

// A sweep of one cost: each point's band spans its practically optimal
// counts whole, half a count beyond each end, and holds the optimum's step.
TEST(ChartSvg, SweepBandsSpanTheirCountsWhole) {
  TSweepChartData sweep;
  sweep.Axes = {{TCostKind::kPenalty, 1000, 4000, 1000}};
  sweep.Points = {{8, 8, 9}, {13, 12, 13}, {15, 14, 16}, {15, 15, 15}};
  const std::string svg = SweepChartSvg(sweep, kWideChart, "t", "sweep", {2500});
  XMLDocument doc;
  ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
  std::vector<double> heights, tops;
  std::vector<double> steps;  // the optimum's y, point by point
  ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
    if (HasClass(e, "sweep-band")) {
      heights.push_back(e.DoubleAttribute("height"));
      tops.push_back(e.DoubleAttribute("y"));
    }
    if (HasClass(e, "sweep-optimum")) {
      const std::string points = e.Attribute("points");
      for (std::size_t at = points.find(','); at != std::string::npos;
           at = points.find(',', at + 1)) {
        steps.push_back(std::stod(points.substr(at + 1)));
      }
    }
  });
  ASSERT_EQ(heights.size(), sweep.Points.size());
  ASSERT_EQ(steps.size(), 2 * sweep.Points.size());
  const double slot = heights.back();  // a band of one count
  ASSERT_GT(slot, 0);
  for (std::size_t i = 0; i < sweep.Points.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& p = sweep.Points[i];
    EXPECT_NEAR(heights[i], static_cast<double>(p.BandHigh - p.BandLow + 1) * slot, 0.02);
    EXPECT_GT(steps[2 * i], tops[i]);
    EXPECT_LT(steps[2 * i], tops[i] + heights[i]);
  }
  // The scenario's own penalty, 2,500, lies inside the sweep: it is marked.
  EXPECT_NE(svg.find("class=\"own-cost\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"answer-mark\""), std::string::npos);
}

}  // namespace

namespace {

// The value labels under a sweep's chart, with their x, left to right.
std::vector<std::pair<double, int64_t>> BottomLabels(const std::string& svg) {
  XMLDocument doc;
  EXPECT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
  std::vector<std::pair<double, int64_t>> labels;
  for (const XMLElement* e = doc.RootElement()->FirstChildElement("text"); e != nullptr;
       e = e->NextSiblingElement("text")) {
    // The values' labels are centred on their places; the axis's title is
    // bold, the side's labels end at the plot.
    if (std::string_view(e->Attribute("text-anchor")) != "middle" ||
        e->Attribute("font-weight") != nullptr || e->GetText() == nullptr) {
      continue;
    }
    // Grouped by no-break spaces, a true minus sign before a negative value.
    std::string digits = std::string_view(e->GetText()).starts_with("\u2212") ? "-" : "";
    for (const char* c = e->GetText(); *c != '\0'; ++c) {
      if ((*c >= '0' && *c <= '9') || *c == '-') digits += *c;
    }
    if (!digits.empty()) labels.emplace_back(e->DoubleAttribute("x"), std::stoll(digits));
  }
  return labels;
}

bool Round(int64_t value) {
  if (value == 0) return true;
  value = std::llabs(value);
  while (value % 10 == 0) value /= 10;
  return value == 1 || value == 2 || value == 25 || value == 5;
}

// A sweep's axis reads in round roubles whatever its step: its labels are
// the multiples of one round number between its ends, each at the place of
// its value among the points, and far enough apart to be read.
TEST(ChartSvg, SweepLabelsAreRoundWhateverTheStep) {
  const struct {
    int64_t from, to, step;
  } cases[] = {{1000, 9000, 80}, {1000, 9000, 375}, {1000, 5000, 80},
               {0, 100, 1},      {-500, 500, 7},    {2446, 2987, 5},
               {-2510, -10, 25}, {0, 400, 1},      {0, 90000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << ":" << c.step);
    TSweepChartData data;
    data.Axes.push_back({TCostKind::kPenalty, c.from, c.to, c.step});
    for (uint64_t i = 0; i < data.Axes[0].Points(); ++i) data.Points.push_back({16, 15, 17});
    for (const TChartSize& size : {kWideChart, kNarrowChart}) {
      const std::string svg = SweepChartSvg(data, size, "t", "sweep");
      const auto labels = BottomLabels(svg);
      ASSERT_GE(labels.size(), 2u) << svg.substr(0, 200);
      const int64_t spacing = labels[1].second - labels[0].second;
      EXPECT_TRUE(Round(spacing)) << spacing;
      // The least round number whose labels fit: the next finer one would
      // not (1, 2, 2.5, 5 times a power of ten; no 2.5 roubles).
      const double per_rouble =
          (labels[1].first - labels[0].first) / static_cast<double>(spacing);
      const int64_t last = c.from + static_cast<int64_t>(data.Axes[0].Points() - 1) * c.step;
      const double need = std::max(EstimateTextWidth(FormatInteger(c.from), size.Font),
                                   EstimateTextWidth(FormatInteger(last), size.Font)) +
                          kLabelGap * size.Font;
      int64_t power = 1;
      while (power * 10 <= spacing) power *= 10;
      int64_t finer = 0;
      if (spacing == power) finer = power / 2;
      if (spacing == 2 * power) finer = power;
      if (spacing * 10 == 25 * power) finer = 2 * power;
      if (spacing == 5 * power) finer = power >= 10 ? power * 25 / 10 : 2 * power;
      ASSERT_TRUE(spacing == power || spacing == 2 * power || spacing * 10 == 25 * power ||
                  spacing == 5 * power)
          << spacing;
      if (finer >= 1) {
        EXPECT_LT(static_cast<double>(finer) * per_rouble, need) << "finer " << finer;
      }
      // Every multiple between the ends, none left out at either.
      EXPECT_LT(labels.front().second - spacing, c.from);
      EXPECT_GT(labels.back().second + spacing, c.to);
      for (std::size_t k = 0; k < labels.size(); ++k) {
        const auto& [x, value] = labels[k];
        EXPECT_EQ(value % spacing, 0) << value;
        EXPECT_GE(value, c.from);
        EXPECT_LE(value, c.to);
        if (k > 0) {
          EXPECT_EQ(value - labels[k - 1].second, spacing);
          const double width = EstimateTextWidth(FormatInteger(value), size.Font);
          EXPECT_GE(x - labels[k - 1].first, width + kLabelGap * size.Font - 1e-6) << value;
        }
      }
      // Evenly spaced in pixels as in roubles: at the values' own places.
      if (labels.size() >= 3) {
        EXPECT_NEAR(labels[2].first - labels[1].first, labels[1].first - labels[0].first, 0.02);
      }
    }
  }
}

}  // namespace

namespace {

// The map writes each count once, inside its own region: the cell under
// each label's middle holds that count, and a region large enough for its
// label has one.
TEST(ChartSvg, TheMapWritesEachCountOnceInsideItsRegion) {
  TSweepChartData data;
  data.Axes.push_back({TCostKind::kPenalty, 1000, 40000, 1000});  // 40 rows
  data.Axes.push_back({TCostKind::kHired, 100, 4000, 100});       // 40 columns
  const auto optimum = [](std::size_t r, std::size_t c) {
    return static_cast<int64_t>(8 + (r + 2 * c) / 30);
  };
  for (std::size_t r = 0; r < 40; ++r) {
    for (std::size_t c = 0; c < 40; ++c) data.Points.push_back({optimum(r, c), 0, 0});
  }
  XMLDocument doc;
  const std::string svg = SweepChartSvg(data, kWideChart, "t", "sweep");
  ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
  // The plot: the cells' extent.
  double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
  std::vector<int64_t> written;
  ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
    if (HasClass(e, "sweep-cell")) {
      left = std::min(left, e.DoubleAttribute("x"));
      right = std::max(right, e.DoubleAttribute("x") + e.DoubleAttribute("width"));
      top = std::min(top, e.DoubleAttribute("y"));
      bottom = std::max(bottom, e.DoubleAttribute("y") + e.DoubleAttribute("height"));
    }
  });
  ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
    if (!HasClass(e, "cell-label")) return;
    const int64_t count = std::stoll(e.GetText());
    written.push_back(count);
    // The text's middle: its baseline sits 0.35 font below it.
    const double x = e.DoubleAttribute("x"), y = e.DoubleAttribute("y") - 0.35 * kWideChart.Font;
    const auto c = static_cast<std::size_t>((x - left) / (right - left) * 40);
    const auto r = static_cast<std::size_t>((bottom - y) / (bottom - top) * 40);
    EXPECT_EQ(optimum(r, c), count) << "at row " << r << ", column " << c;
  });
  std::sort(written.begin(), written.end());
  // 8 to 11 fill wide bands; each is written once.
  EXPECT_EQ(written, (std::vector<int64_t>{8, 9, 10, 11}));
}

double ContrastRatio(const std::string& a, const std::string& b) {
  const auto light = [](const std::string& hex) {
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    return RelativeLuminance(static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xff),
                             static_cast<int>(v & 0xff)) +
           0.05;
  };
  const double x = light(a), y = light(b);
  return std::max(x, y) / std::min(x, y);
}

// The map's shades: from a handful of optima to the legend's most, every
// two neighbours differ by an equal share of the ends' contrast (to within a
// fifth of it, the rounding of 8-bit colours), the darkest pair as much as the lightest;
// the count written on a shade stands out from it at 4.5:1.
TEST(ChartSvg, TheMapsShadesStepByEqualContrast) {
  for (const int64_t n : {2, 3, 5, 10, 20, 40}) {
    SCOPED_TRACE(testing::Message() << n << " optima");
    const double step = std::pow(kHeatEndsContrast, 1.0 / static_cast<double>(n - 1));
    EXPECT_GE(ContrastRatio(HeatColour(8, 8, 8 + n - 1), HeatColour(8 + n - 1, 8, 8 + n - 1)),
              kHeatEndsContrast);
    for (int64_t k = 8; k < 8 + n; ++k) {
      const std::string shade = HeatColour(k, 8, 8 + n - 1);
      const std::string text = DarkHeatColour(k, 8, 8 + n - 1) ? "#ffffff" : "#000000";
      EXPECT_GE(ContrastRatio(shade, text), 4.5) << shade;
      if (k == 8) continue;
      EXPECT_GE(ContrastRatio(HeatColour(k - 1, 8, 8 + n - 1), shade), 1 + (step - 1) * 0.8)
          << HeatColour(k - 1, 8, 8 + n - 1) << " / " << shade;
    }
  }
}

// The lines between the map's regions: every edge between two cells of
// different optima, and no other, on a map with a corner region, a band and
// an island of one cell.
TEST(ChartSvg, TheMapDrawsALineBetweenEveryTwoRegions) {
  TSweepChartData data;
  data.Axes.push_back({TCostKind::kPenalty, 1000, 5000, 1000});  // 5 rows
  data.Axes.push_back({TCostKind::kHired, 100, 600, 100});       // 6 columns
  const int64_t map[5][6] = {{8, 8, 9, 9, 9, 9},
                             {8, 8, 9, 9, 9, 9},
                             {10, 10, 10, 10, 10, 10},
                             {11, 11, 11, 12, 11, 11},
                             {11, 11, 11, 11, 11, 11}};
  for (const auto& row : map) {
    for (const int64_t optimum : row) data.Points.push_back({optimum, 0, 0});
  }
  std::size_t differing = 0;
  for (std::size_t r = 0; r < 5; ++r) {
    for (std::size_t c = 0; c < 6; ++c) {
      differing += (c + 1 < 6 && map[r][c] != map[r][c + 1]) + (r + 1 < 5 && map[r][c] != map[r + 1][c]);
    }
  }
  XMLDocument doc;
  const std::string svg = SweepChartSvg(data, kWideChart, "t", "sweep");
  ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
  // The plot: the cells' extent.
  TBox plot{INFINITY, -INFINITY, INFINITY, -INFINITY};
  std::string path;
  ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
    if (HasClass(e, "sweep-boundary")) path = e.Attribute("d");
    if (!HasClass(e, "sweep-cell")) return;
    const double x = e.DoubleAttribute("x"), y = e.DoubleAttribute("y");
    plot = {std::min(plot.Left, x), std::max(plot.Right, x + e.DoubleAttribute("width")),
            std::min(plot.Top, y), std::max(plot.Bottom, y + e.DoubleAttribute("height"))};
  });
  const double left = plot.Left, bottom = plot.Bottom;
  const double cell_w = (plot.Right - left) / 6, cell_h = (bottom - plot.Top) / 5;
  // The optimum of the cell holding a point of the plot.
  const auto optimum_at = [&](double x, double y) {
    const auto c = static_cast<std::size_t>((x - left) / cell_w);
    const auto r = static_cast<std::size_t>((bottom - y) / cell_h);
    return map[r][c];
  };
  std::size_t segments = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (const char* p = path.c_str();
       std::sscanf(p, "M%lf %lfL%lf %lf", &x1, &y1, &x2, &y2) == 4; p = std::strchr(p + 1, 'M')) {
    ++segments;
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const double dx = x1 == x2 ? cell_w / 4 : 0, dy = y1 == y2 ? cell_h / 4 : 0;
    EXPECT_NE(optimum_at(mx - dx, my - dy), optimum_at(mx + dx, my + dy)) << mx << "," << my;
    if (std::strchr(p + 1, 'M') == nullptr) break;
  }
  EXPECT_EQ(segments, differing);
}

// A map of rows x columns whose optimum steps up along the diagonal, as a
// sweep of the driver's pay against the penalty does: every step a line.
// Falling, it steps down instead, the greater count left of each upright
// line.
TSweepChartData StaircaseMap(std::size_t rows, std::size_t columns, int64_t per_step,
                             bool falling = false) {
  TSweepChartData data;
  data.Axes.push_back({TCostKind::kDriver, 1500, static_cast<int64_t>(1500 + 100 * (rows - 1)), 100});
  data.Axes.push_back(
      {TCostKind::kPenalty, 2000, static_cast<int64_t>(2000 + 250 * (columns - 1)), 250});
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const auto step = static_cast<int64_t>(c + rows - r) / per_step;
      data.Points.push_back({falling ? 40 - step : 8 + step, 0, 0});
    }
  }
  return data;
}

// The counts either side of a boundary label sit on its line, and the
// label meets no region's count, the scenario's ring, another label or the
// plot's edge: on maps of wide steps, of steps a cell wide (where most
// lines find no room and go unlabelled) and of two regions, in both sizes.
TEST(ChartSvg, TheMapsBoundaryLabelsSitOnTheirLinesClearOfEveryOtherText) {
  const struct {
    const char* name;
    TSweepChartData data;
    std::size_t least;  // labels at least, in the wide size
  } maps[] = {{"wide steps", StaircaseMap(26, 29, 4), 5},
              {"wide steps down", StaircaseMap(26, 29, 4, true), 5},
              {"steps a cell wide", StaircaseMap(26, 29, 1), 3},
              {"two regions", StaircaseMap(6, 6, 6), 1}};
  for (const auto& m : maps) {
    for (const TChartSize& size : {kWideChart, kNarrowChart}) {
      SCOPED_TRACE(testing::Message() << m.name << " at " << size.Width);
      const std::vector<int64_t> own = {m.data.Axes.front().At(m.data.Axes.front().Points() / 2),
                                        m.data.Axes.back().At(m.data.Axes.back().Points() / 2)};
      const std::string svg = SweepChartSvg(m.data, size, "t", "sweep", own);
      XMLDocument doc;
      ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
      TBox plot{INFINITY, -INFINITY, INFINITY, -INFINITY};
      std::vector<TBox> others, labels;
      std::vector<const XMLElement*> label_elements;
      ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
        if (HasClass(e, "sweep-cell")) {
          const double x = e.DoubleAttribute("x"), y = e.DoubleAttribute("y");
          plot = {std::min(plot.Left, x), std::max(plot.Right, x + e.DoubleAttribute("width")),
                  std::min(plot.Top, y), std::max(plot.Bottom, y + e.DoubleAttribute("height"))};
        } else if (HasClass(e, "cell-label")) {
          others.push_back(TextBox(e, size.Font));
        } else if (HasClass(e, "answer-under")) {
          const double reach = e.DoubleAttribute("r") + 2.5;  // half the white stroke
          const double cx = e.DoubleAttribute("cx"), cy = e.DoubleAttribute("cy");
          others.push_back({cx - reach, cx + reach, cy - reach, cy + reach});
        } else if (HasClass(e, "boundary-label")) {
          labels.push_back(TextBox(e, size.Font));
          label_elements.push_back(&e);
        }
      });
      if (size.Width == kWideChart.Width) {
        EXPECT_GE(labels.size(), m.least);
      }
      const std::size_t rows = m.data.Axes.front().Points(), columns = m.data.Axes.back().Points();
      const double cell_w = (plot.Right - plot.Left) / static_cast<double>(columns);
      const double cell_h = (plot.Bottom - plot.Top) / static_cast<double>(rows);
      const auto optimum_at = [&](double x, double y) -> int64_t {
        const auto c = static_cast<std::size_t>((x - plot.Left) / cell_w);
        const auto r = static_cast<std::size_t>((plot.Bottom - y) / cell_h);
        return r < rows && c < columns ? m.data.Points[r * columns + c].Optimum : -1;
      };
      std::set<std::string> said;
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const TBox& box = labels[i];
        const std::string text = label_elements[i]->GetText();
        EXPECT_TRUE(said.insert(text).second) << text << " twice";
        EXPECT_GE(box.Left, plot.Left);
        EXPECT_LE(box.Right, plot.Right);
        EXPECT_GE(box.Top, plot.Top);
        EXPECT_LE(box.Bottom, plot.Bottom);
        for (const TBox& o : others) EXPECT_FALSE(box.Meets(o)) << text;
        for (std::size_t k = i + 1; k < labels.size(); ++k) EXPECT_FALSE(box.Meets(labels[k])) << text;
        // The line under the label's middle parts the two counts it names:
        // left and right of an upright line as they stand, the less first
        // along a row.
        const int64_t first = std::stoll(text);
        const int64_t second = std::stoll(text.substr(text.find('|') + 1));
        const double x = label_elements[i]->DoubleAttribute("x");
        const double y = label_elements[i]->DoubleAttribute("y") - size.Font * 0.35;
        const bool across =
            optimum_at(x - cell_w / 4, y) == first && optimum_at(x + cell_w / 4, y) == second;
        const std::set<int64_t> along = {optimum_at(x, y - cell_h / 4), optimum_at(x, y + cell_h / 4)};
        EXPECT_TRUE(across || (first < second && along == std::set<int64_t>{first, second}))
            << text << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace

namespace {

// The split's bars: with room, 70 % of a count's slot, apart; narrower than
// 4 pixels, the whole slot, touching, with an outline of their own colour
// against seams.
TEST(ChartSvg, SplitBarsLeaveGapsOnlyWhereThereIsRoom) {
  for (const int32_t count : {13, 180, 1000}) {
    SCOPED_TRACE(count);
    const TRunStats stats = ShapedStats({1, count, 2500, 3500, 5000, count / 2.0, 52});
    const TChartData data = DataOf(stats);
    const TChartLayout layout = MakeChartLayout(data, kWideChart);
    const double slot = layout.Counts.SlotWidth();
    const bool room = slot >= 4;
    XMLDocument doc;
    const std::string svg = SplitChartSvg(layout, data, "t", "split");
    ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
    int bars = 0;
    ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
      const char* cls = e.Attribute("class");
      if (cls == nullptr || !std::string_view(cls).starts_with("part-")) return;
      ++bars;
      EXPECT_NEAR(e.DoubleAttribute("width"), slot * (room ? 0.7 : 1), 0.011) << slot;
      EXPECT_EQ(std::string_view(cls).ends_with(" thin"), !room) << slot;
    });
    EXPECT_GT(bars, 0);
  }
}

}  // namespace

namespace {

// Neighbouring points with the same band are drawn as one rect, and a band
// that changes at one end only starts a new one.
TEST(ChartSvg, EqualNeighbouringBandsAreDrawnAsOne) {
  TSweepChartData sweep;
  sweep.Axes = {{TCostKind::kPenalty, 1000, 4000, 1000}};
  sweep.Points = {{16, 15, 17}, {16, 15, 17}, {17, 15, 18}, {17, 15, 18}};
  const std::string svg = SweepChartSvg(sweep, kWideChart, "t", "sweep");
  XMLDocument doc;
  ASSERT_EQ(doc.Parse(svg.data(), svg.size()), tinyxml2::XML_SUCCESS);
  std::vector<std::pair<double, double>> bands;  // width, height
  ForEachElement(doc.RootElement(), [&](const XMLElement& e) {
    if (HasClass(e, "sweep-band")) bands.emplace_back(e.DoubleAttribute("width"), e.DoubleAttribute("height"));
  });
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_NEAR(bands[0].first, bands[1].first, 0.02);   // two points each
  EXPECT_NEAR(bands[0].second * 4, bands[1].second * 3, 0.05);  // 3 counts, then 4
}

}  // namespace
