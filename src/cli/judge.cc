#include "cli/judge.h"

#include "messages/diagnostics.h"
#include "platform/cp1251.h"
#include "platform/env.h"
#include "platform/file_check.h"
#include "platform/ini_file.h"
#include "platform/shown_text.h"
#include "platform/same_file.h"
#include "platform/translation.h"
#include "records/history_records.h"
#include "scenario/check.h"
#include "scenario/encoding_mixup.h"
#include "scenario/scenario_diagnostics.h"
#include "scenario/scenario_keys.h"
#include "scenario/scenario_reader.h"

// Only a regular file is read a second time: a pipe or a device would give
// other bytes, or wait for them.
bool LooksLikeRecordsFile(const std::string& path) {
  std::string head;
  constexpr std::size_t kHeaderBytes = 64 << 10;
  return IsRegularFile(path) && DefaultEnv().ReadFile(path, kHeaderBytes, &head) == 0 &&
         LooksLikeRecords(head);
}

namespace {

std::optional<Diagnostic> GarbledEncoding(const std::string& path) {
  std::string raw;
  if (!IsRegularFile(path) || DefaultEnv().ReadFile(path, IniFile::kMaxFileSize, &raw) != 0) {
    return std::nullopt;
  }
  return EncodingMixupError(raw, path);
}

// Records of days given where the scenario goes: the way from them to a
// scenario is --init, which the rejection alone would not tell.
void SuggestInitFromRecords(const std::string& path) {
  if (!LooksLikeRecordsFile(path)) return;
  ReportDiagnostic(Diagnostic{
      Severity::kNote, path, 0,
      Format(Tr("this looks like records of days: make a scenario from them with --init plan.ini "
                "--history {1}"),
             path)});
}

}  // namespace

JudgedScenario ReadAndJudge(const Options& options) {
  for (const std::string& arg : options.ignored) {
    Warn(Format(Tr("argument '{1}' after the scenario path is ignored"), ShownText(arg)));
  }
  if (!options.has_scenario) {
    ReportDiagnostic(Diagnostic{Severity::kError, "", 0,
                                Format(Tr("no scenario file given; {1}"), UsageLine())});
  }
  const std::string& path = options.scenario_path;
  const IniFile ini(path);
  // A garbled file is told as what it is, not as every key it lacks.
  const std::optional<Diagnostic> mixup = GarbledEncoding(path);
  if (mixup) ReportDiagnostic(*mixup);
  if (!mixup) ReportDiagnostics(LintScenario(ini, path));
  SetFailureNotes(ExplainBadTable(ini, path));
  JudgedScenario judged{ReadScenario(ini), false, {}};
  SetFailureNotes({});
  judged.accepted = !mixup && CheckScenario(judged.scenario);
  // Without a scenario path the one line above says it all.
  if (!judged.accepted && options.has_scenario && !mixup) {
    const std::string unreadable = ini.Outline().empty() ? WhyUnreadable(path) : "";
    ReportDiagnostics(ExplainRejection(ini, judged.scenario, path, unreadable));
    SuggestInitFromRecords(path);
  }
  judged.report_clash = FindReportClash(options, judged.scenario.ReportFileName);
  if (options.check && !judged.report_clash.with.empty()) {
    const ScenarioKey& key = kReportFileKey;
    const ReportClash& clash = judged.report_clash;
    const std::string name = InQuotes(cp1251::ToUtf8(key.name));
    ReportDiagnostic(Diagnostic{
        Severity::kError, path, ini.LineOf(key.section, key.name),
        clash.option.empty()
            ? Format(Tr("{1} = {2} is also the scenario file, which the report would replace"),
                     name, InQuotes(clash.name))
            : Format(Tr("{1} = {2} is also the {3} file, which the report would replace"), name,
                     InQuotes(clash.name), clash.option)});
  }
  return judged;
}
