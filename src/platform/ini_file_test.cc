/*
 * Feeds small INI texts to IniFile and checks the values, numbers and line positions it gives
 * back. Most tests are tables of ReadCase rows; ExpectReads converts each row to windows-1251,
 * parses it with FromText and reads one key, so no file is involved. Two tests use the path
 * constructor with files in a TempDir and so cover reading and decoding too. The last test checks
 * what Outline, LineOf and StrayLines report about a text with repeats and stray lines.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cp1251.h"
#include "test_util.h"

namespace {

// Passed as the default so that a missing key can be told from an empty value: "k=" must give the
// empty text, while no key at all must give this one.
constexpr std::string_view kMissing = "<default>";

// One text and one lookup in it. Names and the expected value are written in UTF-8 like the text,
// and ExpectReads converts them all.
struct ReadCase {
  const char* name;
  std::string text;  // UTF-8, converted to windows-1251 before parsing
  const char* section;
  const char* key;
  std::optional<std::string> expected;  // nullopt: the default comes back
};

void ExpectReads(const ReadCase& c) {
  // The reader compares and returns windows-1251 bytes, so the text, both names and the expected
  // value must all pass through Cp; a Cyrillic name left in UTF-8 would not match. kMissing is
  // plain ASCII and needs no conversion.
  const IniFile ini = IniFile::FromText(Cp(c.text));
  const std::string got = ini.ReadString(Cp(c.section), Cp(c.key), kMissing);
  if (c.expected) {
    EXPECT_EQ(got, Cp(*c.expected)) << c.name;
  } else {
    EXPECT_EQ(got, kMissing) << c.name;
  }
}

TEST(IniFile, LinesAndTrimming) {
  // In the row with a lone CR, "[S]" and "k=v" form a single line. It is read as the header S
  // followed by ignored text, so the section exists but holds no key.
  const ReadCase cases[] = {
      {"LF", "[S]\nk=v\n", "S", "k", "v"},
      {"CR LF", "[S]\r\nk=v\r\n", "S", "k", "v"},
      {"no line end at the end", "[S]\r\nk=v", "S", "k", "v"},
      {"a CR alone ends no line", "[S]\rk=v\n", "S", "k", std::nullopt},
      {"blanks and TABs around everything", "  [S] \t\r\n\t k \t=\t v \t\r\n", "S", "k", "v"},
      {"blanks inside a value stay", "[S]\nk = a  b \n", "S", "k", "a  b"},
      {"TABs at the ends of a table text go", "[S]\nk=\t1-2\t3-4\t\n", "S", "k", "1-2\t3-4"},
      {"empty lines", "\n\n[S]\n\n\r\n\nk=v\n\n", "S", "k", "v"},
      {"blanks inside a key stay", "[S]\nМин  водителей=1\n", "S", "Мин водителей", std::nullopt},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(IniFile, CommentsAndLinesThatAreNotKeys) {
  // A ";" starts a comment only as the first character after blanks; later in a line it belongs to
  // the key or the value. A key above the first header is dropped and does not move into the
  // section that follows.
  const ReadCase cases[] = {
      {"comment", "[S]\n;k=v\n", "S", "k", std::nullopt},
      {"indented comment", "[S]\n \t;k=v\n", "S", "k", std::nullopt},
      {"comment then key", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
      {"no comments after a value", "[S]\nk=v ; note\n", "S", "k", "v ; note"},
      {"no comments inside a key", "[S]\nk;x=v\n", "S", "k;x", "v"},
      {"a line without '='", "[S]\nk\nk v\n", "S", "k", std::nullopt},
      {"key before any section", "k=v\n[S]\nj=w\n", "S", "k", std::nullopt},
      {"key before any section, later key read", "k=v\n[S]\nj=w\n", "S", "j", "w"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(IniFile, SectionHeaders) {
  // A line starting with "[" but lacking "]" is treated like any other line. "[DATA" has no "="
  // and comes before any section, so it is stray, and so is the "k=v" after it; "[x=1" under [S]
  // becomes the key "[x".
  const ReadCase cases[] = {
      {"plain", "[DATA]\nk=v\n", "DATA", "k", "v"},
      {"blanks inside the brackets", "[ \tDATA \t]\nk=v\n", "DATA", "k", "v"},
      {"blanks within the name stay", "[DA TA]\nk=v\n", "DA TA", "k", "v"},
      {"text after the bracket is ignored", "[DATA] old\nk=v\n", "DATA", "k", "v"},
      {"the last ']' closes the name", "[a]b]\nk=v\n", "a]b", "k", "v"},
      {"a header with '=' in it", "[a=b]\nk=v\n", "a=b", "k", "v"},
      {"no ']': no header, and no key", "[DATA\nk=v\n", "DATA", "k", std::nullopt},
      {"no ']' after a header: a key", "[S]\n[x=1\n", "S", "[x", "1"},
      {"'[' not first: a key", "[S]\nk[1]=v\n", "S", "k[1]", "v"},
      {"empty name", "[]\nk=v\n", "", "k", "v"},
      {"keys belong to the latest header", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
      {"a key-like header line opens a section", "[S]\n[k]=v\n", "S", "[k]", std::nullopt},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(IniFile, NamesAndValues) {
  // An expected empty text and nullopt mean different things here: the key is there without a
  // value, or the lookup fails. The rows with repeated names check that a lookup settles on the
  // first matching section and never falls back to a later one, even when only the later one has
  // the key.
  const ReadCase cases[] = {
      {"first '=' splits", "[S]\nk=a=b\n", "S", "k", "a=b"},
      {"value starting with '='", "[S]\nk==v\n", "S", "k", "=v"},
      {"Latin names ignore case", "[data]\nKey=v\n", "DATA", "kEY", "v"},
      {"Cyrillic names ignore case", "[данные]\nмин водителей=3\n", "ДАННЫЕ", "Мин водителей", "3"},
      {"Ё and ё are one letter", "[S]\nЁЛКА=1\n", "S", "ёлка", "1"},
      {"Е and Ё are not", "[S]\nелка=1\n", "S", "ёлка", std::nullopt},
      {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
      {"first section wins", "[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "k", "1"},
      {"a later section of the same name is never read", "[S]\nk=1\n[S]\nj=3\n", "S", "j",
       std::nullopt},
      {"the first section counts even without the key", "[S]\n[S]\nk=1\n", "S", "k", std::nullopt},
      {"empty value", "[S]\nk=\n", "S", "k", ""},
      {"blank value", "[S]\nk= \t \n", "S", "k", ""},
      {"missing key", "[S]\nj=1\n", "S", "k", std::nullopt},
      {"missing section", "[T]\nk=1\n", "S", "k", std::nullopt},
      {"empty text", "", "S", "k", std::nullopt},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(IniFile, Quotes) {
  // Blanks are trimmed from the line before the quotes are taken off, so blanks inside the quotes
  // are kept. Quotes go only when the first and last characters are the same quote mark.
  const ReadCase cases[] = {
      {"double", "[S]\nk=\"abc\"\n", "S", "k", "abc"},
      {"single", "[S]\nk='abc'\n", "S", "k", "abc"},
      {"blanks inside the quotes stay", "[S]\nk = \" a \" \n", "S", "k", " a "},
      {"mixed quotes stay", "[S]\nk=\"abc'\n", "S", "k", "\"abc'"},
      {"only at the start", "[S]\nk=\"abc\n", "S", "k", "\"abc"},
      {"only at the end", "[S]\nk=abc\"\n", "S", "k", "abc\""},
      {"a lone quote stays", "[S]\nk=\"\n", "S", "k", "\""},
      {"two quotes give the empty text", "[S]\nk=\"\"\n", "S", "k", ""},
      {"one pair only", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
      {"inner quotes stay", "[S]\nk=\"a\"b\"\n", "S", "k", "a\"b"},
      {"Cyrillic inside", "[S]\nИмя файла='отчет.htm'\n", "S", "Имя файла", "отчет.htm"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(IniFile, ValueIsCutAfter2047CharactersOnceUnquoted) {
  const std::size_t max = IniFile::kMaxValueSize;
  // The rows below are built from max and would follow a changed limit; this line pins the number
  // itself.
  ASSERT_EQ(max, 2047u);
  const std::string exact(max, 'a');
  auto join = [](std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out.append(part);
    return out;
  };
  struct Case {
    const char* name;
    std::string value;
    std::string expected;
  };
  // In the last row the value ends in x, so its quotes stay and count towards the limit: of 1 +
  // 2047 + 2 = 2050 characters the first 2047 remain, the opening quote and 2046 letters.
  const Case cases[] = {
      {"exactly 2047", exact, exact},
      {"longer", join({exact, "bcdef"}), exact},
      {"2047 inside quotes", join({"\"", exact, "\""}), exact},
      {"2048 inside quotes", join({"'", exact, "x'"}), exact},
      {"quotes that do not close the value stay", join({"\"", exact, "\"x"}),
       join({"\"", exact.substr(1)})},
  };
  for (const Case& c : cases) {
    const IniFile ini = IniFile::FromText(join({"[S]\nk=", c.value, "\n"}));
    EXPECT_EQ(ini.ReadString("S", "k", kMissing), c.expected) << c.name;
  }
  // Each Cyrillic letter is one character of windows-1251.
  std::string letters;
  // In UTF-8 these 2050 letters take 4100 bytes. The limit applies to the converted text, where
  // they are 2050 characters, so 2047 whole letters must come back.
  for (std::size_t i = 0; i < max + 3; ++i) letters += "Я";
  const IniFile ini = IniFile::FromText(Cp("[S]\nk=" + letters + "\n"));
  EXPECT_EQ(ini.ReadString("S", "k", kMissing), std::string(max, "Я"_cp[0]));
}

TEST(IniFile, ReadInteger) {
  struct Case {
    const char* line;
    int32_t expected;
  };
  // No row's text converts to this number, so getting it back means that the key was missing or
  // its text was rejected.
  constexpr int32_t kDefault = -77;
  // Blanks count differently on the two sides of a quoted number: the conversion skips leading
  // ones, so " 7" gives 7, but nothing may follow the digits, so "7 " is rejected. Without quotes
  // the line's trimming removes both.
  const Case cases[] = {
      {"k=12", 12},
      {"k = 12 ", 12},
      {"k=\t12", 12},  // the TAB goes with the line's trimming
      {"k=0x10", 16},
      {"k=$10", 16},
      {"k=-$10", -16},
      {"k=007", 7},
      {"k=\"7\"", 7},
      {"k=\" 7\"", 7},
      {"k=2147483647", 2147483647},
      {"k=-2147483648", INT32_MIN},
      {"k=2147483648", kDefault},
      {"k=", kDefault},
      {"k=0x", kDefault},
      {"k=12abc", kDefault},
      {"k=1 2", kDefault},
      {"k=\"7 \"", kDefault},
      {"k=да", kDefault},
      {"j=5", kDefault},
  };
  for (const Case& c : cases) {
    const IniFile ini = IniFile::FromText(Cp(std::string("[S]\n") + c.line + "\n"));
    EXPECT_EQ(ini.ReadInteger("S", "k", kDefault), c.expected) << c.line;
  }
}

TEST(IniFile, UnreadableSourcesReadAsNoSections) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  WriteFile(dir / "empty.ini", "");
  // The empty path, a missing file, a folder, an empty file and a file in a missing folder must
  // all act alike: no exception, and each read returns its default.
  for (const std::string& path : {std::string(), dir / "missing.ini", dir / "folder",
                                  dir / "empty.ini", dir / "missing/x.ini"}) {
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", kMissing), kMissing) << path;
    EXPECT_EQ(ini.ReadInteger("S", "k", 5), 5) << path;
  }
}

// One scenario as a Windows editor, a Linux editor and others save it.
TEST(IniFile, EveryEncodingOfAFileReadsTheSame) {
  // Ω is the one character here that windows-1251 lacks. It sits in a key name so that the lookup
  // by "?" below can check its replacement in each encoding.
  const std::string text =
      "; Сценарий «Ёлка» №1\n"
      "[DATA]\n"
      "Ежедневный спрос=10-2\t11-3\n"
      "мин водителей = 8\n"
      "Ключ с Ω=x\n"
      "[ OPTIONS ]\n"
      "Имя файла=\"отчёт №1.htm\"\n";
  // Applied before any conversion, because it works byte by byte. In UTF-8 the LF byte occurs only
  // as a line end, whereas in UTF-16 a single added CR byte would shift all the units after it.
  auto crlf = [](std::string s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  struct Variant {
    const char* name;
    std::string bytes;
  };
  // The byte order marks are written out by hand and have to agree with the flag given to Utf16:
  // FF FE with false, FE FF with true.
  const Variant variants[] = {
      {"windows-1251 CR LF", Cp(crlf(text))},
      {"windows-1251 LF", Cp(text)},
      {"UTF-8", text},
      {"UTF-8 CR LF", crlf(text)},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + text},
      {"UTF-16 LE", "\xFF\xFE" + Utf16(crlf(text), false)},
      {"UTF-16 BE", "\xFE\xFF" + Utf16(text, true)},
  };
  TempDir dir;
  for (const Variant& v : variants) {
    const std::string path = dir / "scenario.ini";
    WriteFile(path, v.bytes);
    // The path is the same in each round, which works because the reader takes in the whole file
    // in its constructor.
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("DATA", "Ежедневный спрос"_cp, kMissing), "10-2\t11-3") << v.name;
    // The section and the key are asked for in another case than the file has, so both Latin and
    // Cyrillic case folding must work after decoding.
    EXPECT_EQ(ini.ReadInteger("data", "Мин водителей"_cp, -1), 8) << v.name;
    EXPECT_EQ(ini.ReadString("OPTIONS", "Имя файла"_cp, kMissing), "отчёт №1.htm"_cp) << v.name;
    // A character that windows-1251 lacks is '?' in a name as anywhere else.
    EXPECT_EQ(ini.ReadString("DATA", "Ключ с ?"_cp, kMissing), "x") << v.name;
  }
}

}  // namespace

namespace {

// Lines count from 1 whatever the line ends; comments, blank lines and
// stray lines count too; repeats are listed where they stand.
TEST(IniFile, KnowsWhereEachSectionAndKeyStands) {
  // The lines are: 1 stray, 2 comment, 3 [A], 4 k, 5 blank, 6 stray, 7 k again, 8 [B], 9 x, 10
  // [a], 11 k without a line end.
  const IniFile ini = IniFile::FromText(
      "stray\r\n; note\r\n[A]\r\nk = \"v\"\r\n\r\nno equals\nk=again\n[B]\nx=1\n[a]\nk=3");
  EXPECT_EQ(ini.LineOf("A", "K"), 4);
  EXPECT_EQ(ini.LineOf("B", "x"), 9);
  EXPECT_EQ(ini.LineOf("B", "k"), 0);
  EXPECT_EQ(ini.LineOf("C", "k"), 0);
  EXPECT_TRUE(ini.HasSection("b"));
  EXPECT_FALSE(ini.HasSection("C"));

  const std::vector<IniFile::SectionLines> outline = ini.Outline();
  // [a] is listed apart from [A], although lookups take them for one name and read only the first.
  ASSERT_EQ(outline.size(), 3u);
  EXPECT_EQ(outline[0].name, "A");
  EXPECT_EQ(outline[0].line, 3);
  ASSERT_EQ(outline[0].keys.size(), 2u);
  EXPECT_EQ(outline[0].keys[0].key, "k");
  EXPECT_EQ(outline[0].keys[0].value, "v");  // as ReadString gives it
  EXPECT_EQ(outline[0].keys[1].value, "again");
  EXPECT_EQ(outline[0].keys[1].line, 7);
  EXPECT_EQ(outline[2].name, "a");
  EXPECT_EQ(outline[2].line, 10);
  EXPECT_EQ(outline[2].keys[0].line, 11);

  const std::vector<IniFile::StrayLine>& stray = ini.StrayLines();
  ASSERT_EQ(stray.size(), 2u);
  EXPECT_EQ(stray[0].line, 1);
  EXPECT_TRUE(stray[0].before_first_section);
  EXPECT_EQ(stray[1].line, 6);
  EXPECT_FALSE(stray[1].before_first_section);
}

}  // namespace
