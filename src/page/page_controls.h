// The unit costs as controls on the companion page: three fields with
// sliders, set to the scenario's costs, and the data the page's script needs
// to find the answer again at other costs (each kept count's expected hired
// drivers and unserved orders a day), with the script itself. Without
// scripts the section says the controls need them, and the page shows the
// scenario's answer as written.
#ifndef STAFFPLAN_PAGE_PAGE_CONTROLS_H_
#define STAFFPLAN_PAGE_PAGE_CONTROLS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/count_lines.h"
#include "analysis/exact_analysis.h"
#include "page/page_counts.h"
#include "sim/scenario.h"

// The controls' section; empty without lines (no long run to recompute).
std::string ControlsSection(const TScenario& s, const std::vector<TCountLine>& lines,
                            int64_t total);

// The page's data and its script, for the end of the body. lines may be
// empty: the table's sorting and copying work all the same.
// limit: the service level asked for, in per cent of the orders left
// unserved.
std::string PageScript(const TScenario& s, const std::vector<TCountLine>& lines, int64_t total,
                       const TLongRun* long_run, std::optional<double> limit);

// Every count the page keeps, for CountLines.
std::vector<int64_t> KeptCounts(const TPageCounts& counts);

#endif  // STAFFPLAN_PAGE_PAGE_CONTROLS_H_
