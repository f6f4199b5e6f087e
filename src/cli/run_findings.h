// What a run tells, gathered step by step as the run learns it: what the
// scenario's analysis and the records say before a day is drawn, what the
// run's best says once it is known, and, for a run that wants the long run
// for nothing else, what that long run says, analysed beside the
// simulation. --strict ends the run at the first step that finds anything.
#ifndef STAFFPLAN_CLI_RUN_FINDINGS_H_
#define STAFFPLAN_CLI_RUN_FINDINGS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/findings.h"
#include "cli/simulate_and_report.h"
#include "cli/what_if_step.h"
#include "sim/scenario.h"

class AnalysisBeside;

class RunFindings {
 public:
  // Before a day is drawn; raises StoppedByWarnings under --strict.
  RunFindings(const TScenario& s, const RunExtras* extras, const WhatIfAnswers& what_if);
  ~RunFindings();
  RunFindings(const RunFindings&) = delete;
  RunFindings& operator=(const RunFindings&) = delete;

  // Once the run's best is known; raises StoppedByWarnings under --strict,
  // before anything is put in place.
  void AddTheRun(int32_t best);
  // All found so far, in the order they are told: what the summary and the
  // page word.
  const std::vector<Finding>& Known() const { return findings_; }
  // After the report is in place, so that a failure's line stays the first:
  // with the long run analysed beside the run, and told unless --strict has
  // told them already.
  void Tell();

 private:
  const TScenario& s_;
  const TLongRun* long_run_;
  bool strict_;
  int32_t best_ = 0;
  std::vector<Finding> findings_;
  std::unique_ptr<AnalysisBeside> beside_;
};

#endif  // STAFFPLAN_CLI_RUN_FINDINGS_H_
