#include "analysis/range_ends.h"

#include <gtest/gtest.h>

#include "analysis/plain_range.h"
#include "example_scenario.h"

namespace {

int64_t OptimumAt(const ExactAnalysis& analysis, const TScenario& s, TUnitCosts costs) {
  return AnalyseLongRun(analysis, s, costs, {}, false).OptimumDrivers();
}

// At each end of a cost's range the answer still holds, and one rouble
// past it the optimum is the count told; an end left open tells none.
TEST(RangeEnds, OneRoublePastEachEndIsTheCountTold) {
  const TScenario s = ExampleScenario(52);
  const ExactAnalysis analysis(s);
  const TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), {});
  const TCostRanges ranges = RangeCosts(analysis, s, CostsOf(s), run.OptimumDrivers());
  const TRangeEnds ends = OptimaBeyondRanges(analysis, s, {}, ranges);
  const struct {
    const char* name;
    const TWholeRange& range;
    const TRangeEnd& end;
    int64_t TUnitCosts::*cost;
  } cases[] = {{"driver", ranges.Driver, ends.Driver, &TUnitCosts::Driver},
               {"hired", ranges.Hired, ends.Hired, &TUnitCosts::Hired},
               {"penalty", ranges.Penalty, ends.Penalty, &TUnitCosts::Penalty}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TUnitCosts costs = CostsOf(s);
    const TPlainRange plain = PlainRange(c.range, costs.*c.cost);
    ASSERT_EQ(plain.Form, TPlainRangeForm::kBetween);
    ASSERT_TRUE(c.end.Below && c.end.Above);
    for (const auto& [at, expect] : {std::pair{static_cast<int64_t>(plain.Low), run.OptimumDrivers()},
                                     std::pair{static_cast<int64_t>(plain.High), run.OptimumDrivers()},
                                     std::pair{static_cast<int64_t>(plain.Low) - 1, *c.end.Below},
                                     std::pair{static_cast<int64_t>(plain.High) + 1, *c.end.Above}}) {
      costs.*c.cost = at;
      EXPECT_EQ(OptimumAt(analysis, s, costs), expect) << at;
    }
    EXPECT_NE(*c.end.Below, run.OptimumDrivers());
    EXPECT_NE(*c.end.Above, run.OptimumDrivers());
  }
  // A range open on one side tells the answer on the other alone.
  TCostRanges open = ranges;
  open.Hired.High.reset();
  open.Penalty.Low.reset();
  const TRangeEnds half = OptimaBeyondRanges(analysis, s, {}, open);
  EXPECT_TRUE(half.Hired.Below && !half.Hired.Above);
  EXPECT_TRUE(!half.Penalty.Below && half.Penalty.Above);
}

}  // namespace
