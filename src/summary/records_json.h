// The JSON summary's "records" object: what --history's records say of the
// answer, the resampled figures per count and the model's checks.
#ifndef STAFFPLAN_SUMMARY_RECORDS_JSON_H_
#define STAFFPLAN_SUMMARY_RECORDS_JSON_H_

#include <string>

#include "records/records_judgement.h"

// ",\n  \"records\": {...}", to follow another member of the top object.
std::string RecordsJsonMember(const RecordsJudgement& records);

#endif  // STAFFPLAN_SUMMARY_RECORDS_JSON_H_
