#include "cli/output_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "fault_env.h"
#include "platform/env.h"
#include "platform/same_file.h"
#include "test_util.h"

namespace {

using Args = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// Every file of a folder with its bytes (a link is read through).
Files Snapshot(const TempDir& dir) {
  Files files;
  for (const std::string& name : ListDir(dir.path())) files[name] = ReadFile(dir / name);
  return files;
}

// A folder holding a usable scenario "s.ini" whose report name is
// report_name (none: the default), older outputs, and links to them.
struct Folder {
  explicit Folder(const std::string& report_name) {
    WriteFile(dir / "s.ini",
              ScenarioText(UsableScenarioData(),
                           report_name.empty() ? Args{} : Args{"Имя файла=" + report_name}));
    WriteFile(dir / "output.htm", "older report");
    WriteFile(dir / "old.csv", "older summary");
    WriteFile(dir / "old.html", "older page");
    EXPECT_EQ(symlink("s.ini", (dir / "soft.ini").c_str()), 0);
    EXPECT_EQ(symlink("s.ini", (dir / "soft.csv").c_str()), 0);
    EXPECT_EQ(link((dir / "s.ini").c_str(), (dir / "hard.ini").c_str()), 0);
    EXPECT_EQ(symlink("old.csv", (dir / "soft.html").c_str()), 0);
    EXPECT_EQ(link((dir / "old.csv").c_str(), (dir / "hard.html").c_str()), 0);
  }
  std::string Full(const std::string& name) const { return RealPath(dir.path()) + "/" + name; }
  TempDir dir;
};

// Two outputs on one file, or an output on the scenario, would lose one of
// them: refused before anything is read or touched, whichever way the names
// reach the file.
TEST(OutputNames, CommandLineOutputsOnOneFileAreAUsageError) {
  struct Case {
    Args args;
    const char* error;
  };
  const Case cases[] = {
      {{"--html", "s.ini", "s.ini"}, "--html 's.ini' is the scenario file; it would be replaced"},
      {{"s.ini", "--html", "./s.ini"},
       "--html './s.ini' is the scenario file; it would be replaced"},
      {{"--html", "soft.ini", "s.ini"},
       "--html 'soft.ini' is the scenario file; it would be replaced"},
      {{"--html", "hard.ini", "s.ini"},
       "--html 'hard.ini' is the scenario file; it would be replaced"},
      {{"--summary", "soft.csv", "hard.ini"},
       "--summary 'soft.csv' is the scenario file; it would be replaced"},
      {{"--summary", "out.csv", "--html", "out.csv", "s.ini"},
       "--summary 'out.csv' and --html 'out.csv' are one file; give each its own"},
      {{"--summary", "out.csv", "--html", "./out.csv", "--check", "s.ini"},
       "--summary 'out.csv' and --html './out.csv' are one file; give each its own"},
      {{"--summary", "old.csv", "--html", "soft.html", "s.ini"},
       "--summary 'old.csv' and --html 'soft.html' are one file; give each its own"},
      {{"--summary", "old.csv", "--html", "hard.html", "s.ini"},
       "--summary 'old.csv' and --html 'hard.html' are one file; give each its own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Folder f("");
    const Files before = Snapshot(f.dir);
    const ProcessResult r = RunStaffplan(f.dir.path(), c.args);
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.err, std::string("staffplan: error: ") + c.error +
                         "\nusage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the "
                         "options)\n");
    EXPECT_EQ(Snapshot(f.dir), before);
  }
}

// The report's name comes from the scenario, so only reading it shows a
// clash: the run ends with the failure of a report that cannot be created,
// saying why, and touches nothing; --check tells it as an error.
TEST(OutputNames, AReportNameOnTheScenarioOrAnOutputEndsTheRunUntouched) {
  struct Case {
    std::string report_name;
    Args args;
    const char* target;  // the file the failure names
    const char* reason;
    const char* also_warned;  // warnings after the failure's line
  };
  // An output that was never written, or that is the report's own file,
  // is not named as left as it was.
  const Case cases[] = {
      {"s.ini", {"s.ini"}, "s.ini", "It is also the scenario file", ""},
      {"soft.ini", {"s.ini"}, "soft.ini", "It is also the scenario file", ""},
      {"hard.ini", {"s.ini"}, "hard.ini", "It is also the scenario file", ""},
      {"./S.ini", {"s.ini"}, "", "", ""},  // another file (names keep their case here)
      {"s.ini", {"s.ini", "--summary", "new.csv"}, "s.ini", "It is also the scenario file", ""},
      {"new.html", {"s.ini", "--html", "./new.html"}, "new.html", "It is also the --html file", ""},
      {"hard.html",
       {"s.ini", "--summary", "old.csv"},
       "hard.html",
       "It is also the --summary file",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report_name);
    Folder f(c.report_name);
    const Files before = Snapshot(f.dir);
    const ProcessResult r = RunStaffplan(f.dir.path(), c.args);
    if (*c.reason == '\0') {
      EXPECT_EQ(r.exit_status, 0) << r.err;
      EXPECT_NE(Snapshot(f.dir), before);
      continue;
    }
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, std::string("staffplan: EFCreateError: Cannot create file \"") +
                         f.Full(c.target) + "\". " + c.reason + ".\n" + c.also_warned);
    EXPECT_EQ(Snapshot(f.dir), before);
  }
}

TEST(OutputNames, ClashesAreFoundForRejectedScenariosAndByCheck) {
  Folder f("s.ini");
  WriteFile(f.dir / "rejected.ini",
            ScenarioText(ChangeKeys(UsableScenarioData(), {"Расчетных недель=0"}),
                         {"Имя файла=rejected.ini"}));
  const Files before = Snapshot(f.dir);

  // The note of a rejected scenario would replace it as surely as a report.
  const ProcessResult rejected = RunStaffplan(f.dir.path(), {"rejected.ini"});
  EXPECT_EQ(rejected.exit_status, 1);
  const std::string failure = "staffplan: EFCreateError: Cannot create file \"" +
                              f.Full("rejected.ini") + "\". It is also the scenario file.\n";
  EXPECT_NE(rejected.err.find(failure), std::string::npos) << rejected.err;

  const ProcessResult check = RunStaffplan(f.dir.path(), {"--check", "s.ini"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.err,
            "s.ini:12: error: \"Имя файла\" = \"s.ini\" is also the scenario file, which the "
            "report would replace\n");
  EXPECT_EQ(Snapshot(f.dir), before);
}

// A scenario that is not there cannot be lost: its path may name the
// report as before. Devices are written, never replaced, so they clash
// with nothing.
TEST(OutputNames, NamesThatLoseNothingStillRun) {
  Folder f("/dev/null");
  EXPECT_EQ(RunStaffplan(f.dir.path(), {"s.ini", "--html", "/dev/null"}).exit_status, 0);
  const TempDir empty;
  const ProcessResult self = RunStaffplan(empty.path(), {"output.htm"});
  EXPECT_EQ(self.exit_status, 1);
  EXPECT_EQ(self.err.find("EFCreateError"), std::string::npos) << self.err;
  EXPECT_EQ(ListDir(empty.path()), Args{"output.htm"});  // the note, as without a scenario
}

// Names are compared by what the system says of the file, not by their
// text: a system that gives two names one identity (as Windows does for a
// name in another case) has them clash.
TEST(SameFile, TheSystemsIdentityDecides) {
  TempDir dir;
  WriteFile(dir / "a.csv", "a");
  WriteFile(dir / "b.csv", "b");
  FaultEnv env;
  ScopedEnv scoped(env);
  EXPECT_FALSE(SameFile(dir / "a.csv", dir / "b.csv"));
  env.SetIdentity(dir / "a.csv", FileIdentity{7, 1});
  env.SetIdentity(dir / "b.csv", FileIdentity{7, 1});
  EXPECT_TRUE(SameFile(dir / "a.csv", dir / "b.csv"));
  EXPECT_FALSE(SameFile(dir / "a.csv", dir / "missing.csv"));
  EXPECT_TRUE(SameFile(dir / "missing.csv", dir / "./x/../missing.csv"));
}

}  // namespace
