#include "analysis/findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/finding_text.h"
#include "analysis/long_run.h"
#include "analysis/what_if.h"
#include "example_scenario.h"

namespace {

// A 30-order day on 1 % of days, which a 26-week run is likely to miss,
// decides the long-run answer.
TScenario RareDay() {
  TScenario s = ExampleScenario(26);
  s.DemandTable = TableOf({{19, 30}, {20, 40}, {21, 29}, {30, 1}});
  s.WeekdaySupply = TableOf({{0, 50}, {1, 50}});
  s.WeekendSupply = TableOf({{0, 1}, {1, 1}});
  s.MinDrivers = 10;
  s.MaxDrivers = 40;
  s.PenaltyCost = 400000;
  return s;
}

struct Case {
  std::string name;
  TScenario scenario;
  std::optional<int32_t> best;  // the run's, when the run is part of it
  std::optional<int64_t> unserved_percent;
  std::vector<std::string> codes;
};

std::vector<std::string> CodesOf(const Case& c) {
  const TScenario& s = c.scenario;
  const ExactAnalysis analysis(s);
  const std::optional<TLongRun> run = AnalyseScenario(analysis, s, TTolerance(TPercent{1, 10}));
  std::vector<Finding> found = FindingsOfTheAnalysis(analysis);
  std::optional<TWhatIf> what_if;
  if (c.unserved_percent && run) {
    const TServiceLimit limit{*c.unserved_percent, 1};
    const TServiceCounts service = CountsMeeting(analysis, s, limit);
    what_if.emplace();
    what_if->Limit = limit;
    what_if->ServiceOptimum = ServiceOptimum(*run, service);
    what_if->LargestShare = service.LargestShare;
  }
  for (Finding& f :
       FindingsOfTheScenario(&analysis, s, run ? &*run : nullptr, what_if ? &*what_if : nullptr)) {
    found.push_back(std::move(f));
  }
  if (c.best && run) {
    for (Finding& f : FindingsOfTheRun(s, *run, *c.best)) found.push_back(std::move(f));
  }
  std::vector<std::string> codes;
  for (const Finding& f : found) {
    codes.emplace_back(f.Code());
    EXPECT_FALSE(FindingMessage(f).empty()) << f.Code();
  }
  return codes;
}

TEST(Findings, EachScenarioGivesExactlyItsCodes) {
  TScenario narrow = ExampleScenario(52);
  narrow.MaxDrivers = 14;
  TScenario low = ExampleScenario(52);
  low.MinDrivers = 18;
  low.MaxDrivers = 25;
  // Up to 9 drivers leave some orders unserved on the busiest days.
  TScenario short_range = ExampleScenario(52);
  short_range.MaxDrivers = 9;
  TScenario huge = ExampleScenario(52);
  huge.DemandTable = TFreqTable();
  for (int32_t v = 0; v < 1100; ++v) huge.DemandTable.Add(v, 1);
  huge.WeekdaySupply = TFreqTable();
  for (int32_t v = 0; v < 1000; ++v) huge.WeekdaySupply.Add(v, 1);
  const Case cases[] = {
      {"the example, its run agreeing", ExampleScenario(52), 16, {}, {}},
      {"the example, its run naming 17", ExampleScenario(52), 17, {}, {"run_misses_optimum"}},
      {"the optimum past the largest count", narrow, 14, {}, {"optimum_at_range_edge"}},
      {"the optimum below the smallest count", low, 18, {}, {"optimum_at_range_edge"}},
      {"a rare day that moves the answer",
       RareDay(),
       21,
       {},
       {"rare_days_move_answer", "run_misses_optimum"}},
      {"a service level the range cannot meet",
       short_range,
       9,
       0,
       {"optimum_at_range_edge", "service_level_unmet"}},
      {"a service level that is met", ExampleScenario(52), 16, 5, {}},
      {"tables too large for the analysis", huge, std::nullopt, {}, {"long_run_left_out"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CodesOf(c), c.codes) << c.name;
}

TEST(Findings, CarryTheFiguresTheyRestOn) {
  const TScenario s = RareDay();
  const ExactAnalysis analysis(s);
  const std::optional<TLongRun> run = AnalyseScenario(analysis, s, TTolerance(TPercent{1, 10}));
  ASSERT_TRUE(run);
  const std::vector<Finding> scenario = FindingsOfTheScenario(&analysis, s, &*run, nullptr);
  ASSERT_EQ(scenario.size(), 1u);
  const auto& rare = std::get<RareDaysMoveAnswer>(scenario[0].values);
  EXPECT_EQ(rare.weeks, 26);
  EXPECT_EQ(rare.optimum_without, 21);
  EXPECT_EQ(rare.optimum, 29);
  ASSERT_EQ(rare.rare.size(), 1u);
  EXPECT_EQ(rare.rare[0].kind, RareDaysMoveAnswer::Kind::kOrders);
  EXPECT_EQ(rare.rare[0].value, 30);
  const std::vector<Finding> of_run = FindingsOfTheRun(s, *run, 21);
  ASSERT_EQ(of_run.size(), 1u);
  const auto& missed = std::get<RunMissesOptimum>(of_run[0].values);
  EXPECT_EQ(missed.best, 21);
  EXPECT_EQ(missed.optimum, 29);
  EXPECT_EQ(missed.more, 12000 * missed.days);
  // A count outside the range studied is no run's best.
  EXPECT_TRUE(FindingsOfTheRun(s, *run, 41).empty());
}

// A 40-order Sunday on 1 % of Sundays lives in Sunday's own table: rare
// over the run's 26 Sundays, not over all its days, and named by its key;
// without it the optimum is the one of the same scenario without the entry.
TEST(Findings, RareDaysOfADaysOwnTableAreCountedOverItsDays) {
  TScenario s = RareDay();
  s.DemandTable = TableOf({{19, 30}, {20, 40}, {21, 29}});
  s.DayDemand[6] = TableOf({{19, 30}, {20, 40}, {21, 29}, {40, 1}});
  s.PenaltyCost = 4000000;
  const ExactAnalysis analysis(s);
  const std::optional<TLongRun> run = AnalyseScenario(analysis, s, TTolerance(TPercent{1, 10}));
  ASSERT_TRUE(run);
  const std::vector<Finding> found = FindingsOfTheScenario(&analysis, s, &*run, nullptr);
  ASSERT_EQ(found.size(), 1u);
  const auto& rare = std::get<RareDaysMoveAnswer>(found[0].values);
  ASSERT_EQ(rare.rare.size(), 1u);
  EXPECT_EQ(rare.rare[0].value, 40);
  EXPECT_EQ(rare.rare[0].table, scenario_keys::kDayDemand[6]);
  EXPECT_DOUBLE_EQ(rare.rare[0].expected, 0.26);
  TScenario without = s;
  without.DayDemand[6] = TableOf({{19, 30}, {20, 40}, {21, 29}});
  const ExactAnalysis usual(without);
  EXPECT_EQ(rare.optimum_without,
            AnalyseScenario(usual, without, TTolerance(TPercent{1, 10}))->OptimumDrivers());
  EXPECT_EQ(rare.optimum, run->OptimumDrivers());
  EXPECT_NE(FindingMessage(found[0]).find("40 in \"Спрос в воскресенье\" (1.00 % of its days"),
            std::string::npos)
      << FindingMessage(found[0]);
}

}  // namespace
