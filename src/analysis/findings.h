// What the user should be told about a run, decided once and kept as data:
// each finding is a code, a severity and the figures it rests on. The
// outputs only word them (analysis/finding_text.h), so standard error, the
// page and the summary can never disagree about what is worth saying.
#ifndef STAFFPLAN_ANALYSIS_FINDINGS_H_
#define STAFFPLAN_ANALYSIS_FINDINGS_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/exact_analysis.h"
#include "analysis/what_if.h"
#include "sim/scenario.h"

enum class FindingSeverity { kWarning };
// "warning", as the summary names it.
std::string_view SeverityName(FindingSeverity severity);

// The long-run analysis is left out: the tables give too many pairs of
// values, or (pairs 0) the memory it needs is not there beside the run's.
struct LongRunLeftOut {
  uint64_t pairs = 0;
  uint64_t memory_needed = 0;  // bytes
  // The day tables' draw indices have no common multiple the sums can hold.
  bool indices_too_many = false;
};

// The optimum is an end of the range and the count just outside is cheaper,
// or the tables' optimum lies outside the range, or the practically optimal
// counts go on past an end of the range. Costs are exact, as
// numerators over days.
struct OptimumAtRangeEdge {
  bool smallest = false;  // the lower end
  int64_t optimum = 0;
  int64_t outside = 0;
  TWideInt outside_cost = 0;
  TWideInt optimum_cost = 0;
  TWideInt days = 1;
  // The cheapest count of all, where it lies outside the range (then
  // smallest says whether below it), over the same days.
  std::optional<int64_t> tables_optimum;
  TWideInt tables_optimum_cost = 0;
  int64_t min_drivers = 0;
  int64_t max_drivers = 0;
  // A driver cost below zero: no count is the cheapest.
  bool more_drivers_always_cheaper = false;
  // The tables' optimum inside the range and an end of it practically
  // optimal, with counts beyond it practically optimal too: the farthest
  // count each way up to which every count beyond that end is. smallest
  // and outside then name the end below only where none goes on above.
  std::optional<int64_t> practical_below;
  std::optional<int64_t> practical_above;
};

// Days a run of the scenario's weeks is unlikely to see change the answer.
struct RareDaysMoveAnswer {
  enum class Kind { kOrders, kWeekdayHired, kSundayHired };
  struct Value {
    Kind kind = Kind::kOrders;
    int64_t value = 0;
    double share = 0;        // of the days of its kind
    double expected = 0;     // days with it in a run of the scenario's weeks
    std::string_view table;  // a day's own table's key (windows-1251), else empty
  };
  int64_t weeks = 0;
  std::vector<Value> rare;  // in the order of the tables, each value once
  int64_t optimum_without = 0;
  int64_t optimum = 0;
};

// The run's best count is outside the practically optimal set.
struct RunMissesOptimum {
  int64_t best = 0;
  int64_t optimum = 0;
  TWideInt more = 0;  // the best's long-run cost above the optimum's, over days
  TWideInt optimum_cost = 0;
  TWideInt days = 1;
  std::optional<int64_t> suggested_weeks;
  int64_t weeks = 0;
};

// No count of the range meets the service level asked for.
struct ServiceLevelUnmet {
  int64_t min_drivers = 0;
  int64_t max_drivers = 0;
  TServiceLimit limit;
  bool shares_defined = true;  // false: no order is expected, so no share is
  // The largest count's unserved orders over all orders, exactly.
  TWideInt largest_unserved = 0;
  TWideInt orders = 1;
};

// The records' orders differ by the day of the week (Kruskal–Wallis).
// What a model check does to the answer: the exact long-run optimum under
// the model the check points to, and how much more the scenario's own
// answer costs there, in % of the optimum's cost (empty where that cost is
// 0 and the answer's is not).
struct ModelEffect {
  int64_t optimum = 0;
  int64_t answer = 0;
  std::optional<double> cost_of_ignoring_percent;
};

struct DemandDiffersByWeekday {
  struct Day {
    int32_t weekday = 0;     // 0 Monday .. 6 Sunday
    double mean_orders = 0;  // of its days
    double from_mean = 0;    // (its mean - the mean of all days) / the mean of all days
  };
  int64_t days = 0;
  double statistic = 0;  // H, 6 degrees of freedom
  double p_value = 0;
  double mean_orders = 0;
  std::vector<Day> named;             // the days furthest from the mean, the furthest first
  std::optional<ModelEffect> effect;  // demand counted for each day of the week
};

// The records' orders drift over their period (Spearman's rho with the date).
struct DemandDrifts {
  int64_t days = 0;
  double rho = 0;
  double p_value = 0;
  double first_half_mean = 0;  // orders a day over the earlier half of the days
  double second_half_mean = 0;
  std::optional<ModelEffect> effect;  // every table counted from the later half
};

// The orders and the hired drivers of the same day are related (Spearman).
struct DemandTracksHired {
  int64_t days = 0;  // days with both
  double rho = 0;    // within weekdays and within Sundays, combined
  double p_value = 0;
  std::optional<ModelEffect> effect;  // the records' own days, orders and hired together
};

// The records' answer rests on their busiest (or quietest) days: a kind of
// day they do not hold could be common enough to move it and still be
// missing from that many days. Costs are exact, as numerators over days.
struct RecordsMayMissRareDays {
  int64_t days = 0;   // the records'
  double share = 0;   // of days a kind of day can have and be missing from them, at 95 %
  bool busier = true;  // a day beyond the busiest held, else below the quietest
  int64_t held = 0;    // the busiest (quietest) day's orders
  int64_t added = 0;   // the orders of the day supposed
  int64_t answer = 0;  // the records' optimum over the range
  int64_t optimum_with = 0;  // the optimum with the day supposed
  TWideInt more = 0;  // what the answer then costs above that optimum
  TWideInt optimum_cost = 0;
  TWideInt over = 1;  // the days both are counted over
};

struct Finding {
  FindingSeverity severity = FindingSeverity::kWarning;
  std::variant<LongRunLeftOut, OptimumAtRangeEdge, RareDaysMoveAnswer, RunMissesOptimum,
               ServiceLevelUnmet, DemandDiffersByWeekday, DemandDrifts, DemandTracksHired,
               RecordsMayMissRareDays>
      values;
  // The stable name scripts match: "run_misses_optimum".
  std::string_view Code() const;
};

// What the analysis of the tables says of itself: left out.
std::vector<Finding> FindingsOfTheAnalysis(const ExactAnalysis& analysis);

// What the scenario says before a day is drawn, so that --strict can stop
// before the simulation: the optimum at an edge of the range, rare days that
// move the answer (both with a long run), and a service level no count meets.
std::vector<Finding> FindingsOfTheScenario(const ExactAnalysis* analysis, const TScenario& s,
                                           const TLongRun* long_run, const TWhatIf* what_if);

// What the run's best says against the long run.
std::vector<Finding> FindingsOfTheRun(const TScenario& s, const TLongRun& long_run, int32_t best);

// The order findings are told in, whichever step found them: the analysis's
// own, then the range, the rare days, the run, the service level.
void PutInOrder(std::vector<Finding>& findings);

#endif  // STAFFPLAN_ANALYSIS_FINDINGS_H_
