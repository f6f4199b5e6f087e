// Records from arbitrary bytes judged beside a small fixed scenario, as
// --history does: the model checks and the resampling, with few resamples.
// Whatever the records, the checks give p-values in 0..1, and a judged
// verdict covers the scenario's range, with shares no larger than the
// resamples and regrets that are never negative; its line is one line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/ini_file.h"
#include "records/history_records.h"
#include "records/model_checks.h"
#include "records/resampling.h"
#include "scenario/scenario_reader.h"

namespace {

constexpr int64_t kResamples = 8;

const TScenario& Scenario() {
  static const TScenario scenario = ReadScenario(IniFile::FromText(
      "[DATA]\n"
      "\xC5\xE6\xE5\xE4\xED\xE5\xE2\xED\xFB\xE9 \xF1\xEF\xF0\xEE\xF1=10-2\t12-3\t15-1\n"
      "\xCF\xF0\xE5\xE4\xEB\xEE\xE6\xE5\xED\xE8\xE5 \xE2 \xE1\xF3\xE4\xED\xE8=1-1\t2-1\n"
      "\xCF\xF0\xE5\xE4\xEB\xEE\xE6\xE5\xED\xE8\xE5 \xE2 \xE2\xFB\xF5\xEE\xE4\xED\xFB\xE5=0-1\t1-1\n"
      "\xCC\xE8\xED \xE2\xEE\xE4\xE8\xF2\xE5\xEB\xE5\xE9=5\n"
      "\xCC\xE0\xEA\xF1 \xE2\xEE\xE4\xE8\xF2\xE5\xEB\xE5\xE9=20\n"));
  return scenario;
}

void CheckTest(const RankTest& test, const char* name) {
  if (!test.made) return;
  FUZZ_CHECK(test.p_value >= 0 && test.p_value <= 1, std::string(name) + ": p outside 0..1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const HistoryReading reading = ReadHistory(raw, "r.csv");
  if (!reading.ok) return 0;
  const ModelChecks checks = CheckModel(reading.tables);
  CheckTest(checks.weekday, "weekday");
  CheckTest(checks.drift, "drift");
  CheckTest(checks.hired, "hired");
  const TScenario& s = Scenario();
  const ResampleVerdict verdict = ResampleRecords(reading.tables, s, TTolerance(), kResamples, 1);
  if (!verdict.Judged()) {
    FUZZ_CHECK(!CannotJudgeMessage(verdict).empty(), "no reason not to judge");
    return 0;
  }
  FUZZ_CHECK(verdict.counts.size() == static_cast<std::size_t>(s.MaxDrivers - s.MinDrivers + 1),
             "the verdict does not cover the range");
  for (const ResampledCount& count : verdict.counts) {
    FUZZ_CHECK(count.optimal >= 0 && count.optimal <= count.practical &&
                   count.practical <= verdict.resamples,
               "shares beyond the resamples");
    FUZZ_CHECK(count.regret_mean >= 0 && count.regret_p95 >= 0 && std::isfinite(count.regret_p95),
               "a negative or endless regret");
  }
  FUZZ_CHECK(verdict.robust >= s.MinDrivers && verdict.robust <= s.MaxDrivers,
             "the robust count is outside the range");
  const std::string line = ResampledLine(verdict);
  FUZZ_CHECK(!line.empty() && line.find('\n') == line.size() - 1, "not one line: " + line);
  return 0;
}
