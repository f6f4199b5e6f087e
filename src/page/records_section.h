// The page's section on the records of --history: how often each count is
// the optimum of a resampled history, its regret, and the model's checks.
#ifndef STAFFPLAN_PAGE_RECORDS_SECTION_H_
#define STAFFPLAN_PAGE_RECORDS_SECTION_H_

#include <string>

#include "records/records_judgement.h"

// The section's HTML, UTF-8.
std::string RecordsSection(const RecordsJudgement& records);

#endif  // STAFFPLAN_PAGE_RECORDS_SECTION_H_
