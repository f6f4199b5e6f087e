#include "analysis/count_lines.h"

#include <algorithm>

namespace {

TCountLine LineOf(const TLongRunCount& c, bool candidate) {
  const TPriced<long double> day = c.PerDay();
  return {c.Drivers, day.ServedHired, day.Unserved,
          day.ServedPermanent + day.ServedHired + day.Unserved, candidate};
}

}  // namespace

std::vector<TCountLine> CountLines(const ExactAnalysis& analysis, const TScenario& s,
                                   const std::vector<int64_t>& wanted) {
  std::vector<TCountLine> lines;
  auto next = wanted.begin();
  // The quantities do not depend on the costs: none are asked, so that the
  // sums stay as narrow as the orders allow.
  const TUnitCosts none;
  analysis.SweepStretches(none, s.MinDrivers, s.MaxDrivers, [&](const TLongRunStretch& stretch) {
    while (next != wanted.end() && *next < stretch.First) ++next;
    lines.push_back(LineOf(stretch.At(stretch.First), true));
    for (; next != wanted.end() && *next <= stretch.Last; ++next) {
      if (*next != stretch.First && *next != stretch.Last) {
        lines.push_back(LineOf(stretch.At(*next), false));
      }
    }
    if (stretch.Last != stretch.First) lines.push_back(LineOf(stretch.At(stretch.Last), true));
  });
  return lines;
}
