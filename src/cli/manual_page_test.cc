// The manual page is all an installed user has: every option the parser
// knows, every scenario key and every summary column must be in it. An
// option added to the command line fails here until it is documented.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "messages/diagnostics.h"
#include "platform/cp1251.h"
#include "scenario/scenario_keys.h"
#include "summary/summary.h"
#include "test_util.h"

namespace {

// The page's text as a reader sees it: "\-" is a hyphen, and the font
// changes are left out.
std::string ManualText(const std::string& page) {
  const std::string source = ReadFile(STAFFPLAN_TEST_DATA "/../../" + page);
  std::string text;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source.compare(i, 2, "\\-") == 0) {
      text += '-';
      ++i;
    } else if (source.compare(i, 2, "\\f") == 0 && i + 2 < source.size()) {
      i += 2;
    } else {
      text += source[i];
    }
  }
  return text;
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// word as a whole: "-h" is not found in "--help", nor "drivers" in "drivers2".
bool Mentions(const std::string& text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !IsWordChar(text[at - 1])) && (end == text.size() || !IsWordChar(text[end]))) {
      return true;
    }
  }
  return false;
}

// Both languages' pages, each with its own section names.
TEST(ManualPage, DocumentsEveryOptionKeyAndSummaryColumn) {
  const struct {
    const char* page;
    std::vector<const char*> sections;
  } pages[] = {
      {"doc/staffplan.1",
       {".SH EXIT STATUS", ".SH FILES", ".SH ENVIRONMENT", ".SH EXAMPLES", ".SH SEE ALSO",
        ".SH THE SCENARIO FILE", ".SH THE SUMMARY FILE"}},
      {"doc/ru/staffplan.1",
       {".SH КОД ВОЗВРАТА", ".SH ФАЙЛЫ", ".SH ОКРУЖЕНИЕ", ".SH ПРИМЕРЫ", ".SH СМ. ТАКЖЕ",
        ".SH ФАЙЛ СЦЕНАРИЯ", ".SH ФАЙЛ СВОДКИ"}},
  };
  for (const auto& [page, sections] : pages) {
    SCOPED_TRACE(page);
    const std::string text = ManualText(page);
    ASSERT_FALSE(text.empty());
    for (const std::string_view option : OptionNames()) {
      EXPECT_TRUE(Mentions(text, option)) << option;
    }
    for (const ScenarioKey& key : kScenarioKeys) {
      const std::string name = cp1251::ToUtf8(key.name);
      EXPECT_TRUE(Mentions(text, Cat({"[", cp1251::ToUtf8(key.section), "] ", name}))) << name;
    }
    std::string_view columns = kSummaryColumns;
    while (!columns.empty()) {
      const std::size_t comma = columns.find(',');
      const std::string_view column = columns.substr(0, comma);
      EXPECT_TRUE(Mentions(text, column)) << column;
      columns.remove_prefix(comma == std::string_view::npos ? columns.size() : comma + 1);
    }
    for (const char* section : sections) {
      EXPECT_TRUE(Mentions(text, section)) << section;
    }
  }
}

}  // namespace
