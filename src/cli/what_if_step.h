// The long run's answers about moving costs and the service level, and the
// sweep: a step of a run, and all that --check shows of them.
#ifndef STAFFPLAN_CLI_WHAT_IF_STEP_H_
#define STAFFPLAN_CLI_WHAT_IF_STEP_H_

#include <optional>
#include <string>
#include <vector>

#include "analysis/range_ends.h"
#include "analysis/what_if.h"
#include "cli/simulate_and_report.h"
#include "page/companion_page.h"
#include "platform/file_save.h"

bool EndsWithJson(const std::string& path);
bool EndsWithXlsx(const std::string& path);

// The long run's answers about moving costs, and the counts that meet the
// service level asked for; none when no output wants them or the tables are
// beyond the exact analysis.
struct WhatIfAnswers {
  std::optional<TWhatIf> answer;
  std::optional<TServiceCounts> service;
  std::optional<TRangeEnds> ends;  // for the page: the answer past each range
};

WhatIfAnswers AnswerWhatIf(const TScenario& s, const RunExtras& extras);

// The sweep asked for, written point by point to sweep_file, or as a table
// on standard error when neither a file (none given) nor the page takes it;
// chart keeps each point's optimum and band for the page.
void WriteSweep(const TScenario& s, const RunExtras& extras, const WhatIfAnswers& what_if,
                std::optional<FileSave>& sweep_file, TSweepChartData& chart);

// Adds path to written once the file just finished has its name: at once,
// or while a placement hold puts the files in place.
void NoteWhenPlaced(std::vector<std::string>& written, const std::string& path);

#endif  // STAFFPLAN_CLI_WHAT_IF_STEP_H_
