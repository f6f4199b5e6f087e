// What the planner's records say of a scenario's answer: how sure it is
// (resampled histories) and whether the model fits them (the checks).
#ifndef STAFFPLAN_RECORDS_RECORDS_JUDGEMENT_H_
#define STAFFPLAN_RECORDS_RECORDS_JUDGEMENT_H_

#include <string>

#include "records/model_checks.h"
#include "records/resampling.h"

struct RecordsJudgement {
  std::string file;  // UTF-8, as given
  ResampleVerdict resampled;
  ModelChecks model;
};

#endif  // STAFFPLAN_RECORDS_RECORDS_JUDGEMENT_H_
