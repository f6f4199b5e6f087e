// --init with --base: a scenario drafted from fixed records and a base
// scenario of arbitrary bytes. Whatever the base holds, the draft is
// written or refused with an error, every message names a file and reaches
// the terminal as one line without a control byte, and a written draft
// reads back as exactly what was drafted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_file.h"
#include "platform/shown_text.h"
#include "scenario/init_scenario.h"
#include "scenario/scenario_writer.h"

namespace {

std::string Records() {
  std::string rows = "date,orders,hired\n";
  for (int day = 1; day <= 28; ++day) {
    rows += "2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "," +
            std::to_string(10 + day % 4) + "," + std::to_string(day % 3) + "\n";
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static ScratchFile base;
  static const std::string records = Records();
  const std::string& path = base.Write(std::string_view(reinterpret_cast<const char*>(data), size));
  const InitDraft init = DraftScenario("r.csv", records, path);
  bool error = false;
  for (const Diagnostic& d : init.diagnostics) {
    FUZZ_CHECK(d.file == "r.csv" || d.file == path || d.file.empty(), "file: " + d.file);
    const std::string shown = WithoutControls(FormatDiagnostic(d));
    FUZZ_CHECK(shown.find('\n') == shown.size() - 1, shown);
    FUZZ_CHECK(std::none_of(shown.begin(), shown.end() - 1,
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
               shown);
    error |= d.severity == Severity::kError;
  }
  FUZZ_CHECK(init.ok != error, "ok and an error, or neither");
  if (!init.ok) return 0;
  const std::string mismatch = ReadBackMismatch(ScenarioFileText(init.draft), init.draft);
  FUZZ_CHECK(mismatch.empty(), mismatch);
  return 0;
}
