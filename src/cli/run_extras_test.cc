// The statistics' outputs of a whole run: the seed, the summary files, the
// companion page and the verbose line, on the built program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/simulate_and_report.h"
#include "fault_env.h"
#include "platform/cp1251.h"
#include "platform/env.h"
#include "platform/failure.h"
#include "platform/ini_file.h"
#include "platform/random.h"
#include "scenario/scenario_reader.h"
#include "test_util.h"

namespace {

using Args = std::vector<std::string>;

// A folder with a usable scenario; with tables 0 the totals take the fast path.
struct Folder {
  explicit Folder(const std::string& tables = "1") {
    WriteFile(dir / "s.ini", ScenarioText(ChangeKeys(UsableScenarioData(), {"Макс водителей=9"}),
                                          {"Выводить таблицы=" + tables}));
  }
  ProcessResult Run(Args args) const {
    args.push_back("s.ini");
    return RunStaffplan(dir.path(), args);
  }
  std::string Read(const std::string& name) const { return ReadFile(dir / name); }
  TempDir dir;
};

// The best count as the report states it.
int ReportBest(const std::string& report) {
  const std::string mark = "<B><BIG>";
  const std::size_t at = report.rfind(mark);
  return std::stoi(report.substr(at + mark.size()));
}

TEST(RunExtras, TheSeedRepeatsTheRunAndTheStatisticsLeaveTheReportAlone) {
  for (const std::string tables : {"1", "0"}) {
    SCOPED_TRACE("tables " + tables);
    Folder f(tables);
    ASSERT_EQ(f.Run({"--seed", "7"}).exit_status, 0);
    const std::string plain = f.Read("output.htm");
    const ProcessResult r =
        f.Run({"--seed=7", "--summary", "a.json", "--html", "p.html", "--verbose"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(f.Read("output.htm"), plain);
    const std::string summary = f.Read("a.json");
    ASSERT_EQ(f.Run({"--seed", "7", "--summary", "b.json"}).exit_status, 0);
    EXPECT_EQ(f.Read("b.json"), summary);
    ASSERT_EQ(f.Run({"--seed", "8", "--summary", "c.json"}).exit_status, 0);
    EXPECT_NE(f.Read("output.htm"), plain);
    EXPECT_NE(f.Read("c.json"), summary);
  }
}

TEST(RunExtras, TheStatisticsDoNotDependOnTheWeeklyTables) {
  Folder with_tables("1"), without("0");
  ASSERT_EQ(with_tables.Run({"--seed", "3", "--summary", "s.csv"}).exit_status, 0);
  ASSERT_EQ(without.Run({"--seed", "3", "--summary", "s.csv"}).exit_status, 0);
  EXPECT_EQ(with_tables.Read("s.csv"), without.Read("s.csv"));
}

TEST(RunExtras, SummaryFilesAgreeWithTheReportAndWithEachOther) {
  Folder f("0");
  ASSERT_EQ(f.Run({"--seed", "18446744073709551615", "--summary", "s.json"}).exit_status, 0);
  ASSERT_EQ(f.Run({"--seed", "18446744073709551615", "--summary", "s.CSV"}).exit_status, 0);
  const nlohmann::json json = nlohmann::json::parse(f.Read("s.json"));
  EXPECT_EQ(json["seed"], "18446744073709551615");
  EXPECT_EQ(json["weeks"], 4);
  EXPECT_EQ(json["best"], ReportBest(f.Read("output.htm")));
  ASSERT_EQ(json["counts"].size(), 7u);  // 3 to 9 drivers

  std::istringstream csv(f.Read("s.CSV"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line.substr(0, 19), "drivers,total_cost,");
  for (const nlohmann::json& count : json["counts"]) {
    ASSERT_TRUE(std::getline(csv, line));
    const std::string expected = std::to_string(count["drivers"].get<int>()) + "," +
                                 std::to_string(count["total_cost"].get<int64_t>()) + ",";
    EXPECT_EQ(line.substr(0, expected.size()), expected);
    const bool near = count["near_best"] == 1;
    const bool listed = std::find(json["near_best"].begin(), json["near_best"].end(),
                                  count["drivers"]) != json["near_best"].end();
    EXPECT_EQ(near, listed) << line;
  }
}

TEST(RunExtras, VerboseLineNamesTheAnswerAndTheSeed) {
  Folder f;
  const ProcessResult r = f.Run({"-v", "--seed", "123"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string best = std::to_string(ReportBest(f.Read("output.htm")));
  // The last two lines: the answer with the long run's part, then how far
  // the costs may move; only the long run's warnings may come before them.
  const std::size_t end = r.err.rfind('\n', r.err.size() - 2) + 1;
  const std::size_t last = r.err.rfind('\n', end - 2) + 1;
  // The long run's answer first, then the run as its check, naming the
  // report's best.
  EXPECT_EQ(r.err.rfind("staffplan: recommended: ", last), last) << r.err;
  const std::string line = r.err.substr(last, end - last);
  EXPECT_NE(line.find(" (the long-run optimum, "), std::string::npos) << line;
  EXPECT_TRUE(line.find("agrees: its best is " + best + ";") != std::string::npos ||
              line.find("named " + best + " by chance") != std::string::npos)
      << line;
  EXPECT_TRUE(line.ends_with("; seed 123; report output.htm\n")) << line;
  EXPECT_EQ(r.err.compare(end, 11, "staffplan: "), 0) << r.err;
  EXPECT_NE(r.err.find(" stay optimal while the penalty is ", end), std::string::npos) << r.err;
  for (std::size_t at = 0; at < last; at = r.err.find('\n', at) + 1) {
    EXPECT_EQ(r.err.compare(at, 20, "staffplan: warning: "), 0) << r.err;
  }
}

TEST(RunExtras, ExtraFileNamesReachTheFileSystemAsTyped) {
  Folder f;
  // Letters that windows-1251 lacks: the report's name could not hold them.
  const ProcessResult r = f.Run({"--summary", "日本.csv", "--html", "ü ½.html"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(ListDir(f.dir.path()),
            (std::vector<std::string>{"output.htm", "s.ini", "ü ½.html", "日本.csv"}));
}

TEST(RunExtras, AnExtraFileThatCannotBeCreatedFailsBeforeAnythingIsWritten) {
  for (const Args& extra : {Args{"--summary", "missing/s.csv"}, Args{"--html", "missing/p.html"}}) {
    SCOPED_TRACE(extra[0]);
    Folder f;
    WriteFile(f.dir / "output.htm", "older");
    Args args = extra;
    args.push_back("--seed=1");
    const ProcessResult r = f.Run(args);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err.rfind("staffplan: EFCreateError: Cannot create file \"", 0), 0u) << r.err;
    EXPECT_EQ(f.Read("output.htm"), "older");
    EXPECT_EQ(ListDir(f.dir.path()), (std::vector<std::string>{"output.htm", "s.ini"}));
  }
}

// A run of s into dir's output.htm with a summary and a page beside it,
// under env, that must fail with Expected; the files it noted as written.
template <class Expected>
Args FailedRunWithExtras(TScenario s, const TempDir& dir, FaultEnv& env) {
  s.ReportFileName = Cp(dir / "output.htm");
  const Xoshiro256 random(5);
  Args written;
  RunExtras extras{&random, 5, dir / "s.csv", dir / "p.html", false};
  extras.written = &written;
  TDataTable table;
  int32_t best = 0;
  int64_t cost = 0;
  ScopedEnv scoped(env);
  EXPECT_THROW(SimulateAndReport(s, random, table, best, cost, &extras), Expected);
  return written;
}

// The report is put in place last: when the summary or the page cannot be,
// the report stays as it was instead of standing beside older statistics.
TEST(RunExtras, AFailedSummaryOrPageLeavesTheOlderReport) {
  // The first rename puts the summary in place, the second the page.
  for (const int failing : {1, 2}) {
    SCOPED_TRACE(failing == 1 ? "summary" : "page");
    TempDir dir;
    WriteFile(dir / "output.htm", "older");
    FaultEnv env;
    env.Fail(Call::kRename, EACCES, failing);
    const Args written = FailedRunWithExtras<CreateError>(
        ReadScenario(IniFile::FromText(ScenarioText(UsableScenarioData()))), dir, env);
    EXPECT_EQ(ReadFile(dir / "output.htm"), "older");
    EXPECT_EQ(written, failing == 1 ? Args{} : Args{dir / "s.csv"});
    const Args left = failing == 1 ? Args{"output.htm"} : Args{"output.htm", "s.csv"};
    EXPECT_EQ(ListDir(dir.path()), left);
  }
}

// The report is written while the statistics are gathered. When it cannot
// be, its failure is the one raised, and neither the summary nor the page
// is put in place, as when the report came first; a small report fails in
// its last write, a large one while the statistics are still running.
TEST(RunExtras, AReportThatFailsMeanwhileStopsEverything) {
  for (const char* max_drivers : {"Макс водителей=30", "Макс водителей=20000"}) {
    SCOPED_TRACE(max_drivers);
    TempDir dir;
    WriteFile(dir / "output.htm", "older");
    WriteFile(dir / "s.csv", "older summary");
    WriteFile(dir / "p.html", "older page");
    FaultEnv env;
    env.FailWritesTo("output.htm", ENOSPC);
    const Args written = FailedRunWithExtras<WriteError>(
        ReadScenario(IniFile::FromText(
            ScenarioText(ChangeKeys(UsableScenarioData(), {max_drivers}), {"Выводить таблицы=0"}))),
        dir, env);
    EXPECT_EQ(ReadFile(dir / "output.htm"), "older");
    EXPECT_EQ(ReadFile(dir / "s.csv"), "older summary");
    EXPECT_EQ(ReadFile(dir / "p.html"), "older page");
    EXPECT_EQ(written, Args{});
    EXPECT_EQ(ListDir(dir.path()), (Args{"output.htm", "p.html", "s.csv"}));
  }
}

// After a rejected scenario or a failure, a summary or page the run did not
// write is named, after the failure's own line, and kept as it was.
TEST(RunExtras, ExtraFilesNotWrittenAreNamedAndKept) {
  struct Case {
    const char* name;
    std::string change;
    const char* first_line;  // of standard error
  };
  const Case cases[] = {
      {"rejected", "Расчетных недель=0", "s.ini:"},
      {"fatal", "Предложение в выходные=1-x", "staffplan: EConvertError: 'x' is not a valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "s.ini", ScenarioText(ChangeKeys(UsableScenarioData(), {c.change})));
    WriteFile(dir / "s.csv", "older summary");
    WriteFile(dir / "p.html", "older page");
    const ProcessResult r =
        RunStaffplan(dir.path(), {"s.ini", "--summary", "s.csv", "--html", "p.html"});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err.rfind(c.first_line, 0), 0u) << r.err;
    const std::string warnings =
        "staffplan: warning: not updated: 's.csv' (--summary)\n"
        "staffplan: warning: not updated: 'p.html' (--html)\n";
    ASSERT_GE(r.err.size(), warnings.size());
    EXPECT_EQ(r.err.substr(r.err.size() - warnings.size()), warnings) << r.err;
    EXPECT_EQ(ReadFile(dir / "s.csv"), "older summary");
    EXPECT_EQ(ReadFile(dir / "p.html"), "older page");
    EXPECT_EQ(RunStaffplan(dir.path(), {"s.ini", "-q", "--html", "p.html"}).err.find("warning"),
              std::string::npos);
  }
}

}  // namespace
