/*
 * Compares quoted text with exact expected strings. A table covers escaping and cutting of UTF-8,
 * a second test passes windows-1251 bytes, and the last one covers whole lines, where nothing is
 * cut.
 */
#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, MakesControlsVisibleAndCutsLongValues) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t most;
    std::string shown;
  };
  // The explicit length 4 keeps the NUL inside its string. The literal after \x9b is split because
  // the 1 that follows would be read as another hex digit.
  const Case cases[] = {
      {"plain text and Cyrillic", "отчёт.htm", 80, "отчёт.htm"},
      {"an escape sequence", "a\x1b[2Jb", 80, "a\\x1B[2Jb"},
      {"a TAB, a NUL, a line break, DEL", std::string("\t\0\n\x7f", 4), 80, "\\t\\x00\\x0A\\x7F"},
      {"a C1 control in UTF-8", "x\xc2\x9b" "1m", 80, "x\\x9B1m"},
      {"bytes that are not UTF-8", "\xff\xd0", 80, "\\xFF\\xD0"},
      {"exactly the most", "abcde", 5, "abcde"},
      {"one over the most", "abcdef", 5, "abcde… (6 bytes)"},
      {"characters, not bytes, count", "ёёёёёё", 5, "ёёёёё… (12 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownText(c.text, c.most), c.shown);
  }
}

TEST(ShownText, Windows1251TextIsShownInUtf8AndCutBeforeItIsConverted) {
  // No limit is passed, so the default of 80 characters applies to these calls.
  EXPECT_EQ(ShownCp1251("\xee\xf2\xf7\xb8\xf2\x1b"), "отчёт\\x1B");
  EXPECT_EQ(ShownCp1251(std::string(80, 'x')), std::string(80, 'x'));
  EXPECT_EQ(ShownCp1251(std::string(81, 'x')), std::string(80, 'x') + "… (81 bytes)");
  // The cut keeps the value's start, its first character included.
  EXPECT_EQ(ShownCp1251("\xee" + std::string(80, 'x')), "о" + std::string(79, 'x') + "… (81 bytes)");
  // 60 << 20 is 62914560, the size the mark must give.
  const std::string huge(60 << 20, 'x');
  EXPECT_EQ(ShownCp1251(huge), std::string(80, 'x') + "… (62914560 bytes)");
}

TEST(ShownText, WithoutControlsKeepsTheClosingLineBreak) {
  EXPECT_EQ(WithoutControls("a\x1b" "b\n"), "a\\x1Bb\n");
  EXPECT_EQ(WithoutControls("a\nb"), "a\\x0Ab");
}

}  // namespace
