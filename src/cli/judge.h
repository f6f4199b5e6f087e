// Reading the scenario named on the command line and judging it, with every
// finding told on standard error. --check and the run share it, so both say
// the same things.
#ifndef STAFFPLAN_CLI_JUDGE_H_
#define STAFFPLAN_CLI_JUDGE_H_

#include "cli/command_line.h"
#include "cli/output_names.h"
#include "sim/scenario.h"

struct JudgedScenario {
  TScenario scenario;
  bool accepted = false;
  // The report's name reaches a file it must not replace; --check tells it
  // as an error.
  ReportClash report_clash;
};

// Whether the file at path begins as records of days do: given where a
// scenario goes, --init would have made one of it.
bool LooksLikeRecordsFile(const std::string& path);

// A table that does not convert ends the run here (ConvertError), with a
// note that follows the failure's line.
JudgedScenario ReadAndJudge(const Options& options);

#endif  // STAFFPLAN_CLI_JUDGE_H_
