// The records read from arbitrary bytes, through to the scenario made of
// them. Whatever the reader accepts must add up (every day in the demand
// table, no more supply days than days), every message must stay on one
// line, and the file written must read back as exactly the tables counted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/init_scenario.h"
#include "scenario/scenario_writer.h"
#include "fuzz_check.h"

namespace {

int64_t Days(const DayCounts& counts) {
  int64_t days = 0;
  for (const auto& [value, count] : counts) days += count;
  return days;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const InitDraft init = DraftScenario("r.csv", raw, "");
  bool error = false;
  for (const Diagnostic& d : init.diagnostics) {
    FUZZ_CHECK(d.file == "r.csv", d.message);
    FUZZ_CHECK(d.message.find_first_of("\r\n") == std::string::npos, d.message);
    error |= d.severity == Severity::kError;
  }
  FUZZ_CHECK(init.ok != error, "ok and an error, or neither");
  if (!init.ok) return 0;
  const HistoryTables& t = init.history;
  FUZZ_CHECK(Days(t.demand) == t.days, "the demand table misses days");
  FUZZ_CHECK(Days(t.weekday) + Days(t.sunday) <= t.days, "more supply days than days");
  FUZZ_CHECK(Days(t.sunday) <= t.sundays, "more Sunday supply days than Sundays");
  FUZZ_CHECK(DayNumber(t.last) - DayNumber(t.first) + 1 >= t.days, "more days than the span");
  const std::string mismatch = ReadBackMismatch(ScenarioFileText(init.draft), init.draft);
  FUZZ_CHECK(mismatch.empty(), mismatch);
  return 0;
}
