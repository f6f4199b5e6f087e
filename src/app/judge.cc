/*
 * Reads the scenario file, prints the diagnostics about it and returns the scenario with the
 * verdict on it. Findings from the lint come before the read, and the reasons for a rejection
 * after the check.
 */
#include "app/judge.h"

#include "app/check.h"
#include "app/diagnostics.h"
#include "app/scenario_diagnostics.h"
#include "app/scenario_reader.h"
#include "platform/file_check.h"
#include "platform/ini_file.h"
#include "platform/translation.h"

JudgedScenario ReadAndJudge(const Options& options) {
  for (const std::string& arg : options.ignored) {
    Warn(Format(Tr("argument '{1}' after the scenario path is ignored"), arg));
  }
  if (!options.has_scenario) {
    ReportDiagnostic(Diagnostic{Severity::kError, "", 0,
                                Format(Tr("no scenario file given; {1}"), UsageLine())});
  }
  const std::string& path = options.scenario_path;
  const IniFile ini(path);
  ReportDiagnostics(LintScenario(ini, path));
  // ReadScenario may throw. The notes are therefore set before it and cleared only after it
  // returns, so that RunProgram can still print them when it catches the failure.
  SetFailureNotes(ExplainBadTable(ini, path));
  JudgedScenario judged{ReadScenario(ini), false};
  SetFailureNotes({});
  judged.accepted = CheckScenario(judged.scenario);
  // Without a scenario path the one line above says it all.
  if (!judged.accepted && options.has_scenario) {
    const std::string unreadable = ini.Outline().empty() ? WhyUnreadable(path) : "";
    ReportDiagnostics(ExplainRejection(ini, judged.scenario, path, unreadable));
  }
  return judged;
}
