// The companion page's answer box: what to do, how sure that is, and what to
// watch, in that order, in short sentences; and the simulation's own figures
// in a section of their own further down. The words are the catalog's,
// written in the page's language whatever the run's.
#ifndef STAFFPLAN_PAGE_ANSWER_BOX_H_
#define STAFFPLAN_PAGE_ANSWER_BOX_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/recommendation.h"
#include "page/companion_page.h"
#include "page/page_counts.h"
#include "sim/scenario.h"

// An element around html; tag may carry attributes after its name.
std::string Element(std::string_view tag, std::string_view html);

// Ascending counts with runs shortened; a very long set ends in its size.
std::string CountSetText(const std::vector<int32_t>& counts);

// A percentage of the optimum's cost as a planner reads it: two decimals
// below 1 %, one above.
std::string PercentMoreText(long double percent);

// A percentage as given: its decimals, none when whole ("2", "0,5").
std::string PercentText(double percent);

std::string AnswerBox(const TPageCounts& counts, const TRecommendation& r,
                      const TPageExtras& extras, const TScenario& s);

// The simulation's best, the counts it cannot tell apart, its weeks and its
// seed: what the run itself found, under the charts it drew.
std::string RunSection(const TPageCounts& counts);

#endif  // STAFFPLAN_PAGE_ANSWER_BOX_H_
