// The whole program, run as a process in a folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "test_util.h"

namespace {

using Names = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Cp turns the UTF-8 literal into windows-1251, where each Cyrillic letter takes one byte. That
// gives 7 + 1 + 8 + 1 + 6 = 23 bytes for the words and blanks, and CR LF makes 25. The comparisons
// are of bytes, so a note written in UTF-8, with two bytes a letter, would fail them.
const std::string kNote(Cp("Введены неверные данные\r\n"));

Lines UsableData() {
  return UsableScenarioData();
}

// A change of the form key=value gives that key a new value on its own line, so later line numbers
// stay put. A bare key takes its line out, which is how the cases with a missing table are made.
Lines With(const Lines& changes) {
  return ChangeKeys(UsableScenarioData(), changes);
}

Lines Join(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A rejected run: status 1, and reasons on standard error but no failure.
void ExpectNoteRun(const ProcessResult& r, const std::string& context) {
  // The context is streamed into each expectation because the callers loop over cases, and a bare
  // line number would not tell which one failed.
  EXPECT_EQ(r.exit_status, 1) << context;
  EXPECT_EQ(r.out, "") << context;
  // The leading colon lets this match both forms of a reason, the one that starts with the
  // program's name and the one that starts with a file and line. The next check looks for a
  // capital E after the program's name, as in "staffplan: EWriteError", so "staffplan: error:"
  // does not trip it.
  EXPECT_NE(r.err.find(": error: "), std::string::npos) << context << "\n" << r.err;
  EXPECT_EQ(r.err.find("staffplan: E"), std::string::npos) << context << "\n" << r.err;
}

// The reasons, then where the note went.
void ExpectNoteRun(const ProcessResult& r, const std::string& expected_err,
                   const std::string& context) {
  // The two-argument overload makes the general checks first. The comparison after it is of the
  // whole text, so an extra warning, a missing one or a changed order fails the case. It also
  // fixes the note's name as output.htm, so runs that rename the note have to use the other
  // overload.
  ExpectNoteRun(r, context);
  EXPECT_EQ(r.err, expected_err + "staffplan: note: the error note is in 'output.htm'\n")
      << context;
}

// The reason given for a file that cannot be read.
std::string Unreadable(const std::string& file, const std::string& reason) {
  // The caller passes what stands before the colon, which is the path as it was given, or the
  // program's own name when the path is empty.
  return file + ": error: cannot read the scenario file: " + reason +
         "; every key takes its default, so the scenario is rejected\n";
}

TEST(Run, WithoutArgumentWritesTheNote) {
  TempDir dir;
  const ProcessResult r = RunStaffplan(dir.path(), {});
  ExpectNoteRun(r,
                "staffplan: error: no scenario file given; usage: staffplan [OPTIONS] "
                "SCENARIO.ini (staffplan --help lists the options)\n",
                "no argument");
  // Stops the test here if the note is missing or has company, before the file is read.
  ASSERT_EQ(ListDir(dir.path()), Names{"output.htm"});
  const std::string note = ReadFile(dir / "output.htm");
  // Checked apart from the content so that a wrong encoding or line end shows at once as a wrong
  // length.
  EXPECT_EQ(note.size(), 25u);
  EXPECT_EQ(note, kNote);
}

TEST(Run, UnreadableScenarioWritesTheNote) {
  TempDir dir;
  // Gives the "Is a directory" case a path that exists but cannot be read as a file. It stays for
  // the whole loop, so each listing below expects it next to the note.
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  struct Case {
    Names args;
    std::string err;
  };
  const std::string no_file = "No such file or directory";
  // An empty argument still counts as a path, so it ends in a failed read and not in the usage
  // message of a run without arguments. With two arguments the first is the scenario, and the
  // warning about the second comes before the error.
  const Case cases[] = {
      {{"missing.ini"}, Unreadable("missing.ini", no_file)},
      {{""}, Unreadable("staffplan", no_file)},
      {{"folder"}, Unreadable("folder", "Is a directory")},
      {{"missing.ini", "extra"},
       "staffplan: warning: argument 'extra' after the scenario path is ignored\n" +
           Unreadable("missing.ini", no_file)},
  };
  for (const Case& c : cases) {
    const Names& a = c.args;
    const ProcessResult r = RunStaffplan(dir.path(), a);
    ExpectNoteRun(r, c.err, "'" + a[0] + "'");
    EXPECT_EQ(ReadFile(dir / "output.htm"), kNote) << a[0];
    EXPECT_EQ(ListDir(dir.path()), (Names{"folder", "output.htm"})) << a[0];
    // The cases share one folder, so the note is removed for the next run to create its own. A
    // note left behind would let a run that wrote nothing pass.
    ASSERT_EQ(unlink((dir / "output.htm").c_str()), 0);
  }
}

TEST(Run, EachRejectionRuleWritesTheNote) {
  struct Case {
    const char* name;
    Lines data;
    std::string err;  // [DATA] is line 1, the table keys lines 2 to 4 while all are there
  };
  const std::string table_minimum = "; a table needs frequencies that add up to at least 2\n";
  // The text stops before the value, and each case adds what it set. A value that is not an
  // integer is quoted as written and followed by the 0 taken for it.
  const std::string weeks =
      "scenario.ini:7: error: \"Расчетных недель\" must be above 0, but it is ";
  // The minimum stays at the usable 3, so the cases vary the maximum alone. An equal pair, 3 and
  // 3, is rejected as well, since the rule is strictly less.
  const std::string range =
      "scenario.ini:5: error: \"Мин водителей\" must be less than \"Макс водителей\", but "
      "\"Мин водителей\" is 3 (line 5) and \"Макс водителей\" is ";
  // Table entries are value-frequency pairs split by tabs, and the frequencies must reach 2 in
  // all: "0-1" and "1-0" give 1 + 0 = 1. A $ marks hexadecimal, read as 32 signed bits, so
  // $FFFFFFFD is -3 and 2 - 3 = -1. The weeks value 2147483648 is one past the largest integer, so
  // it becomes the default 0, which then breaks the rule of being above 0. Such a case therefore
  // expects a warning and an error.
  const Case cases[] = {
      {"no demand table", With({"Ежедневный спрос"}),
       "scenario.ini: error: \"Ежедневный спрос\" is missing, so its table is empty" +
           table_minimum},
      {"demand frequencies add up to 1", With({"Ежедневный спрос=7-1"}),
       "scenario.ini:2: error: the frequencies of \"Ежедневный спрос\" add up to 1; at least 2 "
       "are needed\n"},
      {"weekday supply adds up to 1", With({"Предложение в будни=0-1\t1-0"}),
       "scenario.ini:3: warning: entry 2 of \"Предложение в будни\", \"1-0\", has the frequency "
       "0: it is listed in the report but never drawn\n"
       "scenario.ini:3: error: the frequencies of \"Предложение в будни\" add up to 1; at least 2 "
       "are needed\n"},
      {"no weekend supply", With({"Предложение в выходные"}),
       "scenario.ini: error: \"Предложение в выходные\" is missing, so its table is empty" +
           table_minimum},
      {"weekend supply with a negative total", With({"Предложение в выходные=0-2\t1-$FFFFFFFD"}),
       "scenario.ini:4: warning: entry 2 of \"Предложение в выходные\", \"1-$FFFFFFFD\", has the "
       "frequency -3: it is listed in the report but never drawn\n"
       "scenario.ini:4: error: the frequencies of \"Предложение в выходные\" add up to -1; at "
       "least 2 are needed\n"},
      {"equal driver counts", With({"Макс водителей=3"}), range + "3 (line 6)\n"},
      {"driver counts reversed", With({"Макс водителей=2"}), range + "2 (line 6)\n"},
      {"no weeks", With({"Расчетных недель=0"}), weeks + "0 (line 7)\n"},
      {"negative weeks", With({"Расчетных недель=-1"}), weeks + "-1 (line 7)\n"},
      {"too many weeks for 32 bits", With({"Расчетных недель=2147483648"}),
       "scenario.ini:7: warning: \"Расчетных недель\" = \"2147483648\" is not an integer, so the "
       "default 0 is taken; integers run from -2147483648 to 2147483647\n" +
           weeks + "\"2147483648\" (line 7), not an integer, so 0\n"},
      {"weeks not a number", With({"Расчетных недель=четыре"}),
       "scenario.ini:7: warning: \"Расчетных недель\" = \"четыре\" is not an integer, so the "
       "default 0 is taken\n" +
           weeks + "\"четыре\" (line 7), not an integer, so 0\n"},
  };
  // Each case gets a new folder, so neither a note nor a scenario of an earlier case can be taken
  // for its own.
  for (const Case& c : cases) {
    TempDir dir;
    // An older report is replaced by the note.
    WriteFile(dir / "output.htm", std::string(5000, 'r'));
    WriteFile(dir / "scenario.ini", ScenarioText(c.data));
    const ProcessResult r = RunStaffplan(dir.path(), {"scenario.ini"});
    ExpectNoteRun(r, c.err, c.name);
    // The older report was 5000 bytes and the note is 25, so equality also shows that nothing of
    // the longer file is left after the note.
    EXPECT_EQ(ReadFile(dir / "output.htm"), kNote) << c.name;
    EXPECT_EQ(ListDir(dir.path()), (Names{"output.htm", "scenario.ini"})) << c.name;
  }
}

TEST(Run, NoteGoesUnderTheNameTheScenarioGives) {
  struct Case {
    const char* option;  // UTF-8
    const char* file;    // where the note lands, UTF-8
  };
  // The third case covers a key in lower case, blanks around the equals sign, quotes that are not
  // part of the name, and a blank within it. The fourth goes through a parent folder and back,
  // which works only because sub is created before the run.
  const Case cases[] = {
      {"Имя файла=note.htm", "note.htm"},
      {"Имя файла=отчет.htm", "отчет.htm"},
      {"имя файла = \"мой отчёт.htm\"", "мой отчёт.htm"},
      {"Имя файла=sub/../sub/note.htm", "sub/note.htm"},
  };
  for (const Case& c : cases) {
    for (const bool utf8 : {false, true}) {
      TempDir dir;
      ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
      // The scenario has no tables, so it is bound to be rejected, yet its [OPTIONS] section is
      // still read for the file name.
      const std::string text =
          "[DATA]\nМин водителей=1\n[OPTIONS]\n" + std::string(c.option) + "\n";
      // The same scenario is tried in both encodings. The name on disk is UTF-8 either way, so a
      // windows-1251 scenario must have its name converted before the note is created.
      WriteFile(dir / "scenario.ini", utf8 ? text : Cp(text));
      const std::string context = std::string(c.option) + (utf8 ? " (UTF-8)" : " (windows-1251)");
      ExpectNoteRun(RunStaffplan(dir.path(), {"scenario.ini"}), context);
      EXPECT_TRUE(FileExists(dir / c.file)) << context;
      EXPECT_FALSE(FileExists(dir / "output.htm")) << context;
      // The check above does not stop the test, so this keeps a missing note from being read.
      if (FileExists(dir / c.file)) {
        EXPECT_EQ(ReadFile(dir / c.file), kNote) << context;
      }
    }
  }
}

TEST(Run, QuotedPathWithBlanksIsOneArgument) {
  TempDir dir;
  // The scenario has no data and is rejected, but it names its own note file. Only a run that
  // opened exactly this path can put the note in note.htm; a path split at the blank would leave
  // it in output.htm.
  WriteFile(dir / "my scenario.ini", ScenarioText({}, {"Имя файла=note.htm"}));
  ExpectNoteRun(RunStaffplan(dir.path(), {"my scenario.ini", "second.ini", "third"}),
                "path with a blank");
  EXPECT_EQ(ReadFile(dir / "note.htm"), kNote);
  EXPECT_FALSE(FileExists(dir / "output.htm"));
}

// Failures that end the run: named on standard error, status 1, and the
// older output file left exactly as it was.
TEST(Run, FatalFailuresLeaveTheOlderFileUntouched) {
  struct Case {
    const char* name;
    Lines data;
    Lines options;
    std::string failure;  // class
    std::string message;  // UTF-8, as it appears on standard error; {dir} is the folder
  };
  // In "a-b" both halves are bad and the message names b, so the frequency is converted before the
  // value. An entry without a dash has an empty frequency, hence the empty quotes. The device
  // /dev/full can be opened but refuses every write for want of space, so it gives a write error
  // where the other names fail on creation.
  const Case cases[] = {
      {"bad number in the third table",
       With({"Предложение в выходные=0-3\tx-1"}),
       {},
       "EConvertError",
       "'x' is not a valid integer value."},
      {"bad frequency with a bad value",
       With({"Ежедневный спрос=1-2\ta-b"}),
       {},
       "EConvertError",
       "'b' is not a valid integer value."},
      {"entry without '-'",
       With({"Предложение в будни=1-2\t3"}),
       {},
       "EConvertError",
       "'' is not a valid integer value."},
      {"empty file name",
       {},
       {"Имя файла="},
       "EFCreateError",
       "Cannot create file \"\". No such file or directory."},
      {"file name is a folder",
       {},
       {"Имя файла=folder"},
       "EFCreateError",
       "Cannot create file \"{dir}/folder\". Is a directory."},
      {"file name in a missing folder",
       {},
       {"Имя файла=нет/отчет.htm"},
       "EFCreateError",
       "Cannot create file \"{dir}/нет/отчет.htm\". No such file or directory."},
      {"full device", {}, {"Имя файла=/dev/full"}, "EWriteError", "Stream write error."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    const std::string older = "<p>older report</p>\r\n";
    WriteFile(dir / "output.htm", older);
    WriteFile(dir / "scenario.ini", ScenarioText(c.data, c.options));
    const ProcessResult r = RunStaffplan(dir.path(), {"scenario.ini"});
    EXPECT_EQ(r.exit_status, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    std::string message = c.message;
    // Only the messages that quote a full path hold the placeholder, which is 5 characters long.
    // The path is resolved first, so a temporary folder reached through a symbolic link still
    // matches.
    const std::size_t at = message.find("{dir}");
    if (at != std::string::npos) message.replace(at, 5, RealPath(dir.path()));
    EXPECT_NE(r.err.find(c.failure), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.back(), '\n') << c.name;
    EXPECT_EQ(ReadFile(dir / "output.htm"), older) << c.name;
    // The listing is exact, so a temporary file left beside the output would show here, and the
    // next check does the same for the folder that was named as the output.
    EXPECT_EQ(ListDir(dir.path()), (Names{"folder", "output.htm", "scenario.ini"})) << c.name;
    EXPECT_EQ(ListDir(dir / "folder"), Names{}) << c.name;
  }
}

// Even the fixed texts of a thousand counts of 2^31 - 1 weeks of tables come
// to some 1.9 PB: the run ends before anything is simulated or created.
TEST(Run, ReportThatCannotFitOnTheDiskEndsAtOnce) {
  TempDir dir;
  const std::string older = "<p>older report</p>\r\n";
  WriteFile(dir / "output.htm", older);
  // 1000 counts times 2147483647 weeks is about 2.1 × 10^12 weeks of tables, so even a little text
  // for each is beyond any ordinary disk.
  WriteFile(
      dir / "scenario.ini",
      ScenarioText(With({"Мин водителей=1", "Макс водителей=1000", "Расчетных недель=2147483647"}),
                   {"Выводить таблицы=1"}));
  const ProcessResult r = RunStaffplan(dir.path(), {"scenario.ini"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, "");
  const std::string line = "staffplan: EFCreateError: Cannot create file \"" +
                           RealPath(dir.path()) +
                           "/output.htm\". Not enough free space: the report needs at least ";
  // Only the start and the end of the line are compared, because the sizes between them depend on
  // the free space of the machine the test runs on.
  EXPECT_EQ(r.err.compare(0, line.size(), line), 0) << r.err;
  EXPECT_NE(r.err.find(" bytes) are free.\n"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(dir / "output.htm"), older);
  EXPECT_EQ(ListDir(dir.path()), (Names{"output.htm", "scenario.ini"}));
}

// A device takes the bytes elsewhere, so only the warning of a large report
// comes before the write fails.
TEST(Run, LargeReportIsAnnouncedBeforeTheRun) {
  TempDir dir;
  WriteFile(dir / "scenario.ini",
            ScenarioText(With({"Мин водителей=1", "Макс водителей=1000", "Расчетных недель=2000"}),
                         {"Выводить таблицы=1", "Имя файла=/dev/full"}));
  const ProcessResult r = RunStaffplan(dir.path(), {"scenario.ini"});
  EXPECT_EQ(r.exit_status, 1);
  // 1000 counts times 2000 weeks is 2,000,000 weeks of tables, so 1756 MB is about 878 bytes for
  // each. The whole text is compared, which also shows that the finding about the range is not
  // told here: findings wait until the report is in place, and this one never is.
  EXPECT_EQ(r.err,
            "staffplan: warning: the report will take at least 1756 MB\n"
            "staffplan: EWriteError: Stream write error.\n"
            "staffplan: note: writing '/dev/full' failed after 0 bytes: "
            "no space left on the device\n");
  // With --strict that warning ends the run before the report is opened,
  // with the range's own: no driver at all is as good as the one studied.
  const ProcessResult strict = RunStaffplan(dir.path(), {"--strict", "scenario.ini"});
  EXPECT_EQ(strict.exit_status, 1);
  // Leaves out the first line, the warning about the size, and compares the rest. The count of 2
  // in the last line takes in both warnings.
  EXPECT_EQ(strict.err.substr(strict.err.find('\n') + 1),
            "staffplan: warning: the long-run optimum, 1 driver, lies within the range studied, "
            "1–1,000, but the practically optimal counts reach the smallest count studied, 1, "
            "and beyond it down to 0: widen the range (\"Мин водителей\")\n"
            "staffplan: error: --strict: 2 warnings; no file is written\n");
}

// A disk that fills up while the note is written, made by a file-size limit
// of 0 for the program.
TEST(Run, FailedSaveKeepsTheOlderFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string older = "<p>older report</p>\r\n";
  WriteFile(dir / "output.htm", older);
  // Going over a file-size limit normally kills the process with SIGXFSZ. The trap ignores that
  // signal, and ignored signals stay ignored across exec, so the write fails with an error the
  // program can report. The binary is passed as $0 and "$@" is empty, so it runs without a
  // scenario and tries to write the note.
  const ProcessResult r = RunProcess(
      dir.path(), {"sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"", STAFFPLAN_BINARY});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("EWriteError"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Stream write error."), std::string::npos) << r.err;
  // The older file was written by the test itself, outside the shell's limit. It can only keep its
  // content if the failed save never touched it.
  EXPECT_EQ(ReadFile(dir / "output.htm"), older);
  EXPECT_EQ(ListDir(dir.path()), Names{"output.htm"});
}

TEST(Run, AcceptedScenarioEndsWithStatusZero) {
  struct Case {
    const char* name;
    Lines data;
    std::vector<std::string> args;
  };
  // The last two have their long-run optimum at an end of the range, which
  // a run says unless told to be quiet.
  const Case cases[] = {
      {"usable", UsableData(), {"scenario.ini"}},
      {"negative driver counts", With({"Мин водителей=-3"}), {"-q", "scenario.ini"}},
      {"zero and negative costs",
       With({"Содержание водителя=0", "Содержание наемника=-15", "Невыполненный заказ=-$10"}),
       {"-q", "scenario.ini"}},
  };
  // Zero and negative costs and a negative minimum are accepted values, not mistakes; -$10 is
  // hexadecimal with a sign, so -16. The tables are switched off in each case.
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "scenario.ini", ScenarioText(c.data, {"Выводить таблицы=0"}));
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, "") << c.name;  // nothing to say about a scenario without mistakes
  }
}

// A --check that passes says so, in one line after everything else it
// tells; one that fails, or is told to be quiet, does not. Nothing is
// written either way.
TEST(Run, CheckThatPassesSaysItsVerdictInOneLine) {
  // Counts run from the minimum to the maximum with both ends included, so 3 to 5 is 3 counts.
  const std::string verdict = "s.ini: the scenario would run: 3 counts × 4 weeks, recommended 3\n";
  struct Case {
    const char* name;
    Lines data;
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // The range 8 to 12 holds 12 - 8 + 1 = 5 counts, and with the optimum at 16 the recommendation
  // is its upper end, 12; for 18 to 20 it is the lower end, 18. The Russian cases also fix the
  // plural forms that go with 3, 4 and 52.
  const Case cases[] = {
      {"usable", UsableData(), {"--check", "s.ini"}, 0, verdict},
      {"one week", With({"Расчетных недель=1"}), {"--check", "s.ini"}, 0,
       "s.ini: the scenario would run: 3 counts × 1 week, recommended 3\n"},
      {"a warning before it", Join(UsableData(), {"Цвет=синий"}), {"--check", "s.ini"}, 0,
       "s.ini:11: warning: unknown key \"Цвет\" in [DATA] is ignored\n" + verdict},
      {"in Russian", UsableData(), {"--lang", "ru", "--check", "s.ini"}, 0,
       "s.ini: сценарий выполнится: 3 числа водителей × 4 недели, рекомендуется 3\n"},
      {"the optimum beyond the range",
       ChangeKeys(ExampleData(), {"Мин водителей=8", "Макс водителей=12"}),
       {"--check", "s.ini"}, 0,
       "s.ini: the scenario would run: 5 counts × 52 weeks, recommended 12; the optimum, 16, lies "
       "outside the range\n"},
      {"the optimum beyond the range, in Russian",
       ChangeKeys(ExampleData(), {"Мин водителей=18", "Макс водителей=20"}),
       {"--lang", "ru", "--check", "s.ini"}, 0,
       "s.ini: сценарий выполнится: 3 числа водителей × 52 недели, рекомендуется 18; оптимум — 16, "
       "за пределами диапазона\n"},
      {"quiet", UsableData(), {"--check", "-q", "s.ini"}, 0, ""},
      {"rejected", With({"Макс водителей=3"}), {"--check", "s.ini"}, 1, ""},
      {"strict with a warning", Join(UsableData(), {"Цвет=синий"}),
       {"--check", "--strict", "s.ini"}, 1,
       "s.ini:11: warning: unknown key \"Цвет\" in [DATA] is ignored\n"
       "staffplan: error: --strict: 1 warning; no file is written\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(c.data));
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, c.status) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    // A check that passes must match to the last byte, which for the quiet case means silence.
    if (c.status == 0) {
      EXPECT_EQ(r.err, c.err) << c.name;
    } else {
      EXPECT_EQ(r.err.find("would run"), std::string::npos) << c.name << "\n" << r.err;
      // Only the start is compared for a check that fails. The rejected case gives an empty start,
      // which any text meets, so for it the status, the missing verdict and the folder listing
      // carry the test.
      EXPECT_TRUE(r.err.starts_with(c.err)) << c.name << "\n" << r.err;
    }
    // Holds for the rejected case too: under --check not even the error note is written.
    EXPECT_EQ(ListDir(dir.path()), Names{"s.ini"}) << c.name;
  }
}

}  // namespace

namespace {

// A run that ends without its outputs says what became of each file: where
// the error note went, which older files it left as they were (only files
// that are there, and never the report's own file twice), and that an older
// report was kept.
TEST(Run, AccountsForEveryFileWhenItEndsWithoutItsOutputs) {
  struct Case {
    const char* name;
    std::string change;  // to the usable scenario
    std::vector<std::string> args;
    std::vector<std::string> older;  // files there before the run
    std::string tail;                // the end of standard error
    // The default lets a case leave this out; an empty text switches the check off.
    std::string absent = "";         // nowhere on standard error
  };
  // Sets the weeks to the 4 they already have, so the scenario stays usable while the loop can
  // apply one change to every case alike.
  const std::string usable = "Расчетных недель=4";
  // A path under nodir fails because that folder is never made, which ends a usable run after it
  // has been accepted. In the rejected cases output.htm is not listed among the older files, since
  // the note replaces it.
  const Case cases[] = {
      {"rejected, a summary never written",
       "Расчетных недель=0",
       {"s.ini", "--summary", "new.csv"},
       {},
       "staffplan: note: the error note is in 'output.htm'\n"},
      {"rejected, an older page",
       "Расчетных недель=0",
       {"s.ini", "--html", "p.html"},
       {"p.html"},
       "staffplan: note: the error note is in 'output.htm'\n"
       "staffplan: warning: not updated: 'p.html' (--html)\n"},
      {"failed, an older report and page",
       usable,
       {"s.ini", "--html", "p.html", "--summary", "nodir/s.csv"},
       {"output.htm", "p.html"},
       "No such file or directory.\n"
       "staffplan: warning: not updated: 'p.html' (--html)\n"
       "staffplan: note: the older report 'output.htm' is kept\n"},
      {"failed, no older report",
       usable,
       {"s.ini", "--summary", "nodir/s.csv"},
       {},
       "No such file or directory.\n"
       "staffplan: note: 'output.htm' is not written\n"},
      // A summary the run had opened is told among the notes, not warned of.
      {"failed, an older report and summary",
       usable,
       {"s.ini", "--summary", "s.csv", "--html", "nodir/p.html"},
       {"output.htm", "s.csv"},
       "No such file or directory.\n"
       "staffplan: note: the older report 'output.htm' is kept\n"
       "staffplan: note: 's.csv' is kept as it was\n",
       "not updated"},
      // A failure before the report is opened: its older file is still told.
      {"a report that cannot fit, an older report and page",
       "Расчетных недель=2147483647",
       {"s.ini", "--html", "p.html"},
       {"output.htm", "p.html"},
       "staffplan: warning: not updated: 'p.html' (--html)\n"
       "staffplan: note: the older report 'output.htm' is kept\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(With({c.change})));
    for (const std::string& name : c.older) WriteFile(dir / name, "older");
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 1);
    // Must stop the test: with an output shorter than the tail the unsigned subtraction below
    // would wrap round, and substr would throw.
    ASSERT_GE(r.err.size(), c.tail.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - c.tail.size()), c.tail) << r.err;
    if (!c.absent.empty()) {
      EXPECT_EQ(r.err.find(c.absent), std::string::npos) << r.err;
    }
    // The files a case lists must keep their content, whatever the messages say about them.
    for (const std::string& name : c.older) EXPECT_EQ(ReadFile(dir / name), "older");
  }
}

}  // namespace

namespace {

// Input made to trouble a terminal, in each place a message quotes it:
// standard error holds no control byte but the line breaks, and no line
// grows with the input.
TEST(Run, HostileInputNeverReachesTheTerminalRaw) {
  // The first sequence clears a terminal's screen and the second sets its window title, ended by
  // the BEL byte. Together they are 4 + 10 = 14 bytes.
  const std::string escape = "\x1b[2J\x1b]0;owned\x07";
  // Long enough to break the limit on line length if it were quoted whole. After the 14 bytes of
  // the escape text it makes the 100014 bytes that the shortened --seed value reports.
  const std::string huge(100000, '9');
  struct Case {
    const char* name;
    std::vector<std::string> options;  // of the scenario, UTF-8
    std::string records;               // beside it with --history; none when empty
    std::vector<std::string> args;
    std::string told;                  // a part of standard error
  };
  // The expected parts hold a doubled backslash, so they look for the four printable characters
  // \x1B in place of the byte itself.
  const Case cases[] = {
      {"records with an escape sequence and a huge cell", {},
       "date,orders,hired\n2024-01-01," + escape + ",1\n2024-01-02," + huge + ",1\n",
       {"--history", "r.csv"}, "\"\\x1B[2J\\x1B]0;owned\\x07\""},
      {"a report name that cannot be created", {"Имя файла=nodir/" + escape + ".htm"}, "", {},
       "nodir/\\x1B[2J\\x1B]0;owned\\x07.htm\". No such file or directory."},
      {"a report name in the verbose line", {"Имя файла=" + escape + ".htm"}, "", {"-v"},
       "report \\x1B[2J\\x1B]0;owned\\x07.htm"},
      {"an option's value", {}, "", {"--seed=" + escape + huge}, "… (100014 bytes)'"},
      {"an option's name", {}, "", {"--" + escape}, "unknown option '--\\x1B[2J"},
      {"a summary's name", {}, "", {"--summary=" + escape + ".txt"}, "not '\\x1B[2J"},
      {"an encoding", {}, "", {"--init", "n.ini", "--encoding=" + escape}, "not '\\x1B[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(With({"Расчетных недель=2"}), c.options));
    if (!c.records.empty()) WriteFile(dir / "r.csv", c.records);
    std::vector<std::string> args = c.args;
    // The scenario path follows the options of each case, so a case lists only what it adds.
    args.push_back("s.ini");
    const ProcessResult r = RunStaffplan(dir.path(), args);
    EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err.substr(0, 2000);
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < r.err.size(); ++i) {
      // Where char is signed, the bytes of UTF-8 letters and of the ellipsis are negative and
      // would pass for control bytes; the cast keeps them at 0x80 and above. Tabs and carriage
      // returns count as control bytes here, and only the line feed is let through.
      const auto byte = static_cast<unsigned char>(r.err[i]);
      EXPECT_FALSE(byte < 0x20 && byte != '\n') << "byte " << int{byte} << " at " << i;
      if (byte != '\n') continue;
      // The length is in bytes without the line feed, so a Cyrillic letter counts as two. The
      // limit leaves room for a full message with a shortened quotation, but not for the 100000
      // digits.
      EXPECT_LE(i - line_start, 600u) << r.err.substr(line_start, 200);
      line_start = i + 1;
    }
  }
}

}  // namespace
