// The companion page's table of the counts: the exact long-run cost and its
// difference from the optimum first, the simulated mean and its interval
// after them, the other figures of the summary file on demand. Each figure
// cell carries its value as a plain number too, for copying the table as
// data.
#ifndef STAFFPLAN_PAGE_SUMMARY_TABLE_H_
#define STAFFPLAN_PAGE_SUMMARY_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "page/page_counts.h"

// A line above a box that scrolls, saying so.
std::string ScrollHint(std::string_view what);

// The style that hides the columns shown on demand until asked for, for the
// page's head.
std::string SummaryTableStyle();

// service: the cheapest count within the service level asked for, or
// INT64_MIN.
std::string SummaryTable(const TPageCounts& counts, int64_t answer, int64_t service);

#endif  // STAFFPLAN_PAGE_SUMMARY_TABLE_H_
