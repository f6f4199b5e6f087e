#include "analysis/findings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/finding_text.h"
#include "analysis/long_run.h"
#include "analysis/what_if.h"
#include "platform/cp1251.h"
#include "example_scenario.h"

namespace {

// A 30-order day on 1 % of days, which a 26-week run is likely to miss,
// decides the long-run answer.
TScenario RareDay() {
  return RareCostlyDay(26);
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

// Told in one order whichever step found them and in whatever order they
// were gathered: the analysis's own, the range, the rare days, the run, the
// service level, then the records' checks.
TEST(Findings, AreToldInTheGuidesOrder) {
  const std::vector<std::string> told = {
      "long_run_left_out",         "optimum_at_range_edge", "rare_days_move_answer",
      "run_misses_optimum",        "service_level_unmet",   "demand_differs_by_weekday",
      "demand_drifts",             "demand_tracks_hired",   "records_may_miss_rare_days",
  };
  const std::vector<Finding> each = {
      {FindingSeverity::kWarning, LongRunLeftOut{}},
      {FindingSeverity::kWarning, OptimumAtRangeEdge{}},
      {FindingSeverity::kWarning, RareDaysMoveAnswer{}},
      {FindingSeverity::kWarning, RunMissesOptimum{}},
      {FindingSeverity::kWarning, ServiceLevelUnmet{}},
      {FindingSeverity::kWarning, DemandDiffersByWeekday{}},
      {FindingSeverity::kWarning, DemandDrifts{}},
      {FindingSeverity::kWarning, DemandTracksHired{}},
      {FindingSeverity::kWarning, RecordsMayMissRareDays{}},
  };
  const auto codes = [](const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const Finding& f : findings) out.emplace_back(f.Code());
    return out;
  };
  // Gathered reversed, rotated, and the run's finding last as a run adds it.
  std::vector<Finding> reversed(each.rbegin(), each.rend());
  std::vector<Finding> rotated = each;
  std::rotate(rotated.begin(), rotated.begin() + 4, rotated.end());
  std::vector<Finding> run_last = each;
  std::rotate(run_last.begin() + 3, run_last.begin() + 4, run_last.end());
  for (std::vector<Finding>* gathered : {&reversed, &rotated, &run_last}) {
    PutInOrder(*gathered);
    EXPECT_EQ(codes(*gathered), told);
  }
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

// The range's optimum and the cheapest count of all, as the edge finding
// tells them.
TEST(Findings, NameTheTablesOptimumOutsideTheRange) {
  TScenario above = ExampleScenario(52);
  above.MaxDrivers = 12;
  TScenario below = ExampleScenario(52);
  below.MinDrivers = 18;
  // A penalty below the hired cost bends the cost both ways: 40 is the
  // range's best, well inside it, and 33 just outside costs more, yet 5
  // drivers cost least of all.
  TScenario bent = ExampleScenario(52);
  bent.DemandTable = TableOf({{5, 1}, {40, 1}});
  bent.WeekdaySupply = TableOf({{5, 1}});
  bent.WeekendSupply = TableOf({{5, 1}});
  bent.MinDrivers = 34;
  bent.MaxDrivers = 41;
  bent.DriverCost = 100;
  bent.HiredCost = 300;
  bent.PenaltyCost = 20;
  // The same kind of bend the other way: 5 is the range's best, 7 just
  // outside costs more, and 40 costs least.
  TScenario bent_above = bent;
  bent_above.WeekdaySupply = TableOf({{10, 1}});
  bent_above.WeekendSupply = TableOf({{10, 1}});
  bent_above.MinDrivers = 1;
  bent_above.MaxDrivers = 6;
  bent_above.HiredCost = 600;
  bent_above.PenaltyCost = 50;
  TScenario paid_to_keep = ExampleScenario(52);
  paid_to_keep.DriverCost = -1;
  const struct {
    const char* name;
    TScenario scenario;
    bool smallest;
    int64_t optimum, outside;
    std::optional<int64_t> tables;
    bool always_cheaper;
    const char* says;
  } cases[] = {
      {"above the range", above, false, 12, 13, 16, false,
       "the optimum is 16 drivers (48,230 roubles a day), outside the range studied, 8–12; "
       "within it 12 drivers cost the least (52,925 roubles a day): widen the range "
       "(\"Макс водителей\")"},
      {"below the range", below, true, 18, 17, 16, false, "studied, 18–20; within it 18"},
      {"far from a range whose best is inside it", bent, true, 40, 33, 5, false,
       "the optimum is 5 drivers (1,550 roubles a day), outside the range studied, 34–41; "
       "within it 40 drivers cost the least (4,000 roubles a day): widen the range "
       "(\"Мин водителей\")"},
      {"far above a range whose best is inside it", bent_above, false, 5, 7, 40, false,
       "the optimum is 40 drivers (4,000 roubles a day), outside the range studied, 1–6; within "
       "it 5 drivers cost the least (4,125 roubles a day): widen the range (\"Макс водителей\")"},
      {"a driver cost below zero", paid_to_keep, false, 20, 21, std::nullopt, true,
       "is the largest count studied, and 21 drivers would cost less (826 against 1,480 roubles "
       "a day): widen the range (\"Макс водителей\"); with a driver cost below zero each "
       "further driver lowers the cost, so no count is the cheapest"},
  };
  const ScopedMessageLanguage english(Language::kEnglish);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactAnalysis analysis(c.scenario);
    const std::optional<TLongRun> run =
        AnalyseScenario(analysis, c.scenario, TTolerance(TPercent{1, 10}));
    ASSERT_TRUE(run);
    const std::vector<Finding> found = FindingsOfTheScenario(&analysis, c.scenario, &*run, nullptr);
    ASSERT_EQ(found.size(), 1u);
    const auto& edge = std::get<OptimumAtRangeEdge>(found[0].values);
    EXPECT_EQ(edge.smallest, c.smallest);
    EXPECT_EQ(edge.optimum, c.optimum);
    EXPECT_EQ(edge.outside, c.outside);
    EXPECT_EQ(edge.tables_optimum, c.tables);
    EXPECT_EQ(edge.more_drivers_always_cheaper, c.always_cheaper);
    if (c.tables) {
      EXPECT_EQ(edge.tables_optimum_cost, run->TablesOptimum->CostSum);
    }
    const std::string text = FindingMessage(found[0]);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}


// A range that holds the optimum, 16, but whose end is practically optimal
// says how far past it the practically optimal counts go: 17 (0.11 %
// dearer) is from 0.2 %, 15 (1.01 %) from 1.1 % and 18 (1.36 %) from 1.5 %;
// at the default 0.1 % none is.
TEST(Findings, SayWhenThePracticallyOptimalCountsGoPastTheRange) {
  const auto range = [](int32_t min, int32_t max) {
    TScenario s = ExampleScenario(52);
    s.MinDrivers = min;
    s.MaxDrivers = max;
    return s;
  };
  TScenario cheap = range(8, 30);
  cheap.DriverCost = 1;
  // The example's orders 100 more a day: below 104 no hinge ends, one long
  // stretch of the analysis down to 0 drivers.
  TScenario busy = range(100, 200);
  busy.DemandTable = TFreqTable();
  const int32_t days[] = {2, 3, 5, 8, 11, 14, 16, 17, 16, 14, 11, 8, 6, 4, 3, 2};
  for (int32_t k = 0; k < 16; ++k) busy.DemandTable.Add(110 + k, days[k]);
  // Costs that bend: past the end of 2..5 the practically optimal counts
  // stop at 7, and from 11 on some are again; below 12..14 they go on to
  // 11 while 13, inside, is not one of them.
  const auto bent = [](int32_t low, int32_t min, int32_t max, int32_t penalty) {
    TScenario s = ExampleScenario(52);
    s.DemandTable = TableOf({{low, 1}, {12, 1}});
    s.WeekdaySupply = TableOf({{3, 1}});
    s.WeekendSupply = TableOf({{3, 1}});
    s.MinDrivers = min;
    s.MaxDrivers = max;
    s.DriverCost = 100;
    s.HiredCost = 300;
    s.PenaltyCost = penalty;
    return s;
  };
  const struct {
    const char* name;
    TScenario scenario;
    TTolerance tolerance;
    std::optional<int64_t> below, above;
    const char* says;
  } cases[] = {
      {"the optimum the largest count, the next count practically optimal", range(8, 16),
       TTolerance(2, 10), std::nullopt, 17,
       "the long-run optimum, 16 drivers, lies within the range studied, 8–16, but the "
       "practically optimal counts reach the largest count studied, 16, and beyond it up to 17: "
       "widen the range (\"Макс водителей\")"},
      {"the optimum the smallest count, two below practically optimal", range(16, 20),
       TTolerance(11, 10), 15, std::nullopt,
       "reach the smallest count studied, 16, and beyond it down to 15: widen the range "
       "(\"Мин водителей\")"},
      {"every count of the range practically optimal", range(16, 17), TTolerance(3, 2),
       std::nullopt, std::nullopt, nullptr},
      {"far past the end", range(8, 16), TTolerance(10, 1), std::nullopt, 20, "up to 20:"},
      // A driver at 1 rouble: past the busiest day, 25, each count costs a
      // rouble more, one long stretch of the analysis.
      {"a cheap driver, far past the busiest day", cheap, TTolerance(100, 1), std::nullopt, 50,
       "the long-run optimum, 25 drivers, lies within the range studied, 8–30, but the "
       "practically optimal counts reach the largest count studied, 30, and beyond it up to 50:"},
      {"a long stretch below the range", busy, TTolerance(20, 1), 90, std::nullopt, "down to 90:"},
      {"a gap past the end", bent(5, 2, 5, 50), TTolerance(20, 1), std::nullopt, 7, "up to 7:"},
      {"the next count inside not practically optimal", bent(2, 12, 14, 400), TTolerance(5, 1),
       11, std::nullopt, "down to 11:"},
      {"the end practically optimal, the next count not", range(8, 17), TTolerance(2, 10),
       std::nullopt, std::nullopt, nullptr},
      {"the end not practically optimal", range(8, 16), TTolerance(1, 10), std::nullopt,
       std::nullopt, nullptr},
      {"the example's range", range(8, 20), TTolerance(), std::nullopt, std::nullopt, nullptr},
  };
  const ScopedMessageLanguage english(Language::kEnglish);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactAnalysis analysis(c.scenario);
    const std::optional<TLongRun> run = AnalyseScenario(analysis, c.scenario, c.tolerance);
    ASSERT_TRUE(run);
    const std::vector<Finding> found = FindingsOfTheScenario(&analysis, c.scenario, &*run, nullptr);
    // Without the tables' optimum it is not known to lie inside: silent.
    TLongRun unknown = *run;
    unknown.TablesOptimum.reset();
    EXPECT_TRUE(FindingsOfTheScenario(&analysis, c.scenario, &unknown, nullptr).empty());
    if (c.says == nullptr) {
      EXPECT_TRUE(found.empty()) << FindingMessage(found[0]);
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    const auto& edge = std::get<OptimumAtRangeEdge>(found[0].values);
    EXPECT_EQ(edge.practical_below, c.below);
    EXPECT_EQ(edge.practical_above, c.above);
    // The count just past the end the counts go on from.
    EXPECT_EQ(edge.outside,
              c.above ? c.scenario.MaxDrivers + 1 : int64_t{c.scenario.MinDrivers} - 1);
    // Count by count: every count from the end to the reach is practically
    // optimal, the next one past it is not.
    const TWideInt optimum = run->CostSum(run->Optimum);
    const auto practical = [&](int64_t n) {
      TWideInt cost = 0;
      analysis.Sweep(CostsOf(c.scenario), n, n,
                     [&cost](const TLongRunCount& count) { cost = count.CostSum(); });
      return (cost - optimum) * 100 * c.tolerance.denominator <=
             abs(optimum) * c.tolerance.numerator;
    };
    if (c.above) {
      for (int64_t n = c.scenario.MaxDrivers + 1; n <= *c.above; ++n) EXPECT_TRUE(practical(n)) << n;
      EXPECT_FALSE(practical(*c.above + 1));
    }
    if (c.below) {
      for (int64_t n = *c.below; n < c.scenario.MinDrivers; ++n) EXPECT_TRUE(practical(n)) << n;
      EXPECT_FALSE(practical(*c.below - 1));
    }
    EXPECT_EQ(edge.optimum, run->OptimumDrivers());
    EXPECT_FALSE(edge.tables_optimum);
    const std::string text = FindingMessage(found[0]);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}
}  // namespace

namespace {

template <class Values>
std::string Said(const Values& values) {
  return FindingMessage(Finding{FindingSeverity::kWarning, values});
}

// The findings' words at the edges where a figure turns: a memory figure
// rounded up, a list complete or cut, a change that rounds to nothing, and
// a subsidy's negative optimum cost.
TEST(Findings, WordsHoldAtTheirEdges) {
  const auto rare_days = [](int values) {
    RareDaysMoveAnswer f{26, {}, 16, 17};
    for (int v = 0; v < values; ++v) {
      f.rare.push_back({RareDaysMoveAnswer::Kind::kOrders, 30 + v, 0.01, 1.8, {}});
    }
    return Said(f);
  };
  // A rare value of a day's own table, its expected count given to a tenth.
  const std::string sunday = cp1251::FromUtf8("Спрос в воскресенье");
  RareDaysMoveAnswer of_a_day{26, {}, 16, 17};
  of_a_day.rare.push_back({RareDaysMoveAnswer::Kind::kOrders, 30, 0.01, 1.84, sunday});
  RunMissesOptimum subsidy;
  subsidy.best = 12;
  subsidy.optimum = 16;
  subsidy.more = 404;
  subsidy.optimum_cost = -10000;
  subsidy.days = 1;
  // Practically optimal counts past both ends of 12..14, the middle count
  // not one of them (a cost that bends).
  const auto past = [](std::optional<int64_t> below, std::optional<int64_t> above) {
    OptimumAtRangeEdge f;
    f.optimum = 13;
    f.min_drivers = 12;
    f.max_drivers = 14;
    f.practical_below = below;
    f.practical_above = above;
    return Said(f);
  };
  struct Case {
    const char* name;
    std::string text;
    std::string told;
    std::string not_told;
  };
  const Case cases[] = {
      {"memory of 5 MiB and a byte", Said(LongRunLeftOut{0, (5 << 20) + 1}), "would need 6 MiB",
       ""},
      {"memory of exactly 5 MiB", Said(LongRunLeftOut{0, 5 << 20}), "would need 5 MiB", ""},
      {"four rare values, all named", rare_days(4), "33 orders", ", …"},
      {"five rare values, four named", rare_days(5), ", …", "34 orders"},
      {"a rare value of a day's table", Said(of_a_day),
       "30 in \"Спрос в воскресенье\" (1.00 % of its days, about 1.8 in the simulation)", "1.84"},
      {"no drift", Said(DemandDrifts{90, 0.3, 0.001, 20, 20, {}}), "(0 %)", "−"},
      {"a drift that rounds to nothing", Said(DemandDrifts{90, -0.3, 0.001, 20, 19.95, {}}),
       "(0 %)", "-0 %)"},
      {"a subsidy's optimum", Said(subsidy), "costs 4.04 % (404 roubles", "-4.04"},
      {"past both ends", past(10, 17),
       "the long-run optimum, 13 drivers, lies within the range studied, 12–14, but the "
       "practically optimal counts reach the smallest count studied, 12, and beyond it down to "
       "10; the largest count studied, 14, and beyond it up to 17: widen the range (\"Мин "
       "водителей\", \"Макс водителей\")",
       ""},
      {"past the lower end", past(10, std::nullopt),
       "reach the smallest count studied, 12, and beyond it down to 10: widen the range (\"Мин "
       "водителей\")",
       "largest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(c.text.find(c.told), std::string::npos) << c.text;
    if (!c.not_told.empty()) {
      EXPECT_EQ(c.text.find(c.not_told), std::string::npos) << c.text;
    }
  }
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

