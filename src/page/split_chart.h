// The companion page's chart of what each count's daily cost is made of.
#ifndef STAFFPLAN_PAGE_SPLIT_CHART_H_
#define STAFFPLAN_PAGE_SPLIT_CHART_H_

#include <string>
#include <string_view>

#include "page/chart_svg.h"

// Permanent drivers' pay, hired drivers' pay and penalties per day, stacked
// per count: positive parts upwards from zero, negative ones downwards.
std::string SplitChartSvg(const TChartLayout& layout, const TChartData& data,
                          std::string_view title, std::string_view classes);

#endif  // STAFFPLAN_PAGE_SPLIT_CHART_H_
