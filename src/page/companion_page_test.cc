#include "page/companion_page.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/exact_analysis.h"
#include "messages/figures.h"
#include "page/axis.h"
#include "page/chart_svg.h"
#include "page_test_util.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_save.h"
#include "svg_test_util.h"
#include "test_util.h"

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

const char kHostileName[] = "a<b>&\"c'.htm";

// The inline SVG parts of a page, each a whole XML document.
std::vector<std::string> SvgParts(const std::string& html) {
  std::vector<std::string> parts;
  for (std::size_t start = html.find("<svg"); start != std::string::npos;
       start = html.find("<svg", start + 1)) {
    const std::size_t end = html.find("</svg>", start);
    if (end == std::string::npos) break;
    parts.push_back(html.substr(start, end + 6 - start));
  }
  return parts;
}

struct ParsedChart {
  std::string classes;  // the svg element's
  std::string title;
  std::vector<const XMLElement*> marks;  // class "count", in document order
  std::vector<const XMLElement*> parts;  // the split's bars
  std::vector<const XMLElement*> best_lines;
  std::vector<const XMLElement*> answer_lines;
  bool Is(std::string_view kind) const {
    return (" " + classes + " ").find(" " + std::string(kind) + " ") != std::string::npos;
  }
};

// Parses every SVG part of html into docs (which own the elements).
std::vector<ParsedChart> ParseCharts(const std::string& html, std::vector<XMLDocument>& docs) {
  std::vector<ParsedChart> charts;
  const std::vector<std::string> svgs = SvgParts(html);
  docs = std::vector<XMLDocument>(svgs.size());
  for (std::size_t i = 0; i < svgs.size(); ++i) {
    EXPECT_EQ(docs[i].Parse(svgs[i].data(), svgs[i].size()), tinyxml2::XML_SUCCESS)
        << docs[i].ErrorStr();
    const XMLElement* root = docs[i].RootElement();
    if (root == nullptr) continue;
    ParsedChart& chart = charts.emplace_back();
    if (root->Attribute("class") != nullptr) chart.classes = root->Attribute("class");
    if (const XMLElement* title = root->FirstChildElement("title")) {
      chart.title = title->GetText() == nullptr ? "" : title->GetText();
    }
    ForEachElement(root, [&chart](const XMLElement& e) {
      if (HasClass(e, "count")) chart.marks.push_back(&e);
      if (HasClass(e, "best-line")) chart.best_lines.push_back(&e);
      if (HasClass(e, "answer-line")) chart.answer_lines.push_back(&e);
      if (std::string_view(e.Name()) == "rect" && e.Attribute("class") != nullptr &&
          std::string_view(e.Attribute("class")).starts_with("part-")) {
        chart.parts.push_back(&e);
      }
    });
  }
  return charts;
}

// The one chart of the given kinds ("cost wide", "split narrow", ...).
const ParsedChart* FindChart(const std::vector<ParsedChart>& charts,
                             std::initializer_list<std::string_view> kinds, bool zoom = false) {
  const ParsedChart* found = nullptr;
  for (const ParsedChart& chart : charts) {
    bool all = chart.Is("zoom") == zoom;
    for (std::string_view kind : kinds) all = all && chart.Is(kind);
    if (!all) continue;
    EXPECT_EQ(found, nullptr) << "two charts of class " << chart.classes;
    found = &chart;
  }
  return found;
}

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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html =
        CompanionPageHtml(ShapedScenario(kExample, c.name), ShapedStats(kExample));
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts = ParseCharts(html, docs);
    ASSERT_EQ(charts.size(), 4u);  // cost and split, each wide and narrow
    for (const ParsedChart& chart : charts) {
      EXPECT_NE(chart.title.find(c.shown), std::string::npos) << chart.title;
    }
    for (char byte : html) {
      EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 && byte != '\n') << int{byte};
    }
  }
  const std::string html =
      CompanionPageHtml(ShapedScenario(kExample, kHostileName), ShapedStats(kExample));
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("&\""), std::string::npos);
  EXPECT_EQ(html.find("\"c'"), std::string::npos);
  EXPECT_NE(html.find("a&lt;b&gt;&amp;&quot;c&#39;.htm"), std::string::npos);
}

// Without the long run every chart marks the run's best as the answer, and
// nothing as a second best; the wide overview draws every count, in order,
// and the best count's mark is the lowest. Beside a close-up (a thousand
// counts, or negative pay that flattens the answer) the overview is small
// and draws a sample of many counts, the first count and the best among it.
TEST(CompanionPage, EveryCountHasOneMarkAndTheBestIsLowest) {
  for (const TStatsShape& shape : {kTwo, kExample, kThousand, kNegative}) {
    SCOPED_TRACE(testing::Message() << shape.Count << " counts from " << shape.First);
    const TRunStats stats = ShapedStats(shape);
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts =
        ParseCharts(CompanionPageHtml(ShapedScenario(shape, "r"), stats), docs);
    const ParsedChart* overview = FindChart(charts, {"cost", "wide"});
    const ParsedChart* small = FindChart(charts, {"cost", "overview"});
    ASSERT_NE(overview == nullptr, small == nullptr);
    if (small != nullptr) {
      EXPECT_LE(small->marks.size(), stats.Counts.size());
      if (shape.Count == 1000) {
        EXPECT_LT(small->marks.size(), stats.Counts.size());
      }
      ASSERT_FALSE(small->marks.empty());
      EXPECT_EQ(small->marks.front()->IntAttribute("data-drivers", -1), stats.Counts[0].Drivers);
    } else {
      ASSERT_EQ(overview->marks.size(), stats.Counts.size());
      for (std::size_t i = 0; i < overview->marks.size(); ++i) {
        EXPECT_EQ(overview->marks[i]->IntAttribute("data-drivers", -1), stats.Counts[i].Drivers);
      }
    }
    for (const ParsedChart& chart : charts) {
      SCOPED_TRACE(chart.classes);
      ASSERT_EQ(chart.answer_lines.size(), 1u);
      EXPECT_EQ(chart.answer_lines[0]->IntAttribute("data-drivers", -1), stats.Best);
      EXPECT_TRUE(chart.best_lines.empty());
      if (!chart.Is("cost")) continue;
      int bests = 0;
      double lowest = -INFINITY;  // the greatest y: the page's y runs downwards
      int previous = INT32_MIN;
      for (const XMLElement* mark : chart.marks) {
        EXPECT_GT(mark->IntAttribute("data-drivers"), previous);
        previous = mark->IntAttribute("data-drivers");
        lowest = std::max(lowest, mark->DoubleAttribute("cy"));
        if (HasClass(*mark, "best")) {
          ++bests;
          EXPECT_EQ(mark->IntAttribute("data-drivers"), stats.Best);
        }
      }
      EXPECT_EQ(bests, 1);
      for (const XMLElement* mark : chart.marks) {
        if (HasClass(*mark, "best")) {
          EXPECT_DOUBLE_EQ(mark->DoubleAttribute("cy"), lowest);
        }
      }
    }
  }
}

// The shaded runs of near-best counts cover those counts' marks, from the
// first count of each run to its last, and no other count's.
TEST(CompanionPage, NearBestShadingCoversExactlyTheNearBestCounts) {
  TRunStats stats = ShapedStats(kExample);  // counts 8 to 20
  for (TCountStats& c : stats.Counts) {
    c.NearBest = c.Drivers == 8 || (c.Drivers >= 14 && c.Drivers <= 17) || c.Drivers == 19;
  }
  std::vector<XMLDocument> docs;
  const std::vector<ParsedChart> charts =
      ParseCharts(CompanionPageHtml(ShapedScenario(kExample, "r"), stats), docs);
  // The first chart is the overview, wide.
  ASSERT_FALSE(charts.empty());
  ASSERT_TRUE(charts[0].Is("cost") && charts[0].Is("wide") && !charts[0].Is("zoom"));
  const ParsedChart& overview = charts[0];
  std::vector<std::pair<double, double>> shaded;
  ForEachElement(docs.at(0).RootElement(), [&shaded](const XMLElement& e) {
    if (!HasClass(e, "near-best")) return;
    const double x = e.DoubleAttribute("x");
    shaded.emplace_back(x, x + e.DoubleAttribute("width"));
  });
  EXPECT_EQ(shaded.size(), 3u);
  ASSERT_EQ(overview.marks.size(), stats.Counts.size());
  for (std::size_t i = 0; i < stats.Counts.size(); ++i) {
    const double cx = overview.marks[i]->DoubleAttribute("cx");
    const bool covered = std::any_of(shaded.begin(), shaded.end(), [cx](const auto& run) {
      return run.first < cx && cx < run.second;
    });
    EXPECT_EQ(covered, stats.Counts[i].NearBest) << stats.Counts[i].Drivers;
  }
}

// The split's bars of one count: x centre, then the parts as drawn.
std::map<long, std::vector<const XMLElement*>> BarsByCount(const ParsedChart& charts) {
  std::map<long, std::vector<const XMLElement*>> bars;
  for (const XMLElement* part : charts.parts) {
    const double centre = part->DoubleAttribute("x") + part->DoubleAttribute("width") / 2;
    bars[std::lround(centre * 10)].push_back(part);
  }
  return bars;
}

void ExpectSplitStacks(const TStatsShape& shape);

// Where the page zooms on the answer, the items' bars are drawn over the
// close-up's counts, else over every count.
TEST(CompanionPage, SplitStacksPositivePartsUpAndNegativeOnesDown) {
  for (const TStatsShape& shape : {kNegative, kExample}) {
    SCOPED_TRACE(shape.First);
    ExpectSplitStacks(shape);
  }
}

void ExpectSplitStacks(const TStatsShape& shape) {
  const TRunStats stats = ShapedStats(shape);
  std::vector<XMLDocument> docs;
  const std::vector<ParsedChart> charts =
      ParseCharts(CompanionPageHtml(ShapedScenario(shape, "r"), stats), docs);
  const ParsedChart* split = FindChart(charts, {"split", "wide"});
  ASSERT_NE(split, nullptr);
  const auto bars = BarsByCount(*split);
  const ParsedChart* zoom = FindChart(charts, {"cost", "wide"}, true);
  ASSERT_EQ(split->Is("region"), zoom != nullptr);
  std::size_t i = 0;
  if (zoom != nullptr) {
    ASSERT_FALSE(zoom->marks.empty());
    ASSERT_EQ(bars.size(), zoom->marks.size());
    const int first = zoom->marks.front()->IntAttribute("data-drivers");
    while (i < stats.Counts.size() && stats.Counts[i].Drivers < first) ++i;
    ASSERT_GT(i, 0u);
  } else {
    ASSERT_EQ(bars.size(), stats.Counts.size());
  }
  double zero = NAN, scale = NAN;  // the zero line's y; pixels per rouble
  for (const auto& [centre, parts] : bars) {
    const TCountStats& c = stats.Counts[i++];
    const double values[] = {c.DriverPayPerDay, c.HiredPayPerDay, c.PenaltyPerDay};
    double up = NAN, down = NAN;  // where the next positive / negative part starts
    std::size_t p = 0;
    for (double value : values) {
      if (value == 0) continue;
      ASSERT_LT(p, parts.size());
      const XMLElement& rect = *parts[p++];
      const double y = rect.DoubleAttribute("y"), height = rect.DoubleAttribute("height");
      if (std::isnan(scale)) scale = height / std::fabs(value);
      EXPECT_NEAR(height, std::fabs(value) * scale, 0.02) << c.Drivers;
      if (value > 0) {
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
  const std::size_t answer = html.find("<strong id=\"answer\">15</strong>");
  ASSERT_NE(answer, std::string::npos);
  EXPECT_LT(answer, html.find("<svg"));
  EXPECT_NE(html.find("18446744073709551615"), std::string::npos);
  EXPECT_NE(html.find("примерно 156 недель"), std::string::npos);
  EXPECT_NE(html.find("15, 16"), std::string::npos);  // the near-best set
  stats.SuggestedWeeks.reset();
  html = CompanionPageHtml(scenario, stats);
  EXPECT_NE(html.find("практически равны"), std::string::npos);
  EXPECT_EQ(html.find("примерно"), std::string::npos);
}

// The input tables by day: a day's own table after the three, captioned by
// its key; none without.
TEST(CompanionPage, ListsTheDaysOwnTablesAfterTheThree) {
  const TRunStats stats = ShapedStats(kExample);
  TScenario scenario = ShapedScenario(kExample, "r");
  const std::string caption = "<caption>Спрос в воскресенье</caption>";
  EXPECT_EQ(CompanionPageHtml(scenario, stats).find(caption), std::string::npos);
  scenario.DayDemand[6] = TFreqTable();
  scenario.DayDemand[6]->Add(987654, 3);
  const std::string html = CompanionPageHtml(scenario, stats);
  const std::size_t at = html.find(caption);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(html.find("<caption>Наёмники в воскресенье</caption>"), at);
  EXPECT_NE(html.find("987", at), std::string::npos);
}

// A million counts, the run's near-best set a few counts around 600,000;
// and one too short to tell thousands of counts apart.
const TStatsShape kMillion{1, 1000000, 2500, 3500, 5000, 600000, 100, 1e-7};
const TStatsShape kMillionUnsure{1, 1000000, 2500, 3500, 5000, 600000, 100, 0.004};

// The page of a shape as a run writes it: the statistics handed over count
// by count.
std::string StreamedPage(const TStatsShape& shape) {
  TempDir dir;
  const TScenario scenario = ShapedScenario(shape, "r");
  {
    FileSave file(dir / "page.html", FileSave::NameText::kUtf8);
    CompanionPageWriter writer(scenario, file);
    StreamShapedStats(shape, writer);
  }
  return ReadFile(dir / "page.html");
}

// A count as the page writes it: digits grouped by no-break spaces.
int64_t ParseCount(std::string text) {
  for (std::size_t at; (at = text.find("\u00A0")) != std::string::npos;) text.erase(at, 2);
  if (text.starts_with("\u2212")) text.replace(0, 3, "-");
  return std::stoll(text);
}

struct TableRow {
  int64_t drivers = 0;
  std::string row_class;
};

std::vector<TableRow> SummaryRows(const std::string& html) {
  const std::size_t body = html.find("<tbody>", html.find("class=\"summary\""));
  const std::string rows = html.substr(body, html.find("</tbody>", body) - body);
  std::vector<TableRow> out;
  for (std::size_t at = rows.find("<tr"); at != std::string::npos; at = rows.find("<tr", at + 1)) {
    const std::size_t head = rows.find('>', rows.find("<th scope=\"row\"", at)) + 1;
    TableRow row;
    row.drivers = ParseCount(rows.substr(head, rows.find("</th>", head) - head));
    const std::size_t cls = rows.find("class=\"", at);
    if (cls < head) row.row_class = rows.substr(cls + 7, rows.find('"', cls + 7) - cls - 7);
    out.push_back(row);
  }
  return out;
}

// Small runs list every count. Large ones list every near-best count with
// its neighbours and a regular sample of the rest, and say how many are
// left out and where they all are.
TEST(CompanionPage, TableListsTheAnswersRegionAndASampleOfTheRest) {
  const struct {
    const char* name;
    TStatsShape shape;
    bool streamed;
    bool every_row;
  } kCases[] = {{"13 counts", kExample, false, true},
                {"a thousand counts", kThousand, false, false},
                {"a million counts", kMillion, true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRunStats stats = ShapedStats(c.shape.Count <= 1000 ? c.shape : kTwo);
    const std::string html =
        c.streamed ? StreamedPage(c.shape) : CompanionPageHtml(ShapedScenario(c.shape, "r"), stats);
    const std::vector<TableRow> rows = SummaryRows(html);
    ASSERT_FALSE(rows.empty());
    int bests = 0, near = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) {
        EXPECT_GT(rows[i].drivers, rows[i - 1].drivers);
      }
      // Without the long run the answer is the run's best.
      bests += rows[i].row_class == "recommended best";
      near += rows[i].row_class == "near" || rows[i].row_class == "recommended best";
    }
    EXPECT_EQ(bests, 1);
    EXPECT_EQ(rows.front().drivers, c.shape.First);
    EXPECT_EQ(rows.back().drivers, c.shape.First + c.shape.Count - 1);
    // Every near-best count is listed, and so are five neighbours each side.
    int64_t first_near = INT64_MAX, last_near = INT64_MIN, expected_near = 0;
    if (!c.streamed) {
      for (const TCountStats& count : stats.Counts) {
        if (!count.NearBest) continue;
        ++expected_near;
        first_near = std::min<int64_t>(first_near, count.Drivers);
        last_near = std::max<int64_t>(last_near, count.Drivers);
      }
      EXPECT_EQ(near, expected_near);
    }
    const std::size_t note = html.find("id=\"left-out\"");
    if (c.every_row) {
      EXPECT_EQ(rows.size(), static_cast<std::size_t>(c.shape.Count));
      EXPECT_EQ(note, std::string::npos);
      continue;
    }
    EXPECT_LE(rows.size(), 700u);
    if (!c.streamed) {
      for (int64_t d = first_near - 5; d <= last_near + 5; ++d) {
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [d](const TableRow& r) {
          return r.drivers == d;
        })) << d;
      }
    }
    ASSERT_NE(note, std::string::npos);
    const std::string text = html.substr(note, html.find("</p>", note) - note);
    EXPECT_NE(text.find("не показаны " +
                        FormatInteger(c.shape.Count - static_cast<int64_t>(rows.size()))),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<code>--summary</code>"), std::string::npos) << text;
  }
}

// The answer's region gets a chart of its own when it takes less than a
// quarter of the overview's width; that chart spans the region and marks
// every near-best count and the best.
TEST(CompanionPage, ZoomsOnTheAnswerWhenItsRegionIsNarrow) {
  const struct {
    const char* name;
    TStatsShape shape;
    bool zoom;
  } kCases[] = {{"two counts", kTwo, false},
                {"13 counts", kExample, false},
                {"a thousand counts", kThousand, true},
                {"a million counts", kMillion, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const bool streamed = c.shape.Count > 1000;
    const TRunStats stats = ShapedStats(streamed ? kTwo : c.shape);
    const std::string html =
        streamed ? StreamedPage(c.shape) : CompanionPageHtml(ShapedScenario(c.shape, "r"), stats);
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts = ParseCharts(html, docs);
    const ParsedChart* zoom = FindChart(charts, {"cost", "wide"}, true);
    EXPECT_EQ(FindChart(charts, {"cost", "narrow"}, true) != nullptr, c.zoom);
    ASSERT_EQ(zoom != nullptr, c.zoom);
    if (!c.zoom) continue;
    const std::vector<TableRow> rows = SummaryRows(html);
    std::vector<int64_t> near;
    for (const TableRow& row : rows) {
      if (!row.row_class.empty()) near.push_back(row.drivers);
    }
    ASSERT_FALSE(near.empty());
    std::vector<int64_t> marked;
    for (const XMLElement* mark : zoom->marks) marked.push_back(mark->IntAttribute("data-drivers"));
    for (int64_t d : near) {
      EXPECT_NE(std::find(marked.begin(), marked.end(), d), marked.end()) << d;
    }
    // Only the region: a little beyond the near-best set on either side.
    EXPECT_GE(marked.front(), near.front() - 5 - static_cast<int64_t>(near.size()));
    EXPECT_LE(marked.back(), near.back() + 5 + static_cast<int64_t>(near.size()));
  }
}

// A million counts make a page of a few hundred kilobytes whose charts draw
// a few thousand points at most, even with thousands of near-best counts.
TEST(CompanionPage, AMillionCountsMakeABoundedPage) {
  for (const TStatsShape& shape : {kMillion, kMillionUnsure}) {
    SCOPED_TRACE(shape.SeShare);
    const std::string html = StreamedPage(shape);
    EXPECT_LT(html.size(), 2u << 20);
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts = ParseCharts(html, docs);
    // The zoom and split, each in two sizes, and the small overview.
    EXPECT_EQ(charts.size(), 5u);
    for (const ParsedChart& chart : charts) {
      SCOPED_TRACE(chart.classes);
      EXPECT_LE(chart.marks.size(), 3000u);
      EXPECT_LE(chart.parts.size(), 3 * 3000u);
    }
  }
}

// The numbers of a data attribute such as data-x="134.80 8 2.2 367 log",
// and whether it ends in "log".
std::vector<double> Scale(const XMLElement& svg, const char* name, bool& log) {
  std::istringstream in(svg.Attribute(name));
  std::vector<double> numbers;
  for (std::string word; in >> word;) {
    if (word == "log") {
      log = true;
    } else {
      numbers.push_back(std::stod(word));
    }
  }
  return numbers;
}

// The overview goes logarithmic where the answer's region is under a
// twentieth of a linear axis and a log axis gives it more than twice that:
// at a region of exactly 5 % it stays linear, and a hundred counts near
// 36,000 of a million lie just either side of twice.
TEST(CompanionPage, TheOverviewGoesLogAtItsBoundaries) {
  const struct {
    int32_t first, last, region_first, region_last;
    bool log;
  } cases[] = {
      {1, 1000, 1, 49, true},   {1, 1000, 1, 50, false},
      {1, 1000000, 36100, 36199, true}, {1, 1000000, 36300, 36399, false},
      {1, 1000000, 1, 10, true}, {8, 20, 14, 18, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.region_first << ".." << c.region_last << " of " << c.last);
    TPageCounts counts;
    counts.First = c.first;
    counts.Last = c.last;
    counts.RegionFirst = c.region_first;
    counts.RegionLast = c.region_last;
    EXPECT_EQ(WantsLogCounts(counts), c.log);
  }
}

// Beside a close-up the small overview shows the close-up's span as a band
// that covers it and little more, and keeps all its text inside the chart;
// its axes are logarithmic where the counts run a million beyond an answer
// near the first, linear where the answer lies among them.
TEST(CompanionPage, TheOverviewShowsWhereTheCloseUpSits) {
  const struct {
    const char* name;
    TStatsShape shape;
    bool log;
  } cases[] = {{"an answer near the first of a million", {8, 1000000, 2500, 3500, 5000, 16, 52, 1e-7}, true},
               {"an answer among a million", kMillion, false},
               // Where a log axis would give the answer's region less than
               // twice a linear one's room.
               {"an answer a twenty-fifth into a million", {8, 1000000, 2500, 3500, 5000, 40000, 100, 1e-7}, false},
               {"a thousand counts", kThousand, false},
               // A near-best set so wide that the close-up holds counts
               // over ten times the cheapest's cost: its cost axis stays linear.
               {"an unsure answer near the first of a million",
                {8, 1000000, 2500, 3500, 5000, 16, 4, 0.45}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html = StreamedPage(c.shape);
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts = ParseCharts(html, docs);
    const ParsedChart* zoom = FindChart(charts, {"cost", "wide"}, true);
    const ParsedChart* small = FindChart(charts, {"cost", "overview"});
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(small, nullptr);
    const XMLElement* zoom_svg = docs[static_cast<std::size_t>(zoom - charts.data())].RootElement();
    const XMLElement* svg = docs[static_cast<std::size_t>(small - charts.data())].RootElement();
    bool zoom_log = false, log_x = false, log_y = false;
    const std::vector<double> span = Scale(*zoom_svg, "data-x", zoom_log);
    const std::vector<double> x = Scale(*svg, "data-x", log_x);
    Scale(*svg, "data-y", log_y);
    bool zoom_log_y = false;
    Scale(*zoom_svg, "data-y", zoom_log_y);
    ASSERT_EQ(span.size(), 4u);
    ASSERT_EQ(x.size(), 4u);
    EXPECT_FALSE(zoom_log);
    EXPECT_FALSE(zoom_log_y);
    EXPECT_EQ(log_x, c.log);
    EXPECT_EQ(log_y, c.log);
    // Where a count's slot starts on the overview, and the plot's ends.
    const double left = x[0], first = x[1], last = x[3];
    const auto edge = [&](double n) {
      return log_x ? left + x[2] * std::log1p(n - first) / std::log1p(last - first + 1)
                   : left + (n - first) * x[2];
    };
    const double from = edge(span[1]), to = edge(span[3] + 1);
    std::vector<const XMLElement*> bands;
    ForEachElement(svg, [&bands](const XMLElement& e) {
      if (HasClass(e, "close-up-span")) bands.push_back(&e);
    });
    ASSERT_EQ(bands.size(), 1u);
    const double band_left = bands[0]->DoubleAttribute("x");
    const double band_right = band_left + bands[0]->DoubleAttribute("width");
    EXPECT_LE(band_left, from + 0.01);
    EXPECT_GE(band_right, to - 0.01);
    EXPECT_LE(band_right - band_left, std::max(4.0, to - from) + 0.02);
    EXPECT_GE(band_right - band_left, 4 - 0.01);  // a few counts of a million still show
    EXPECT_GE(band_left, edge(first) - 0.01);
    EXPECT_LE(band_right, edge(last + 1) + 0.01);
    // Every text within the chart's width, as the axes estimate it.
    const double width = svg->DoubleAttribute("width"), font = svg->DoubleAttribute("font-size");
    EXPECT_EQ(width, kOverviewChart.Width);
    int texts = 0;
    ForEachElement(svg, [&](const XMLElement& e) {
      if (std::string_view(e.Name()) != "text") return;
      ++texts;
      const double w = EstimateTextWidth(e.GetText(), font);
      const std::string anchor = e.Attribute("text-anchor");
      const double at = e.DoubleAttribute("x");
      const double text_left = anchor == "end" ? at - w : anchor == "middle" ? at - w / 2 : at;
      EXPECT_GE(text_left, 0) << e.GetText();
      EXPECT_LE(text_left + w, width) << e.GetText();
    });
    EXPECT_GE(texts, 8);
  }
}

TEST(CompanionPage, IsSavedUnderItsNameOrFailsLikeTheReport) {
  TempDir dir;
  const TScenario scenario = ShapedScenario(kTwo, "r");
  const TRunStats stats = ShapedStats(kTwo);
  WriteCompanionPage(dir / "страница.html", scenario, stats);
  EXPECT_EQ(ReadFile(dir / "страница.html"), CompanionPageHtml(scenario, stats));
  EXPECT_THROW(WriteCompanionPage(dir / "missing/page.html", scenario, stats), CreateError);
}

// The long run of the shaped statistics: each count's mean, to the
// seventh of a rouble, with the run's best as its optimum.
TLongRun LongRunOf(const TRunStats& stats) {
  TLongRun run;
  run.First = stats.Counts.front().Drivers;
  run.Denominator = 7;
  for (const TCountStats& c : stats.Counts) {
    run.CostSums.push_back(static_cast<__int128>(std::llround(c.MeanDayCost * 7)));
    run.PracticallyOptimal.push_back(c.Drivers == stats.Best);
  }
  run.Optimum = static_cast<std::size_t>(stats.Best - run.First);
  return run;
}

TEST(CompanionPage, WeeksWordingSaysWhatTheNumberPromises) {
  const TScenario scenario = ShapedScenario(kExample, "r");
  const TRunStats shaped = ShapedStats(kExample);
  const TLongRun long_run = LongRunOf(shaped);
  const struct {
    bool long_run;
    std::optional<int64_t> weeks;  // suggested; the run has 52
    int64_t batches;
    std::string_view says;
    int64_t simulated = 52;
  } cases[] = {
      {false, 52, 52,
       "примерно 52 недели, чтобы уверенно отличить лучшее число от ближайшего "
       "(смоделированных недель уже достаточно)"},
      {false, 53, 52, "(смоделировано 52 недели)"},
      // The participle agrees with the weeks simulated, as the noun does.
      {false, 53, 21,
       "недели, чтобы уверенно отличить лучшее число от ближайшего (смоделирована 21 неделя)", 21},
      {false, 53, 5, "(смоделировано 5 недель)", 5},
      {false, std::nullopt, 52,
       "практически равны: лучшее число и ближайшее к нему отличаются "
       "меньше чем на 0,1\u00A0% затрат"},
      // An empty suggestion after one week means no spread, not equal costs.
      {false, std::nullopt, 1, "по одной неделе не оценить"},
      {true, 52, 52,
       "52 недели, чтобы моделирование в 95\u00A0% случаев называло практически оптимальное "
       "число (смоделированных недель уже достаточно)"},
      {true, 53, 52,
       "53 недели, чтобы моделирование в 95\u00A0% случаев называло практически оптимальное "
       "число (смоделировано 52 недели)"},
      {true, std::nullopt, 52, "все числа диапазона практически оптимальны"},
  };
  for (const auto& c : cases) {
    TRunStats stats = shaped;
    stats.SuggestedWeeks = c.weeks;
    stats.Batches = c.batches;
    stats.Weeks = c.simulated;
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
  const std::size_t optimum = html.find("<strong id=\"answer\">15</strong>");
  ASSERT_NE(optimum, std::string::npos);
  EXPECT_LT(optimum, html.find("<span id=\"best\">"));
  std::vector<XMLDocument> docs;
  ParseCharts(html, docs);
  int lines = 0;
  ForEachElement(docs.at(0).RootElement(), [&lines, &stats](const XMLElement& e) {
    if (!HasClass(e, "long-run")) return;
    ++lines;
    std::string points = e.Attribute("points");
    std::size_t pairs = 0;
    for (std::size_t at = points.find(','); at != std::string::npos;
         at = points.find(',', at + 1)) {
      ++pairs;
    }
    EXPECT_EQ(pairs, stats.Counts.size());
  });
  EXPECT_EQ(lines, 1);
}

// The long-run optimum and its practically optimal set belong to the
// answer's region as the near-best set does. With a thousand counts and an
// optimum far from the run's best the region is too wide to list whole, yet
// the table keeps the best, the optimum and the ends of its set, and every
// cost chart, the narrow ones that thin the counts included, marks the
// optimum and draws the long-run line.
TEST(CompanionPage, KeepsTheLongRunOptimumAndItsSetAtAnySize) {
  TRunStats stats = ShapedStats(kThousand);  // counts 1 to 1000
  TLongRun long_run = LongRunOf(stats);
  long_run.Optimum = 799;  // 800 drivers
  for (std::size_t i = 0; i < long_run.size(); ++i) {
    long_run.PracticallyOptimal[i] = i >= 794 && i <= 804;
  }
  stats.LongRun = &long_run;
  ASSERT_GT(std::abs(stats.Best - 800), 100);
  const std::string html = CompanionPageHtml(ShapedScenario(kThousand, "r"), stats);
  std::vector<int64_t> listed;
  for (const TableRow& row : SummaryRows(html)) listed.push_back(row.drivers);
  for (int64_t d : {int64_t{stats.Best}, int64_t{795}, int64_t{800}, int64_t{805}}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), d), listed.end()) << d;
  }
  std::vector<XMLDocument> docs;
  const std::vector<ParsedChart> charts = ParseCharts(html, docs);
  int cost_charts = 0;
  for (std::size_t k = 0; k < charts.size(); ++k) {
    if (!charts[k].Is("cost")) continue;
    SCOPED_TRACE(charts[k].classes);
    ++cost_charts;
    EXPECT_TRUE(
        std::any_of(charts[k].marks.begin(), charts[k].marks.end(),
                    [](const XMLElement* m) { return m->IntAttribute("data-drivers") == 800; }));
    int lines = 0;
    ForEachElement(docs[k].RootElement(),
                   [&lines](const XMLElement& e) { lines += HasClass(e, "long-run"); });
    EXPECT_EQ(lines, 1);
  }
  EXPECT_GE(cost_charts, 2);
}

// The what-if on the page: the ranges as a sentence under the answer, an
// open end in words; the service level's count in the answer, in the table
// and marked on every cost chart, however far it lies from the best among
// a thousand counts.
TEST(CompanionPage, WhatIfShowsUnderTheAnswerAndOnTheCostCharts) {
  const TRunStats stats = ShapedStats(kThousand);
  TWhatIf what_if;
  what_if.Ranges.Optimum = 16;
  what_if.Ranges.Penalty = {3700, 5193};
  what_if.Ranges.Hired = {1964, std::nullopt};
  what_if.Ranges.Driver = {std::nullopt, std::nullopt};
  what_if.Limit = TServiceLimit{2, 1};
  what_if.ServiceOptimum = 900;
  what_if.OptimumDayCost = 1000;
  what_if.ServiceDayCost = 1014;
  ASSERT_GT(std::abs(stats.Best - 900), 100);
  // Written as a run writes it, count by count.
  TempDir dir;
  {
    const TScenario scenario = ShapedScenario(kThousand, "r");
    FileSave file(dir / "p.html", FileSave::NameText::kUtf8);
    CompanionPageWriter writer(scenario, file, {&what_if});
    StreamRunStats(stats, writer);
  }
  const std::string html = ReadFile(dir / "p.html");
  // What to watch: a row a cost, each end as the outputs word it.
  const std::size_t watch = html.find("id=\"watch-caption\"");
  ASSERT_NE(watch, std::string::npos);
  EXPECT_LT(watch, html.find("</section>"));
  const std::string table = html.substr(watch, html.find("</table>", watch) - watch);
  for (const std::string& says :
       {std::string("ответ 16 не меняется"),
        "<td>" + FormatInteger(3700) + "–" + FormatInteger(5193) + "</td>",
        "<td>не меньше " + FormatInteger(1964) + "</td>",
        std::string("<td>любое значение</td><td>без предела</td><td>без предела</td>")}) {
    EXPECT_NE(table.find(says), std::string::npos) << says << " in " << table;
  }
  // The service level leads the answer as a second headline.
  EXPECT_NE(html.find("Не более 2\u00A0% невыполненных: <strong id=\"service\">900</strong>, "
                      "<span id=\"service-more\">+1,4&nbsp;%</span></p>"),
            std::string::npos);
  std::vector<int64_t> listed;
  for (const TableRow& row : SummaryRows(html)) listed.push_back(row.drivers);
  EXPECT_NE(std::find(listed.begin(), listed.end(), 900), listed.end());
  std::vector<XMLDocument> docs;
  const std::vector<ParsedChart> charts = ParseCharts(html, docs);
  // Every chart of the counts marks it, and labels it with its limit.
  ASSERT_GE(charts.size(), 4u);
  for (std::size_t k = 0; k < charts.size(); ++k) {
    SCOPED_TRACE(charts[k].classes);
    std::vector<int> marked;
    std::vector<std::string> labels;
    ForEachElement(docs[k].RootElement(), [&](const XMLElement& e) {
      if (HasClass(e, "service")) marked.push_back(e.IntAttribute("data-drivers"));
      if (HasClass(e, "service-label")) labels.push_back(e.GetText());
    });
    EXPECT_EQ(marked, std::vector<int>{900});
    EXPECT_EQ(labels, std::vector<std::string>{"≤ 2 %: 900"});
  }
}

// The limit as the user gave it, in the page's decimal comma: a whole
// number without a comma, a fraction to its last digit.
TEST(CompanionPage, TheServiceLimitKeepsItsDigits) {
  const TRunStats stats = ShapedStats(kThousand);
  const TScenario scenario = ShapedScenario(kThousand, "r");
  const struct {
    TServiceLimit limit;
    const char* said;
  } cases[] = {{{2, 1}, "2"}, {{5, 2}, "2,5"}, {{1, 4}, "0,25"}, {{10, 1}, "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    TWhatIf what_if;
    what_if.Ranges.Optimum = 16;
    what_if.Limit = c.limit;
    what_if.ServiceOptimum = 900;
    what_if.OptimumDayCost = 1000;
    what_if.ServiceDayCost = 1014;
    TempDir dir;
    {
      FileSave file(dir / "p.html", FileSave::NameText::kUtf8);
      CompanionPageWriter writer(scenario, file, {&what_if});
      StreamRunStats(stats, writer);
    }
    const std::string html = ReadFile(dir / "p.html");
    EXPECT_NE(html.find(std::string("Не более ") + c.said + "\u00A0% невыполненных"),
              std::string::npos);
    EXPECT_NE(html.find(std::string("≤ ") + c.said + " %: 900"), std::string::npos);
  }
}

// A sweep of one cost draws the optimum as steps, two per point, over its
// band; a sweep of two draws a map whose cells, run by run, give every
// point's optimum in order and fill each row's width.
TEST(CompanionPage, SweepSectionDrawsOneCostAsStepsAndTwoAsAMap) {
  const TRunStats stats = ShapedStats(kExample);
  TSweepChartData one;
  one.Axes = {{TCostKind::kPenalty, 1000, 4000, 1000}};
  one.Points = {{8, 8, 9}, {13, 12, 13}, {15, 14, 15}, {15, 15, 15}};
  TSweepChartData two;
  two.Axes = {{TCostKind::kPenalty, 1000, 3000, 1000}, {TCostKind::kHired, 2000, 5000, 1000}};
  const std::vector<int64_t> optima = {8, 8, 9, 9, 12, 13, 13, 14, 15, 15, 15, 16};
  for (int64_t n : optima) two.Points.push_back({n, n, n});
  for (const TSweepChartData* sweep : {&one, &two}) {
    SCOPED_TRACE(sweep->Axes.size());
    const std::string html =
        CompanionPageHtml(ShapedScenario(kExample, "r"), PickPageCounts(stats), {nullptr, sweep});
    ASSERT_NE(html.find("<h2 id=\"sweep\">"), std::string::npos);
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts = ParseCharts(html, docs);
    int drawn = 0;
    for (std::size_t k = 0; k < charts.size(); ++k) {
      if (!charts[k].Is("sweep")) continue;
      ++drawn;
      std::vector<int64_t> cells;
      std::map<double, double> row_widths;
      std::size_t steps = 0, bands = 0;
      ForEachElement(docs[k].RootElement(), [&](const XMLElement& e) {
        if (HasClass(e, "sweep-band")) ++bands;
        if (HasClass(e, "sweep-optimum")) {
          const std::string points = e.Attribute("points");
          steps = static_cast<std::size_t>(std::count(points.begin(), points.end(), ','));
        }
        if (!HasClass(e, "sweep-cell")) return;
        row_widths[e.DoubleAttribute("y")] += e.DoubleAttribute("width");
        cells.push_back(e.IntAttribute("data-optimum"));
      });
      if (sweep == &one) {
        EXPECT_EQ(steps, 2 * one.Points.size());
        EXPECT_EQ(bands, 4u);
        continue;
      }
      // Rows from the bottom: the first cost's first value, its points in
      // the second cost's order; equal neighbours merged.
      std::vector<int64_t> merged;
      for (std::size_t i = 0; i < optima.size(); ++i) {
        if (i % 4 == 0 || optima[i] != optima[i - 1]) merged.push_back(optima[i]);
      }
      EXPECT_EQ(cells, merged);
      ASSERT_EQ(row_widths.size(), 3u);
      for (const auto& [y, width] : row_widths) {
        EXPECT_NEAR(width, row_widths.begin()->second, 0.05) << y;
      }
    }
    EXPECT_EQ(drawn, 2);  // wide and narrow
    if (sweep == &two) {
      EXPECT_NE(html.find("8 постоянных водителей</span>"), std::string::npos);
      EXPECT_NE(html.find("16 постоянных водителей</span>"), std::string::npos);
    }
  }
}

}  // namespace

namespace {

// The shaped statistics' counts with a long run whose optimum is optimum,
// each count dearer by a tenth of the optimum's 40,000 roubles a count away
// from it (about the shaped costs); set gives the practically optimal
// counts.
TLongRun LongRunAround(const TRunStats& stats, int32_t optimum, const std::vector<int32_t>& set) {
  TLongRun run;
  run.First = stats.Counts.front().Drivers;
  run.Denominator = 7;
  for (const TCountStats& c : stats.Counts) {
    run.CostSums.push_back(7 *
                           (40000 + 4000 * static_cast<__int128>(std::abs(c.Drivers - optimum))));
    run.PracticallyOptimal.push_back(std::find(set.begin(), set.end(), c.Drivers) != set.end());
  }
  run.Optimum = static_cast<std::size_t>(optimum - run.First);
  return run;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One answer everywhere on the page: the headline (one of them), the tab
// title, the main mark of every chart and the table's highlighted row name
// the long-run optimum where there is one, and the run's best only without
// it; the run's best, where it differs, is marked in another shape and the
// run is worded as the answer's check.
TEST(CompanionPage, OneAnswerInTheHeadlineTheTitleTheChartsAndTheTable) {
  const TRunStats shaped = ShapedStats(kExample);  // counts 8 to 20, the best 15
  ASSERT_EQ(shaped.Best, 15);
  const TLongRun same = LongRunAround(shaped, 15, {15});
  const TLongRun near = LongRunAround(shaped, 16, {15, 16});
  const TLongRun far = LongRunAround(shaped, 18, {18});
  const struct {
    const char* name;
    const TLongRun* long_run;
    int32_t answer;
    std::string says;
  } kCases[] = {
      {"no long run", nullptr, 15,
       "Лучшее число в этом моделировании. Расчёта долгосрочной перспективы нет"},
      {"the run names the optimum", &same, 15,
       "<b>Проверка:</b> моделирование (52 недели) это подтверждает: лучшим вышло то же число, "
       "15."},
      {"the run names another practically optimal count", &near, 16,
       "моделирование (52 недели) этому не противоречит: лучшим вышло 15, тоже практически "
       "оптимальное число (в "
       "долгосрочной перспективе дороже на 10,0\u00A0%)"},
      {"the run names a dearer count", &far, 18,
       "<b>Проверка:</b> моделирование (52 недели) выбрало 15 случайно: в долгосрочной "
       "перспективе при 15 затраты выше на 30,0\u00A0%."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TRunStats stats = shaped;
    stats.LongRun = c.long_run;
    const std::string html = CompanionPageHtml(ShapedScenario(kExample, "r"), stats);
    const std::string answer = std::to_string(c.answer);
    EXPECT_EQ(Count(html, "class=\"headline\""), 1u);
    EXPECT_NE(html.find("<p class=\"headline\">Держать постоянных водителей: <strong "
                        "id=\"answer\">" +
                        answer + "</strong></p>"),
              std::string::npos);
    EXPECT_NE(html.find("<title>Держать водителей: " + answer + " — r</title>"), std::string::npos);
    EXPECT_NE(html.find(c.says), std::string::npos) << c.says;
    EXPECT_EQ(html.find("id=\"check\"") != std::string::npos, c.long_run != nullptr);
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts = ParseCharts(html, docs);
    ASSERT_GE(charts.size(), 4u);  // the costs and their split, in two sizes
    for (std::size_t k = 0; k < charts.size(); ++k) {
      SCOPED_TRACE(charts[k].classes);
      ASSERT_EQ(charts[k].answer_lines.size(), 1u);
      EXPECT_EQ(charts[k].answer_lines[0]->IntAttribute("data-drivers"), c.answer);
      const bool differs = c.answer != shaped.Best;
      ASSERT_EQ(charts[k].best_lines.size(), differs ? 1u : 0u);
      if (differs) {
        EXPECT_EQ(charts[k].best_lines[0]->IntAttribute("data-drivers"), shaped.Best);
      }
      if (!charts[k].Is("cost")) continue;
      std::vector<int> rings, diamonds;
      ForEachElement(docs[k].RootElement(), [&](const XMLElement& e) {
        if (HasClass(e, "answer-mark")) rings.push_back(e.IntAttribute("data-drivers"));
        if (HasClass(e, "best-mark")) diamonds.push_back(e.IntAttribute("data-drivers"));
      });
      EXPECT_EQ(rings, std::vector<int>{c.answer});
      EXPECT_EQ(diamonds, differs ? std::vector<int>{shaped.Best} : std::vector<int>{});
    }
    for (const TableRow& row : SummaryRows(html)) {
      EXPECT_EQ(row.row_class.starts_with("recommended"), row.drivers == c.answer) << row.drivers;
      EXPECT_EQ(row.row_class.ends_with("best"), row.drivers == shaped.Best) << row.drivers;
    }
  }
}

// A long practically optimal set is shown as its first ranges and its size.
TEST(CompanionPage, ALongSetShowsTwelveRangesAndItsSize) {
  TRunStats stats = ShapedStats(kThousand);
  std::vector<int32_t> set;
  for (int32_t d = 100; d < 160; d += 3) set.push_back(d);  // 20 ranges of one count
  const TLongRun long_run = LongRunAround(stats, 100, set);
  stats.LongRun = &long_run;
  const std::string html = CompanionPageHtml(ShapedScenario(kThousand, "r"), stats);
  const std::size_t start = html.find("<span id=\"optimal-set\">");
  ASSERT_NE(start, std::string::npos);
  const std::string text = html.substr(start + 23, html.find("</span>", start) - start - 23);
  EXPECT_EQ(text, "100, 103, 106, 109, 112, 115, 118, 121, 124, 127, 130, 133 … (всего 20)");
}

// A page of the shaped statistics of counts first..first+count-1 whose
// first counts cost factor times as much.
std::string PageWithDearStart(const TStatsShape& shape, int32_t dear, double factor,
                              TPageCounts* counts = nullptr) {
  TRunStats stats = ShapedStats(shape);
  for (TCountStats& c : stats.Counts) {
    if (c.Drivers >= shape.First + dear) continue;
    for (double* v : {&c.MeanDayCost, &c.Ci95Low, &c.Ci95High}) *v *= factor;
  }
  if (counts != nullptr) *counts = PickPageCounts(stats);
  return CompanionPageHtml(ShapedScenario(shape, "r"), stats);
}

// The close-up is drawn when the answer's region takes under a quarter of
// the overview, or when the overview's cost axis flattens it: the dearest
// count many times the answer's cost. Its own axis then holds the answer's
// region and leaves the dear counts to run off the top.
TEST(CompanionPage, ZoomsWhereTheCostAxisFlattensTheAnswer) {
  const TStatsShape shape{10, 40, 2500, 3500, 5000, 30, 52};  // counts 10 to 49
  const struct {
    const char* name;
    int32_t dear;
    double factor;
    bool zoom;
  } kCases[] = {{"a region of a third, costs alike", 0, 1, false},
                {"the first counts ten times dearer", 8, 10, true},
                {"the first counts twice as dear", 8, 2, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TPageCounts counts;
    const std::string html = PageWithDearStart(shape, c.dear, c.factor, &counts);
    // Between a quarter and a half of the counts: neither narrow nor wide.
    ASSERT_GT(counts.RegionSize() * 4, counts.Total());
    ASSERT_LT(counts.RegionSize() * 2, counts.Total());
    std::vector<XMLDocument> docs;
    const std::vector<ParsedChart> charts = ParseCharts(html, docs);
    const ParsedChart* zoom = FindChart(charts, {"cost", "wide"}, true);
    ASSERT_EQ(zoom != nullptr, c.zoom);
    if (zoom == nullptr) continue;
    // Every count of the region the close-up draws lies within its plot,
    // but the dear ones.
    double top = INFINITY, bottom = -INFINITY;
    ForEachElement(docs[static_cast<std::size_t>(zoom - charts.data())].RootElement(),
                   [&](const XMLElement& e) {
                     if (!HasClass(e, "answer-line")) return;
                     top = e.DoubleAttribute("y1");
                     bottom = e.DoubleAttribute("y2");
                   });
    int inside = 0;
    for (const XMLElement* mark : zoom->marks) {
      const double cy = mark->DoubleAttribute("cy");
      const bool dear = mark->IntAttribute("data-drivers") < shape.First + c.dear;
      if (!dear) {
        EXPECT_GE(cy, top - 0.01) << mark->IntAttribute("data-drivers");
        EXPECT_LE(cy, bottom + 0.01) << mark->IntAttribute("data-drivers");
      }
      inside += !dear;
    }
    EXPECT_GT(inside, 5);
  }
}

// Rows of the table outside the answer's region: a sample of about
// kTableSample whatever the number of counts, the ends and the answers
// besides.
TEST(CompanionPage, TableSamplesTheRestWithinItsBound) {
  for (const int32_t total : {301, 399, 599, 1001, 1999}) {
    SCOPED_TRACE(total);
    const TStatsShape shape{1, total, 2500, 3500, 5000, total * 0.6, 52};
    const TPageCounts counts = PickPageCounts(ShapedStats(shape));
    int64_t outside = 0;
    for (const TPageCount& c : counts.Kept) {
      outside +=
          c.Table && (c.Stats.Drivers < counts.RegionFirst || c.Stats.Drivers > counts.RegionLast);
    }
    EXPECT_LE(outside, kTableSample + 4);
    EXPECT_LE(counts.TableRows(), kTableSample + kTableRegionRows + 4);
  }
}

}  // namespace

namespace {

// The cells of one table row (th and td alike): its text and its data-v.
std::vector<std::pair<std::string, std::string>> RowCells(const std::string& row) {
  std::vector<std::pair<std::string, std::string>> cells;
  for (std::size_t at = row.find("<t"); at != std::string::npos; at = row.find("<t", at + 1)) {
    if (row.compare(at, 3, "<th") != 0 && row.compare(at, 3, "<td") != 0) continue;
    const std::size_t close = row.find('>', at);
    const std::string tag = row.substr(at, close - at);
    const std::size_t v = tag.find("data-v=\"");
    cells.push_back({row.substr(close + 1, row.find("</t", close) - close - 1),
                     v == std::string::npos ? "" : tag.substr(v + 8, tag.find('"', v + 8) - v - 8)});
  }
  return cells;
}

// The table leads with the exact long-run figures the answer rests on and
// shows six columns until more are asked for; every figure cell carries
// its plain value, and the service level's count has its row marked.
TEST(CompanionPage, TableLeadsWithTheExactCostAndShowsSixColumnsByDefault) {
  TRunStats stats = ShapedStats(kExample);  // counts 8 to 20
  const TLongRun long_run = LongRunAround(stats, 16, {16, 17});
  stats.LongRun = &long_run;
  TWhatIf what_if;
  what_if.Ranges.Optimum = 16;
  what_if.Limit = TServiceLimit{2, 1};
  what_if.ServiceOptimum = 18;
  TPageCounts counts = PickPageCounts(stats);
  const std::string html = CompanionPageHtml(ShapedScenario(kExample, "r"), counts, {&what_if});
  const std::size_t table = html.find("<table class=\"summary\"");
  ASSERT_NE(table, std::string::npos);
  const std::string head = html.substr(table, html.find("</thead>", table) - table);
  std::vector<std::string> shown, all;
  for (std::size_t at = head.find("<th "); at != std::string::npos; at = head.find("<th ", at + 1)) {
    const std::size_t close = head.find('>', at);
    const std::string text = head.substr(close + 1, head.find("</th>", close) - close - 1);
    all.push_back(text);
    if (head.substr(at, close - at).find("class=\"more\"") == std::string::npos) shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Водителей", "Точно, руб./день", "Дороже оптимума, %",
                                             "Моделирование: среднее, руб./день",
                                             "Интервал 95\u00A0% для среднего",
                                             "Практически оптимально"}));
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[2], "Дороже оптимума, руб./день");  // on demand, beside the share
  const struct {
    int32_t drivers;
    const char* cls;
    const char* exact;
    const char* more_percent;
    const char* optimal;
  } cases[] = {{16, "recommended", "40000", "+0,00", "да"},
               {17, "", "44000", "+10,0", "да"},
               {18, "service", "48000", "+20,0", "нет"},
               {8, "", "72000", "+80,0", "нет"}};
  const std::string body = html.substr(html.find("<tbody>", table));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drivers);
    const std::size_t th = body.find("<th scope=\"row\" data-n=\"" + std::to_string(c.drivers) + "\">");
    ASSERT_NE(th, std::string::npos);
    const std::size_t tr = body.rfind("<tr", th);
    const std::string row = body.substr(tr, body.find("</tr>", th) - tr);
    EXPECT_NE(row.find(c.cls), std::string::npos) << row;
    const auto cells = RowCells(row);
    ASSERT_EQ(cells.size(), all.size());
    EXPECT_EQ(cells[1].second, c.exact);
    EXPECT_EQ(cells[3].first, c.more_percent);
    EXPECT_EQ(cells[6].first, c.optimal);
    const TCountStats& s = stats.Counts[static_cast<std::size_t>(c.drivers - 8)];
    EXPECT_EQ(std::stod(cells[4].second), s.MeanDayCost);
    EXPECT_DOUBLE_EQ(std::stod(cells[5].second), s.Ci95Low);
    EXPECT_DOUBLE_EQ(std::stod(cells[5].second.substr(cells[5].second.find("&#9;") + 4)),
                     s.Ci95High);
  }
}

}  // namespace

namespace {

// The records' sentence names the count most often optimal as standard
// error does: on a tie, the smaller one.
TEST(CompanionPage, TheRecordsSentenceNamesTheSmallerOfTiedCounts) {
  TRunStats stats = ShapedStats(kExample);  // counts 8 to 20
  const TLongRun long_run = LongRunAround(stats, 16, {16});
  stats.LongRun = &long_run;
  RecordsJudgement records;
  records.file = "r.csv";
  ResampleVerdict& v = records.resampled;
  v.days = 112;
  v.resamples = 1000;
  v.robust = 16;
  for (int64_t n = 14; n <= 18; ++n) {
    ResampledCount c;
    c.drivers = n;
    c.optimal = n == 15 || n == 16 ? 500 : 0;
    c.regret_p95_percent = n == 16 ? 0.7 : 3;
    v.counts.push_back(c);
  }
  TPageExtras extras;
  extras.Records = &records;
  const std::string html =
      CompanionPageHtml(ShapedScenario(kExample, "r"), PickPageCounts(stats), extras);
  EXPECT_NE(html.find("повторных выборок: 1\u00A0000) 15 — оптимум в 50\u00A0% выборок; выбор 16 в "
                      "95\u00A0% выборок дороже оптимума выборки не более чем на 0,7\u00A0%."),
            std::string::npos)
      << html.substr(html.find("records-answer"), 400);
}

}  // namespace

// The note on left-out rows says whether the answer's region is listed whole
// or sampled, as the table is.
TEST(CompanionPage, LeftOutNoteSaysHowTheRegionIsSampled) {
  // A wide spread makes the near-best region too long to list whole.
  for (const auto& [se_share, sampled] : {std::pair{0.004, false}, std::pair{0.5, true}}) {
    SCOPED_TRACE(se_share);
    TStatsShape shape = kThousand;
    shape.SeShare = se_share;
    const TRunStats stats = ShapedStats(shape);
    const TPageCounts counts = PickPageCounts(stats);
    ASSERT_EQ(counts.RegionTableStep > 1, sampled) << counts.RegionTableStep;
    const std::string html = CompanionPageHtml(ShapedScenario(shape, "r"), stats);
    const std::size_t note = html.find("id=\"left-out\"");
    ASSERT_NE(note, std::string::npos);
    const std::string text = html.substr(note, html.find("</p>", note) - note);
    const std::string says = counts.RegionTableStep == 1
                                 ? "все от "
                                 : "каждый " + FormatInteger(counts.RegionTableStep) + "-й от ";
    EXPECT_NE(text.find(says + FormatInteger(counts.RegionFirst) + " до "), std::string::npos)
        << text;
  }
}
