#include "cli/run_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/long_run.h"
#include "example_scenario.h"
#include "fault_env.h"
#include "freq/freq_text.h"

namespace {

// Tables whose long run needs some MiB.
TScenario LargeTables() {
  std::string entries;
  for (int value = 0; value < 300; ++value) {
    if (value > 0) entries += '\t';
    entries += std::to_string(value) + "-" + std::to_string(1 + value % 7);
  }
  TScenario s = ExampleScenario(2);
  s.DemandTable = ParseFreqTable(entries);
  s.WeekdaySupply = ParseFreqTable(entries);
  s.WeekendSupply = ParseFreqTable(entries);
  return s;
}

// The long run that only accompanies the run is measured before it is
// analysed; without room it is left out with its finding, and the run's
// findings are told all the same.
TEST(RunFindings, LongRunWithoutRoomIsLeftOutWithItsFinding) {
  const TScenario s = LargeTables();
  const uint64_t need = LongRunMemoryNeed(s);
  ASSERT_GT(need, uint64_t{1} << 20);
  for (const bool room : {false, true}) {
    SCOPED_TRACE(room ? "room" : "no room");
    FaultEnv env;
    env.SetFile("/proc/self/status", "VmData:\t0 kB\n");
    env.SetMemoryLimit(MemoryLimit::kDataSize, room ? uint64_t{1} << 40 : need - 1);
    ScopedEnv scoped(env);
    RunExtras extras;
    extras.findings_tolerance = TTolerance();
    RunFindings findings(s, &extras, WhatIfAnswers{});
    findings.AddTheRun(s.MinDrivers);
    findings.Tell();
    std::vector<const LongRunLeftOut*> left_out;
    for (const Finding& f : findings.Known()) {
      if (const auto* out = std::get_if<LongRunLeftOut>(&f.values)) left_out.push_back(out);
    }
    ASSERT_EQ(left_out.size(), room ? 0u : 1u);
    if (!room) {
      EXPECT_EQ(left_out[0]->pairs, 0u);
      EXPECT_EQ(left_out[0]->memory_needed, need);
    }
  }
}

}  // namespace

namespace {

// However the long run is had, with the scenario's analysis or beside the
// run, the run's own finding is told between the range's and the service
// level's, as the guide lists them: the example cut to 8..9 has its optimum
// past the range, no count leaving no order unserved, and a best of 8 that
// is not practically optimal.
TEST(RunFindings, TheRunsFindingTakesItsPlaceAmongTheOthers) {
  TScenario s = ExampleScenario(52);
  s.MaxDrivers = 9;
  const ExactAnalysis analysis(s);
  const std::optional<TLongRun> long_run = AnalyseScenario(analysis, s, TTolerance());
  ASSERT_TRUE(long_run);
  WhatIfAnswers unmet;
  unmet.answer.emplace();
  unmet.answer->Limit = TServiceLimit{0, 1};
  for (const bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "beside the run" : "with the scenario's analysis");
    RunExtras extras;
    if (beside) {
      extras.findings_tolerance = TTolerance();
    } else {
      extras.analysis = &analysis;
      extras.long_run = &*long_run;
    }
    RunFindings findings(s, &extras, unmet);
    findings.AddTheRun(8);
    findings.Tell();
    std::vector<std::string> codes;
    for (const Finding& f : findings.Known()) codes.emplace_back(f.Code());
    EXPECT_EQ(codes, (std::vector<std::string>{"optimum_at_range_edge", "run_misses_optimum",
                                               "service_level_unmet"}));
  }
}

}  // namespace
