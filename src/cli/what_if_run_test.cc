// Whole runs with the what-if options: what reaches standard error and the
// files, on the bundled example.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

using Args = std::vector<std::string>;

// A closing '\n' starts no extra line: "a\nb\n" gives "a" and "b", and empty text gives no lines.
// A '\r' before the '\n' stays on its line, which the CSV checks below rely on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // With no '\n' left, end is npos and the count is huge; substr cuts it to what remains.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Each test gets a fixture of its own, so its scenario and output files start in a fresh directory
// and cannot leak into another test.
class WhatIfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "s.ini", ReadFile(STAFFPLAN_TEST_DATA "/../../examples/scenario.ini"));
  }
  ProcessResult Run(const Args& args) { return RunStaffplan(dir.path(), args); }
  TempDir dir;
};

TEST_F(WhatIfRun, VerboseLineSummaryAndSweepFile) {
  // From 1000 to 9000 in steps of 2000 makes five points, so the CSV below has six rows with its
  // header.
  const ProcessResult r = Run({"s.ini", "-v", "--seed", "1", "--max-unserved", "2", "--summary",
                               "s.json", "--vary", "penalty=1000..9000:2000", "--sweep", "p.csv"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::string> err = Lines(r.err);
  // An exact count: a further warning or note on standard error would fail here, before err[1] is
  // read.
  ASSERT_EQ(err.size(), 2u) << r.err;
  EXPECT_EQ(err[1],
            "staffplan: 16 drivers stay optimal while the penalty is 3,700–5,193, the hired cost "
            "1,964–3,682 and the driver cost 2,446–2,987; at most 2 % unserved: 18 drivers, 48,884 "
            "roubles a day (+1.4 %)");
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(dir / "s.json"));
  // Compared as parsed JSON, so the spacing in the file does not matter. These are the same bounds
  // that the verbose line shows with thousands separators.
  EXPECT_EQ(summary["ranging"]["penalty_cost"], nlohmann::json::parse("[3700, 5193]"));
  EXPECT_EQ(summary["ranging"]["driver_cost"], nlohmann::json::parse("[2446, 2987]"));
  EXPECT_EQ(summary["service_optimum"], 18);
  const std::vector<std::string> rows = Lines(ReadFile(dir / "p.csv"));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0],
            "driver_cost,hired_cost,penalty_cost,optimum,optimum_day_cost,practically_optimal,"
            "share_permanent,share_hired,share_unserved,service_optimum\r");
  // The swept value in order, the others as written; 14-15 is within 0.1 %.
  EXPECT_EQ(rows[2].substr(0, 40), "2500,3500,3000,15,46360.6581632653,14-15");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].substr(0, 10), "2500,3500,") << rows[i];
    // "2500,3500," is 10 characters long, so the penalty cell starts at offset 10 and runs to the
    // next comma. Row 1 must hold 1000 and row 5 must hold 9000.
    EXPECT_EQ(rows[i].substr(10, rows[i].find(',', 10) - 10),
              std::to_string(1000 + 2000 * (i - 1)));
    // The last cell is the service optimum. It is 18 in each row because the unserved share a
    // count leaves does not depend on the penalty being swept.
    EXPECT_EQ(rows[i].substr(rows[i].rfind(',') + 1), "18\r");
  }
}

TEST_F(WhatIfRun, SweepTableOnStandardErrorAndNoCountWithinTheLimit) {
  // A seed whose run agrees with the long run, which has nothing to warn of.
  const ProcessResult table = Run({"s.ini", "--seed", "1", "--vary", "penalty=1000..5000:2000"});
  ASSERT_EQ(table.exit_status, 0) << table.err;
  const std::vector<std::string> lines = Lines(table.err);
  // A header and one line for each of the penalties 1000, 3000 and 5000; lines[3] is therefore the
  // 5000 point.
  ASSERT_EQ(lines.size(), 4u) << table.err;
  EXPECT_EQ(
      lines[0],
      "         penalty  optimum   day cost  permanent %  hired %  unserved %  practically optimal");
  // The shares are rounded one by one, so they may miss 100 slightly: 46.4 + 16.4 + 37.3 is 100.1.
  EXPECT_EQ(lines[1], "           1,000        8     36,292         46.4     16.4        37.3  8");
  EXPECT_EQ(lines[3], "           5,000       16     48,230         88.4      7.0         4.7  16");
  // Without --sweep the table goes to standard error only, so the directory gains nothing but the
  // report.
  EXPECT_EQ(ListDir(dir.path()), (Args{"output.htm", "s.ini"}));

  const ProcessResult none =
      Run({"s.ini", "--seed", "1", "--max-unserved", "0", "--summary", "s.json"});
  ASSERT_EQ(none.exit_status, 0);
  // Other warnings may come too: the run draws its days anew each time.
  EXPECT_NE(none.err.find("staffplan: warning: no count of 8–20 leaves at most 0 % of orders "
                          "unserved in the long run; 20 drivers leave "),
            std::string::npos)
      << none.err;
  // The key is still written when no count meets the limit, with null as its value.
  EXPECT_TRUE(nlohmann::json::parse(ReadFile(dir / "s.json"))["service_optimum"].is_null());
  // Quiet drops the warning about the limit too, and nothing else may take its place on standard
  // error.
  EXPECT_EQ(Run({"s.ini", "--max-unserved", "0", "-q"}).err, "");
}

// The sweep's practically optimal counts follow --tolerance, as the long
// run's do: one analysis serves both.
TEST_F(WhatIfRun, SweepHonoursTheTolerance) {
  // The empty argument list checks the tolerance used when the option is absent. Zero leaves the
  // optimum 15 alone, and 1 widens the band on both sides to 13-16.
  const struct {
    Args tolerance;
    const char* practically_optimal;
  } kCases[] = {{{}, "14-15"}, {{"--tolerance", "0"}, "15"}, {{"--tolerance", "1"}, "13-16"}};
  for (const auto& c : kCases) {
    // Equal ends and no step give a single point, hence the two rows expected below.
    Args args = {"s.ini", "--vary", "penalty=3000..3000", "--sweep", "p.csv"};
    args.insert(args.end(), c.tolerance.begin(), c.tolerance.end());
    const ProcessResult r = Run(args);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const std::vector<std::string> rows = Lines(ReadFile(dir / "p.csv"));
    ASSERT_EQ(rows.size(), 2u);
    // The first ",0." is where the share columns begin, so the cut keeps everything up to and
    // including the practically optimal cell.
    EXPECT_EQ(rows[1].substr(0, rows[1].find(",0.")),
              std::string("2500,3500,3000,15,46360.6581632653,") + c.practically_optimal);
  }
}

// Tables that expect fewer than no orders a day: a share of them means
// nothing, so the limit cannot apply, the summary's service optimum and
// the sweep's shares are null, and the table shows none.
TEST_F(WhatIfRun, NoExpectedOrdersNoShares) {
  // As signed 32-bit numbers $FFFFFFFB is -5 and $FFFFFFFF is -1. The first table then sums to
  // -5*3 + 2*1 = -13, below zero, and the second to 0*3 - 1 + 1 = 0, so both sides of "0 or fewer"
  // are covered.
  for (const char* demand : {"$FFFFFFFB-3\t2-1", "0-3\t$FFFFFFFF-1\t1-1"}) {
    SCOPED_TRACE(demand);
    // Replaces the example that SetUp copied, and on the second pass the scenario of the first.
    WriteFile(
        dir / "s.ini",
        ScenarioText({std::string("Ежедневный спрос=") + demand, "Предложение в будни=0-1\t1-1",
                      "Предложение в выходные=1-2", "Мин водителей=0", "Макс водителей=3",
                      "Расчетных недель=4", "Содержание водителя=10", "Содержание наемника=20",
                      "Невыполненный заказ=30"},
                     {"Выводить таблицы=0"}));
    const ProcessResult r = Run({"s.ini", "-v", "--seed", "1", "--max-unserved", "5", "--summary",
                                 "s.json", "--vary", "penalty=0..60:30", "--sweep", "p.json"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.err.find("staffplan: warning: --max-unserved 5 cannot apply: the tables expect 0 "
                         "orders a day or fewer, and a share of them is not defined\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("; at most 5 % unserved: cannot apply, as no order is expected\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(nlohmann::json::parse(ReadFile(dir / "s.json"))["service_optimum"].is_null());
    const nlohmann::json sweep = nlohmann::json::parse(ReadFile(dir / "p.json"));
    // Penalties 0, 30 and 60. The points are still swept and listed; just their shares and service
    // optimum are null.
    ASSERT_EQ(sweep["points"].size(), 3u);
    for (const auto& point : sweep["points"]) {
      for (const char* key :
           {"share_permanent", "share_hired", "share_unserved", "service_optimum"}) {
        EXPECT_TRUE(point[key].is_null()) << key;
      }
    }
    // No --sweep this time, so the points come as a table on standard error.
    const ProcessResult table = Run({"s.ini", "--max-unserved", "5", "--vary", "penalty=0..0"});
    const std::vector<std::string> rows = Lines(table.err);
    // At least two lines, not exactly two: warnings may share the stream with the table. The
    // header is rows[0] and the single point rows[1].
    ASSERT_GE(rows.size(), 2u) << table.err;
    // Three dashes stand for the three shares, and "none" for the service optimum.
    EXPECT_NE(rows[1].find("  —        —           —          none  "), std::string::npos)
        << table.err;
  }
}

}  // namespace

namespace {

// Every option answers in a plain run, and --check answers what needs no
// simulation without drawing a day or writing a file.
TEST_F(WhatIfRun, EveryOptionAnswersWithoutVerbose) {
  // Without -v the service level still gets its line, but the ranges of the costs are not told.
  const ProcessResult service = Run({"s.ini", "--seed", "1", "--max-unserved", "2"});
  ASSERT_EQ(service.exit_status, 0) << service.err;
  EXPECT_EQ(service.err,
            "staffplan: at most 2 % unserved: 18 drivers, 48,884 roubles a day (+1.4 %)\n");

  // Kept to prove at the end that neither --check run rewrote the report.
  const std::string report = ReadFile(dir / "output.htm");
  const ProcessResult check =
      Run({"--check", "s.ini", "--vary", "penalty=4000..6000:1000", "--max-unserved", "2"});
  ASSERT_EQ(check.exit_status, 0) << check.err;
  const std::vector<std::string> lines = Lines(check.err);
  // The service line, the table's header, the points 4000, 5000 and 6000, and the verdict on the
  // scenario: six lines, with the 5000 point at index 3.
  ASSERT_EQ(lines.size(), 6u) << check.err;
  EXPECT_EQ(lines[0], "staffplan: at most 2 % unserved: 18 drivers, 48,884 roubles a day (+1.4 %)");
  EXPECT_EQ(lines[1].substr(0, 29), "         penalty  optimum   d");
  EXPECT_EQ(lines[3].substr(0, 31), "           5,000       16     4");
  // The counts 8 to 20 are 13 in number, both ends included.
  EXPECT_EQ(lines[5], "s.ini: the scenario would run: 13 counts × 52 weeks, recommended 16");

  // A file asked for is not written by --check; the table stands for it.
  const ProcessResult to_file =
      Run({"--check", "s.ini", "--vary", "penalty=4000..6000:1000", "--sweep", "w.csv"});
  ASSERT_EQ(to_file.exit_status, 0) << to_file.err;
  // The note must come before the table it explains.
  EXPECT_EQ(Lines(to_file.err)[0],
            "staffplan: note: --check writes no file: the sweep is shown here, not in 'w.csv'");
  // No w.csv here: the directory still holds just what the first run left.
  EXPECT_EQ(ListDir(dir.path()), (Args{"output.htm", "s.ini"}));
  EXPECT_EQ(ReadFile(dir / "output.htm"), report);
}

}  // namespace

namespace {

// A data file's form comes from its name's ending in any letter case.
TEST_F(WhatIfRun, DataFilesTakeTheirFormFromTheEndingInAnyCase) {
  struct Case {
    const char* option;
    const char* name;
    bool json;
  };
  // Mixed case is tried for both options. The names that do not end in .json check the other
  // direction, that such a file is not JSON.
  const Case cases[] = {
      {"--sweep", "x.JSON", true},   {"--sweep", "x.Json", true},   {"--sweep", "x.csv", false},
      {"--summary", "s.JSON", true}, {"--summary", "s.CSV", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.name);
    const ProcessResult r =
        Run({"s.ini", "-q", "--seed", "1", "--vary", "penalty=1000..3000:1000", c.option, c.name});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const std::string text = ReadFile(dir / c.name);
    // accept() tells whether the text parses without throwing, so one comparison covers both the
    // JSON and the CSV cases.
    EXPECT_EQ(nlohmann::json::accept(text), c.json) << text.substr(0, 80);
  }
}

}  // namespace
