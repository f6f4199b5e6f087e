// Which language the program speaks, run as a process: the locale's
// variables pick it, --lang overrides them, and the fatal failure's line is
// the same in every language.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

using Lines = std::vector<std::string>;

// Picks the checks a run gets: kRussian wants Cyrillic and no English phrase, while kEnglish only
// forbids Cyrillic.
enum class Says { kEnglish, kRussian };

// The text without what the user wrote: quoted names and values, and the
// fatal line, which is never translated.
std::string OwnWords(const std::string& text) {
  // Four kinds of quoting: straight double, guillemets, single, and square brackets. None can span
  // a newline, so an unpaired mark cannot pair with one on another line.
  static const std::regex quoted("\"[^\"\n]*\"|«[^»\n]*»|'[^'\n]*'|\\[[^\\]\n]*\\]");
  std::string words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // The capital E singles out the fatal line: "staffplan: EConvertError" is dropped, "staffplan:
    // error:" is kept.
    if (!line.starts_with("staffplan: E")) words += std::regex_replace(line, quoted, "") + "\n";
    // A last line without a newline has end at the text's size, so start passes it and the loop
    // ends.
    start = end + 1;
  }
  return words;
}

// Russian letters in UTF-8 begin with the byte D0 or D1, so finding either byte is enough.
bool HasCyrillic(const std::string& text) {
  return text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos;
}

// Two English words in a row outside quotes, not counting an option's
// name: a message left untranslated.
bool HasEnglishPhrase(const std::string& text, std::string* phrase) {
  // The character before the first word may be neither a letter nor a hyphen, so "--seed needs"
  // does not match, not even from the middle of "seed", while "is ignored" does.
  static const std::regex english("(^|[^-a-zA-Z])[a-z]{2,} [a-z]{2,}\\b");
  std::smatch match;
  if (!std::regex_search(text, match, english)) return false;
  *phrase = match.str();
  return true;
}

struct Command {
  const char* what;
  Lines args;
  bool on_stdout;
};

struct Locale {
  Lines variables;
  Lines args;  // added before the command's
  Says says;
};

// Gives the line without its newline, or an empty string if there is none. An empty result is
// compared too, so a fatal line that appears in one language only fails the test.
std::string FatalLine(const std::string& err) {
  const std::size_t at = err.find("staffplan: E");
  return at == std::string::npos ? "" : err.substr(at, err.find('\n', at) - at);
}

TEST(Language, TheLocaleOrLangPicksItAndTheFatalLineStays) {
  TempDir dir;
  WriteFile(dir / "rejected.ini",
            ScenarioText(ChangeKeys(UsableScenarioData(), {"Расчетных недель=0"})));
  Lines misspelt = UsableScenarioData();
  // Ends in a hard sign where the real key has a soft one. The line is added and the right key
  // stays, so the extra key is the only difference from the usable scenario.
  misspelt.push_back("Расчетных неделъ=4");
  WriteFile(dir / "misspelt.ini", ScenarioText(misspelt));
  WriteFile(dir / "usable.ini", ScenarioText(UsableScenarioData()));
  WriteFile(dir / "bad_table.ini",
            ScenarioText(ChangeKeys(UsableScenarioData(), {"Предложение в выходные=0-3\t1-x"})));
  Lines look_alike = UsableScenarioData();
  look_alike.push_back("Mакс водителей=20");  // a Latin "M"
  WriteFile(dir / "look_alike.ini", ScenarioText(look_alike));
  WriteFile(dir / "empty.ini", "");
  // An en dash stands between 0 and 3 where the tables use a hyphen.
  WriteFile(dir / "dash_table.ini",
            ScenarioText(ChangeKeys(UsableScenarioData(), {"Предложение в выходные=0–3\t1-2"})));
  WriteFile(dir / "no_hired.csv", "date,orders\n2024-01-01,5\n");
  // Each command runs once per locale in the same directory, so it must give the same status when
  // repeated over whatever earlier runs left there.
  const Command commands[] = {
      {"usage error", {"--seed", "many"}, false},
      {"option typo after the path", {"usable.ini", "--sumary", "x.csv"}, false},
      {"two outputs on one file", {"--summary", "o.csv", "--html", "o.csv", "usable.ini"}, false},
      {"strict check", {"--strict", "--check", "misspelt.ini"}, false},
      {"look-alike letter", {"--check", "look_alike.ini"}, false},
      {"empty scenario", {"--check", "empty.ini"}, false},
      {"dash in a table", {"dash_table.ini"}, false},
      {"records without a column", {"--init", "new.ini", "--history", "no_hired.csv"}, false},
      {"--init over a file", {"--init", "usable.ini"}, false},
      {"help", {"--help"}, true},
      {"rejected scenario", {"rejected.ini"}, false},
      {"misspelt key", {"--check", "misspelt.ini"}, false},
      {"verbose line", {"--verbose", "--seed", "7", "usable.ini"}, false},
      {"sweep table",
       {"--vary", "penalty=1000..3000:1000", "--max-unserved", "2", "--seed", "7", "usable.ini"},
       false},
      {"fatal failure and its note", {"bad_table.ini"}, false},
  };
  // The first entry is the baseline for the fatal line and the status, so it must stay first. The
  // others show that LC_ALL and LC_MESSAGES outrank LANG, that empty variables count as unset, and
  // that --lang beats them all.
  const Locale locales[] = {
      {{"LANG=C"}, {}, Says::kEnglish},
      {{"LANG=ru_RU.UTF-8"}, {}, Says::kRussian},
      {{"LANGUAGE=ru"}, {}, Says::kRussian},
      {{"LC_ALL=en_US.UTF-8", "LANG=ru_RU.UTF-8"}, {}, Says::kEnglish},
      {{"LC_MESSAGES=ru_RU.UTF-8", "LANG=C"}, {}, Says::kRussian},
      {{"LANGUAGE=", "LC_ALL=", "LANG=ru_RU.UTF-8"}, {}, Says::kRussian},
      {{"LANG=C"}, {"--lang", "ru"}, Says::kRussian},
      {{"LANG=ru_RU.UTF-8"}, {"--lang=en"}, Says::kEnglish},
  };
  for (const Command& command : commands) {
    std::string english_fatal;
    int english_status = -1;
    for (const Locale& locale : locales) {
      Lines args = locale.args;
      // The locale's arguments go first because those after a scenario path may be ignored with a
      // warning.
      args.insert(args.end(), command.args.begin(), command.args.end());
      const ProcessResult r = RunStaffplanInLocale(dir.path(), args, locale.variables);
      std::string context = command.what;
      for (const std::string& v : locale.variables) context += " " + v;
      for (const std::string& a : args) context += " " + a;
      const std::string& said = command.on_stdout ? r.out : r.err;
      const std::string own = OwnWords(said);
      // Without this a silent run would pass as English, since no text holds no Cyrillic.
      ASSERT_FALSE(own.empty()) << context;
      std::string phrase;
      if (locale.says == Says::kRussian) {
        EXPECT_TRUE(HasCyrillic(own)) << context << "\n" << said;
        EXPECT_FALSE(HasEnglishPhrase(own, &phrase)) << context << ": \"" << phrase << "\"\n"
                                                     << said;
      } else {
        EXPECT_FALSE(HasCyrillic(own)) << context << "\n" << said;
      }
      if (&locale == &locales[0]) {
        english_fatal = FatalLine(r.err);
        english_status = r.exit_status;
      }
      EXPECT_EQ(FatalLine(r.err), english_fatal) << context;
      EXPECT_EQ(r.exit_status, english_status) << context;
    }
    // Chosen by the start of the command's label, so renaming that entry would quietly skip this
    // check. The 'x' comes from "1-x" in bad_table.ini.
    if (std::string(command.what).starts_with("fatal")) {
      EXPECT_EQ(english_fatal, "staffplan: EConvertError: 'x' is not a valid integer value.");
    }
  }
}

// --lang takes the two languages and nothing else; its error speaks the
// language it was not able to set.
TEST(Language, LangNeedsRuOrEn) {
  TempDir dir;
  const ProcessResult r = RunStaffplan(dir.path(), {"--lang", "de", "x.ini"});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "staffplan: error: --lang needs ru or en, not 'de'");
  // A usage error ends the run before any file is written, output.htm included.
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

}  // namespace
