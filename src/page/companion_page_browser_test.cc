// The companion page in a real browser. Headless Chromium renders it to a
// screenshot and dumps the DOM it built; then, driven over its DevTools
// protocol by puppeteer-core (tests/browser), it lays pages out at a phone's,
// a tablet's and a desktop's width and prints one to PDF, and the measured
// layout is checked here. Skipped, with the reason, where Chromium is
// missing or cannot start or puppeteer-core could not be had from the npm
// registry, so that a machine without it still runs every other test;
// failed instead where STAFFPLAN_REQUIRE_BROWSER is set, as CI sets it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "messages/figures.h"
#include "page/companion_page.h"
#include "page/page_counts.h"
#include "page_test_util.h"
#include "platform/file_save.h"
#include "test_util.h"

namespace {

std::string FindInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + program;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool BrowserRequired() {
  const char* required = std::getenv("STAFFPLAN_REQUIRE_BROWSER");
  return required != nullptr && *required != '\0';
}

// Skips the test, or fails it where the browser tests are required.
#define SKIP_OR_FAIL_WITHOUT_BROWSER(why)       \
  do {                                          \
    if (BrowserRequired()) GTEST_FAIL() << why; \
    GTEST_SKIP() << why;                        \
  } while (false)

struct Rendering {
  bool ok = false;
  std::string failure;  // why there is no rendering
  std::string dom;
  std::string png;
};

// One run of the browser on a page file: a screenshot and the DOM.
Rendering Render(const std::string& chromium, const TempDir& dir, const std::string& page) {
  const std::string profile = dir / ("profile-" + std::to_string(std::rand()));
  const std::string shot = page + ".png";
  Child child(dir.path(),
              {chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--user-data-dir=" + profile, "--screenshot=" + shot,
               "--window-size=1280,2000", "--dump-dom", "file://" + page});
  Rendering r;
  // Not a measure of speed: only a guard against a browser that never ends.
  if (!child.Wait(std::chrono::minutes(2))) {
    r.failure = "chromium did not finish";
    return r;
  }
  const ProcessResult& result = child.result();
  if (result.exit_status != 0 || !FileExists(shot)) {
    r.failure = "chromium failed (status " + std::to_string(result.exit_status) +
                "): " + result.err.substr(result.err.size() > 600 ? result.err.size() - 600 : 0);
    return r;
  }
  r.ok = true;
  r.dom = result.out;
  r.png = ReadFile(shot);
  return r;
}

uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = at; i < at + 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

struct Mark {
  int64_t drivers = 0;
  bool best = false;
};

// The elements of class "count" in serialised HTML, with their
// data-drivers, in document order.
std::vector<Mark> CountMarks(const std::string& dom) {
  std::vector<Mark> marks;
  for (std::size_t open = dom.find('<'); open != std::string::npos;
       open = dom.find('<', open + 1)) {
    const std::string tag = dom.substr(open, dom.find('>', open) - open);
    const std::size_t cls = tag.find(" class=\"");
    if (cls == std::string::npos) continue;
    const std::size_t start = cls + 8;
    std::istringstream classes(tag.substr(start, tag.find('"', start) - start));
    Mark mark;
    bool count = false;
    for (std::string name; classes >> name;) {
      count = count || name == "count";
      mark.best = mark.best || name == "best";
    }
    if (!count) continue;
    const std::size_t data = tag.find(" data-drivers=\"");
    mark.drivers = data == std::string::npos ? INT64_MIN : std::stoll(tag.substr(data + 15));
    marks.push_back(mark);
  }
  return marks;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// One page through the browser: it renders, and the DOM it built has
// the page's structure, one mark per count (drivers, ascending) in the
// overview and the best count marked.
void ExpectRendered(const std::string& chromium, const TempDir& dir, const Rendering& blank,
                    const std::string& page, const std::vector<int32_t>& drivers, int32_t best) {
  const std::string html = ReadFile(page);
  const Rendering r = Render(chromium, dir, page);
  ASSERT_TRUE(r.ok) << r.failure;

  // A screenshot of the window's size, with far more drawn on it than on a
  // blank sheet rendered the same way.
  ASSERT_GT(r.png.size(), 24u);
  EXPECT_EQ(r.png.substr(1, 3), "PNG");
  EXPECT_EQ(BigEndian32(r.png, 16), 1280u);
  EXPECT_EQ(BigEndian32(r.png, 20), 2000u);
  EXPECT_GT(r.png.size(), 3 * blank.png.size())
      << "page " << r.png.size() << " bytes, blank " << blank.png.size();

  // Nothing was dropped or moved while parsing: the charts, rows and marks
  // are all there.
  EXPECT_NE(r.dom.find("</html>"), std::string::npos);
  EXPECT_NE(r.dom.find("<strong id=\"answer\">"), std::string::npos);
  for (const char* tag : {"<svg", "<circle", "<rect", "<tr", "<title>"}) {
    EXPECT_EQ(Occurrences(r.dom, tag), Occurrences(html, tag)) << tag;
  }
  // The first chart is the wide overview, which draws every count.
  const std::vector<Mark> marks = CountMarks(r.dom.substr(0, r.dom.find("</svg>")));
  ASSERT_EQ(marks.size(), drivers.size());
  int bests = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(marks[i].drivers, drivers[i]);
    if (marks[i].best) {
      ++bests;
      EXPECT_EQ(marks[i].drivers, best);
    }
  }
  EXPECT_EQ(bests, 1);
}

void ExpectShapeRendered(const std::string& chromium, const TempDir& dir, const Rendering& blank,
                         const TStatsShape& shape) {
  const TRunStats stats = ShapedStats(shape);
  const std::string page = dir / ("page" + std::to_string(shape.Count) + ".html");
  WriteFile(page, CompanionPageHtml(ShapedScenario(shape, "a<b>&\"c'.htm"), stats));
  std::vector<int32_t> drivers;
  for (const TCountStats& count : stats.Counts) drivers.push_back(count.Drivers);
  ExpectRendered(chromium, dir, blank, page, drivers, stats.Best);
}

// The page the program itself writes for the bundled example; its summary
// file says which counts and which best the page must show.
void ExpectProgramPageRendered(const std::string& chromium, const TempDir& dir,
                               const Rendering& blank) {
  const ProcessResult run = RunStaffplan(
      dir.path(), {"--seed", "5", "--html", "example.html", "--summary", "example.json",
                   std::string(STAFFPLAN_TEST_DATA) + "/../../examples/scenario.ini"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(dir / "example.json"));
  std::vector<int32_t> drivers;
  for (const nlohmann::json& count : summary["counts"]) drivers.push_back(count["drivers"]);
  ExpectRendered(chromium, dir, blank, dir / "example.html", drivers, summary["best"]);
}

// One test for all pages: a browser start costs seconds, and the blank
// sheet they are compared with is rendered once.
TEST(CompanionPageBrowser, RendersTheChartsWithOneMarkPerCount) {
  const std::string chromium = FindInPath("chromium");
  if (chromium.empty())
    SKIP_OR_FAIL_WITHOUT_BROWSER("chromium is not installed (apt-get install chromium)");
  TempDir dir;
  const std::string blank_page = dir / "blank.html";
  WriteFile(blank_page,
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>");
  const Rendering blank = Render(chromium, dir, blank_page);
  if (!blank.ok) SKIP_OR_FAIL_WITHOUT_BROWSER("chromium cannot start: " << blank.failure);

  const struct {
    const char* name;
    TStatsShape shape;
  } cases[] = {{"two counts", {8, 2, 2500, 3500, 5000, 16, 52}},
               {"like the example", {8, 13, 2500, 3500, 5000, 16, 52}},
               {"a thousand counts", {1, 1000, 2500, 3500, 5000, 600, 520}},
               {"negative costs", {-5, 20, -1500, 3500, -800, 4, 52}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectShapeRendered(chromium, dir, blank, c.shape);
  }
  SCOPED_TRACE("the program's own page of the example");
  ExpectProgramPageRendered(chromium, dir, blank);
}

// --- Layout at every width, and print ---------------------------------------

const std::string kBrowserTools = std::string(STAFFPLAN_TEST_DATA) + "/../browser";

struct LayoutCase {
  const char* name;
  TStatsShape shape;
  bool zoom;  // the answer's region takes under a quarter of the overview
  const TSweepChartData* sweep = nullptr;
};

// A sweep of one cost over 100 points, and of two over the most points
// allowed, 100 by 100: the optimum climbs with each cost.
TSweepChartData SweepOf(int axes) {
  TSweepChartData sweep;
  sweep.Axes.push_back({TCostKind::kPenalty, 1000, 100900, 1000});
  // The shaped scenarios' own costs (5,000 and 3,500) lie inside.
  if (axes == 2) sweep.Axes.push_back({TCostKind::kHired, 3000, 3990, 10});
  const std::size_t columns = sweep.Axes.back().Points();
  const std::size_t rows = axes == 2 ? sweep.Axes.front().Points() : 1;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const auto optimum = static_cast<int64_t>(8 + (r + c) / 20);
      sweep.Points.push_back({optimum, optimum - 1, optimum + (c % 3 == 0)});
    }
  }
  return sweep;
}

// Writes the page of a shape as a run does, count by count; returns the
// best count.
int32_t WriteShapePage(const TStatsShape& shape, const std::string& path,
                       const TSweepChartData* sweep) {
  const TScenario scenario = ShapedScenario(shape, "отчёт.htm");
  FileSave file(path, FileSave::NameText::kUtf8);
  CompanionPageWriter writer(scenario, file, {nullptr, sweep});
  PageCountPicker best(scenario.MinDrivers, scenario.MaxDrivers);
  struct Both : RunStatsSink {
    RunStatsSink* a;
    RunStatsSink* b;
    void Begin(const TRunFigures& run, const std::vector<int32_t>& near) override {
      a->Begin(run, near);
      b->Begin(run, near);
    }
    void Count(const TCountStats& c) override {
      a->Count(c);
      b->Count(c);
    }
    void End() override {
      a->End();
      b->End();
    }
  } both;
  both.a = &writer;
  both.b = &best;
  StreamShapedStats(shape, both);
  return best.Counts().Run.Best;
}

// Every word of text, split at spaces and no-break spaces.
std::vector<std::string> Words(const std::string& text) {
  const std::string no_break = "\u00A0";
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool space = i == text.size() || std::isspace(static_cast<unsigned char>(text[i])) ||
                       text.compare(i, no_break.size(), no_break) == 0;
    if (!space) {
      word += text[i];
      continue;
    }
    if (!word.empty()) words.push_back(word);
    word.clear();
    if (i < text.size() && text[i] != ' ' && !std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;  // the no-break space's second byte
    }
  }
  return words;
}

// The text of each page of a PDF, by pdftotext, laid out as printed: a
// table's header row after the heading above it.
std::vector<std::string> PdfPages(const std::string& pdftotext, const std::string& dir,
                                  const std::string& pdf) {
  std::vector<std::string> pages;
  for (int page = 1;; ++page) {
    const ProcessResult text = RunProcess(dir, {pdftotext, "-layout", "-f", std::to_string(page),
                                                "-l", std::to_string(page), pdf, "-"});
    if (text.exit_status != 0) break;  // past the last page
    pages.push_back(text.out);
  }
  return pages;
}

// What a page must show: its answer, the run's best, whether it has a
// close-up and a sweep.
struct PageExpect {
  std::string name;
  int64_t answer = 0;
  int64_t best = 0;
  bool zoom = false;
  bool sweep = false;
};

// The program's own page of a scenario: its summary says the best and the
// long-run optimum, the page's answer.
PageExpect ProgramPage(const TempDir& dir, const std::string& name, const std::string& scenario,
                       const std::string& seed, bool zoom) {
  const ProcessResult run = RunStaffplan(dir.path(), {"--seed", seed, "--html", name + ".html",
                                                      "--summary", name + ".json", scenario});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(dir / (name + ".json")));
  return {name, summary["optimum"], summary["best"], zoom, false};
}

TEST(CompanionPageBrowser, FitsEveryScreenAndPrintsEveryColumn) {
  const std::string chromium = FindInPath("chromium");
  if (chromium.empty())
    SKIP_OR_FAIL_WITHOUT_BROWSER("chromium is not installed (apt-get install chromium)");
  const std::string node = FindInPath("node");
  ASSERT_FALSE(node.empty()) << "node is not installed (apt-get install nodejs npm); it drives "
                                "Chromium for this test";
  if (!FileExists(kBrowserTools + "/node_modules/puppeteer-core/package.json")) {
    SKIP_OR_FAIL_WITHOUT_BROWSER(
        "puppeteer-core is missing: make test installs it into tests/browser with `npm ci`, "
        "which needs the npm registry");
  }
  const std::string pdftotext = FindInPath("pdftotext");
  ASSERT_FALSE(pdftotext.empty()) << "pdftotext is not installed (apt-get install poppler-utils)";

  const TSweepChartData one_cost = SweepOf(1), two_costs = SweepOf(2);
  const LayoutCase kCases[] = {
      {"2 counts", {8, 2, 2500, 3500, 5000, 16, 52}, false},
      {"13 counts", {8, 13, 2500, 3500, 5000, 16, 52}, false},
      {"1,000 counts", {1, 1000, 2500, 3500, 5000, 600, 520}, true},
      {"1,000,000 counts", {1, 1000000, 2500, 3500, 5000, 600000, 100, 1e-7}, true},
      {"13 counts, a sweep of one cost", {8, 13, 2500, 3500, 5000, 16, 52}, false, &one_cost},
      {"13 counts, a sweep of two costs", {8, 13, 2500, 3500, 5000, 16, 52}, false, &two_costs}};
  TempDir dir;
  std::vector<std::string> args = {node, kBrowserTools + "/measure_page.js", chromium,
                                   dir / "layout.json"};
  const std::string printed = dir / "page13.pdf", example_pdf = dir / "example.pdf";
  args.insert(args.end(), {"--pdf", dir / "page1.html", printed});
  std::map<std::string, PageExpect> pages;  // by file
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const std::string page = dir / ("page" + std::to_string(i) + ".html");
    const int32_t best = WriteShapePage(kCases[i].shape, page, kCases[i].sweep);
    // Without the long run the run's best is the answer.
    pages[page] = {kCases[i].name, best, best, kCases[i].zoom, kCases[i].sweep != nullptr};
    args.push_back(page);
  }
  // The program's pages: the example, whose run names a count dearer than
  // the optimum, and the rare day, whose cost axis flattens the answer.
  const std::string example = std::string(STAFFPLAN_TEST_DATA) + "/../../examples/scenario.ini";
  WriteFile(dir / "rare.ini", RareDayScenario());
  pages[dir / "example.html"] = ProgramPage(dir, "example", example, "1765", false);
  pages[dir / "rare.html"] = ProgramPage(dir, "rare", "rare.ini", "18", true);
  ASSERT_NE(pages[dir / "example.html"].answer, pages[dir / "example.html"].best);
  ASSERT_EQ(pages[dir / "rare.html"].answer, 29);
  args.insert(args.end(), {dir / "example.html", dir / "rare.html"});
  args.insert(args.end(), {"--pdf", dir / "example.html", example_pdf});
  Child child(dir.path(), args);
  // Not a measure of speed: only a guard against a browser that never ends.
  ASSERT_TRUE(child.Wait(std::chrono::minutes(5))) << "the browser did not finish";
  ASSERT_EQ(child.result().exit_status, 0) << child.result().err;

  const nlohmann::json layouts = nlohmann::json::parse(ReadFile(dir / "layout.json"));
  ASSERT_EQ(layouts.size(), 3 * pages.size());
  for (const nlohmann::json& layout : layouts) {
    const PageExpect& c = pages.at(layout["file"].get<std::string>());
    const int width = layout["width"];
    SCOPED_TRACE(testing::Message() << c.name << " at " << width << " px");
    EXPECT_LT(layout["bytes"].get<int64_t>(), 2 << 20);
    EXPECT_EQ(layout["viewport"].get<int>(), width);
    EXPECT_LE(layout["documentWidth"].get<int>(), width);
    EXPECT_TRUE(layout["overflowing"].empty()) << layout["overflowing"].dump(1);
    if (!layout["stickyCount"].is_null()) {
      EXPECT_TRUE(layout["stickyCount"].get<bool>());
    }
    EXPECT_EQ(layout["headers"].size(), 20u);
    EXPECT_EQ(layout["answerShown"].get<std::string>(), FormatInteger(c.answer));
    // The answer box reads in lines a planner can follow, and on a phone
    // the first chart starts within a screen and a half.
    EXPECT_LE(layout["longestLine"].get<int>(), 80);
    EXPECT_GT(layout["longestLine"].get<int>(), 10);
    if (width < 720) {
      EXPECT_LE(layout["firstChartScreens"].get<double>(), 1.5);
    }
    if (!layout["violations"].is_null()) {
      EXPECT_TRUE(layout["violations"].empty()) << layout["violations"].dump(1);
    }
    int zooms = 0, charts = 0, sweeps = 0;
    for (const nlohmann::json& chart : layout["charts"]) {
      const std::string classes = chart["classes"];
      SCOPED_TRACE(classes);
      EXPECT_NE(classes.find(width < 720 ? "narrow" : "wide"), std::string::npos);
      // Every chart's text stays legible at every width.
      EXPECT_GE(chart["smallestFont"].get<double>(), 11);
      // Every chart marks the answer: the sweep's at the scenario's own
      // costs, the others at the count.
      EXPECT_FALSE(chart["answer"].empty());
      for (const nlohmann::json& mark : chart["answer"]) {
        EXPECT_TRUE(mark["inside"].get<bool>());
        if (!mark["drivers"].is_null()) {
          EXPECT_EQ(mark["drivers"].get<int64_t>(), c.answer);
        }
      }
      if (classes.find("sweep") != std::string::npos) {
        ++sweeps;
        continue;
      }
      ++charts;
      zooms += classes.find("zoom") != std::string::npos;
      // The run's best: marked as well where it differs, else the answer's
      // mark is its.
      EXPECT_EQ(chart["best"].empty(),
                classes.find("split") != std::string::npos && c.answer == c.best);
      for (const nlohmann::json& mark : chart["best"]) {
        EXPECT_EQ(mark["drivers"].get<int64_t>(), c.best);
        EXPECT_TRUE(mark["inside"].get<bool>());
      }
    }
    EXPECT_EQ(charts, c.zoom ? 3 : 2);
    EXPECT_EQ(zooms, c.zoom ? 1 : 0);
    EXPECT_EQ(sweeps, c.sweep ? 1 : 0);
  }

  // The printed page of 13 counts holds every column's header.
  const ProcessResult text = RunProcess(dir.path(), {pdftotext, printed, "-"});
  ASSERT_EQ(text.exit_status, 0) << text.err;
  const std::vector<std::string> printed_words = Words(text.out);
  const nlohmann::json headers = layouts[3]["headers"];
  ASSERT_EQ(headers.size(), 20u);
  for (const nlohmann::json& header : headers) {
    for (const std::string& word : Words(header.get<std::string>())) {
      EXPECT_NE(std::find(printed_words.begin(), printed_words.end(), word), printed_words.end())
          << word << " of " << header;
    }
  }

  // The example on paper: each heading on the page where what it heads
  // starts, and the first chart already on page 1 beside the answer.
  const std::vector<std::string> paper = PdfPages(pdftotext, dir.path(), example_pdf);
  ASSERT_GE(paper.size(), 2u);
  const std::pair<std::string, std::string> kHeads[] = {
      {"Среднесуточные затраты", "руб./день"},
      {"Из чего складываются затраты", "руб./день"},
      {"Все варианты", "Водителей"},
      {"Исходные данные", "Содержание постоянного водителя"}};
  for (const auto& [heading, start] : kHeads) {
    SCOPED_TRACE(heading);
    std::size_t on = paper.size();
    for (std::size_t k = 0; k < paper.size() && on == paper.size(); ++k) {
      if (paper[k].find(heading + "\n") != std::string::npos) on = k;
    }
    ASSERT_LT(on, paper.size()) << "not printed";
    const std::string after = paper[on].substr(paper[on].find(heading + "\n"));
    EXPECT_NE(after.find(start), std::string::npos) << "page " << on + 1 << ":\n" << paper[on];
  }
  EXPECT_NE(paper[0].find("Среднесуточные затраты\n"), std::string::npos) << paper[0];
}

}  // namespace
