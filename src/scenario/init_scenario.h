// --init: a new scenario file for the user to fill in or to run as it is,
// its tables counted from the planner's records (--history) and its costs
// and options taken from an older scenario (--base) when given.
#ifndef STAFFPLAN_SCENARIO_INIT_SCENARIO_H_
#define STAFFPLAN_SCENARIO_INIT_SCENARIO_H_

#include <string>
#include <string_view>
#include <vector>

#include "messages/diagnostics.h"
#include "platform/text_decode.h"
#include "records/history_records.h"
#include "scenario/scenario_writer.h"

// What the new file will hold; with an error among the diagnostics there is
// no file to write.
struct InitDraft {
  ScenarioDraft draft;
  HistoryTables history;  // with records
  // The days of the week given a demand table of their own, or kept in the
  // daily one for too few records, one line each.
  std::vector<std::string> split;
  std::vector<Diagnostic> diagnostics;
  bool ok = false;
};

// The draft from the records' bytes, history_path naming them in messages
// (empty: no records, the example's tables), and the base scenario's path
// (empty: the example's costs and options). by_day gives each day of the
// week whose records differ a table of its own, as --init always does.
InitDraft DraftScenario(const std::string& history_path, std::string_view history_bytes,
                        const std::string& base_path, bool by_day = false);

// What --init was asked to do; paths UTF-8 as typed, empty when not given.
struct InitRequest {
  std::string init_path;
  std::string history_path;
  std::string base_path;
  // Any warning, the model's checks among them, writes nothing (status 1).
  bool strict = false;
  // Of the file written: UTF-8 (without a byte-order mark) or windows-1251.
  TextEncoding encoding = TextEncoding::kCp1251;
};

// The whole mode: returns the exit status, 0 when the file was written, 1
// when the records or the base give no scenario (or, with strict, warn),
// 2 when the name is taken. The records' checks of the model are told as
// warnings.
int InitScenario(const InitRequest& request);

#endif  // STAFFPLAN_SCENARIO_INIT_SCENARIO_H_
