#include "scenario/encoding_mixup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "test_util.h"

namespace {

const std::string kExamples = STAFFPLAN_TEST_DATA "/../../examples";

// What an editor saves as UTF-8 after reading bytes as Latin-1, or as
// windows-1252 (which keeps the five bytes it lacks as Latin-1 does).
std::string SavedAfterLatin1(const std::string& bytes, bool cp1252) {
  constexpr char32_t kCp1252[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    cp1251::AppendUtf8(out, cp1252 && b >= 0x80 && b < 0xA0 ? kCp1252[b - 0x80] : char32_t{b});
  }
  return out;
}

struct Garbled {
  const char* name;
  std::string bytes;
  std::string error;
  bool iconv_mends;  // the command said gives a file that runs
};

std::vector<Garbled> GarbledExamples() {
  const std::string cp = ReadFile(kExamples + "/scenario.ini");
  const std::string utf8 = ReadFile(kExamples + "/scenario-utf8.ini");
  const std::string meant = " where \"Ежедневный спрос\" is meant; mend it with: iconv -f utf-8 -t ";
  return {
      {"windows-1251 taken for Latin-1", SavedAfterLatin1(cp, false),
       "s.ini: error: the file is windows-1251 text that an editor took for Latin-1 and saved "
       "so: its keys read as \"Åæåäíåâíûé ñïðîñ\"" +
           meant + "latin1 s.ini > s-fixed.ini\n",
       true},
      {"windows-1251 taken for windows-1252", SavedAfterLatin1(cp, true),
       "s.ini: error: the file is windows-1251 text that an editor took for Latin-1 and saved "
       "so: its keys read as \"Åæåäíåâíûé ñïðîñ\"" +
           meant + "windows-1252 s.ini > s-fixed.ini\n",
       true},
      // Control characters of the Latin-1 reading show as "?".
      {"UTF-8 taken for Latin-1", SavedAfterLatin1(utf8, false),
       "s.ini: error: the file is UTF-8 text that an editor took for Latin-1 and saved so: its "
       "keys read as \"Ð?Ð¶ÐµÐ´Ð½ÐµÐ²Ð½Ñ?Ð¹ Ñ?Ð¿Ñ?Ð¾Ñ?\"" +
           meant + "latin1 s.ini > s-fixed.ini\n",
       true},
      // Windows-1252 has "€" where the UTF-8 of "р" has 0x80, but not the
      // 0x81 of "с": no iconv charset turns the file back whole.
      {"UTF-8 taken for windows-1252", SavedAfterLatin1(utf8, true),
       "s.ini: error: the file is UTF-8 text that an editor took for Latin-1 and saved so: its "
       "keys read as \"Ð•Ð¶ÐµÐ´Ð½ÐµÐ²Ð½Ñ‹Ð¹ Ñ?Ð¿Ñ€Ð¾Ñ?\"" +
           meant + "windows-1252 s.ini > s-fixed.ini\n",
       false},
      {"UTF-8 taken for windows-1251", cp1251::ToUtf8(utf8),
       "s.ini: error: the file is UTF-8 text that an editor took for windows-1251 and saved so: "
       "its keys read as \"Р•Р¶РµРґРЅРµРІРЅС‹Р№ СЃРїСЂРѕСЃ\"" +
           meant + "windows-1251 s.ini > s-fixed.ini\n",
       false},
  };
}

std::string Text(const std::optional<Diagnostic>& d) {
  return d ? FormatDiagnostic(*d) : "none\n";
}

TEST(EncodingMixup, NamesWhatTheEditorDidAndTheCommandThatMendsIt) {
  for (const Garbled& g : GarbledExamples()) {
    EXPECT_EQ(Text(EncodingMixupError(g.bytes, "s.ini")), g.error) << g.name;
    // Lines are counted from the first, an empty one too.
    EXPECT_EQ(Text(EncodingMixupError("\n" + g.bytes, "s.ini")), g.error) << g.name;
  }
  // The name of the mended copy keeps the file's folder and takes -fixed.
  EXPECT_NE(Text(EncodingMixupError(GarbledExamples()[0].bytes, "a/plan"))
                .find("latin1 a/plan > a/plan.fixed"),
            std::string::npos);
}

// A file whose keys read is never called garbled, whatever else it holds;
// nor one that no mending makes more of.
TEST(EncodingMixup, LeavesFilesThatReadAlone) {
  const std::string cp = ReadFile(kExamples + "/scenario.ini");
  const std::string utf8 = ReadFile(kExamples + "/scenario-utf8.ini");
  const std::string latin_comment = "; Café — naïve\r\n";
  const std::vector<std::string> files = {
      cp,
      utf8,
      "\xEF\xBB\xBF" + utf8,
      latin_comment + utf8,
      utf8 + "Größe=5\r\n",
      "[DATA]\r\nÄrger=1\r\n",
      SavedAfterLatin1("[DATA]\r\nfoo=1\r\n", false),
      "",
  };
  for (const std::string& file : files) {
    EXPECT_EQ(Text(EncodingMixupError(file, "s.ini")), "none\n") << file.substr(0, 60);
  }
}

// The run: that one error in place of every unknown key and missing table,
// the status and the error note as for any rejected scenario; and the
// command it gives makes a file that runs.
TEST(EncodingMixup, ARunTellsTheOneErrorAndTheCommandMendsTheFile) {
  const std::string kNote = Cp("Введены неверные данные\r\n");
  for (const Garbled& g : GarbledExamples()) {
    SCOPED_TRACE(g.name);
    TempDir dir;
    WriteFile(dir / "s.ini", g.bytes);
    const ProcessResult check = RunStaffplan(dir.path(), {"--check", "s.ini"});
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.err, g.error);
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"s.ini"});
    const ProcessResult run = RunStaffplan(dir.path(), {"s.ini"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, g.error + "staffplan: note: the error note is in 'output.htm'\n");
    EXPECT_EQ(ReadFile(dir / "output.htm"), kNote);
    if (!g.iconv_mends) continue;
    const std::string command = g.error.substr(g.error.find("iconv "));
    const ProcessResult iconv = RunProcess(dir.path(), {"sh", "-c", command});
    ASSERT_EQ(iconv.exit_status, 0) << iconv.err;
    const ProcessResult mended = RunStaffplan(dir.path(), {"--check", "s-fixed.ini"});
    EXPECT_EQ(mended.exit_status, 0) << mended.err;
  }
}

// A scenario from a pipe is read once: looking at it again for a garbled
// encoding would wait for a writer that has gone.
TEST(EncodingMixup, APipeIsReadOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "s.ini").c_str(), 0600), 0);
  Child child(dir.path(), {STAFFPLAN_BINARY, "--check", "s.ini"});
  {
    std::ofstream pipe(dir / "s.ini", std::ios::binary);
    pipe << ReadFile(kExamples + "/scenario.ini");
  }
  // A bound, not a measure of speed: a run that waits would never end.
  ASSERT_TRUE(child.Wait(std::chrono::seconds(20))) << "the run waits on the pipe";
  EXPECT_EQ(child.result().exit_status, 0) << child.result().err;
}

}  // namespace
