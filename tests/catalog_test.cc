// The Russian catalog against the sources: every message marked with Tr or
// TrN has its Russian text, every entry of the catalog is still said
// somewhere, and each translation fills the same places as its English.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/translation.h"
#include "style_sheet.h"
#include "test_util.h"

namespace {

// Root for both the sources under src and po/ru.po. MarkedInSources also cuts it off each path, so
// problems name files as src/... wherever the tree lies.
const std::string kSourceDir = STAFFPLAN_SOURCE_DIR;

// One call for many pieces: g++ 12 warns falsely on chains of + here.
std::string Join(std::initializer_list<std::string_view> parts) {
  // The views may point into temporaries such as a std::to_string result: those live until the
  // whole call expression ends, and by then joined holds its own copy.
  std::string joined;
  for (const std::string_view part : parts) joined += part;
  return joined;
}

struct Marked {
  // Together, one and many form the key that is looked up in the catalog; where serves only the
  // failure messages.
  std::string one;
  std::string many;  // empty for Tr
  std::string where;
  bool operator<(const Marked& other) const {
    return std::tie(one, many) < std::tie(other.one, other.many);
  }
};

// Reads the marked messages out of C++ source text: the literal arguments of
// Tr(...) and the two of TrN(n, ...), adjacent literals joined and escapes
// decoded as the compiler does. A call whose text is not a literal is
// reported in problems, since no catalog could be checked against it.
class MarkScanner {
 public:
  // The text is held by reference and must outlive the scanner, while the file name is moved into
  // it.
  MarkScanner(const std::string& text, std::string file) : text_(text), file_(std::move(file)) {}

  // Comments, literals and whole identifiers are each consumed as a unit, so a Tr inside a
  // comment, a string or a longer name such as MyTr is never taken for a call. Results are
  // appended, which lets one pair of vectors collect many files.
  void Scan(std::vector<Marked>& found, std::vector<std::string>& problems) {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (StartsWith("//")) {
        at_ = text_.find('\n', at_);
      } else if (StartsWith("/*")) {
        at_ = text_.find("*/", at_) + 2;
      } else if (c == '"' || (c == 'R' && StartsWith("R\"") && !IdentifierBefore())) {
        // The decoded value is dropped; the call is made only to move at_ past the closing quote.
        Literal();
      } else if (c == '\'') {
        // Without this branch the quote in '"' would open a string and swallow the code after it.
        // A backslash skips two characters, so '\'' does not end early.
        ++at_;
        while (at_ < text_.size() && text_[at_] != '\'') at_ += text_[at_] == '\\' ? 2 : 1;
        ++at_;
      } else if (IsIdentifier(c) && !IdentifierBefore()) {
        const std::size_t start = at_;
        while (at_ < text_.size() && IsIdentifier(text_[at_])) ++at_;
        const std::string name = text_.substr(start, at_ - start);
        // Call gets start as well, because at_ already stands behind the name and the reported
        // line should be that of the name.
        if (name == "Tr" || name == "TrN") Call(name == "TrN", start, found, problems);
      } else {
        ++at_;
      }
      if (at_ == std::string::npos) break;
    }
  }

 private:
  static bool IsIdentifier(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  bool IdentifierBefore() const { return at_ > 0 && IsIdentifier(text_[at_ - 1]); }
  bool StartsWith(std::string_view s) const { return text_.compare(at_, s.size(), s) == 0; }
  void SkipBlanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Counts the newlines before the position, so the first line is 1.
  int Line(std::size_t at) const {
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + at, '\n'));
  }

  // One literal from at_, decoded.
  std::string Literal() {
    std::string value;
    // A raw literal ends at its own delimiter and has no escapes to decode. For R"x(...)x" the
    // text between the quote and the parenthesis is x, so the end searched for is )x" and a plain
    // )" inside stays part of the value.
    if (text_[at_] == 'R') {
      const std::size_t open = text_.find('(', at_);
      const std::string end = Join({")", text_.substr(at_ + 2, open - at_ - 2), "\""});
      const std::size_t close = text_.find(end, open);
      value = text_.substr(open + 1, close - open - 1);
      at_ = close + end.size();
      return value;
    }
    ++at_;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      // The escaped character is consumed together with its backslash, so the quote in \" cannot
      // end the loop.
      if (c == '\\') {
        const char e = text_[at_++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          case 'x': {
            std::size_t used = 0;
            // At most two digits are read, and used tells how many of them were hexadecimal: \x41
            // gives 65, the letter A, and moves at_ by 2.
            c = static_cast<char>(std::stoi(text_.substr(at_, 2), &used, 16));
            at_ += used;
            break;
          }
          default:
            c = e;
        }
      }
      value += c;
    }
    ++at_;
    return value;
  }

  // Adjacent literals, joined; nullopt when the text is not a literal.
  std::optional<std::string> Literals() {
    // Blanks are skipped before the first literal and after each one, so on return at_ stands at
    // the comma or parenthesis that follows. Tr("") gives an empty string, which differs from
    // nullopt.
    SkipBlanks();
    if (!StartsWith("\"") && !StartsWith("R\"")) return std::nullopt;
    std::string value;
    while (StartsWith("\"") || StartsWith("R\"")) {
      value += Literal();
      SkipBlanks();
    }
    return value;
  }

  // Past the first argument of TrN, to the comma that ends it.
  void SkipArgument() {
    // Only a comma outside parentheses ends the argument. In TrN(Count(a, b), "{1} week", ...) the
    // comma after a is met at depth 1 and passed over; the one after the closing parenthesis is at
    // depth 0 and stops the loop.
    int depth = 0;
    while (at_ < text_.size() && !(depth == 0 && text_[at_] == ',')) {
      if (text_[at_] == '(') ++depth;
      if (text_[at_] == ')') --depth;
      ++at_;
    }
    ++at_;
  }

  // Expects at_ just behind the name. Adds one entry to found or one to problems, or neither when
  // no parenthesis follows.
  void Call(bool plural, std::size_t start, std::vector<Marked>& found,
            std::vector<std::string>& problems) {
    SkipBlanks();
    if (!StartsWith("(")) return;  // a mention, not a call
    ++at_;
    if (plural) SkipArgument();
    const std::string where = Join({file_, ":", std::to_string(Line(start))});
    Marked marked{"", "", where};
    std::optional<std::string> one = Literals();
    std::optional<std::string> many;
    if (one && plural) {
      // If the comma is missing, Literals finds no quote here and returns nullopt, so the call is
      // reported as a problem.
      if (StartsWith(",")) ++at_;
      many = Literals();
    }
    if (!one || (plural && !many)) {
      problems.push_back(Join({where, ": the text of a marked message is not a literal"}));
      // at_ stays where reading stopped, and Scan goes on from there through the rest of the
      // argument.
      return;
    }
    marked.one = *one;
    if (many) marked.many = *many;
    found.push_back(marked);
  }

  const std::string& text_;
  std::string file_;
  // The one cursor of the scanner: the reading methods start from it and leave it behind what they
  // consumed, so their order matters.
  std::size_t at_ = 0;
};

// Every file the program is built from; tests and the marking's own
// definitions left out.
std::vector<Marked> MarkedInSources(std::vector<std::string>& problems) {
  std::vector<Marked> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir + "/src")) {
    const std::string path = entry.path().string();
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.ends_with("_test.cc") ||
        name.starts_with("translation.")) {
      continue;
    }
    if (!name.ends_with(".cc") && !name.ends_with(".h")) continue;
    const std::string text = ReadFile(path);
    // The added 1 drops the slash after the root: with a root of /work/app, 9 characters long,
    // /work/app/src/a.cc becomes src/a.cc.
    MarkScanner(text, path.substr(kSourceDir.size() + 1)).Scan(found, problems);
  }
  return found;
}

// "{1}", "{2}", ... in a text.
std::multiset<std::string> Places(std::string_view text) {
  // A multiset ignores order, which a translation may change, but keeps repeats: "{1} of {2}"
  // equals "{2}: {1}", while "{1} {1}" differs from "{1}".
  std::multiset<std::string> places;
  // The search resumes one character after the brace, not after its end, so "{{1}" still yields
  // {1}.
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    const std::size_t end = text.find('}', at);
    if (end != std::string_view::npos && end > at + 1 &&
        std::all_of(text.begin() + at + 1, text.begin() + end,
                    [](char c) { return c >= '0' && c <= '9'; })) {
      places.insert(std::string(text.substr(at, end - at + 1)));
    }
  }
  return places;
}

TEST(Catalog, TheScannerReadsTheMarkedTextsAsTheCompilerDoes) {
  const std::string source = R"x(
    // Tr("in a comment") is not a call
    const char* quote = "Tr(\"inside a literal\")";
    char c = '"';
    Warn(Tr("joined "
            "across lines\t\x41"));
    Write(Tr(R"(raw
text)"));
    Warn(Format(TrN(Count(a, b), "{1} week", "{1} weeks"), n));
    MyTr("not ours"); Tr(variable);
  )x";
  std::vector<Marked> found;
  std::vector<std::string> problems;
  MarkScanner(source, "f.cc").Scan(found, problems);
  // Fatal on a mismatch, because the lines below index into found.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].one, "joined across lines\tA");
  EXPECT_EQ(found[0].where, "f.cc:5");
  EXPECT_EQ(found[1].one, "raw\ntext");
  EXPECT_EQ(found[2].one, "{1} week");
  EXPECT_EQ(found[2].many, "{1} weeks");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "f.cc:10: the text of a marked message is not a literal");
}

TEST(Catalog, EveryMarkedMessageHasItsRussianAndEveryEntryIsUsed) {
  std::vector<std::string> problems;
  const std::vector<Marked> marked = MarkedInSources(problems);
  // Tells an empty scan apart from a catalog whose entries have all fallen out of use.
  EXPECT_GT(marked.size(), 0u) << "no marked message found under " << kSourceDir;
  std::map<std::pair<std::string, std::string>, const CatalogEntry*> catalog;
  for (const CatalogEntry& entry : RussianCatalog()) {
    // A null plural_id becomes an empty string to match Marked::many of a plain Tr. The same
    // English marked once with Tr and once with TrN therefore needs two entries.
    catalog[{entry.id, entry.plural_id ? entry.plural_id : ""}] = &entry;
  }
  std::set<std::pair<std::string, std::string>> used;
  for (const Marked& m : marked) {
    used.insert({m.one, m.many});
    if (!catalog.contains({m.one, m.many})) {
      problems.push_back(Join({m.where, ": no Russian text in po/ru.po for \"", m.one,
                               m.many.empty() ? "" : "\" / \"", m.many, "\""}));
    }
  }
  for (const auto& [key, entry] : catalog) {
    if (!used.contains(key)) {
      problems.push_back(Join({"po/ru.po: \"", key.first, "\" is no longer said by the program"}));
    }
  }
  // ADD_FAILURE does not stop the test, so one run lists every problem, the scanner's own
  // included.
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST(Catalog, TranslationsFillTheSamePlaces) {
  for (const CatalogEntry& entry : RussianCatalog()) {
    // An entry has up to four forms, and a null pointer ends the list sooner. Each form is
    // compared with the singular English, so even a form used for one item must keep {1}.
    for (int i = 0; i < 4 && entry.forms[i] != nullptr; ++i) {
      EXPECT_EQ(Places(entry.forms[i]), Places(entry.id))
          << "\"" << entry.id << "\" and its form " << i << ": \"" << entry.forms[i] << "\"";
    }
    if (entry.plural_id != nullptr) {
      EXPECT_EQ(Places(entry.plural_id), Places(entry.id)) << entry.id;
    }
  }
}

TEST(Catalog, RussianFollowsTheStyleSheet) {
  const std::string po = ReadFile(kSourceDir + "/po/ru.po");
  const std::vector<std::string> yo = StyleWords(po, "ё:");
  const std::vector<std::string> counted = StyleWords(po, "Считаемые:");
  ASSERT_GT(yo.size(), 10u) << "po/ru.po lists no words with ё";
  ASSERT_GT(counted.size(), 5u) << "po/ru.po lists no counted nouns";
  for (const CatalogEntry& entry : RussianCatalog()) {
    for (int i = 0; i < 4 && entry.forms[i] != nullptr; ++i) {
      const std::string form = entry.forms[i];
      const std::string where = Join({"\"", entry.id, "\", form ", std::to_string(i), ": ", form});
      EXPECT_EQ(form.find_first_of("'\""), std::string::npos) << "straight quote in " << where;
      // ".." only in the syntax of --vary, which the user types.
      EXPECT_EQ(ReplaceAll(form, "ОТ..ДО", "").find(".."), std::string::npos)
          << "a range written \"..\" in " << where;
      // A figure and its per cent stay on one line.
      EXPECT_FALSE(std::regex_search(form, std::regex("[0-9}] %")))
          << "a plain space before \"%\" in " << where;
      const std::string free = FreeText(form);
      for (const std::string& listed : yo) {
        const bool prefix = listed.ends_with('*');
        const std::string word = prefix ? listed.substr(0, listed.size() - 1) : listed;
        EXPECT_FALSE(HasWord(free, ReplaceAll(word, "ё", "е"), prefix))
            << "\"" << word << "\" without ё in " << where;
      }
      // A noun right after a number must take the number's form, which only
      // a plural entry can give.
      if (entry.plural_id != nullptr) continue;
      for (const auto& place : Places(form)) {
        for (const std::string& noun : counted) {
          const std::string after = place + " " + ReplaceAll(noun, "ё", "е");
          EXPECT_FALSE(HasWord(free, place + " " + noun, true) || HasWord(free, after, true))
              << "\"" << place << " " << noun << "…\" without plural forms in " << where;
        }
      }
    }
  }
}

// Two places side by side, "{5} {1}": two figures would read as one, or as
// a number and its count ("в диапазоне 8–14 14 …"). The sheet keeps the
// second apart, in brackets or after a dash; a joiner the English has too
// ("{1} {2}", an option and its value) is no such pair.
std::set<std::string> PlacesSideBySide(const std::string& text) {
  std::set<std::string> pairs;
  const std::regex pair("\\{[0-9]+\\} \\{[0-9]+\\}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator();
       ++it) {
    pairs.insert(it->str());
  }
  return pairs;
}

TEST(Catalog, RussianKeepsTwoFiguresApart) {
  EXPECT_EQ(PlacesSideBySide("в диапазоне {5} {1} остаётся"), std::set<std::string>{"{5} {1}"});
  EXPECT_TRUE(PlacesSideBySide("{1} остаётся лучшим в диапазоне {5}, пока {2}").empty());
  for (const CatalogEntry& entry : RussianCatalog()) {
    const std::set<std::string> english = PlacesSideBySide(entry.id);
    for (int i = 0; i < 4 && entry.forms[i] != nullptr; ++i) {
      for (const std::string& pair : PlacesSideBySide(entry.forms[i])) {
        EXPECT_TRUE(english.contains(pair))
            << pair << " side by side in \"" << entry.forms[i] << "\" (\"" << entry.id << "\")";
      }
    }
  }
}

// The Cyrillic words of a UTF-8 text, in small letters.
std::vector<std::string> CyrillicWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if ((lead != 0xD0 && lead != 0xD1) || at + 1 == text.size()) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    unsigned char next = static_cast<unsigned char>(text[++at]);
    unsigned char high = lead;
    if (lead == 0xD0 && next == 0x81) {  // Ё
      high = 0xD1, next = 0x91;
    } else if (lead == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А-П
      next += 0x20;
    } else if (lead == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р-Я
      high = 0xD1, next -= 0x20;
    }
    word += static_cast<char>(high);
    word += static_cast<char>(next);
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The sheet's ё list holds every word with ё the catalog writes, so that the
// check of a word written without it covers all of them: a new word with ё
// fails here until the list has it.
TEST(Catalog, TheYoListHoldsEveryYoWordOfTheCatalog) {
  const std::vector<std::string> yo = StyleWords(ReadFile(kSourceDir + "/po/ru.po"), "ё:");
  const auto listed = [&yo](const std::string& word) {
    return std::any_of(yo.begin(), yo.end(), [&word](const std::string& entry) {
      return entry.ends_with('*') ? word.starts_with(entry.substr(0, entry.size() - 1))
                                  : word == entry;
    });
  };
  for (const CatalogEntry& entry : RussianCatalog()) {
    for (int i = 0; i < 4 && entry.forms[i] != nullptr; ++i) {
      for (const std::string& word : CyrillicWords(FreeText(entry.forms[i]))) {
        if (word.find("ё") == std::string::npos) continue;
        EXPECT_TRUE(listed(word)) << "\"" << word << "\" is not on the ё list: " << entry.forms[i];
      }
    }
  }
}

// The style sheet's line "lead" with its continuation lines, as one text.
std::string StyleText(const std::string& po, std::string_view lead) {
  std::string text;
  for (const std::string& word : StyleWords(po, lead)) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The English terms the sheet sets aside: the left of each pair "what is not
// written = what is".
std::vector<std::string> EnglishSetAside(const std::string& po) {
  std::vector<std::string> english;
  const std::string pairs = StyleText(po, "English:");
  for (std::size_t at = 0; at < pairs.size();) {
    const std::size_t bar = std::min(pairs.find(" | ", at), pairs.size());
    const std::string pair = pairs.substr(at, bar - at);
    english.push_back(pair.substr(0, pair.find(" = ")));
    at = bar + 3;
  }
  return english;
}

// One term for each notion: the words the sheet sets aside are in no
// message, the English pairs ("run's best = simulation's best") in no
// English text and the Russian ones ("прогон*") in no Russian free text.
TEST(Catalog, OneTermForEachNotion) {
  const std::string po = ReadFile(kSourceDir + "/po/ru.po");
  const std::vector<std::string> english = EnglishSetAside(po);
  ASSERT_GT(english.size(), 3u) << "po/ru.po lists no English terms set aside";
  const std::vector<std::string> russian =
      StyleWords(po, "Не пишем (вместо них — слова из списка выше):");
  ASSERT_GT(russian.size(), 2u) << "po/ru.po lists no Russian words set aside";
  for (const CatalogEntry& entry : RussianCatalog()) {
    for (const char* text : {entry.id, entry.plural_id}) {
      if (text == nullptr) continue;
      for (const std::string& avoided : english) {
        EXPECT_EQ(std::string(text).find(avoided), std::string::npos)
            << "\"" << avoided << "\" in \"" << text << "\": the sheet sets it aside";
      }
    }
    for (int i = 0; i < 4 && entry.forms[i] != nullptr; ++i) {
      const std::string free = FreeText(entry.forms[i]);
      for (const std::string& listed : russian) {
        const bool prefix = listed.ends_with('*');
        const std::string word = prefix ? listed.substr(0, listed.size() - 1) : listed;
        EXPECT_FALSE(HasWord(free, word, prefix))
            << "\"" << word << "\" in \"" << entry.forms[i] << "\": the sheet sets it aside";
      }
    }
  }
}

// The free text of the Russian manual page, line by line: the keys as the
// program reads them (in «», as an entry's tag, or in a scenario shown as it
// is written, between .nf and .fi) keep their spelling.
std::vector<std::pair<int, std::string>> ManualFreeLines(const std::string& page_text) {
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream page(page_text);
  int number = 0;
  bool shown_as_written = false;
  for (std::string line; std::getline(page, line);) {
    ++number;
    if (line == ".nf" || line == ".fi") shown_as_written = line == ".nf";
    if (shown_as_written || line.starts_with(".B [") || line.starts_with(".fchar")) continue;
    lines.emplace_back(number, FreeText(line));
  }
  return lines;
}

// The Russian manual page and the package's Russian texts keep the same
// style sheet: ё in their free text.
TEST(Catalog, TheRussianManualAndPackageTextsWriteYo) {
  const std::vector<std::string> yo = StyleWords(ReadFile(kSourceDir + "/po/ru.po"), "ё:");
  for (const char* file :
       {"doc/ru/staffplan.1", "packaging/description", "packaging/windows/README.txt"}) {
    for (const auto& [number, free] : ManualFreeLines(ReadFile(kSourceDir + "/" + file))) {
      for (const std::string& listed : yo) {
        const bool prefix = listed.ends_with('*');
        const std::string word = prefix ? listed.substr(0, listed.size() - 1) : listed;
        EXPECT_FALSE(HasWord(free, ReplaceAll(word, "ё", "е"), prefix))
            << file << ":" << number << ": \"" << word << "\" without ё: " << free;
      }
    }
  }
}

// The manual pages, the README and the package's texts keep the sheet's one
// term for each notion, as the messages do: a page that calls the summary
// a "statistics file" or a cost «стоимость» teaches the reader a second name.
TEST(Catalog, TheManualsAndThePackageTextsKeepOneTerm) {
  const std::string po = ReadFile(kSourceDir + "/po/ru.po");
  const std::vector<std::string> russian =
      StyleWords(po, "Не пишем (вместо них — слова из списка выше):");
  for (const char* file :
       {"doc/ru/staffplan.1", "packaging/description", "packaging/windows/README.txt"}) {
    for (const auto& [number, free] : ManualFreeLines(ReadFile(kSourceDir + "/" + file))) {
      for (const std::string& listed : russian) {
        const bool prefix = listed.ends_with('*');
        EXPECT_FALSE(HasWord(free, prefix ? listed.substr(0, listed.size() - 1) : listed, prefix))
            << file << ":" << number << ": \"" << listed
            << "\", which the sheet sets aside: " << free;
      }
    }
  }
  const std::vector<std::string> english = EnglishSetAside(po);
  for (const char* file :
       {"doc/staffplan.1", "README.md", "packaging/description", "packaging/windows/README.txt"}) {
    std::istringstream text(ReadFile(kSourceDir + "/" + file));
    int number = 0;
    for (std::string line; std::getline(text, line);) {
      ++number;
      for (const std::string& avoided : english) {
        EXPECT_EQ(line.find(avoided), std::string::npos)
            << file << ":" << number << ": \"" << avoided
            << "\", which the sheet sets aside: " << line;
      }
      EXPECT_FALSE(std::regex_search(line, std::regex("[0-9]%")))
          << file << ":" << number << ": a per cent without its space: " << line;
    }
  }
}

TEST(Catalog, MsgfmtChecksTheCatalog) {
  TempDir dir;
  // Needs msgfmt to be installed. The compiled catalog goes into the temporary folder, which keeps
  // the source tree unchanged.
  const ProcessResult r =
      RunProcess(dir.path(), {"msgfmt", "--check", "-o", dir / "ru.mo", kSourceDir + "/po/ru.po"});
  EXPECT_EQ(r.exit_status, 0) << "msgfmt (Debian's gettext) --check:\n" << r.err;
}

}  // namespace
