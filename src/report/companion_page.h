// The companion page: a self-contained HTML5 page in UTF-8 beside the
// report, for people who would rather look than read. The answer comes
// first, then the charts, a table of every count and the scenario. It is
// written from the run's statistics; nothing is computed again here.
#ifndef STAFFPLAN_REPORT_COMPANION_PAGE_H_
#define STAFFPLAN_REPORT_COMPANION_PAGE_H_

#include <string>
#include <string_view>

#include "sim/run_stats.h"
#include "sim/scenario.h"

// The whole page. stats.Counts is ascending and holds stats.Best.
std::string CompanionPageHtml(const TScenario& scenario, const TRunStats& stats);

// Saves the page under path (UTF-8, relative to the current folder) with
// the safe save of the report. Raises CreateError or WriteError as the
// report does.
void WriteCompanionPage(std::string_view path_utf8, const TScenario& scenario,
                        const TRunStats& stats);

#endif  // STAFFPLAN_REPORT_COMPANION_PAGE_H_
