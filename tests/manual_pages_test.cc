// The manual pages as man shows them: with a UTF-8 locale and without one
// (LANG unset, as on a fresh system), where the terminal gets ASCII and the
// Cyrillic letters must come out transliterated, not dropped with a troff
// warning for each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace {

// The text with every run of blanks and line ends as one blank: man
// justifies its lines.
std::string Flat(const std::string& text) {
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || flat.empty() || flat.back() != ' ') flat += blank ? ' ' : c;
  }
  return flat;
}

TEST(ManualPages, RenderWithAndWithoutAUtf8Locale) {
  struct Case {
    const char* page;
    const char* lang;  // empty: no locale variable at all
    std::vector<std::string> shown;
    std::vector<std::string> not_shown;
  };
  const std::string note = "This terminal shows no Cyrillic letters";
  const Case cases[] = {
      {"doc/staffplan.1", "", {note, "[DATA] Ezhednevnyy spros", "[OPTIONS] Imya fayla"}, {}},
      {"doc/staffplan.1", "C.UTF-8", {"[DATA] Ежедневный спрос", "[OPTIONS] Имя файла"}, {note}},
      {"doc/ru/staffplan.1",
       "",
       {note, "OPISANIE", "[DATA] Ezhednevnyy spros", "LANG=C man staffplan"},
       {}},
      {"doc/ru/staffplan.1", "C.UTF-8", {"ОПИСАНИЕ", "[DATA] Ежедневный спрос"}, {note}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " LANG=" + c.lang);
    std::vector<std::string> argv = {"env", "-i", "PATH=/usr/bin:/bin"};
    if (*c.lang != '\0') argv.push_back(std::string("LANG=") + c.lang);
    argv.insert(argv.end(), {"man", "-l", STAFFPLAN_SOURCE_DIR "/" + std::string(c.page)});
    const ProcessResult r = RunProcess(STAFFPLAN_SOURCE_DIR, argv);
    ASSERT_EQ(r.exit_status, 0) << r.err << " (man comes with man-db: make test installs it)";
    EXPECT_EQ(r.err, "");
    const std::string shown = Flat(r.out);
    for (const std::string& text : c.shown) {
      EXPECT_NE(shown.find(text), std::string::npos) << "not shown: " << text;
    }
    for (const std::string& text : c.not_shown) {
      EXPECT_EQ(shown.find(text), std::string::npos) << "shown: " << text;
    }
  }
}

}  // namespace
