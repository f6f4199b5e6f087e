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
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <set>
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

// The example with some of its keys replaced, as windows-1251 text.
std::string ExampleWith(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string text = ReadFile(std::string(STAFFPLAN_TEST_DATA) + "/../../examples/scenario.ini");
  for (const auto& [key, value] : keys) {
    const std::string line = std::string(key).append("=").append(value);
    const std::size_t at = text.find(Cp(line.substr(0, key.size() + 1)));
    const std::size_t end = text.find('\r', at);
    text.replace(at, end - at, Cp(line));
  }
  return text;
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
// overview, or a sample beside a close-up, and the best count marked.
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
  // The wide overview draws every count; the small one beside a close-up
  // a sample of them in order, the first and the best among it.
  const std::size_t wide = r.dom.find("class=\"chart cost wide\"");
  const std::size_t small = r.dom.find("class=\"chart cost overview\"");
  ASSERT_NE(wide == std::string::npos, small == std::string::npos);
  const std::size_t overview = wide != std::string::npos ? wide : small;
  const std::vector<Mark> marks =
      CountMarks(r.dom.substr(overview, r.dom.find("</svg>", overview) - overview));
  if (wide != std::string::npos) {
    ASSERT_EQ(marks.size(), drivers.size());
  } else {
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front().drivers, drivers.front());
  }
  int bests = 0;
  std::size_t at = 0;  // where the mark's count is among drivers
  for (std::size_t i = 0; i < marks.size(); ++i) {
    while (at < drivers.size() && drivers[at] != marks[i].drivers) ++at;
    EXPECT_LT(at, drivers.size()) << marks[i].drivers << " not a count, or out of order";
    if (wide != std::string::npos) {
      EXPECT_EQ(at, i);
    }
    ++at;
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
                       const std::string& seed, bool zoom,
                       const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--seed",    seed, "--html", name + ".html",
                                   "--summary", name + ".json", scenario};
  args.insert(args.end(), more.begin(), more.end());
  const ProcessResult run = RunStaffplan(dir.path(), args);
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
  // The program's other pages: with the records, a service level, the
  // range cut short of the tables' optimum, and a million counts.
  const std::string records = std::string(STAFFPLAN_TEST_DATA) + "/../../examples/history.csv";
  WriteFile(dir / "short.ini", ExampleWith({{"Макс водителей", "12"}}));
  WriteFile(dir / "million.ini",
            ExampleWith({{"Макс водителей", "1000000"}, {"Расчетных недель", "4"}}));
  pages[dir / "history.html"] =
      ProgramPage(dir, "history", example, "7", false, {"--history", records});
  pages[dir / "service.html"] =
      ProgramPage(dir, "service", example, "1765", false, {"--max-unserved", "2"});
  pages[dir / "short.html"] = ProgramPage(dir, "short", "short.ini", "3", false);
  pages[dir / "million.html"] = ProgramPage(dir, "million", "million.ini", "1", true);
  ASSERT_EQ(pages[dir / "short.html"].answer, 12);
  for (const char* name : {"history", "service", "short", "million"}) {
    args.push_back(dir / (std::string(name) + ".html"));
  }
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
    EXPECT_LT(layout["bytes"].get<int64_t>(), 1'000'000);
    EXPECT_EQ(layout["viewport"].get<int>(), width);
    EXPECT_LE(layout["documentWidth"].get<int>(), width);
    EXPECT_TRUE(layout["overflowing"].empty()) << layout["overflowing"].dump(1);
    if (!layout["stickyCount"].is_null()) {
      EXPECT_TRUE(layout["stickyCount"].get<bool>());
    }
    EXPECT_EQ(layout["headers"].size(), 20u);
    // Six columns until the box asks for every one.
    EXPECT_EQ(layout["columnsShown"], (nlohmann::json{6, 20}));
    EXPECT_EQ(layout["answerShown"].get<std::string>(), FormatInteger(c.answer));
    // The answer box reads in lines a planner can follow, and on a phone
    // the first chart starts within a screen and a half.
    EXPECT_LE(layout["longestLine"].get<int>(), 80);
    EXPECT_GT(layout["longestLine"].get<int>(), 10);
    if (width < 720) {
      EXPECT_LE(layout["firstChartScreens"].get<double>(), 1.5);
    }
    // On a desktop screen what to watch is read whole, without scrolling.
    if (width >= 1280 && !layout["watchScrolls"].is_null()) {
      EXPECT_FALSE(layout["watchScrolls"].get<bool>());
    }
    if (!layout["violations"].is_null()) {
      EXPECT_TRUE(layout["violations"].empty()) << layout["violations"].dump(1);
    }
    int zooms = 0, charts = 0, sweeps = 0, overviews = 0;
    const nlohmann::json* close_up = nullptr;
    for (const nlohmann::json& chart : layout["charts"]) {
      const std::string classes = chart["classes"];
      SCOPED_TRACE(classes);
      const bool overview = classes.find("overview") != std::string::npos;
      // The small overview beside a close-up has one size for every width.
      if (!overview) {
        EXPECT_NE(classes.find(width < 720 ? "narrow" : "wide"), std::string::npos);
      }
      if (classes.find("zoom") != std::string::npos) close_up = &chart;
      if (overview) {
        ++overviews;
        // Beside the close-up on a desktop, under it on a tablet or a phone.
        ASSERT_NE(close_up, nullptr) << "the overview before its close-up";
        const auto at = [](const nlohmann::json& c, const char* edge) { return c[edge].get<double>(); };
        if (width >= 1120) {
          EXPECT_GE(at(chart, "left"), at(*close_up, "right"));
          EXPECT_LT(at(chart, "top"), at(*close_up, "bottom"));
        } else {
          EXPECT_GE(at(chart, "top"), at(*close_up, "bottom"));
        }
      }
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
    EXPECT_EQ(overviews, c.zoom ? 1 : 0);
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

namespace {

// What the tool itself says at one cost: the sweep of a single point.
struct ToolAnswer {
  int64_t optimum = 0;
  int64_t day_cost = 0;
  int64_t service = 0;  // the cheapest count with at most 2 % unserved
  std::set<int64_t> optimal;
};

std::set<int64_t> CountSet(std::string text) {
  // "16-17", "3, 5-7" as the tool writes them; "16, 17", "15–17" as the page does.
  const std::string dash = "\u2013";
  std::string plain;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, dash.size(), dash) == 0) {
      plain += '-';
      at += dash.size();
    } else {
      plain += text[at++];
    }
  }
  text = plain;
  std::set<int64_t> set;
  std::istringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    const std::size_t dash = part.find('-', 1);
    const int64_t first = std::stoll(part);
    const int64_t last = dash == std::string::npos ? first : std::stoll(part.substr(dash + 1));
    for (int64_t n = first; n <= last; ++n) set.insert(n);
  }
  return set;
}

ToolAnswer AskTheTool(const TempDir& dir, const std::string& key, int64_t value) {
  const std::string at = std::to_string(value);
  const std::string vary = std::string(key).append("=").append(at).append("..").append(at);
  const ProcessResult r =
      RunStaffplan(dir.path(), {"--lang", "en", "--check", "-v", "--max-unserved", "2", "--vary",
                                vary, "example.ini"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // The table's one row: the cost, the optimum, its day cost, three shares,
  // the count within the limit and the practically optimal counts.
  std::istringstream lines(r.err);
  ToolAnswer answer;
  for (std::string line; std::getline(lines, line);) {
    // Figures are grouped for people ("48,230"); the page's are plain.
    line = std::regex_replace(line, std::regex("([0-9]),([0-9]{3})"), "$1$2");
    line = std::regex_replace(line, std::regex("([0-9]),([0-9]{3})"), "$1$2");
    std::istringstream row(line);
    std::string cost, shares[3], set;
    if (!(row >> cost >> answer.optimum >> answer.day_cost >> shares[0] >> shares[1] >> shares[2] >>
          answer.service) ||
        cost != at) {
      continue;
    }
    std::getline(row >> std::ws, set);
    answer.optimal = CountSet(set);
    return answer;
  }
  ADD_FAILURE() << "no sweep row for " << key << " " << at << " in\n" << r.err;
  return answer;
}

// Takes p.html in dir through the steps in the browser (drive_page.js);
// null, with the failure added, where the browser did not finish.
nlohmann::json DrivePage(const TempDir& dir, const nlohmann::json& steps) {
  WriteFile(dir / "steps.json", steps.dump());
  Child child(dir.path(), {FindInPath("node"), kBrowserTools + "/drive_page.js",
                           FindInPath("chromium"), dir / "out.json", dir / "p.html",
                           dir / "steps.json"});
  // Not a measure of speed: only a guard against a browser that never ends.
  if (!child.Wait(std::chrono::minutes(3))) {
    ADD_FAILURE() << "the browser did not finish";
    return nullptr;
  }
  if (child.result().exit_status != 0) {
    ADD_FAILURE() << child.result().err;
    return nullptr;
  }
  nlohmann::json out = nlohmann::json::parse(ReadFile(dir / "out.json"));
  EXPECT_TRUE(out["errors"].empty()) << out["errors"].dump(1);
  return out;
}

std::string BrowserSkipReason() {
  if (FindInPath("chromium").empty()) return "chromium is not installed (apt-get install chromium)";
  if (!FileExists(kBrowserTools + "/node_modules/puppeteer-core/package.json")) {
    return "puppeteer-core is missing: make test installs it into tests/browser with `npm ci`";
  }
  return "";
}

// Moving a cost on the example's page moves the answer box and the table's
// exact column exactly as the tool answers at that cost: the scenario's
// value, a rouble inside and outside each end of its range, and far out.
// Then the reset, a typed value that is not whole, the table copied as data
// and sorted, and the page without scripts.
TEST(CompanionPageBrowser, TheCostsMoveTheAnswerAsTheToolWould) {
  const std::string skip = BrowserSkipReason();
  if (!skip.empty()) SKIP_OR_FAIL_WITHOUT_BROWSER(skip);
  TempDir dir;
  WriteFile(dir / "example.ini", ExampleWith({}));
  const ProcessResult run =
      RunStaffplan(dir.path(), {"--seed", "1765", "--html", "p.html", "--summary", "s.json",
                                "--vary", "penalty=1000..9000:80", "--max-unserved", "2",
                                "example.ini"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(dir / "s.json"));
  const struct {
    const char* field;  // the page's
    const char* key;    // --vary's
    const char* ranging;
    const char* scenario;
  } kCosts[] = {{"driver", "driver-cost", "driver_cost", "Содержание водителя"},
                {"hired", "hired-cost", "hired_cost", "Содержание наемника"},
                {"penalty", "penalty", "penalty_cost", "Невыполненный заказ"}};
  nlohmann::json steps = nlohmann::json::array();
  std::vector<std::pair<std::string, int64_t>> asked;
  for (const auto& cost : kCosts) {
    const int64_t own = summary["scenario"][cost.scenario];
    const int64_t low = summary["ranging"][cost.ranging][0];
    const int64_t high = summary["ranging"][cost.ranging][1];
    for (int64_t value : {own, low - 1, low, high, high + 1, 20 * own}) {
      steps.push_back({{"cost", cost.field}, {"value", std::to_string(value)}});
      asked.emplace_back(cost.key, value);
    }
    steps.push_back({{"reset", true}});
    asked.emplace_back("", 0);
  }
  steps.push_back({{"cost", "driver"}, {"value", "2500.5"}});
  steps.push_back({{"reset", true}});
  const nlohmann::json out = DrivePage(dir, steps);
  ASSERT_FALSE(out.is_null());
  const nlohmann::json& shown = out["steps"];
  ASSERT_EQ(shown.size(), asked.size() + 2);
  const std::string optimum = std::to_string(summary["optimum"].get<int64_t>());
  std::vector<double> sweep_cells;  // the sweep's cell width, as each move shows it
  for (std::size_t k = 0; k < asked.size(); ++k) {
    const auto& [key, value] = asked[k];
    SCOPED_TRACE(testing::Message() << (key.empty() ? "reset" : key) << " " << value);
    const nlohmann::json& step = shown[k];
    if (key.empty()) {
      EXPECT_EQ(step["answer"], optimum);
      continue;
    }
    const ToolAnswer tool = AskTheTool(dir, key, value);
    EXPECT_EQ(step["answer"], std::to_string(tool.optimum));
    EXPECT_EQ(step["rowDrivers"], std::to_string(tool.optimum));
    EXPECT_NEAR(std::stod(step["rowExact"].get<std::string>()), static_cast<double>(tool.day_cost),
                0.5 + 1e-6);
    EXPECT_EQ(CountSet(step["optimalSet"]), tool.optimal);
    EXPECT_EQ(step["service"], std::to_string(tool.service));
    EXPECT_EQ(step["error"], "");
    EXPECT_EQ(step["watchRows"], 3);
    // The penalty's sweep marks the penalty now set, at its place among
    // the sweep's points (80 roubles a cell); other costs moved, or a
    // penalty outside the sweep, hide the mark.
    ASSERT_EQ(step["sweepMarks"].size(), 1u);
    const nlohmann::json& mark = step["sweepMarks"][0];
    const bool inside = key == "penalty" && value >= 1000 && value <= 9000;
    // Each cost's series starts at the scenario's value (k % 7 == 0).
    EXPECT_EQ(mark["shown"].get<bool>(), inside || k % 7 == 0);
    if (inside && k % 7 != 0) {
      const double own_x = shown[k - k % 7]["sweepMarks"][0]["x"];
      const int64_t own = std::stoll(steps[k - k % 7]["value"].get<std::string>());
      sweep_cells.push_back((mark["x"].get<double>() - own_x) / static_cast<double>(value - own) *
                            80);
    }
  }
  ASSERT_EQ(sweep_cells.size(), 4u);
  // Drawn to a hundredth of a pixel.
  for (double cell : sweep_cells) EXPECT_NEAR(cell, sweep_cells.front(), 0.01);
  // A typed cost that is not whole roubles is refused beside its field,
  // and the answer stays.
  EXPECT_NE(shown[asked.size()]["error"].get<std::string>(), "");
  EXPECT_EQ(shown[asked.size()]["answer"], optimum);
  EXPECT_EQ(shown[asked.size() + 1]["answer"], optimum);

  // The table copied as data reads back as the summary's figures.
  std::istringstream tsv(out["table"]["tsv"].get<std::string>());
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(tsv, line);) {
    std::vector<std::string>& row = rows.emplace_back();
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell);
  }
  const nlohmann::json& counts = summary["counts"];
  ASSERT_EQ(rows.size(), counts.size() + 1);
  const std::pair<std::size_t, const char*> kFields[] = {
      {0, "drivers"},         {1, "expected_day_cost"},  {2, "expected_diff_vs_optimum"},
      {4, "mean_day_cost"},   {5, "ci95_low"},           {6, "ci95_high"},
      {8, "total_cost"},      {9, "avg_week_cost"},      {10, "se_day_cost"},
      {11, "diff_vs_best"},   {12, "diff_ci95_low"},     {13, "diff_ci95_high"},
      {15, "driver_pay_per_day"}, {16, "hired_pay_per_day"}, {17, "penalty_per_day"},
      {18, "share_permanent"}, {19, "share_hired"},       {20, "share_unserved"}};
  for (std::size_t r = 1; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r][0]);
    ASSERT_EQ(rows[r].size(), rows[0].size());
    const nlohmann::json& c = counts[r - 1];
    for (const auto& [column, field] : kFields) {
      const double expected = c[field].get<double>();
      // The JSON writes the exact figures to six decimals.
      EXPECT_NEAR(std::stod(rows[r][column]), expected, 1e-6 * std::max(1.0, std::fabs(expected)))
          << field;
    }
    EXPECT_EQ(rows[r][7], c["practically_optimal"].get<bool>() ? "1" : "0");
    EXPECT_EQ(rows[r][14], std::to_string(c["near_best"].get<int>()));
  }
  // Sorting by each column: ascending, then descending, by the plain values.
  const nlohmann::json& sorted = out["table"]["sorted"];
  ASSERT_EQ(sorted.size(), 20u);
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    SCOPED_TRACE(k);
    for (const nlohmann::json& order : sorted[k]) {
      const bool up = order["sort"] == "ascending";
      std::vector<double> values;
      for (const nlohmann::json& v : order["values"]) values.push_back(std::stod(v.get<std::string>()));
      ASSERT_EQ(values.size(), counts.size());
      EXPECT_TRUE(up ? std::is_sorted(values.begin(), values.end())
                     : std::is_sorted(values.rbegin(), values.rend()));
    }
    EXPECT_NE(sorted[k][0]["sort"], sorted[k][1]["sort"]);
  }
  // Without scripts the page still gives the answer and every row, and
  // says what the controls need.
  EXPECT_EQ(out["scriptsOff"]["answer"], optimum);
  EXPECT_EQ(out["scriptsOff"]["rows"], counts.size());
  EXPECT_TRUE(out["scriptsOff"]["saysScriptsNeeded"].get<bool>());
  EXPECT_FALSE(out["scriptsOff"]["controlsShown"].get<bool>());
  double slowest = 0;
  for (const nlohmann::json& step : shown) slowest = std::max(slowest, step["redrawMs"].get<double>());
  std::cout << "example page: loaded in " << out["loadMs"] << " ms, slowest redraw " << slowest
            << " ms\n";
}

// The answer's ring as the page drew it on the chart of these classes:
// its cx and cy.
std::smatch DrawnRing(const std::string& html, const std::string& classes) {
  static const std::regex ring("class=\"answer-mark\" data-drivers=\"[0-9]+\" cx=\"([0-9.]+)\" "
                               "cy=\"([0-9.]+)\"");
  const std::size_t start = html.find("class=\"" + classes + "\"");
  std::smatch found;
  if (start == std::string::npos) return found;
  const auto from = html.begin() + static_cast<std::ptrdiff_t>(start);
  const auto to = html.begin() + static_cast<std::ptrdiff_t>(html.find("</svg>", start));
  std::regex_search(from, to, found, ring);
  return found;
}

// A million counts: the page keeps the counts it shows and every count that
// can be the optimum, says so, and its answer still moves as the tool's.
// Its size and times are printed for the record; the suite judges no time.
TEST(CompanionPageBrowser, AMillionCountsStillMoveAsTheToolWould) {
  const std::string skip = BrowserSkipReason();
  if (!skip.empty()) SKIP_OR_FAIL_WITHOUT_BROWSER(skip);
  TempDir dir;
  WriteFile(dir / "example.ini",
            ExampleWith({{"Макс водителей", "1000000"}, {"Расчетных недель", "4"}}));
  const ProcessResult run =
      RunStaffplan(dir.path(), {"--seed", "1", "--html", "p.html", "example.ini"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string html = ReadFile(dir / "p.html");
  EXPECT_NE(html.find("id=\"controls-kept\""), std::string::npos);
  const std::vector<std::pair<std::string, int64_t>> asked = {
      {"driver-cost", 1000}, {"driver-cost", 2600}, {"hired-cost", 9000}, {"penalty", 400}};
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& [key, value] : asked) {
    const std::string field = key == "penalty" ? "penalty" : key.substr(0, key.find('-'));
    steps.push_back({{"cost", field}, {"value", std::to_string(value)}});
    steps.push_back({{"reset", true}});
  }
  const nlohmann::json out = DrivePage(dir, steps);
  ASSERT_FALSE(out.is_null());
  ASSERT_EQ(out["steps"].size(), 2 * asked.size());
  double slowest = 0;
  for (std::size_t k = 0; k < asked.size(); ++k) {
    SCOPED_TRACE(testing::Message() << asked[k].first << " " << asked[k].second);
    const nlohmann::json& step = out["steps"][2 * k];
    const ToolAnswer tool = AskTheTool(dir, asked[k].first, asked[k].second);
    EXPECT_EQ(step["answer"], FormatInteger(tool.optimum));
    slowest = std::max(slowest, step["redrawMs"].get<double>());
    // The rings follow the answer, and back at the scenario's costs the
    // script puts them where the page drew them, on the overview's log
    // axes as on the close-up's linear ones.
    for (const nlohmann::json& ring : step["rings"]) {
      SCOPED_TRACE(ring["chart"].get<std::string>());
      if (!ring["drivers"].is_null()) {
        EXPECT_EQ(ring["drivers"].get<int64_t>(), tool.optimum);
      }
    }
    const nlohmann::json& rings = out["steps"][2 * k + 1]["rings"];
    ASSERT_EQ(rings.size(), 3u);  // the close-up in two sizes, the overview
    for (const nlohmann::json& ring : rings) {
      const std::string chart = ring["chart"];
      SCOPED_TRACE(chart);
      const std::smatch drawn = DrawnRing(html, chart);
      ASSERT_FALSE(drawn.empty());
      EXPECT_NEAR(ring["cx"].get<double>(), std::stod(drawn[1]), 0.02);
      EXPECT_NEAR(ring["cy"].get<double>(), std::stod(drawn[2]), 0.02);
    }
  }
  std::cout << "page of 1,000,000 counts: " << html.size() << " bytes, loaded in "
            << out["loadMs"] << " ms, slowest redraw " << slowest << " ms\n";
}

}  // namespace
