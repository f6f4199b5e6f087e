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
