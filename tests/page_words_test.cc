// The page's words come from the catalog, where the style sheet's checks
// read them: a Russian literal written into the page's code escapes them.
// Read from the sources, as the rooms test reads the includes. Only the
// scenario's key names may stand there, since they keep the bytes the
// program reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

const std::filesystem::path kSource = STAFFPLAN_SOURCE_DIR "/src";

// Cyrillic letters U+0400..U+04FF begin with the UTF-8 bytes D0..D3.
bool HasCyrillic(std::string_view text) {
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (lead >= 0xD0 && lead <= 0xD3 && next >= 0x80 && next <= 0xBF) return true;
  }
  return false;
}

struct Literal {
  std::string text;  // as written, escapes and all
  int line;
};

// The string literals of C++ source text outside its comments; a raw
// literal R"(...)" is read to its closing delimiter.
std::vector<Literal> StringLiterals(const std::string& source) {
  std::vector<Literal> found;
  int line = 1;
  for (std::size_t at = 0; at < source.size(); ++at) {
    const char c = source[at];
    if (c == '\n') {
      ++line;
    } else if (source.compare(at, 2, "//") == 0) {
      at = std::min(source.find('\n', at), source.size()) - 1;
    } else if (source.compare(at, 2, "/*") == 0) {
      const std::size_t end = std::min(source.find("*/", at + 2), source.size());
      line += static_cast<int>(std::count(source.begin() + static_cast<std::ptrdiff_t>(at),
                                          source.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      at = end + 1;
    } else if (c == 'R' && source.compare(at, 2, "R\"") == 0) {
      const std::size_t open = source.find('(', at);
      const std::string close = ")" + source.substr(at + 2, open - at - 2) + "\"";
      const std::size_t end = std::min(source.find(close, open), source.size());
      found.push_back({source.substr(open + 1, end - open - 1), line});
      line += static_cast<int>(std::count(source.begin() + static_cast<std::ptrdiff_t>(at),
                                          source.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      at = end + close.size() - 1;
    } else if (c == '"' || c == '\'') {
      std::size_t end = at + 1;
      while (end < source.size() && source[end] != c && source[end] != '\n') {
        end += source[end] == '\\' ? 2 : 1;
      }
      if (c == '"') found.push_back({source.substr(at + 1, end - at - 1), line});
      at = end;
    }
  }
  return found;
}

// The scenario's key names, as sim/scenario.h spells them.
std::set<std::string> ScenarioKeys() {
  const std::string header = ReadFile((kSource / "sim/scenario.h").string());
  std::set<std::string> keys;
  const std::regex key("\"([^\"]+)\"_cp");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), key);
       it != std::sregex_iterator(); ++it) {
    keys.insert((*it)[1]);
  }
  return keys;
}

// Each Russian literal of the source that is not a key name, "file:line: text".
std::vector<std::string> RussianLiterals(const std::string& name, const std::string& source,
                                         const std::set<std::string>& keys) {
  std::vector<std::string> faults;
  for (const Literal& literal : StringLiterals(source)) {
    if (HasCyrillic(literal.text) && !keys.contains(literal.text)) {
      faults.push_back(name + ":" + std::to_string(literal.line) + ": \"" + literal.text + "\"");
    }
  }
  return faults;
}

TEST(PageWords, TheScannerFindsRussianLiteralsOutsideComments) {
  const std::set<std::string> keys = {"Расчетных недель"};
  const struct {
    const char* source;
    std::vector<std::string> faults;
  } cases[] = {
      {"html += \"<td>\" + n + \" вод.</td>\";", {"f.cc:1: \" вод.</td>\""}},
      {"// \"вод.\" was here\nTr(\"{1} driver\");", {}},
      {"/* «16 вод.»,\n\"вод.\" */ x = \"a\\\"b\";\ny = \"руб.\";", {"f.cc:3: \"руб.\""}},
      {"Key(\"Расчетных недель\");", {}},
      {"Key(\"Расчетных недель=\");", {"f.cc:1: \"Расчетных недель=\""}},
      {"const char c = '\"'; s = \"ok\";\nt = R\"(\n«да»)\";", {"f.cc:2: \"\n«да»\""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RussianLiterals("f.cc", c.source, keys), c.faults) << c.source;
  }
}

TEST(PageWords, ThePagesCodeWritesNoRussianOfItsOwn) {
  const std::set<std::string> keys = ScenarioKeys();
  ASSERT_TRUE(keys.contains("Расчетных недель"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "page")) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_test.cc")) continue;
    const std::string text = ReadFile(entry.path().string());
    if (name.ends_with(".js")) {
      // The script takes its words from the page, which has them from the catalog.
      EXPECT_FALSE(HasCyrillic(text)) << name;
    } else if (name.ends_with(".cc") || name.ends_with(".h")) {
      for (const std::string& fault : RussianLiterals("page/" + name, text, keys)) {
        ADD_FAILURE() << fault << ": say it through Tr or TrN and give its Russian in po/ru.po";
      }
    } else {
      continue;
    }
    ++files;
  }
  EXPECT_GT(files, 20);  // the walk found the page's sources at all
}

}  // namespace
