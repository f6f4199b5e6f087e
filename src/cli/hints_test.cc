// The notes that point a user who took a wrong turn to the way on: each by
// the command that takes the turn, with the status, the files and the
// report's bytes as they are without the note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "test_util.h"

namespace {

using Names = std::vector<std::string>;

const std::string kExamples = STAFFPLAN_TEST_DATA "/../../examples";
const std::string kNote = Cp("Введены неверные данные\r\n");
const std::string kRecordsHint =
    "calc.csv: note: this looks like records of days: make a scenario from them with --init "
    "plan.ini --history calc.csv\n";

// Records given where the scenario goes: rejected as before (every line
// outside a section, every key missing), then the way to a scenario.
TEST(Hints, RecordsGivenAsTheScenarioPointToInit) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Names files;  // after the run
  };
  const Case cases[] = {
      {"--check", {"--check", "calc.csv"}, {"calc.csv"}},
      {"a run", {"calc.csv"}, {"calc.csv", "output.htm"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "calc.csv", ReadFile(kExamples + "/history.csv"));
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    const std::size_t hint = r.err.find(kRecordsHint);
    ASSERT_NE(hint, std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.find(": error: ", hint), std::string::npos) << c.name << ": errors first";
    EXPECT_EQ(ListDir(dir.path()), c.files) << c.name;
    if (c.files.size() == 2) {
      EXPECT_EQ(ReadFile(dir / "output.htm"), kNote) << c.name;
    }
  }
  // A scenario that is merely wrong, or a CSV of something else, gets none.
  TempDir dir;
  WriteFile(dir / "calc.csv", "name;price\nbread;40\n");
  WriteFile(dir / "s.ini", ScenarioText(ChangeKeys(UsableScenarioData(), {"Макс водителей=3"})));
  for (const char* file : {"calc.csv", "s.ini"}) {
    const ProcessResult r = RunStaffplan(dir.path(), {"--check", file});
    EXPECT_EQ(r.exit_status, 1) << file;
    EXPECT_EQ(r.err.find("records of days"), std::string::npos) << file << "\n" << r.err;
  }
}

// Records beside --init without --history: the usage error as before, then
// the command that was meant. A scenario there gets no such note.
TEST(Hints, RecordsBesideInitPointToHistory) {
  TempDir dir;
  WriteFile(dir / "calc.csv", ReadFile(kExamples + "/history.csv"));
  const ProcessResult r = RunStaffplan(dir.path(), {"--init", "x.ini", "calc.csv"});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "staffplan: error: --init writes a new scenario and runs none, so 'calc.csv' is not "
            "wanted\n"
            "usage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the options)\n"
            "staffplan: note: records of days go with --history: staffplan --init x.ini "
            "--history calc.csv\n");
  EXPECT_EQ(ListDir(dir.path()), Names{"calc.csv"});
  const ProcessResult both =
      RunStaffplan(dir.path(), {"--init", "x.ini", "--history", "calc.csv", "calc.csv"});
  EXPECT_EQ(both.exit_status, 2);
  EXPECT_EQ(both.err.find("note:"), std::string::npos) << both.err;
}

// A bare "staffplan" or a path that is not there replaces the report of an
// earlier run with the error note, as ever; the note on standard error now
// says what was lost. An older error note, or nothing, is no loss.
TEST(Hints, TheErrorNoteSaysWhichOlderReportItReplaced) {
  const std::string replaced =
      "staffplan: note: the error note is in 'output.htm': it replaced the older report there "
      "(5,000 bytes)\n";
  const std::string plain = "staffplan: note: the error note is in 'output.htm'\n";
  const std::string report(5000, 'r');
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string older;  // empty: none
    std::string note;
  };
  const Case cases[] = {
      {"bare", {}, report, replaced},
      {"a path that is not there", {"nothere.ini"}, report, replaced},
      {"one byte", {}, "r", "staffplan: note: the error note is in 'output.htm': it replaced the "
                            "older report there (1 byte)\n"},
      {"in Russian", {"--lang", "ru"}, report,
       "staffplan: note: сообщение об ошибке записано в «output.htm» вместо прежнего отчёта "
       "(5\u00A0" "000 байт)\n"},  // the thousands parted by a no-break space
      {"no older report", {}, "", plain},
      {"an older error note", {}, kNote, plain},
      {"a scenario that is there", {"s.ini"}, report, plain},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(ChangeKeys(UsableScenarioData(), {"Макс водителей=3"})));
    if (!c.older.empty()) WriteFile(dir / "output.htm", c.older);
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 1) << c.name;
    EXPECT_TRUE(r.err.ends_with(c.note)) << c.name << "\n" << r.err;
    EXPECT_EQ(ReadFile(dir / "output.htm"), kNote) << c.name;
    EXPECT_EQ(ListDir(dir.path()), (Names{"output.htm", "s.ini"})) << c.name;
  }
}

}  // namespace
