// The whole intake, ReadScenario then CheckScenario, on an arbitrary file.
// The only failure allowed out is the conversion failure, and it must name a
// text the conversion rejects; CheckScenario accepts exactly the scenarios
// whose tables can all be drawn from, whose driver range is not empty and
// that have a week to run. The diagnostics agree with the verdict: a note
// exactly when a table fails, reasons exactly when the scenario is rejected.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/check.h"
#include "scenario/scenario_diagnostics.h"
#include "scenario/scenario_reader.h"
#include "fuzz_check.h"
#include "fuzz_file.h"
#include "platform/failure.h"
#include "platform/int_text.h"

namespace {

void CheckFailure(const ConvertError& e) {
  constexpr std::string_view kTail = "' is not a valid integer value";
  const std::string& message = e.Message();
  FUZZ_CHECK(
      message.size() >= kTail.size() + 1 && message.front() == '\'' && message.ends_with(kTail),
      "message: " + message);
  const std::string_view named =
      std::string_view(message).substr(1, message.size() - 1 - kTail.size());
  FUZZ_CHECK(!TryStrToInt(named), "the failure names a valid number: " + message);
  FUZZ_CHECK(
      named.find('\t') == std::string_view::npos && named.find('-') == std::string_view::npos,
      "the failure names more than one number text: " + message);
}

void CheckAcceptance(const TScenario& s) {
  const bool usable = s.DemandTable.MaxIndex() > 0 && s.WeekdaySupply.MaxIndex() > 0 &&
                      s.WeekendSupply.MaxIndex() > 0 && s.MinDrivers < s.MaxDrivers &&
                      s.WeekCount > 0;
  FUZZ_CHECK(CheckScenario(s) == usable,
             std::string(usable ? "rejected" : "accepted") + " MaxIndex " +
                 std::to_string(s.DemandTable.MaxIndex()) + "/" +
                 std::to_string(s.WeekdaySupply.MaxIndex()) + "/" +
                 std::to_string(s.WeekendSupply.MaxIndex()) + ", drivers " +
                 std::to_string(s.MinDrivers) + ".." + std::to_string(s.MaxDrivers) + ", weeks " +
                 std::to_string(s.WeekCount));
  FUZZ_CHECK(s.ReportFileName.size() <= IniFile::kMaxValueSize, "report name too long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static ScratchFile scratch;
  const std::string& path =
      scratch.Write(std::string_view(reinterpret_cast<const char*>(data), size));
  const IniFile ini(path);
  LintScenario(ini, "f.ini");
  const std::vector<Diagnostic> table_note = ExplainBadTable(ini, "f.ini");
  try {
    const TScenario s = ReadScenario(ini);
    FUZZ_CHECK(table_note.empty(), "a note for tables that convert");
    CheckAcceptance(s);
    FUZZ_CHECK(ExplainRejection(ini, s, "f.ini", "").empty() == CheckScenario(s),
               "the reasons of a rejection disagree with the verdict");
  } catch (const ConvertError& e) {
    FUZZ_CHECK(table_note.size() == 1, "no note for a table that fails");
    CheckFailure(e);
  } catch (const std::exception& e) {
    FUZZ_CHECK(false, std::string("a failure other than the conversion failure: ") + e.what());
  } catch (...) {
    FUZZ_CHECK(false, "something that is not a failure was raised");
  }
  return 0;
}
