// The workbook of --summary FILE.xlsx read back by a spreadsheet reader
// (Debian's python3-openpyxl) and held against the JSON summary of the same
// run: every figure of every count, the answer, the findings, the
// scenario, and the parts a spreadsheet shows (sheets, frozen header,
// filter, chart).
#include "summary/summary_xlsx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "example_scenario.h"
#include "test_util.h"

namespace {

using nlohmann::json;

const std::string kExamples = STAFFPLAN_TEST_DATA "/../../examples";
// Debian's interpreter, which python3-openpyxl is installed for.
const std::string kPython = "/usr/bin/python3";

// The workbook as JSON: each sheet's rows of values, the counts sheet's
// frozen cell and filter, and the chart parts of the file.
constexpr const char* kReader = R"(
import json, sys, zipfile, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheets = {ws.title: [list(r) for r in ws.iter_rows(values_only=True)] for ws in book}
counts = book.worksheets[1]
with zipfile.ZipFile(sys.argv[1]) as z:
    charts = [z.read(n).decode() for n in z.namelist() if n.startswith('xl/charts/chart')]
print(json.dumps({"names": book.sheetnames, "sheets": sheets, "freeze": counts.freeze_panes,
                  "filter": counts.auto_filter.ref, "charts": charts}))
)";

// The counts sheet's columns, by the JSON summary's names.
const std::vector<std::string> kKeys = {
    "drivers",        "expected_day_cost", "expected_diff_vs_optimum", "practically_optimal",
    "total_cost",     "avg_week_cost",     "avg_day_cost",             "mean_day_cost",
    "se_day_cost",    "ci95_low",          "ci95_high",                "diff_vs_best",
    "diff_ci95_low",  "diff_ci95_high",    "near_best",                "driver_pay_per_day",
    "hired_pay_per_day", "penalty_per_day", "share_permanent",         "share_hired",
    "share_unserved"};

struct Runs {
  json workbook, summary;
  std::string err;
};

// The same run twice, once for each summary; empty when the reader is
// missing.
std::optional<Runs> RunBoth(const std::string& scenario, const std::vector<std::string>& extra,
                            std::string* skip) {
  const ProcessResult probe = RunProcess("/", {kPython, "-c", "import openpyxl"});
  if (probe.exit_status != 0) {
    *skip = "python3-openpyxl is missing (make test installs it)";
    return std::nullopt;
  }
  TempDir dir;
  WriteFile(dir / "s.ini", scenario);
  std::vector<std::string> args = {"--seed", "18"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<std::string> with_json = args, with_xlsx = args;
  with_json.insert(with_json.end(), {"--summary", "s.json", "s.ini"});
  with_xlsx.insert(with_xlsx.end(), {"--summary", "s.xlsx", "s.ini"});
  const ProcessResult a = RunStaffplan(dir.path(), with_json);
  const ProcessResult b = RunStaffplan(dir.path(), with_xlsx);
  EXPECT_EQ(a.exit_status, 0) << a.err;
  EXPECT_EQ(b.exit_status, 0) << b.err;
  const ProcessResult read = RunProcess(dir.path(), {kPython, "-c", kReader, "s.xlsx"});
  EXPECT_EQ(read.exit_status, 0) << read.err;
  if (read.exit_status != 0) return std::nullopt;
  return Runs{json::parse(read.out), json::parse(ReadFile(dir / "s.json")), b.err};
}

// A figure of the workbook against the JSON's: the same number (a
// spreadsheet keeps 15 digits and more), the same yes or no, or an empty
// cell for a null.
void ExpectSame(const json& cell, const json& figure, const std::string& where) {
  if (cell.is_boolean() && figure.is_number()) {  // near_best, 0 or 1 in the JSON
    EXPECT_EQ(cell.get<bool>(), figure.get<int>() != 0) << where;
    return;
  }
  if (figure.is_null() || figure.is_boolean() || cell.is_null()) {
    EXPECT_EQ(cell, figure) << where;
    return;
  }
  const double a = cell.get<double>(), b = figure.get<double>();
  EXPECT_NEAR(a, b, std::abs(b) * 1e-14) << where;
}

void ExpectCountsAsTheSummary(const Runs& runs) {
  const json& rows = runs.workbook["sheets"][runs.workbook["names"][1].get<std::string>()];
  const json& counts = runs.summary["counts"];
  ASSERT_EQ(rows.size(), counts.size() + 1);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      ExpectSame(rows[i + 1][k], counts[i][kKeys[k]],
                 kKeys[k] + " of " + std::to_string(counts[i]["drivers"].get<int>()));
    }
    // The answer's mark, in its row alone.
    const bool answer = counts[i]["drivers"] == runs.summary["recommendation"];
    if (answer) {
      ExpectSame(rows[i + 1][kKeys.size()], counts[i]["expected_day_cost"], "mark");
    } else {
      EXPECT_TRUE(rows[i + 1][kKeys.size()].is_null()) << i;
    }
  }
  EXPECT_EQ(runs.workbook["freeze"], "B2");
  EXPECT_EQ(runs.workbook["filter"], "A1:V" + std::to_string(counts.size() + 1));
  // The chart: the exact cost (column B) against the drivers (A), and the
  // answer's mark (the last column).
  ASSERT_EQ(runs.workbook["charts"].size(), 1u);
  const std::string chart = runs.workbook["charts"][0].get<std::string>();
  const std::string last = std::to_string(counts.size() + 1);
  EXPECT_NE(chart.find("<c:lineChart>"), std::string::npos);
  for (const char* column : {"A", "B", "V"}) {
    const std::string range = std::string("!$") + column + "$2:$" + column + "$" + last + "<";
    EXPECT_NE(chart.find(range), std::string::npos) << range << "\n" << chart;
  }
}

// The text of one label's row on the answer sheet.
json AnswerValue(const json& answer, const std::string& label) {
  for (const json& row : answer) {
    if (row[0] == label) return row[1];
  }
  return json("missing: " + label);
}

// The rows under the findings' heading.
std::vector<json> Findings(const json& answer, const std::string& heading) {
  std::vector<json> listed;
  bool under = false;
  for (const json& row : answer) {
    if (under && !row[0].is_null()) listed.push_back(row[0]);
    under = under || row[0] == heading;
  }
  return listed;
}

// The input sheet's tables, each {key: [{value, freq}, ...]} as the JSON
// summary gives them.
json InputTables(const json& input) {
  json tables = json::object();
  std::string key;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const json& row = input[i];
    if (row[0] == "Value" || row[0] == "Значение") {
      EXPECT_TRUE(row[1] == "Frequency" || row[1] == "Частота") << row;
      key = input[i - 1][0].get<std::string>();
      tables[key] = json::array();
    } else if (!key.empty() && row[0].is_number()) {
      tables[key].push_back({{"value", row[0]}, {"freq", row[1]}});
    } else {
      key.clear();
    }
  }
  return tables;
}

void ExpectInputAsTheSummary(const Runs& runs, const std::string& sheet) {
  const json& scenario = runs.summary["scenario"];
  json tables = json::object();
  for (const auto& [key, value] : scenario.items()) {
    if (value.is_array()) tables[key] = value;
  }
  const json& input = runs.workbook["sheets"][sheet];
  EXPECT_EQ(InputTables(input), tables);
  for (const json& row : input) {
    if (row[0].is_string() && scenario.contains(row[0]) && !scenario[row[0]].is_array()) {
      EXPECT_EQ(row[1], scenario[row[0]]) << row[0];
    }
  }
}

// The rare day's scenario: 31 counts, a finding, the answer the long run's
// 29 where the run names 21.
TEST(SummaryXlsx, EveryFigureIsTheJsonSummarys) {
  std::string skip;
  const std::optional<Runs> runs = RunBoth(RareDayScenario(), {}, &skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(runs);
  EXPECT_EQ(runs->workbook["names"], json({"Answer", "Counts", "Input"}));
  ExpectCountsAsTheSummary(*runs);
  const json& answer = runs->workbook["sheets"]["Answer"];
  const json& summary = runs->summary;
  const auto value = [&answer](const std::string& label) { return AnswerValue(answer, label); };
  EXPECT_EQ(value("Permanent drivers to keep"), summary["recommendation"]);
  EXPECT_EQ(value("Long-run optimum"), summary["optimum"]);
  ExpectSame(value("Its exact daily cost, roubles"), summary["optimum_day_cost"], "optimum");
  EXPECT_EQ(value("Best in the simulation"), summary["best"]);
  EXPECT_EQ(value("Weeks simulated"), summary["weeks"]);
  EXPECT_EQ(value("Seed"), summary["seed"]);
  std::string ranges;
  for (const json& range : summary["practically_optimal"]) {
    const std::string first = std::to_string(range[0].get<int>());
    const std::string last = std::to_string(range[1].get<int>());
    ranges += (ranges.empty() ? "" : ", ") + (first == last ? first : first + "-" + last);
  }
  EXPECT_EQ(value("Practically optimal"), ranges);
  // Every finding, worded as the JSON words it in English.
  std::vector<json> messages;
  for (const json& finding : summary["findings"]) messages.push_back(finding["message"]);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(Findings(answer, "Findings"), messages);
  ExpectInputAsTheSummary(*runs, "Input");
}

// A sweep beside it changes nothing of the workbook's figures; in Russian
// the sheets, headers and findings are Russian.
TEST(SummaryXlsx, BesideASweepAndInRussian) {
  std::string skip;
  const std::optional<Runs> sweep =
      RunBoth(ReadFile(kExamples + "/scenario.ini"), {"--vary", "penalty=4000..6000:1000"}, &skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(sweep);
  ExpectCountsAsTheSummary(*sweep);
  // The example finds nothing, and says so.
  EXPECT_EQ(Findings(sweep->workbook["sheets"]["Answer"], "Findings"), std::vector<json>{"none"});
  const std::optional<Runs> russian = RunBoth(RareDayScenario(), {"--lang", "ru"}, &skip);
  ASSERT_TRUE(russian);
  EXPECT_EQ(russian->workbook["names"], json({"Ответ", "Варианты", "Исходные данные"}));
  ExpectCountsAsTheSummary(*russian);
  const json& header = russian->workbook["sheets"]["Варианты"][0];
  EXPECT_EQ(header[0], "Постоянных водителей");
  ExpectInputAsTheSummary(*russian, "Исходные данные");
  // The findings as the run told them on standard error, in Russian.
  int findings = 0;
  bool under = false;
  for (const json& row : russian->workbook["sheets"]["Ответ"]) {
    if (under && row[0].is_string()) {
      ++findings;
      EXPECT_NE(russian->err.find(row[0].get<std::string>()), std::string::npos) << row[0];
    }
    under = under || row[0] == "Выводы";
  }
  EXPECT_GT(findings, 0);
}

// A range of more counts than a workbook has rows is refused before
// anything is drawn or written.
TEST(SummaryXlsx, ARangeBeyondTheRowsIsRefused) {
  TempDir dir;
  WriteFile(dir / "s.ini", ScenarioText(ChangeKeys(UsableScenarioData(),
                                                   {"Мин водителей=0", "Макс водителей=2000000"})));
  const ProcessResult r = RunStaffplan(dir.path(), {"-q", "--summary", "s.xlsx", "s.ini"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err,
            "staffplan: error: the range has 2,000,001 counts, but a workbook holds 1,048,575 at most, "
            "a row each: give --summary a .csv or .json file, or narrow the range\n");
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"s.ini"});
}

// A run that fails between the first count and the last leaves neither the
// workbook's temporary file nor the workbook's memory behind.
TEST(SummaryXlsx, AnAbandonedWorkbookLeavesNothing) {
  TempDir dir;
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before != nullptr ? before : "";
  setenv("TMPDIR", dir.path().c_str(), 1);
  {
    const TScenario scenario = ExampleScenario(52);
    const WordedFindings none;
    FileSave file(dir.path() + "/s.xlsx", FileSave::NameText::kUtf8);
    SummaryXlsxWriter writer(scenario, file, none);
    writer.Begin(TRunFigures{}, {});
    EXPECT_EQ(ListDir(dir.path()).size(), 2u);  // the workbook's and the file's temporaries
  }
  if (before != nullptr) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{});
}

}  // namespace
