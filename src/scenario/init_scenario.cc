#include "scenario/init_scenario.h"

#include <algorithm>
#include <variant>

#include "analysis/finding_text.h"
#include "analysis/findings.h"
#include "platform/cp1251.h"
#include "platform/env.h"
#include "platform/file_check.h"
#include "platform/file_save.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/translation.h"
#include "records/day_split.h"
#include "records/model_checks.h"
#include "scenario/scenario_diagnostics.h"
#include "scenario/scenario_keys.h"

namespace {

// A comment line of the file, made by comment() with the messages in
// Russian: the file speaks Russian whatever language the messages take. In
// windows-1251, and with no control character, which a name from the
// command line could hold, to end the comment early.
template <typename Words>
std::string FileComment(Words comment) {
  std::string line;
  {
    const ScopedMessageLanguage russian(Language::kRussian);
    line = cp1251::FromUtf8(comment());
  }
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return line;
}

std::string KeyName(std::string_view key) {
  return InQuotes(cp1251::ToUtf8(key));
}

// The driver range spans the orders seen: fewer drivers than the quietest
// day, or more than the busiest, cannot be the cheapest.
void TakeRecords(const HistoryTables& records, ScenarioDraft& draft) {
  draft.demand = records.demand;
  draft.day_demand.clear();
  draft.weekday_supply = records.weekday;
  draft.weekend_supply = records.sunday;
  const int64_t least = records.demand.begin()->first;
  const int64_t most = std::max<int64_t>(records.demand.rbegin()->first, least + 1);
  draft.max_drivers = static_cast<int32_t>(std::min<int64_t>(most, INT32_MAX));
  draft.min_drivers = static_cast<int32_t>(std::min<int64_t>(least, draft.max_drivers - 1));
}

// The reader returns at most IniFile::kMaxValueSize characters of a value
// and silently drops the rest; a table is never written to be cut.
bool TablesFit(const ScenarioDraft& draft, const std::string& file, std::vector<Diagnostic>& out) {
  bool fit = true;
  const struct {
    const DayCounts& counts;
    std::string_view key;
    bool orders;  // else drivers
  } tables[] = {{draft.demand, scenario_keys::kDemand, true},
                {draft.weekday_supply, scenario_keys::kWeekdaySupply, false},
                {draft.weekend_supply, scenario_keys::kWeekendSupply, false}};
  for (const auto& table : tables) {
    const std::size_t size = FreqTableText(table.counts).size();
    if (size <= IniFile::kMaxValueSize) continue;
    fit = false;
    const std::string_view message =
        table.orders
            ? Tr("{1} would be {2} characters long with its {3} distinct values, but a scenario "
                 "line holds {4} and the rest would be lost; count in units of several orders "
                 "(for example divide the column by 10 and round) so that fewer distinct values "
                 "remain")
            : Tr("{1} would be {2} characters long with its {3} distinct values, but a scenario "
                 "line holds {4} and the rest would be lost; count in units of several drivers "
                 "(for example divide the column by 10 and round) so that fewer distinct values "
                 "remain");
    out.push_back(
        {Severity::kError, file, 0,
         Format(message, KeyName(table.key), size, table.counts.size(), IniFile::kMaxValueSize)});
  }
  return fit;
}

// The costs and options of an older scenario; its tables are not wanted
// and not read.
bool TakeBase(const std::string& path, ScenarioDraft& draft, std::vector<Diagnostic>& out) {
  if (const std::string unreadable = WhyUnreadable(path); !unreadable.empty()) {
    out.push_back(
        {Severity::kError, path, 0, Format(Tr("cannot read the scenario file: {1}"), unreadable)});
    return false;
  }
  const IniFile ini(path);
  const std::vector<Diagnostic> lint = LintScenario(ini, path);
  out.insert(out.end(), lint.begin(), lint.end());
  const struct {
    const ScenarioKey& key;
    int32_t& value;
  } integers[] = {{kDriverCostKey, draft.driver_cost},
                  {kHiredCostKey, draft.hired_cost},
                  {kPenaltyCostKey, draft.penalty_cost},
                  {kShowTablesKey, draft.show_tables}};
  for (const auto& [key, value] : integers) {
    value = ini.ReadInteger(key.section, key.name, key.default_value);
    // A base without its costs would give a plan that costs nothing.
    if (ini.LineOf(key.section, key.name) == 0) {
      out.push_back({Severity::kWarning, path, 0,
                     Format(Tr("{1} is missing, so the new scenario takes {2}"), KeyName(key.name),
                            key.default_value)});
    }
  }
  draft.report_file =
      ini.ReadString(kReportFileKey.section, kReportFileKey.name, kDefaultReportFile);
  // A CR or another control byte inside the name would end or garble the
  // new file's line: the name would not read back as the base gave it.
  if (std::any_of(draft.report_file.begin(), draft.report_file.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    out.push_back({Severity::kError, path, ini.LineOf(kReportFileKey.section, kReportFileKey.name),
                   Format(Tr("{1} holds a control character, which a line of the new scenario "
                             "cannot keep: correct the name here first"),
                          KeyName(kReportFileKey.name))});
    return false;
  }
  return true;
}

// The records' relabellings for the day split are drawn from this seed, so
// that the same records always give the same file.
constexpr uint64_t kSplitSeed = 1;

// What was split off, or kept for too few records, in words: orders says
// which column the days differ in.
void TellSplit(const DaySplit& split, const std::string_view* keys, bool orders,
               std::vector<std::string>& told) {
  for (const SplitDay& day : split.split) {
    told.push_back(Format(orders ? Tr("{1} has a table of its own, {2}: its orders differ from "
                                      "the other days' ({3}, {4} records, {5})")
                                 : Tr("{1} has a table of its own, {2}: its hired drivers differ "
                                      "from the other weekdays' ({3}, {4} records, {5})"),
                          WeekdayName(day.weekday), KeyName(keys[day.weekday]),
                          SignedPercent(100 * day.from_rest), day.records,
                          PValueText(day.p_value)));
  }
  for (const SplitDay& day : split.too_few) {
    told.push_back(Format(orders ? Tr("{1}'s orders differ from the other days' ({2}, {3}), but "
                                      "{4} records are too few for a table of its own ({5} are "
                                      "needed): it keeps the daily table")
                                 : Tr("{1}'s hired drivers differ from the other weekdays' ({2}, "
                                      "{3}), but {4} records are too few for a table of its own "
                                      "({5} are needed): it keeps the weekday table"),
                          WeekdayName(day.weekday), SignedPercent(100 * day.from_rest),
                          PValueText(day.p_value), day.records, kFewestDaysToSplit));
  }
}

// The days the records set apart get their own tables, and the shared
// tables keep the other days' values; what was split, or kept for too few
// records, is told in words.
std::vector<std::string> SplitTheWeek(const HistoryTables& records, ScenarioDraft& draft) {
  const DaySplit demand = SplitDays(records, kSplitSeed);
  const DaySplit supply = SplitWeekdaySupply(records, kSplitSeed);
  for (const SplitDay& day : demand.split) draft.day_demand[day.weekday];
  for (const SplitDay& day : supply.split) draft.day_supply[day.weekday];
  if (!demand.split.empty()) draft.demand.clear();
  if (!supply.split.empty()) draft.weekday_supply.clear();
  for (const HistoryDay& day : records.rows) {
    const int32_t weekday = WeekdayOf(day.day);
    if (!demand.split.empty()) {
      const auto own = draft.day_demand.find(weekday);
      ++(own != draft.day_demand.end() ? own->second : draft.demand)[day.orders];
    }
    if (!supply.split.empty() && day.hired && !day.sunday) {
      const auto own = draft.day_supply.find(weekday);
      ++(own != draft.day_supply.end() ? own->second : draft.weekday_supply)[*day.hired];
    }
  }
  std::vector<std::string> told;
  TellSplit(demand, scenario_keys::kDayDemand, true, told);
  TellSplit(supply, scenario_keys::kDaySupply, false, told);
  return told;
}

// The distinct values are those of the tables written: with days split
// off, the daily table holds the other days' orders alone.
std::string SummaryLine(const InitRequest& request, const HistoryTables& t,
                        const ScenarioDraft& draft) {
  return Format(TrN(t.days,
                    "staffplan: wrote {1} from {2}: {3} day from {4} to {5}, {6} of them Sundays; "
                    "distinct values: {7} in {8}, {9} in {10}, {11} in {12}",
                    "staffplan: wrote {1} from {2}: {3} days from {4} to {5}, {6} of them "
                    "Sundays; distinct values: {7} in {8}, {9} in {10}, {11} in {12}"),
                request.init_path, request.history_path, t.days, DateText(t.first),
                DateText(t.last), t.sundays, draft.demand.size(), KeyName(scenario_keys::kDemand),
                t.weekday.size(), KeyName(scenario_keys::kWeekdaySupply), t.sunday.size(),
                KeyName(scenario_keys::kWeekendSupply)) +
         "\n";
}

}  // namespace

InitDraft DraftScenario(const std::string& history_path, std::string_view history_bytes,
                        const std::string& base_path, bool by_day) {
  InitDraft init;
  ScenarioDraft& draft = init.draft;
  draft = ExampleDraft();
  if (history_path.empty()) {
    draft.preface.push_back(FileComment([] {
      return std::string(
          Tr("This is an example: the tables and the costs are those of staffplan's "
             "example; replace them with yours."));
    }));
  } else {
    HistoryReading reading = ReadHistory(history_bytes, history_path);
    init.diagnostics = std::move(reading.diagnostics);
    if (!reading.ok) return init;
    init.history = reading.tables;
    TakeRecords(init.history, draft);
    if (by_day) init.split = SplitTheWeek(init.history, draft);
    const HistoryTables& h = init.history;
    draft.preface.push_back(FileComment([&] {
      return Format(Tr("The tables are counted from the records {1}: {2} days, from {3} to {4}."),
                    history_path, h.days, DateText(h.first), DateText(h.last));
    }));
    if (!TablesFit(draft, history_path, init.diagnostics)) return init;
  }
  if (!base_path.empty()) {
    if (!TakeBase(base_path, draft, init.diagnostics)) return init;
    draft.preface.push_back(FileComment([&] {
      return Format(Tr("The costs and the report's options are taken from {1}."), base_path);
    }));
  } else if (!history_path.empty()) {
    draft.costs_note = FileComment([] {
      return std::string(
          Tr("The costs are those of staffplan's example: replace them with yours."));
    });
  }
  init.ok = true;
  return init;
}

int InitScenario(const InitRequest& request) {
  const std::string& path = request.init_path;
  if (NameTaken(path)) {
    ReportDiagnostic({Severity::kError, "", 0,
                      Format(Tr("'{1}' already exists; --init never writes over a file: give a "
                                "new name, or move the old file away first"),
                             path)});
    return 2;
  }
  std::string bytes;
  if (!request.history_path.empty() && !ReadRecordsFile(request.history_path, bytes)) return 1;
  const InitDraft init =
      DraftScenario(request.history_path, bytes, request.base_path, true);
  ReportDiagnostics(init.diagnostics);
  if (!init.ok) return 1;
  if (!request.history_path.empty()) {
    std::vector<Diagnostic> checks;
    for (const Finding& finding : CheckModel(init.history).findings) {
      // The days the week check found different have tables of their own
      // now, and the split's lines say so: the scenario written answers it.
      const bool answered = std::holds_alternative<DemandDiffersByWeekday>(finding.values) &&
                            !init.draft.day_demand.empty();
      if (!answered) checks.push_back({Severity::kWarning, "", 0, FindingMessage(finding)});
    }
    ReportDiagnostics(checks);
  }
  if (request.strict && WarningCount() > 0) return 1;
  const std::string cp1251_text = ScenarioFileText(init.draft);
  const std::string text = request.encoding == TextEncoding::kUtf8
                               ? cp1251::ToUtf8(cp1251_text)
                               : cp1251_text;
  if (const std::string mismatch = ReadBackMismatch(text, init.draft); !mismatch.empty()) {
    ReportDiagnostic(
        {Severity::kError, "", 0,
         Format(Tr("the scenario made for '{1}' does not read back as written ({2}), so it is not "
                   "saved; this is a bug in staffplan, please report it"),
                path, mismatch)});
    return 1;
  }
  // The name is claimed again at the last moment: a file that appears
  // meanwhile stays as it is, and this run fails instead.
  FileSave file(path, FileSave::NameText::kUtf8, FileSave::Existing::kKeep);
  file.Write(text);
  file.Commit();
  if (!request.history_path.empty()) {
    WriteStderr(SummaryLine(request, init.history, init.draft));
    for (const std::string& line : init.split) WriteStderr(Cat({"staffplan: ", line, "\n"}));
  }
  return 0;
}
