/*
 * Checks the companion page as a reader would receive it: each test builds the whole HTML string
 * from shaped statistics, then looks for text in it or measures its charts. For the charts,
 * SvgParts cuts the inline SVG out, ParseCharts parses it with tinyxml2 and collects titles, marks
 * and bars, and the tests compare coordinates with the statistics. The collected pointers lead
 * into the caller's docs vector, which must outlive them. The cost chart is docs[0], since the
 * page writes it before the split.
 */
#include "report/companion_page.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page_test_util.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "sim/exact_analysis.h"
#include "test_util.h"

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Holds the five characters that HTML text or attributes treat specially, so an escape left out
// for one of them shows up.
const char kHostileName[] = "a<b>&\"c'.htm";

// The inline SVG parts of a page, each a whole XML document.
std::vector<std::string> SvgParts(const std::string& html) {
  std::vector<std::string> parts;
  for (std::size_t start = html.find("<svg"); start != std::string::npos;
       start = html.find("<svg", start + 1)) {
    const std::size_t end = html.find("</svg>", start);
    if (end == std::string::npos) break;
    // The 6 is the length of the closing tag: with start 100 and end 250 the part is 156
    // characters long.
    parts.push_back(html.substr(start, end + 6 - start));
  }
  return parts;
}

// Visits element, its descendants and then its later siblings, parents before children, which is
// document order. A null element ends the walk, so a document without a root is not visited.
void ForEachElement(const XMLElement* element, const std::function<void(const XMLElement&)>& f) {
  for (; element != nullptr; element = element->NextSiblingElement()) {
    f(*element);
    ForEachElement(element->FirstChildElement(), f);
  }
}

// Both sides are padded with spaces so that whole words match: count is found in "count best" but
// not in "count-label". A missing attribute means no class.
bool HasClass(const XMLElement& element, std::string_view name) {
  const char* classes = element.Attribute("class");
  if (classes == nullptr) return false;
  std::string padded = " ";
  padded.append(classes).append(" ");
  std::string word = " ";
  word.append(name).append(" ");
  return padded.find(word) != std::string::npos;
}

struct ParsedCharts {
  std::vector<std::string> titles;
  std::vector<const XMLElement*> marks;  // class "count", in document order
  std::vector<const XMLElement*> parts;  // the split's bars
};

// Parses every SVG part of html into docs (which own the elements).
ParsedCharts ParseCharts(const std::string& html, std::vector<XMLDocument>& docs) {
  ParsedCharts charts;
  const std::vector<std::string> svgs = SvgParts(html);
  // The vector gets its full size before the first Parse, as an XMLDocument cannot be copied and
  // the collected pointers need it to stay where it is.
  docs = std::vector<XMLDocument>(svgs.size());
  for (std::size_t i = 0; i < svgs.size(); ++i) {
    EXPECT_EQ(docs[i].Parse(svgs[i].data(), svgs[i].size()), tinyxml2::XML_SUCCESS)
        << docs[i].ErrorStr();
    const XMLElement* root = docs[i].RootElement();
    if (root == nullptr) continue;
    if (const XMLElement* title = root->FirstChildElement("title")) {
      // GetText is null for an empty title, and a std::string must not be built from null.
      charts.titles.push_back(title->GetText() == nullptr ? "" : title->GetText());
    }
    ForEachElement(root, [&charts](const XMLElement& e) {
      if (HasClass(e, "count")) charts.marks.push_back(&e);
      if (std::string_view(e.Name()) == "rect" && e.Attribute("class") != nullptr &&
          std::string_view(e.Attribute("class")).starts_with("part-")) {
        charts.parts.push_back(&e);
      }
    });
  }
  return charts;
}

// The first two numbers are the lowest count and how many counts there are, in steps of one: 8 and
// 13 give 8 to 20, -5 and 20 give -5 to 14.
const TStatsShape kTwo{8, 2, 2500, 3500, 5000, 16, 52};
const TStatsShape kExample{8, 13, 2500, 3500, 5000, 16, 52};
const TStatsShape kThousand{1, 1000, 2500, 3500, 5000, 600, 520};
// Negative pay for permanent drivers and for unserved orders: the parts
// of one count have both signs.
const TStatsShape kNegative{-5, 20, -1500, 3500, -800, 4, 52};

TEST(CompanionPage, ChartsAreWellFormedXmlWithEveryScenarioTextEscaped) {
  // The report name as the scenario gives it (UTF-8 here, windows-1251 in
  // the scenario) and as a reader of the page sees it.
  const struct {
    std::string name, shown;
  } cases[] = {{kHostileName, kHostileName},
               {"отчёт «итог» №1.htm", "отчёт «итог» №1.htm"},
               {"x\x01y\x7f.htm", "x\uFFFDy\uFFFD.htm"}};
  // In the third case the control bytes 0x01 and 0x7F are expected as replacement characters; XML
  // 1.0 forbids the first even as a character reference.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html =
        CompanionPageHtml(ShapedScenario(kExample, c.name), ShapedStats(kExample));
    std::vector<XMLDocument> docs;
    // Parsing decodes the entities, so the titles are compared with the name as shown; a title
    // escaped twice would not match for the hostile name.
    const ParsedCharts charts = ParseCharts(html, docs);
    ASSERT_EQ(charts.titles.size(), 2u);
    for (const std::string& title : charts.titles) {
      EXPECT_NE(title.find(c.shown), std::string::npos) << title;
    }
    // The cast matters where char is signed: the UTF-8 byte 0xD0 would otherwise be -48 and count
    // as a control byte.
    for (char byte : html) {
      EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 && byte != '\n') << int{byte};
    }
  }
  const std::string html =
      CompanionPageHtml(ShapedScenario(kExample, kHostileName), ShapedStats(kExample));
  // A raw fragment of the name would mean that some place on the page left out the escape; the
  // last check wants the fully escaped form present.
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("&\""), std::string::npos);
  EXPECT_EQ(html.find("\"c'"), std::string::npos);
  EXPECT_NE(html.find("a&lt;b&gt;&amp;&quot;c&#39;.htm"), std::string::npos);
}

TEST(CompanionPage, EveryCountHasOneMarkAndTheBestIsLowest) {
  for (const TStatsShape& shape : {kTwo, kExample, kThousand, kNegative}) {
    SCOPED_TRACE(testing::Message() << shape.Count << " counts from " << shape.First);
    const TRunStats stats = ShapedStats(shape);
    std::vector<XMLDocument> docs;
    const ParsedCharts charts =
        ParseCharts(CompanionPageHtml(ShapedScenario(shape, "r"), stats), docs);
    ASSERT_EQ(charts.marks.size(), stats.Counts.size());
    int bests = 0;
    double lowest = -INFINITY;  // the greatest y: the page's y runs downwards
    for (std::size_t i = 0; i < charts.marks.size(); ++i) {
      const XMLElement& mark = *charts.marks[i];
      EXPECT_EQ(mark.IntAttribute("data-drivers", -1), stats.Counts[i].Drivers);
      lowest = std::max(lowest, mark.DoubleAttribute("cy"));
      if (HasClass(mark, "best")) {
        ++bests;
        EXPECT_EQ(stats.Counts[i].Drivers, stats.Best);
      }
    }
    EXPECT_EQ(bests, 1);
    // A second pass, since lowest is final only after the first has read all marks. A tie passes:
    // another count may lie at the same height as the best.
    for (const XMLElement* mark : charts.marks) {
      if (HasClass(*mark, "best")) {
        EXPECT_DOUBLE_EQ(mark->DoubleAttribute("cy"), lowest);
      }
    }
  }
}

// The shaded runs of near-best counts cover those counts' marks, from the
// first count of each run to its last, and no other count's.
TEST(CompanionPage, NearBestShadingCoversExactlyTheNearBestCounts) {
  TRunStats stats = ShapedStats(kExample);  // counts 8 to 20
  // Three separate runs: a single count at the left edge, 14 to 17 around the best count 15, and a
  // single 19 with unshaded neighbours on both sides.
  for (TCountStats& c : stats.Counts) {
    c.NearBest = c.Drivers == 8 || (c.Drivers >= 14 && c.Drivers <= 17) || c.Drivers == 19;
  }
  std::vector<XMLDocument> docs;
  const ParsedCharts charts =
      ParseCharts(CompanionPageHtml(ShapedScenario(kExample, "r"), stats), docs);
  std::vector<std::pair<double, double>> shaded;
  ForEachElement(docs.at(0).RootElement(), [&shaded](const XMLElement& e) {
    if (!HasClass(e, "near-best")) return;
    const double x = e.DoubleAttribute("x");
    shaded.emplace_back(x, x + e.DoubleAttribute("width"));
  });
  EXPECT_EQ(shaded.size(), 3u);
  ASSERT_EQ(charts.marks.size(), stats.Counts.size());
  for (std::size_t i = 0; i < stats.Counts.size(); ++i) {
    const double cx = charts.marks[i]->DoubleAttribute("cx");
    const bool covered = std::any_of(shaded.begin(), shaded.end(), [cx](const auto& run) {
      // Strict bounds: a run of one count must still have width on both sides of its mark.
      return run.first < cx && cx < run.second;
    });
    EXPECT_EQ(covered, stats.Counts[i].NearBest) << stats.Counts[i].Drivers;
  }
}

// The split's bars of one count: x centre, then the parts as drawn.
std::map<long, std::vector<const XMLElement*>> BarsByCount(const ParsedCharts& charts) {
  // Bars of one count share a centre, so it serves as the key, in tenths of a pixel to absorb
  // rounding: x 100.25 with width 8.5 gives centre 104.5 and key 1045. The map's order runs left
  // to right, and document order is kept within a key.
  std::map<long, std::vector<const XMLElement*>> bars;
  for (const XMLElement* part : charts.parts) {
    const double centre = part->DoubleAttribute("x") + part->DoubleAttribute("width") / 2;
    bars[std::lround(centre * 10)].push_back(part);
  }
  return bars;
}

TEST(CompanionPage, SplitStacksPositivePartsUpAndNegativeOnesDown) {
  const TRunStats stats = ShapedStats(kNegative);
  std::vector<XMLDocument> docs;
  const ParsedCharts charts =
      ParseCharts(CompanionPageHtml(ShapedScenario(kNegative, "r"), stats), docs);
  const auto bars = BarsByCount(charts);
  ASSERT_EQ(bars.size(), stats.Counts.size());
  std::size_t i = 0;
  // Both are learned from the first bar, then hold for the whole chart. With zero at 200 and 0.01
  // pixels per rouble, parts of -3000, 1000 and -500 should span 200 to 230, 190 to 200 and 230 to
  // 235.
  double zero = NAN, scale = NAN;  // the zero line's y; pixels per rouble
  for (const auto& [centre, parts] : bars) {
    const TCountStats& c = stats.Counts[i++];
    const double values[] = {c.DriverPayPerDay, c.HiredPayPerDay, c.PenaltyPerDay};
    double up = NAN, down = NAN;  // where the next positive / negative part starts
    std::size_t p = 0;
    for (double value : values) {
      // A part of zero has no bar, so p must not advance for it.
      if (value == 0) continue;
      ASSERT_LT(p, parts.size());
      const XMLElement& rect = *parts[p++];
      const double y = rect.DoubleAttribute("y"), height = rect.DoubleAttribute("height");
      if (std::isnan(scale)) scale = height / std::fabs(value);
      EXPECT_NEAR(height, std::fabs(value) * scale, 0.02) << c.Drivers;
      if (value > 0) {
        // The first positive part of a count starts at the zero line. If that is still unknown,
        // the part's own lower edge is taken, which becomes the zero line at the end of the loop
        // body.
        if (std::isnan(up)) up = std::isnan(zero) ? y + height : zero;
        EXPECT_NEAR(y + height, up, 0.02) << c.Drivers;
        up = y;
      } else {
        if (std::isnan(down)) down = std::isnan(zero) ? y : zero;
        EXPECT_NEAR(y, down, 0.02) << c.Drivers;
        down = y + height;
      }
      if (std::isnan(zero)) zero = value > 0 ? y + height : y;
    }
    EXPECT_EQ(p, parts.size());
  }
}

TEST(CompanionPage, AnswerComesFirst) {
  TRunStats stats = ShapedStats(kExample);
  const TScenario scenario = ShapedScenario(kExample, "r");
  std::string html = CompanionPageHtml(scenario, stats);
  const std::size_t answer = html.find("<strong id=\"best\">15</strong>");
  ASSERT_NE(answer, std::string::npos);
  EXPECT_LT(answer, html.find("<svg"));
  EXPECT_NE(html.find("18446744073709551615"), std::string::npos);
  EXPECT_NE(html.find("примерно 156 недель"), std::string::npos);
  EXPECT_NE(html.find("15, 16"), std::string::npos);  // the near-best set
  // With no long run and more than one batch, an empty suggestion must switch the wording to
  // practically equal and drop the number of weeks.
  stats.SuggestedWeeks.reset();
  html = CompanionPageHtml(scenario, stats);
  EXPECT_NE(html.find("практически равны"), std::string::npos);
  EXPECT_EQ(html.find("примерно"), std::string::npos);
}

TEST(CompanionPage, SummaryHasOneRowPerCountAndHighlightsTheBest) {
  const TRunStats stats = ShapedStats(kThousand);
  const std::string html = CompanionPageHtml(ShapedScenario(kThousand, "r"), stats);
  // Goes to the summary table first, then to its body, which keeps the heading row out of the
  // count.
  const std::size_t body = html.find("<tbody>", html.find("class=\"summary\""));
  const std::string rows = html.substr(body, html.find("</tbody>", body) - body);
  std::size_t count = 0;
  for (std::size_t at = rows.find("<tr"); at != std::string::npos; at = rows.find("<tr", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, stats.Counts.size());
  const std::size_t best = rows.find("<tr class=\"best\">");
  ASSERT_NE(best, std::string::npos);
  EXPECT_EQ(rows.find("<tr class=\"best\">", best + 1), std::string::npos);
  const std::string expected = "<tr class=\"best\"><th>599</th>";
  EXPECT_EQ(rows.substr(best, expected.size()), expected);
}

TEST(CompanionPage, IsSavedUnderItsNameOrFailsLikeTheReport) {
  TempDir dir;
  const TScenario scenario = ShapedScenario(kTwo, "r");
  const TRunStats stats = ShapedStats(kTwo);
  WriteCompanionPage(dir / "страница.html", scenario, stats);
  // Building the page again must give the same bytes, so nothing in it may depend on the time or
  // the moment of the call.
  EXPECT_EQ(ReadFile(dir / "страница.html"), CompanionPageHtml(scenario, stats));
  EXPECT_THROW(WriteCompanionPage(dir / "missing/page.html", scenario, stats), CreateError);
}

// The long run of the shaped statistics: each count's mean, to the
// seventh of a rouble, with the run's best as its optimum.
TLongRun LongRunOf(const TRunStats& stats) {
  TLongRun run;
  run.First = stats.Counts.front().Drivers;
  // Costs are kept as whole sevenths: a mean of 100.5 becomes llround(703.5) = 704, which is about
  // 100.57 roubles.
  run.Denominator = 7;
  for (const TCountStats& c : stats.Counts) {
    run.CostSums.push_back(static_cast<__int128>(std::llround(c.MeanDayCost * 7)));
    run.PracticallyOptimal.push_back(c.Drivers == stats.Best);
  }
  // A position, not a driver count: best 15 with first 8 gives 7. This relies on the counts being
  // consecutive.
  run.Optimum = static_cast<std::size_t>(stats.Best - run.First);
  return run;
}

TEST(CompanionPage, WeeksWordingSaysWhatTheNumberPromises) {
  const TScenario scenario = ShapedScenario(kExample, "r");
  const TRunStats shaped = ShapedStats(kExample);
  // stats.LongRun is a plain pointer, so long_run is declared outside the loop and outlives the
  // copies that point to it.
  const TLongRun long_run = LongRunOf(shaped);
  // Suggestions of 52 and 53 against 52 simulated weeks test both sides of the boundary between
  // enough weeks and too few, with and without a long run.
  const struct {
    bool long_run;
    std::optional<int64_t> weeks;  // suggested; the run has 52
    int64_t batches;
    std::string_view says;
  } cases[] = {
      {false, 52, 52,
       "примерно 52 недели, чтобы уверенно отличить лучшее число от ближайшего "
       "(смоделированных недель уже достаточно)"},
      {false, 53, 52, "(смоделировано 52)"},
      {false, std::nullopt, 52, "практически равны"},
      // An empty suggestion after one week means no spread, not equal costs.
      {false, std::nullopt, 1, "не оценить по одной неделе"},
      {true, 52, 52,
       "52 недели, чтобы в 95&nbsp;% прогонов назвать практически оптимальное число "
       "(смоделированных недель уже достаточно)"},
      {true, 53, 52,
       "53 недели, чтобы в 95&nbsp;% прогонов назвать практически оптимальное число "
       "(смоделировано 52)"},
      {true, std::nullopt, 52, "все числа диапазона практически оптимальны"},
  };
  for (const auto& c : cases) {
    TRunStats stats = shaped;
    stats.SuggestedWeeks = c.weeks;
    stats.Batches = c.batches;
    stats.LongRun = c.long_run ? &long_run : nullptr;
    const std::string html = CompanionPageHtml(scenario, stats);
    EXPECT_NE(html.find(c.says), std::string::npos) << c.says;
    if (c.batches == 1) {
      EXPECT_EQ(html.find("практически равны"), std::string::npos);
    }
  }
}

TEST(CompanionPage, LongRunLeadsTheAnswerAndIsDrawnForEveryCount) {
  TRunStats stats = ShapedStats(kExample);
  const TLongRun long_run = LongRunOf(stats);
  stats.LongRun = &long_run;
  const std::string html = CompanionPageHtml(ShapedScenario(kExample, "r"), stats);
  const std::size_t optimum = html.find("<strong id=\"optimum\">15</strong>");
  ASSERT_NE(optimum, std::string::npos);
  EXPECT_LT(optimum, html.find("<strong id=\"best\">"));
  std::vector<XMLDocument> docs;
  ParseCharts(html, docs);
  int lines = 0;
  ForEachElement(docs.at(0).RootElement(), [&lines, &stats](const XMLElement& e) {
    if (!HasClass(e, "long-run")) return;
    ++lines;
    std::string points = e.Attribute("points");
    std::size_t pairs = 0;
    // Relies on points being written as x,y pairs, so that one comma stands for one count.
    for (std::size_t at = points.find(','); at != std::string::npos;
         at = points.find(',', at + 1)) {
      ++pairs;
    }
    EXPECT_EQ(pairs, stats.Counts.size());
  });
  EXPECT_EQ(lines, 1);
}

}  // namespace
