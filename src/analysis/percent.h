// A share in per cent kept as the exact fraction that was written ("0.25"
// is 25 / 100), so that limits and tolerances compare without rounding.
#ifndef STAFFPLAN_ANALYSIS_PERCENT_H_
#define STAFFPLAN_ANALYSIS_PERCENT_H_

#include <cstdint>

struct TPercent {
  int64_t numerator = 0;
  int64_t denominator = 1;  // > 0
  double Percent() const {
    return static_cast<double>(numerator) / static_cast<double>(denominator);
  }
};

#endif  // STAFFPLAN_ANALYSIS_PERCENT_H_
