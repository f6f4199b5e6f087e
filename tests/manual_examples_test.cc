// Each manual page's EXAMPLES run as written, and what they quote of the
// output is what the program prints today: a reworded message that the
// pages still quote the old way fails here with the page and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "style_sheet.h"
#include "test_util.h"

namespace {

const std::string kSourceDir = STAFFPLAN_SOURCE_DIR;

// One command of an example and the lines the page says it prints.
struct Example {
  int line = 0;
  std::string command;
  std::vector<std::string> prints;
};

// A line of the page as man shows it.
std::string Shown(std::string line) {
  line = ReplaceAll(line, "\\-", "-");
  line = ReplaceAll(line, "\\(em", "—");
  line = ReplaceAll(line, "\\(en", "–");
  return ReplaceAll(line, "\\~", "\u00A0");
}

// The commands ("$ ..." lines in .nf blocks) of the page's section
// heading, each with the lines below it.
std::vector<Example> Examples(const std::string& page, const std::string& heading) {
  std::istringstream in(page);
  std::vector<Example> examples;
  bool inside = false, block = false;
  bool command = false;  // a command of this block is the last line's
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.starts_with(".SH")) inside = line == ".SH " + heading;
    if (!inside) continue;
    if (line == ".nf" || line == ".fi") {
      block = line == ".nf";
      command = false;
      continue;
    }
    if (!block) continue;
    const std::string shown = Shown(line);
    if (shown.starts_with("$ ")) {
      examples.push_back({number, shown.substr(2), {}});
      command = true;
    } else if (command) {
      examples.back().prints.push_back(shown);
    }
  }
  return examples;
}

// Whether a printed line is the one quoted: alike, or beginning with what
// stands before a closing " ...".
bool Matches(const std::string& printed, const std::string& quoted) {
  if (!quoted.ends_with(" ...")) return printed == quoted;
  return printed.starts_with(quoted.substr(0, quoted.size() - 4));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a page is made of: its headings, counted, and the tags of its
// entries that name an option or a key, which read alike in both languages.
struct Outline {
  int sections = 0, subsections = 0, examples = 0;
  std::set<std::string> tags;  // "\\-\\-seed", "[DATA] Мин водителей"
};

Outline OutlineOf(const std::string& page) {
  Outline outline;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) {
    outline.sections += line.starts_with(".SH ");
    outline.subsections += line.starts_with(".SS ");
    outline.examples += line.starts_with("$ ");
    // An option's value is named in the page's language: its name alone.
    if (line.starts_with(".B \\-")) outline.tags.insert(line.substr(3, line.find(' ', 3) - 3));
    if (line.starts_with(".B [")) outline.tags.insert(line.substr(3));
  }
  return outline;
}

TEST(ManualExamples, EachPageHasWhatTheOtherHas) {
  const Outline english = OutlineOf(ReadFile(kSourceDir + "/doc/staffplan.1"));
  const Outline russian = OutlineOf(ReadFile(kSourceDir + "/doc/ru/staffplan.1"));
  EXPECT_EQ(english.sections, russian.sections);
  EXPECT_EQ(english.subsections, russian.subsections);
  EXPECT_EQ(english.examples, russian.examples);
  EXPECT_EQ(english.tags, russian.tags);
  EXPECT_GT(english.tags.size(), 20u);
}

TEST(ManualExamples, PrintWhatThePagesQuote) {
  const struct {
    const char* page;
    const char* heading;
    const char* locale;
  } pages[] = {
      {"doc/staffplan.1", "EXAMPLES", "LANG=C"},
      {"doc/ru/staffplan.1", "ПРИМЕРЫ", "LANG=ru_RU.UTF-8"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const std::vector<Example> examples = Examples(ReadFile(kSourceDir + "/" + p.page), p.heading);
    ASSERT_GE(examples.size(), 4u) << "no commands found under .SH " << p.heading;
    TempDir dir;
    for (const char* example : {"scenario.ini", "history.csv"}) {
      WriteFile(dir / example, ReadFile(kSourceDir + "/examples/" + example));
    }
    for (const Example& e : examples) {
      SCOPED_TRACE(std::string(p.page) + ":" + std::to_string(e.line) + ": $ " + e.command);
      std::string command = e.command;
      if (command.starts_with("staffplan ")) {
        command.replace(0, std::string("staffplan").size(), STAFFPLAN_BINARY);
      }
      Child child(dir.path(), {"sh", "-c", command}, 0, {p.locale});
      ASSERT_TRUE(child.Wait(std::chrono::minutes(5)));
      const ProcessResult& r = child.result();
      EXPECT_EQ(r.exit_status, 0) << r.err;
      const std::vector<std::string> printed = Lines(r.out + r.err);
      // --help prints pages of text; the example quotes its first line.
      const std::size_t compared = e.command.ends_with("--help") ? 1 : printed.size();
      ASSERT_EQ(std::min(compared, printed.size()), e.prints.size()) << r.out << r.err;
      for (std::size_t i = 0; i < e.prints.size(); ++i) {
        EXPECT_TRUE(Matches(printed[i], e.prints[i])) << "prints:\n"
                                                      << printed[i] << "\nthe page says:\n"
                                                      << e.prints[i];
      }
    }
  }
}

}  // namespace
