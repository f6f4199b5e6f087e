#include "page/markup.h"

#include <gtest/gtest.h>

#include "platform/cp1251.h"

namespace {

TEST(Markup, EscapesEveryMarkupCharacterAndNoOther) {
  EXPECT_EQ(EscapeMarkup("a<b>&\"c'.htm"), "a&lt;b&gt;&amp;&quot;c&#39;.htm");
  EXPECT_EQ(EscapeMarkup("отчёт 1.htm"), "отчёт 1.htm");
  EXPECT_EQ(EscapeMarkup("&amp;"), "&amp;amp;");
}

TEST(Markup, ReplacesWhatXmlForbids) {
  // Control characters and broken UTF-8 would make the SVG unreadable.
  EXPECT_EQ(EscapeMarkup(std::string("a\x01z\x7f", 4)), "a\uFFFDz\uFFFD");
  EXPECT_EQ(EscapeMarkup("a\xC3(b"), "a\uFFFD(b");
  EXPECT_EQ(EscapeMarkup("\xE2\x82"), "\uFFFD\uFFFD");
  // windows-1251 0x98 is a C1 control once decoded; 0xE0 is "а".
  EXPECT_EQ(EscapeCp1251("\x98<\xE0"), "\uFFFD&lt;а");
}

}  // namespace
