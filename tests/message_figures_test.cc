// A figure in a message is written by messages/figures (or, for a whole
// number, by Format itself), so that standard error, the --init comments
// and the page write a figure alike in each language. Read from the
// sources, as the rooms test reads the includes: a message that formats a
// quantity by itself fails here with the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

const std::filesystem::path kSource = STAFFPLAN_SOURCE_DIR "/src";

// What to write instead, said in every failure.
constexpr const char* kHow =
    "; pass the number itself to Format (whole numbers), or write it with MessageNumber, "
    "MessageShortest, MessagePercent, MessageSigned or MessageDecimal(plain text) from "
    "messages/figures.h; a value written for the reader to read back (a scenario's key, a bound "
    "of an option) with InputFigure";

// The text with its comments blanked out, lines kept where they were.
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  for (std::size_t at = 0; at < out.size(); ++at) {
    if (out[at] == '"' || out[at] == '\'') {  // a literal: skip to its end
      const char quote = out[at];
      for (++at; at < out.size() && out[at] != quote; ++at) at += out[at] == '\\';
    } else if (out.compare(at, 2, "//") == 0) {
      for (; at < out.size() && out[at] != '\n'; ++at) out[at] = ' ';
    } else if (out.compare(at, 2, "/*") == 0) {
      for (; at < out.size() && out.compare(at, 2, "*/") != 0; ++at) {
        if (out[at] != '\n') out[at] = ' ';
      }
    }
  }
  return out;
}

int LineOf(const std::string& text, std::size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// The text of the call whose "(" is at open, to its matching ")".
std::string CallText(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    depth += text[at] == '(' ? 1 : text[at] == ')' ? -1 : 0;
    if (depth == 0) return text.substr(open, at - open + 1);
  }
  return text.substr(open);
}

// The call with each MessageDecimal(...) left out: the plain text inside
// one is written by the message language.
std::string OutsideMessageDecimal(std::string call) {
  for (std::size_t at = call.find("MessageDecimal("); at != std::string::npos;
       at = call.find("MessageDecimal(", at)) {
    const std::size_t open = at + std::string("MessageDecimal").size();
    call.erase(at, open - at + CallText(call, open).size());
  }
  return call;
}

// The faults of one source file that says messages. markup: the file writes
// the page's markup, whose coordinates and attributes are numbers for the
// browser, not figures for people; there only a whole-number text inside a
// message counts.
std::vector<std::string> FiguresWrittenByHand(const std::string& name, const std::string& source,
                                              bool markup = false) {
  std::vector<std::string> faults;
  const std::string text = WithoutComments(source);
  const std::regex own_format(
      markup ? R"re("[^"\n]*%[-+#0]*[0-9*]*(\.[0-9*]+)?L?[fFeEgG])re"
             : R"re(std::to_string\(|"[^"\n]*%[-+#0]*[0-9*]*(\.[0-9*]+)?L?[fFeEgG])re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), own_format);
       it != std::sregex_iterator(); ++it) {
    faults.push_back(name + ":" + std::to_string(LineOf(text, it->position())) + ": " + it->str() +
                     "… formats a figure by itself in a file of messages" + kHow);
  }
  const std::regex plain(
      markup ? R"re(\b(RoundedDecimal|FixedDecimal|ShortestDecimal|WholeText)\(|std::to_string\()re"
             : R"re(\b(RoundedDecimal|FixedDecimal|ShortestDecimal|WholeText)\()re");
  for (std::size_t at = text.find("Format("); at != std::string::npos;
       at = text.find("Format(", at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
      continue;  // FormatNumber(...) and the like
    }
    const std::string call = CallText(text, at + 6);
    if (call.find("Tr(") == std::string::npos && call.find("TrN(") == std::string::npos) continue;
    std::smatch found;
    const std::string outside = OutsideMessageDecimal(call);
    if (std::regex_search(outside, found, plain)) {
      faults.push_back(name + ":" + std::to_string(LineOf(text, at)) + ": " + found.str() +
                       "…) gives a message the plain form of a figure" + kHow);
    }
  }
  return faults;
}

// Files that define the figures themselves, and so may write digits; the
// charts' coordinates are written in one place of the page room.
bool WritesTheFigures(const std::string& relative) {
  return relative.starts_with("platform/") || relative.starts_with("messages/figures.") ||
         relative.starts_with("page/svg_parts.");
}

TEST(MessageFigures, TheScannerFindsFiguresWrittenByHand) {
  const struct {
    const char* source;
    int faults;
  } cases[] = {
      {"Format(Tr(\"{1} days\"), std::to_string(days));", 1},
      {"std::snprintf(t, sizeof t, \"%.1f\", share);\nFormat(Tr(\"{1} %\"), t);", 1},
      {"std::snprintf(t, sizeof t, \"%+.0f %%\", v);", 1},
      {"Format(Tr(\"{1} roubles\"), RoundedDecimal(a, b, 0));", 1},
      {"Format(Tr(\"{1} roubles\"), MessageDecimal(RoundedDecimal(a, b, 0)));", 0},
      {"Format(TrN(n, \"{1} day\", \"{1} days\"), n, FixedDecimal(a, b, 1));", 1},
      {"out.Append(RoundedDecimal(a, b, 0));  // a data file keeps its plain form", 0},
      {"Format(Tr(\"{1} days\"), days);  // std::to_string(days) would not do", 0},
      {"std::snprintf(t, sizeof t, \"%04d-%02d-%02d\", y, m, d);", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FiguresWrittenByHand("f.cc", c.source).size(), static_cast<std::size_t>(c.faults))
        << c.source;
  }
  // The page's markup: a coordinate is the browser's, a figure in a message
  // still the language's.
  const struct {
    const char* source;
    int faults;
  } markup[] = {
      {"svg += \"<rect x=\\\"\" + std::to_string(x) + \"\\\">\";", 0},
      {"Format(Tr(\"{1} days\"), std::to_string(days));", 1},
      {"std::snprintf(t, sizeof t, \"%.1f\", share);", 1},
  };
  for (const auto& c : markup) {
    EXPECT_EQ(FiguresWrittenByHand("page/f.cc", c.source, true).size(),
              static_cast<std::size_t>(c.faults))
        << c.source;
  }
}

TEST(MessageFigures, NoMessageFormatsAFigureByItself) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource)) {
    const std::string name = entry.path().filename().string();
    const std::string relative = entry.path().lexically_relative(kSource).string();
    const bool source = name.ends_with(".h") || name.ends_with(".cc");
    if (!entry.is_regular_file() || !source || name.ends_with("_test.cc")) continue;
    if (WritesTheFigures(relative)) continue;
    const std::string text = ReadFile(entry.path().string());
    if (text.find("Tr(") == std::string::npos && text.find("TrN(") == std::string::npos) continue;
    ++files;
    for (const std::string& fault :
         FiguresWrittenByHand(relative, text, relative.starts_with("page/"))) {
      ADD_FAILURE() << fault;
    }
  }
  EXPECT_GT(files, 10);  // the walk found the files of messages at all
}

}  // namespace
