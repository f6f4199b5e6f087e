// Whole runs whose every output is kept in tests/data/outputs/: the report,
// the error note, the summary, the page, the sweep, a written scenario and
// standard error, byte for byte. A change to any of them shows here first,
// whatever the unit tests say. After a deliberate change, record the new
// bytes with STAFFPLAN_RECORD_OUTPUTS=1 and read the diff before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

const std::string kExamples = STAFFPLAN_TEST_DATA "/../../examples";
const std::string kRecorded = STAFFPLAN_TEST_DATA "/outputs";

// The example's tables over 8..14 drivers: the optimum lies past the range.
std::string NarrowRangeScenario() {
  std::string text = ReadFile(kExamples + "/scenario.ini");
  const std::string max = Cp("Макс водителей=20");
  text.replace(text.find(max), max.size(), Cp("Макс водителей=14"));
  return text;
}

std::string RejectedScenario() {
  std::string text = ReadFile(kExamples + "/scenario.ini");
  const std::string min = Cp("Мин водителей=8");
  text.replace(text.find(min), min.size(), Cp("Мин водителей=30"));
  return text;
}

struct RecordedRun {
  const char* name;
  std::vector<std::string> args;
  // The files the run leaves, besides the inputs, in the order compared.
  std::vector<std::string> outputs;
};

const RecordedRun kRuns[] = {
    {"example",
     {"--seed", "1765", "-v", "--summary", "s.json", "--html", "p.html", "scenario.ini"},
     {"output.htm", "s.json", "p.html"}},
    {"example_csv", {"--seed", "1765", "--summary", "s.csv", "scenario.ini"}, {"s.csv"}},
    {"example_plain", {"--seed", "7", "scenario.ini"}, {"output.htm"}},
    {"example_check", {"--check", "-v", "scenario.ini"}, {}},
    {"rejected", {"--seed", "1", "--summary", "s.csv", "rejected.ini"}, {"output.htm"}},
    {"rare_day",
     {"--seed", "18", "-v", "--summary", "s.json", "--html", "p.html", "rare_day.ini"},
     {"output.htm", "s.json", "p.html"}},
    {"rare_day_plain", {"--seed", "18", "rare_day.ini"}, {"output.htm"}},
    {"narrow_range",
     {"--seed", "3", "-v", "--html", "p.html", "narrow.ini"},
     {"output.htm", "p.html"}},
    {"sweep_file",
     {"--seed", "1", "--vary", "penalty=3000..9000:1000", "--sweep", "w.csv", "scenario.ini"},
     {"output.htm", "w.csv"}},
    {"sweep_grid",
     {"--seed", "1", "--vary", "hired-cost=3000..4000:250", "--vary", "penalty=4000..6000:1000",
      "--max-unserved", "2", "--sweep", "w.json", "--html", "p.html", "scenario.ini"},
     {"w.json", "p.html"}},
    {"sweep_table", {"--seed", "1", "--vary", "penalty=4000..6000:500", "scenario.ini"}, {}},
    {"rare_day_russian",
     {"--lang", "ru", "--seed", "18", "-v", "--html", "p.html", "rare_day.ini"},
     {"p.html"}},
    {"init_history", {"--init", "plan.ini", "--history", "history.csv"}, {"plan.ini"}},
};

// The name stands for the run in a test's name, which would otherwise hold
// the bytes of the struct.
void PrintTo(const RecordedRun& run, std::ostream* os) {
  *os << run.name;
}

// The run's standard streams and status as one text, so that a change of
// any shows as a diff of one file.
std::string Streams(const ProcessResult& result) {
  return "status " + std::to_string(result.exit_status) + "\n--- stdout\n" + result.out +
         "--- stderr\n" + result.err;
}

class RecordedOutputs : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(RecordedOutputs, AreTheSameBytes) {
  const RecordedRun& run = GetParam();
  TempDir dir;
  WriteFile(dir / "scenario.ini", ReadFile(kExamples + "/scenario.ini"));
  WriteFile(dir / "history.csv", ReadFile(kExamples + "/history.csv"));
  WriteFile(dir / "rare_day.ini", RareDayScenario());
  WriteFile(dir / "narrow.ini", NarrowRangeScenario());
  WriteFile(dir / "rejected.ini", RejectedScenario());
  const ProcessResult result = RunStaffplan(dir.path(), run.args);
  std::vector<std::pair<std::string, std::string>> files = {{"streams.txt", Streams(result)}};
  for (const std::string& name : run.outputs) {
    ASSERT_TRUE(FileExists(dir / name)) << name << "\n" << result.err;
    files.emplace_back(name, ReadFile(dir / name));
  }
  const std::string folder = kRecorded + "/" + run.name;
  if (std::getenv("STAFFPLAN_RECORD_OUTPUTS") != nullptr) {
    RunProcess(dir.path(), {"mkdir", "-p", folder});
    for (const auto& [name, bytes] : files) WriteFile(folder + "/" + name, bytes);
    GTEST_SKIP() << "recorded into " << folder;
  }
  for (const auto& [name, bytes] : files) {
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(FileExists(path)) << "not recorded: " << path;
    const std::string recorded = ReadFile(path);
    if (bytes == recorded) continue;
    // The first difference, rather than two large texts.
    std::size_t at = 0;
    while (at < bytes.size() && at < recorded.size() && bytes[at] == recorded[at]) ++at;
    const std::size_t from = at < 80 ? 0 : at - 80;
    ADD_FAILURE() << name << " differs from " << path << " at byte " << at << " (" << bytes.size()
                  << " bytes against " << recorded.size() << ")\nnow:      ..."
                  << bytes.substr(from, 200) << "\nrecorded: ..." << recorded.substr(from, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedOutputs, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RecordedRun>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
