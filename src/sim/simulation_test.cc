#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "sim/statistics.h"
#include "sim_test_util.h"
#include "test_util.h"

namespace {

constexpr int32_t kInt32Max = 2147483647;
constexpr int32_t kInt32Min = -kInt32Max - 1;

// value-frequency pairs in table order
TFreqTable Table(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  TFreqTable table;
  for (const auto& [value, freq] : entries) table.Add(value, freq);
  return table;
}

// A table that yields one value for both of its draw indices.
TFreqTable Always(int32_t value) {
  return Table({{value, 2}});
}

// Two counts, one week, no costs, every table yielding 0; tests change what
// they need.
TScenario BaseScenario() {
  TScenario s;
  s.DemandTable = Always(0);
  s.WeekdaySupply = Always(0);
  s.WeekendSupply = Always(0);
  s.MinDrivers = 0;
  s.MaxDrivers = 1;
  s.WeekCount = 1;
  return s;
}

// A count as the sink received it.
struct TDriverTable : TDriverTotals {
  std::vector<TWeekRecord> Weeks;
};

SimulationHooks Tables(WeekSink& sink) {
  SimulationHooks hooks;
  hooks.weeks = &sink;
  return hooks;
}

// Keeps every week it is handed, for the tests to look at.
class Collector : public WeekSink {
 public:
  void BeginCount(int32_t drivers) override {
    entries.emplace_back();
    entries.back().Drivers = drivers;
  }
  void Week(int32_t drivers, int64_t number, const TWeekRecord& week) override {
    EXPECT_EQ(drivers, entries.back().Drivers);
    EXPECT_EQ(number, static_cast<int64_t>(entries.back().Weeks.size()) + 1);
    entries.back().Weeks.push_back(week);
  }
  void EndCount(const TDriverTotals& totals) override {
    EXPECT_EQ(totals.Drivers, entries.back().Drivers);
    static_cast<TDriverTotals&>(entries.back()) = totals;
    if (at_end) at_end();
  }
  std::vector<TDriverTable> entries;
  std::function<void()> at_end;  // called after each count's totals
};

struct Simulated {
  std::vector<TDriverTable> entries;  // copies, as the sink received them
  TDataTable data_table;              // the totals without weekly tables
  int32_t best_drivers = 0;
  int64_t best_cost = 0;
};

// Runs the scenario twice from the same start: once day by day, every week
// handed over, and once without weekly tables, where the totals come from
// the days' pairs. Both must give the same totals.
Simulated Simulate(const TScenario& s, const RandomSource& random) {
  Simulated out;
  Collector collector;
  TDataTable day_by_day;
  RunSimulation(s, random, day_by_day, Tables(collector));
  RunSimulation(s, random, out.data_table);
  out.entries = std::move(collector.entries);
  EXPECT_EQ(day_by_day.size(), out.data_table.size());
  for (std::size_t i = 0; i < std::min(day_by_day.size(), out.data_table.size()); ++i) {
    EXPECT_EQ(day_by_day[i].TotalCost, out.data_table[i].TotalCost) << "count " << i;
  }
  SelectBest(out.data_table, out.best_drivers, out.best_cost);
  return out;
}

Simulated Simulate(const TScenario& s, uint64_t seed = 1) {
  return Simulate(s, Xoshiro256(seed));
}

// Every bound asked for by this source and its copies, in order.
using DrawLog = std::vector<uint64_t>;

// Answers with an index that changes from draw to draw, and logs the bounds
// asked for in one log shared with its copies.
class RecordingSource : public RandomSource {
 public:
  explicit RecordingSource(std::shared_ptr<DrawLog> log) : log_(std::move(log)) {}
  uint64_t Below(uint64_t bound) override {
    const uint64_t value = (draws_++ * 5 + 3) % bound;
    log_->push_back(bound);
    return value;
  }
  std::unique_ptr<RandomSource> Clone() const override {
    return std::make_unique<RecordingSource>(*this);
  }

 private:
  std::shared_ptr<DrawLog> log_;
  uint64_t draws_ = 0;
};

// Answers with the given indices in turn.
class ScriptedSource : public RandomSource {
 public:
  explicit ScriptedSource(std::vector<uint64_t> script) : script_(std::move(script)) {}
  uint64_t Below(uint64_t bound) override {
    if (next_ == script_.size()) {
      ADD_FAILURE() << "more draws than scripted";
      return 0;
    }
    const uint64_t value = script_[next_++];
    EXPECT_LT(value, bound);
    return value;
  }
  std::unique_ptr<RandomSource> Clone() const override {
    return std::make_unique<ScriptedSource>(*this);
  }

 private:
  std::vector<uint64_t> script_;
  std::size_t next_ = 0;
};

TEST(RunSimulation, WorkedExampleDay) {
  TScenario s = BaseScenario();
  s.DemandTable = Always(7);
  s.WeekdaySupply = Always(2);
  s.WeekendSupply = Always(2);
  s.MinDrivers = 3;
  s.MaxDrivers = 8;
  s.WeekCount = 2;
  s.DriverCost = 10;
  s.HiredCost = 15;
  s.PenaltyCost = 50;
  const Simulated sim = Simulate(s);
  ASSERT_EQ(sim.entries.size(), 6u);

  const struct {
    int32_t drivers;
    int64_t shortage, hired_used, unserved, driver_pay, hired_pay, penalty_pay, day_cost;
  } kRows[] = {
      {3, 4, 2, 2, 30, 30, 100, 160},
      {5, 2, 2, 0, 50, 30, 0, 80},
      {8, 0, 0, 0, 80, 0, 0, 80},
  };
  for (const auto& row : kRows) {
    const TDriverTable& entry = sim.entries[static_cast<std::size_t>(row.drivers - s.MinDrivers)];
    ASSERT_EQ(entry.Drivers, row.drivers);
    for (const TWeekRecord& week : entry.Weeks) {
      for (const TDayRecord& day : week.Days) {
        EXPECT_EQ(day.Demand, 7);
        EXPECT_EQ(day.Supply, 2);
        EXPECT_EQ(day.Shortage, row.shortage) << row.drivers;
        EXPECT_EQ(day.HiredUsed, row.hired_used) << row.drivers;
        EXPECT_EQ(day.Unserved, row.unserved) << row.drivers;
        EXPECT_EQ(day.DriverPay, row.driver_pay) << row.drivers;
        EXPECT_EQ(day.HiredPay, row.hired_pay) << row.drivers;
        EXPECT_EQ(day.PenaltyPay, row.penalty_pay) << row.drivers;
        EXPECT_EQ(day.DayCost, row.day_cost) << row.drivers;
      }
      EXPECT_EQ(week.WeekCost, 7 * row.day_cost);
      EXPECT_EQ(week.AvgDayCost, row.day_cost);
    }
    EXPECT_EQ(entry.TotalCost, 14 * row.day_cost);
  }
  // 6 drivers cost 60 + 15 a day, 7 drivers 70, 8 drivers 80.
  EXPECT_EQ(sim.best_drivers, 7);
  EXPECT_EQ(sim.best_cost, 14 * 70);
}

// The three tables have different draw bounds (3, 5 and 7), so the logged
// bounds tell which table each draw was for. Every count draws the same days
// anew from a copy of the start; the start itself is never drawn from.
TEST(RunSimulation, EveryCountDrawsTheSameDaysFromACopyOfTheStart) {
  TScenario s = BaseScenario();
  s.DemandTable = Table({{10, 1}, {11, 1}, {12, 1}});
  s.WeekdaySupply = Table({{20, 2}, {21, 3}});
  s.WeekendSupply = Table({{30, 3}, {31, 4}});
  s.MinDrivers = 9;
  s.MaxDrivers = 12;
  s.WeekCount = 3;
  s.DriverCost = 1;
  s.HiredCost = 2;
  s.PenaltyCost = 3;
  const auto weekday_value = [](uint64_t index) { return index < 2 ? 20 : 21; };
  const auto weekend_value = [](uint64_t index) { return index < 3 ? 30 : 31; };
  std::vector<uint64_t> one_run;
  for (int w = 0; w < s.WeekCount; ++w) {
    for (int d = 0; d < 7; ++d) {
      one_run.push_back(3);
      one_run.push_back(d == 6 ? 7 : 5);  // Saturday draws from the weekday table
    }
  }

  const auto log = std::make_shared<DrawLog>();
  const RecordingSource start(log);
  Collector collector;
  std::vector<std::size_t> draws_at_hand_over;
  collector.at_end = [&] { draws_at_hand_over.push_back(log->size()); };
  TDataTable data_table;
  RunSimulation(s, start, data_table, Tables(collector));
  std::vector<uint64_t> four_runs;
  for (int count = 0; count < 4; ++count)
    four_runs.insert(four_runs.end(), one_run.begin(), one_run.end());
  EXPECT_EQ(*log, four_runs);
  EXPECT_EQ(draws_at_hand_over, (std::vector<std::size_t>{42, 84, 126, 168}));

  // Without weekly tables one pass over the days serves every count.
  log->clear();
  RunSimulation(s, start, data_table);
  EXPECT_EQ(*log, one_run);

  ASSERT_EQ(collector.entries.size(), 4u);
  for (const TDriverTable& entry : collector.entries) {
    ASSERT_EQ(entry.Weeks.size(), 3u);
    for (std::size_t w = 0; w < 3; ++w) {
      for (std::size_t d = 0; d < 7; ++d) {
        const TDayRecord& day = entry.Weeks[w].Days[d];
        const uint64_t draw = 2 * (7 * w + d);
        const uint64_t demand_index = (draw * 5 + 3) % 3;
        const uint64_t supply_index = ((draw + 1) * 5 + 3) % (d == 6 ? 7 : 5);
        SCOPED_TRACE(testing::Message()
                     << "drivers " << entry.Drivers << " week " << w << " day " << d);
        EXPECT_EQ(day.DemandIndex, static_cast<int64_t>(demand_index));
        EXPECT_EQ(day.Demand, 10 + static_cast<int32_t>(demand_index));
        EXPECT_EQ(day.SupplyIndex, static_cast<int64_t>(supply_index));
        EXPECT_EQ(day.Supply, d == 6 ? weekend_value(supply_index) : weekday_value(supply_index));
      }
    }
  }
}

// A week with tables of its own for Wednesday's supply and Friday's and
// Sunday's demand: each day draws once from each of its own tables (the
// bounds tell which), and its days priced by hand give each count's total,
// day by day and from the pairs alike.
TEST(RunSimulation, DayTablesDrawOncePerTableFromTheDaysOwn) {
  TScenario s = BaseScenario();
  s.DemandTable = Table({{10, 1}, {11, 1}});
  s.WeekdaySupply = Table({{1, 1}, {2, 1}});
  s.WeekendSupply = Table({{0, 1}, {3, 2}});
  s.DayDemand[4] = Table({{20, 1}, {25, 2}});
  s.DayDemand[6] = Table({{3, 1}, {6, 3}});
  s.DaySupply[2] = Table({{0, 1}, {5, 4}});
  s.MinDrivers = 9;
  s.MaxDrivers = 10;
  s.DriverCost = 10;
  s.HiredCost = 20;
  s.PenaltyCost = 100;
  const auto log = std::make_shared<DrawLog>();
  TDataTable totals;
  RunSimulation(s, RecordingSource(log), totals);
  EXPECT_EQ(*log, (DrawLog{2, 2, 2, 2, 2, 5, 2, 2, 3, 2, 2, 2, 4, 3}));
  // Monday to Sunday: orders 10 11 11 10 25 11 6, hired drivers 2 1 5 1 2 2 3.
  const std::vector<uint64_t> week = {0, 1, 1, 0, 1, 4, 0, 0, 2, 1, 1, 1, 1, 2};
  const Simulated sim = Simulate(s, ScriptedSource(week));
  ASSERT_EQ(sim.entries.size(), 2u);
  const int32_t orders[] = {10, 11, 11, 10, 25, 11, 6}, hired[] = {2, 1, 5, 1, 2, 2, 3};
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(sim.entries[0].Weeks[0].Days[d].Demand, orders[d]) << d;
    EXPECT_EQ(sim.entries[0].Weeks[0].Days[d].Supply, hired[d]) << d;
  }
  // 9 drivers: 110 210 130 110 1530 130 90; 10 drivers: 100 120 120 100 1440 120 100.
  EXPECT_EQ(sim.entries[0].TotalCost, 2310);
  EXPECT_EQ(sim.entries[1].TotalCost, 2100);
  EXPECT_EQ(sim.data_table[0].TotalCost, 2310);
  EXPECT_EQ(sim.best_drivers, 10);
}

// One day priced under single-value tables, so demand and supply are fixed.
TEST(RunSimulation, DayPricing) {
  const struct {
    const char* label;
    int32_t drivers, demand, supply, driver_cost, hired_cost, penalty_cost;
    int64_t shortage, hired_used, unserved, day_cost;
  } kCases[] = {
      {"demand equal to the count", 5, 5, 3, 10, 15, 50, 0, 0, 0, 50},
      {"demand below the count", 5, 2, 3, 10, 15, 50, 0, 0, 0, 50},
      {"shortage equal to the supply", 3, 7, 4, 10, 15, 50, 4, 4, 0, 90},
      {"no supply", 3, 7, 0, 10, 15, 50, 4, 0, 4, 230},
      {"no permanent drivers", 0, 7, 2, 10, 15, 50, 7, 2, 5, 280},
      {"negative count", -1, 7, 2, 10, 15, 50, 8, 2, 6, 320},
      {"negative supply", 3, 7, -2, 10, 15, 50, 4, -2, 6, 300},
      {"negative demand", 3, -4, 2, 10, 15, 50, 0, 0, 0, 30},
      {"negative costs", 3, 7, 2, -10, -15, -50, 4, 2, 2, -160},
      {"differences beyond 32 bits", kInt32Min, kInt32Max, kInt32Max, 1, 1, 1, 4294967295,
       2147483647, 2147483648, 2147483647},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    TScenario s = BaseScenario();
    s.DemandTable = Always(c.demand);
    s.WeekdaySupply = Always(c.supply);
    s.WeekendSupply = Always(c.supply);
    s.MinDrivers = c.drivers;
    s.MaxDrivers = c.drivers + 1;
    s.DriverCost = c.driver_cost;
    s.HiredCost = c.hired_cost;
    s.PenaltyCost = c.penalty_cost;
    const Simulated sim = Simulate(s);
    ASSERT_EQ(sim.entries.size(), 2u);
    const TWeekRecord& week = sim.entries[0].Weeks.at(0);
    for (const TDayRecord& day : week.Days) {
      EXPECT_EQ(day.Shortage, c.shortage);
      EXPECT_EQ(day.HiredUsed, c.hired_used);
      EXPECT_EQ(day.Unserved, c.unserved);
      EXPECT_EQ(day.DriverPay, int64_t{c.drivers} * c.driver_cost);
      EXPECT_EQ(day.HiredPay, c.hired_used * c.hired_cost);
      EXPECT_EQ(day.PenaltyPay, c.unserved * c.penalty_cost);
      EXPECT_EQ(day.DayCost, c.day_cost);
    }
    EXPECT_EQ(week.WeekCost, 7 * c.day_cost);
  }
}

TEST(RunSimulation, CountsAtOrAboveEveryDemandPayOnlyTheirDrivers) {
  TScenario s = BaseScenario();
  s.DemandTable = Table({{0, 1}, {3, 2}, {6, 1}});
  s.WeekdaySupply = Table({{1, 1}, {4, 1}});
  s.WeekendSupply = Table({{0, 1}, {2, 2}});
  s.MinDrivers = 4;
  s.MaxDrivers = 8;
  s.WeekCount = 4;
  s.DriverCost = 10;
  s.HiredCost = 15;
  s.PenaltyCost = 50;
  const Simulated sim = Simulate(s, 77);
  ASSERT_EQ(sim.entries.size(), 5u);
  EXPECT_EQ(sim.entries.back().Drivers, 8);  // the top of the range is simulated
  for (const TDriverTable& entry : sim.entries) {
    if (entry.Drivers < 6) continue;
    SCOPED_TRACE(entry.Drivers);
    const int64_t pay = int64_t{entry.Drivers} * s.DriverCost;
    for (const TWeekRecord& week : entry.Weeks) {
      for (const TDayRecord& day : week.Days) {
        EXPECT_EQ(day.Shortage, 0);
        EXPECT_EQ(day.HiredUsed, 0);
        EXPECT_EQ(day.Unserved, 0);
        EXPECT_EQ(day.HiredPay, 0);
        EXPECT_EQ(day.PenaltyPay, 0);
        EXPECT_EQ(day.DayCost, pay);
      }
      EXPECT_EQ(week.WeekCost, 7 * pay);
      EXPECT_EQ(week.AvgDayCost, pay);
    }
    EXPECT_EQ(entry.TotalCost, 7 * 4 * pay);
    EXPECT_EQ(entry.AvgWeekCost, 7 * pay);
    EXPECT_EQ(entry.AvgDayCost, pay);
  }
}

// Days of two weeks are scripted so that a week's cost is the penalty times
// its number of days with one order: the numerators of the averages are set
// exactly, halfway cases included.
TEST(RunSimulation, AveragesTakeTheNearestIntegerWithHalvesToEven) {
  const struct {
    int32_t penalty;
    int busy_days[2];
    int64_t week_avg[2], avg_week, avg_day;
  } kCases[] = {
      {2, {5, 0}, {1, 0}, 5, 1},       // 10/7, 10/2, 10/14
      {11, {1, 0}, {2, 0}, 6, 1},      // 11/7, 11/2 = 5.5, 11/14
      {-11, {1, 0}, {-2, 0}, -6, -1},  // -11/7, -5.5, -11/14
      {1, {5, 0}, {1, 0}, 2, 0},       // 5/2 = 2.5
      {1, {6, 0}, {1, 0}, 3, 0},       // 6/2
      {1, {6, 1}, {1, 0}, 4, 0},       // 7/2 = 3.5, 7/14 = 0.5
      {-1, {5, 0}, {-1, 0}, -2, 0},    // -5/2 = -2.5
      {7, {5, 0}, {5, 0}, 18, 2},      // 35/2 = 17.5, 35/14 = 2.5
      {7, {4, 3}, {4, 3}, 24, 4},      // 49/2 = 24.5, 49/14 = 3.5
      {-7, {5, 0}, {-5, 0}, -18, -2},  // -17.5, -2.5
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "penalty " << c.penalty << ", busy days " << c.busy_days[0]
                                    << " and " << c.busy_days[1]);
    TScenario s = BaseScenario();
    s.DemandTable = Table({{0, 1}, {1, 1}});  // index 1 is the day with an order
    s.WeekCount = 2;
    s.PenaltyCost = c.penalty;
    std::vector<uint64_t> script;
    for (int w = 0; w < 2; ++w) {
      for (int d = 0; d < 7; ++d) {
        script.push_back(d < c.busy_days[w] ? 1 : 0);
        script.push_back(0);
      }
    }
    ScriptedSource random(script);
    const Simulated sim = Simulate(s, random);
    const TDriverTable& entry = sim.entries.at(0);  // no drivers, no supply
    for (int w = 0; w < 2; ++w) {
      EXPECT_EQ(entry.Weeks[w].WeekCost, int64_t{c.busy_days[w]} * c.penalty);
      EXPECT_EQ(entry.Weeks[w].AvgDayCost, c.week_avg[w]);
    }
    EXPECT_EQ(entry.AvgWeekCost, c.avg_week);
    EXPECT_EQ(entry.AvgDayCost, c.avg_day);
    EXPECT_EQ(sim.data_table.at(0).AvgWeekCost, c.avg_week);
    EXPECT_EQ(sim.data_table.at(0).AvgDayCost, c.avg_day);
  }
}

// The simulation written out plainly, for comparison.
struct ReferenceDay {
  int64_t demand_index, demand, shortage, supply_index, supply, hired_used, unserved;
  int64_t driver_pay, hired_pay, penalty_pay, day_cost;
};

struct ReferenceEntry {
  int64_t drivers = 0;
  std::vector<std::array<ReferenceDay, 7>> weeks;
  std::vector<int64_t> week_cost, week_avg;
  int64_t total = 0, avg_week = 0, avg_day = 0;
};

struct ReferenceRun {
  std::vector<ReferenceEntry> entries;
  int64_t best_drivers = 0, best_cost = 0;
};

// The quotient in extended precision, to the nearest integer (halves to the
// even neighbour in the default rounding mode); exact for small operands.
int64_t Nearest(int64_t num, int64_t den) {
  return static_cast<int64_t>(std::rint(static_cast<long double>(num) / den));
}

int64_t LookUp(const TFreqTable& table, int64_t index) {
  for (const TFreqEntry& entry : table.Entries) {
    if (entry.Low <= index && index <= entry.High) return entry.Value;
  }
  return -1;
}

ReferenceRun Reference(const TScenario& s, uint64_t seed) {
  Xoshiro256 random(seed);
  ReferenceRun run;
  for (int64_t drivers = s.MinDrivers; drivers <= s.MaxDrivers; ++drivers) {
    ReferenceEntry entry;
    entry.drivers = drivers;
    int64_t day_sum = 0;
    for (int w = 0; w < s.WeekCount; ++w) {
      std::array<ReferenceDay, 7> week{};
      int64_t week_cost = 0;
      for (int d = 0; d < 7; ++d) {
        ReferenceDay& day = week[d];
        const TFreqTable& supply_table = d == 6 ? s.WeekendSupply : s.WeekdaySupply;
        if (run.entries.empty()) {
          day.demand_index = static_cast<int64_t>(random.Below(s.DemandTable.MaxIndex() + 1));
          day.supply_index = static_cast<int64_t>(random.Below(supply_table.MaxIndex() + 1));
        } else {
          day.demand_index = run.entries.back().weeks[w][d].demand_index;
          day.supply_index = run.entries.back().weeks[w][d].supply_index;
        }
        day.demand = LookUp(s.DemandTable, day.demand_index);
        day.supply = LookUp(supply_table, day.supply_index);
        day.shortage = std::max<int64_t>(day.demand - drivers, 0);
        day.hired_used = std::min(day.shortage, day.supply);
        day.unserved = day.shortage - day.hired_used;
        day.driver_pay = drivers * s.DriverCost;
        day.hired_pay = s.HiredCost * day.hired_used;
        day.penalty_pay = s.PenaltyCost * day.unserved;
        day.day_cost = day.driver_pay + day.hired_pay + day.penalty_pay;
        week_cost += day.day_cost;
        day_sum += day.day_cost;
      }
      entry.weeks.push_back(week);
      entry.week_cost.push_back(week_cost);
      entry.week_avg.push_back(Nearest(week_cost, 7));
      entry.total += week_cost;
    }
    entry.avg_week = Nearest(entry.total, s.WeekCount);
    entry.avg_day = Nearest(day_sum, 7 * int64_t{s.WeekCount});
    if (run.entries.empty() || entry.total < run.best_cost) {
      run.best_drivers = drivers;
      run.best_cost = entry.total;
    }
    run.entries.push_back(std::move(entry));
  }
  return run;
}

testing::AssertionResult SameAsReference(const Simulated& sim, const ReferenceRun& ref) {
  if (sim.entries.size() != ref.entries.size()) {
    return testing::AssertionFailure()
           << sim.entries.size() << " entries, expected " << ref.entries.size();
  }
  for (std::size_t i = 0; i < ref.entries.size(); ++i) {
    const TDriverTable& got = sim.entries[i];
    const ReferenceEntry& want = ref.entries[i];
    auto fail = [&](const char* what, int64_t value, int64_t expected) {
      return testing::AssertionFailure() << "drivers " << want.drivers << ": " << what << " is "
                                         << value << ", expected " << expected;
    };
    if (got.Drivers != want.drivers) return fail("Drivers", got.Drivers, want.drivers);
    if (got.Weeks.size() != want.weeks.size()) {
      return fail("week count", static_cast<int64_t>(got.Weeks.size()),
                  static_cast<int64_t>(want.weeks.size()));
    }
    for (std::size_t w = 0; w < want.weeks.size(); ++w) {
      for (std::size_t d = 0; d < 7; ++d) {
        const TDayRecord& g = got.Weeks[w].Days[d];
        const ReferenceDay& r = want.weeks[w][d];
        const int64_t fields[][2] = {{g.DemandIndex, r.demand_index},
                                     {g.Demand, r.demand},
                                     {g.Shortage, r.shortage},
                                     {g.SupplyIndex, r.supply_index},
                                     {g.Supply, r.supply},
                                     {g.HiredUsed, r.hired_used},
                                     {g.Unserved, r.unserved},
                                     {g.DriverPay, r.driver_pay},
                                     {g.HiredPay, r.hired_pay},
                                     {g.PenaltyPay, r.penalty_pay},
                                     {g.DayCost, r.day_cost}};
        for (std::size_t f = 0; f < std::size(fields); ++f) {
          if (fields[f][0] != fields[f][1]) {
            return testing::AssertionFailure()
                   << "drivers " << want.drivers << ", week " << w << ", day " << d << ": field "
                   << f + 1 << " is " << fields[f][0] << ", expected " << fields[f][1];
          }
        }
      }
      if (got.Weeks[w].WeekCost != want.week_cost[w]) {
        return fail("WeekCost", got.Weeks[w].WeekCost, want.week_cost[w]);
      }
      if (got.Weeks[w].AvgDayCost != want.week_avg[w]) {
        return fail("week AvgDayCost", got.Weeks[w].AvgDayCost, want.week_avg[w]);
      }
    }
    if (got.TotalCost != want.total) return fail("TotalCost", got.TotalCost, want.total);
    if (got.AvgWeekCost != want.avg_week)
      return fail("AvgWeekCost", got.AvgWeekCost, want.avg_week);
    if (got.AvgDayCost != want.avg_day) return fail("AvgDayCost", got.AvgDayCost, want.avg_day);
  }
  if (sim.best_drivers != ref.best_drivers || sim.best_cost != ref.best_cost) {
    return testing::AssertionFailure()
           << "best " << sim.best_drivers << " at " << sim.best_cost << ", expected "
           << ref.best_drivers << " at " << ref.best_cost;
  }
  return testing::AssertionSuccess();
}

// The rules that hold for every scenario, checked on the records alone.
testing::AssertionResult HoldsInvariants(const TScenario& s, const Simulated& sim) {
  const std::size_t count = static_cast<std::size_t>(s.MaxDrivers - s.MinDrivers + 1);
  if (sim.data_table.size() != count || sim.entries.size() != count) {
    return testing::AssertionFailure() << "entry count";
  }
  for (std::size_t i = 0; i < count; ++i) {
    const TDriverTable& entry = sim.entries[i];
    const TDriverTotals& kept = sim.data_table[i];
    if (kept.Drivers != s.MinDrivers + static_cast<int32_t>(i) || entry.Drivers != kept.Drivers) {
      return testing::AssertionFailure() << "entry " << i << " has Drivers " << kept.Drivers;
    }
    if (kept.TotalCost != entry.TotalCost || kept.AvgWeekCost != entry.AvgWeekCost ||
        kept.AvgDayCost != entry.AvgDayCost) {
      return testing::AssertionFailure() << "kept totals differ for " << kept.Drivers;
    }
    int64_t total = 0;
    for (std::size_t w = 0; w < entry.Weeks.size(); ++w) {
      const TWeekRecord& week = entry.Weeks[w];
      int64_t week_cost = 0;
      for (std::size_t d = 0; d < 7; ++d) {
        const TDayRecord& day = week.Days[d];
        const TDayRecord& first = sim.entries[0].Weeks[w].Days[d];
        if (day.HiredUsed + day.Unserved != day.Shortage || day.Shortage < 0 || day.Unserved < 0 ||
            day.HiredUsed > day.Supply || day.DriverPay != entry.Weeks[0].Days[0].DriverPay ||
            day.DemandIndex != first.DemandIndex || day.Demand != first.Demand ||
            day.SupplyIndex != first.SupplyIndex || day.Supply != first.Supply) {
          return testing::AssertionFailure()
                 << "day " << d << " of week " << w << " for " << entry.Drivers;
        }
        week_cost += day.DayCost;
      }
      if (week.WeekCost != week_cost) {
        return testing::AssertionFailure() << "WeekCost of week " << w << " for " << entry.Drivers;
      }
      total += week.WeekCost;
    }
    if (entry.TotalCost != total) {
      return testing::AssertionFailure() << "TotalCost for " << entry.Drivers;
    }
  }
  return testing::AssertionSuccess();
}

// Every other scenario has costs from the whole 32-bit range and, now and
// then, an extreme table value that is never drawn (frequency 0): its values
// could leave 64 bits but do not, and must come out exact all the same.
TEST(RunSimulation, MatchesAPlainReComputationOnRandomScenarios) {
  Xoshiro256 dice(2024);
  const auto uniform = [&dice](int64_t low, int64_t high) {
    return static_cast<int32_t>(low + static_cast<int64_t>(dice.Below(high - low + 1)));
  };
  // Up to four entries; a frequency of 0 or -1 now and then.
  const auto random_table = [&] {
    TFreqTable table;
    while (table.MaxIndex() <= 0) {
      table = TFreqTable();
      const int entries = uniform(1, 4);
      for (int e = 0; e < entries; ++e) table.Add(uniform(-3, 12), uniform(-1, 4));
    }
    return table;
  };
  for (int n = 0; n < 300; ++n) {
    const bool wide = n % 2 == 1;
    const auto cost = [&](int32_t low, int32_t high) {
      return wide ? uniform(kInt32Min, kInt32Max) : uniform(low, high);
    };
    TScenario s;
    s.DemandTable = random_table();
    s.WeekdaySupply = random_table();
    s.WeekendSupply = random_table();
    if (wide && uniform(0, 1) == 1) s.DemandTable.Add(kInt32Max, 0);
    if (wide && uniform(0, 1) == 1) s.WeekdaySupply.Add(kInt32Min, 0);
    s.MinDrivers = uniform(-4, 10);
    s.MaxDrivers = s.MinDrivers + uniform(1, 6);
    s.WeekCount = uniform(1, 6);
    s.DriverCost = cost(-30, 60);
    s.HiredCost = cost(-30, 60);
    s.PenaltyCost = cost(-30, 90);
    const uint64_t seed = 1000 + static_cast<uint64_t>(n);
    SCOPED_TRACE(testing::Message() << "scenario " << n);
    const Simulated sim = Simulate(s, seed);
    ASSERT_TRUE(HoldsInvariants(s, sim));
    ASSERT_TRUE(SameAsReference(sim, Reference(s, seed)));
  }
}

TEST(RunSimulation, TotalsBeyond32BitsAreExact) {
  struct Totals {
    int32_t drivers;
    int64_t total, avg_week, avg_day;
  };
  struct Case {
    const char* label;
    int32_t min_drivers, demand, week_count, driver_cost, penalty_cost;
    std::vector<Totals> totals;
    int32_t best;
  };
  const Case kCases[] = {
      // 3000 a day for each of 100..103 drivers over 1000 weeks; 103 drivers
      // cost 2,163,000,000, beyond 2^31 - 1.
      {"drivers' pay over many weeks",
       100,
       100,
       1000,
       3000,
       0,
       {{100, 2100000000, 2100000, 300000},
        {101, 2121000000, 2121000, 303000},
        {102, 2142000000, 2142000, 306000},
        {103, 2163000000, 2163000, 309000}},
       100},
      // 150 orders, no hired help: 100 drivers leave 50 unserved a day,
      // 50 * 2e9 + 300,000 = 100,000,300,000 a day, over 70,000 days.
      {"penalties beyond 32 bits in a day",
       100,
       150,
       10000,
       3000,
       2000000000,
       {{100, 7000021000000000, 700002100000, 100000300000},
        {101, 6860021210000000, 686002121000, 98000303000}},
       101},
      // 500,000,000 * 2,147,483,647 = 1,073,741,823,500,000,000 a day; a
      // week of it comes close to 2^63.
      {"a week just inside 64 bits",
       500000000,
       0,
       1,
       kInt32Max,
       0,
       {{500000000, 7516192764500000000, 7516192764500000000, 1073741823500000000},
        {500000001, 7516192779532385529, 7516192779532385529, 1073741825647483647}},
       500000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    TScenario s = BaseScenario();
    s.DemandTable = Always(c.demand);
    s.MinDrivers = c.min_drivers;
    s.MaxDrivers = c.min_drivers + static_cast<int32_t>(c.totals.size()) - 1;
    s.WeekCount = c.week_count;
    s.DriverCost = c.driver_cost;
    s.HiredCost = 1;  // never used: no supply
    s.PenaltyCost = c.penalty_cost;
    const Simulated sim = Simulate(s);
    ASSERT_EQ(sim.data_table.size(), c.totals.size());
    for (std::size_t i = 0; i < c.totals.size(); ++i) {
      EXPECT_EQ(sim.data_table[i].Drivers, c.totals[i].drivers);
      EXPECT_EQ(sim.data_table[i].TotalCost, c.totals[i].total);
      EXPECT_EQ(sim.data_table[i].AvgWeekCost, c.totals[i].avg_week);
      EXPECT_EQ(sim.data_table[i].AvgDayCost, c.totals[i].avg_day);
    }
    EXPECT_EQ(sim.best_drivers, c.best);
  }
}

TEST(RunSimulation, ValuesBeyond64BitsRaiseOverflow) {
  const struct {
    const char* label;
    int32_t min_drivers, demand, supply, week_count, driver_cost, hired_cost, penalty_cost;
  } kCases[] = {
      // about 2^62 a day: the third day leaves the range
      {"week cost", kInt32Max - 1, 0, 0, 1, kInt32Max, 0, 0},
      {"negative week cost", kInt32Max - 1, 0, 0, 1, kInt32Min, 0, 0},
      // three pays of about 2^62 each in one day
      {"day cost", kInt32Min, kInt32Max, kInt32Max, 1, kInt32Min, kInt32Max, kInt32Max},
      // 3 * 2^31 - 1 orders unserved at 2^31 - 1 each; the drivers' pay of
      // 2^62 would bring a wrapped product back into range
      {"penalty pay", kInt32Min, kInt32Max, kInt32Min, 1, kInt32Min, 0, kInt32Max},
      // no orders and a supply of -2^31: -2^31 hired, 2^31 unserved
      {"negative supply, hired pay", 0, 0, kInt32Min, 1, 0, kInt32Max, 0},
      {"negative supply, penalty", 0, 0, kInt32Min, 1, 0, 0, kInt32Max},
      // each week fits, two do not
      {"total cost", 500000000, 0, 0, 2, kInt32Max, 0, 0},
      // every supply covers every shortage, so nothing is unserved: a bound
      // that let the surplus supply cancel the hired drivers' pay would
      // take this for safe, yet two weeks of hired pay leave 64 bits
      {"supply above every shortage", 0, 600000000, 2100000000, 52, 0, 2100000000, 2100000000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    TScenario s = BaseScenario();
    s.DemandTable = Always(c.demand);
    s.WeekdaySupply = Always(c.supply);
    s.WeekendSupply = Always(c.supply);
    s.MinDrivers = c.min_drivers;
    s.MaxDrivers = c.min_drivers + 1;
    s.WeekCount = c.week_count;
    s.DriverCost = c.driver_cost;
    s.HiredCost = c.hired_cost;
    s.PenaltyCost = c.penalty_cost;
    for (const bool tables : {true, false}) {
      SCOPED_TRACE(tables ? "with weekly tables" : "totals only");
      Collector collector;
      TDataTable data_table;
      try {
        RunSimulation(s, Xoshiro256(5), data_table, tables ? Tables(collector) : SimulationHooks{});
        ADD_FAILURE() << "no overflow raised";
      } catch (const OverflowError& e) {
        EXPECT_EQ(e.Message(), "Arithmetic overflow");
      }
    }
  }
}

// What a run holds at once, from the sizes of its records: a TotalCost of 8
// bytes per count; for tables of at most 65,536 pairs of a demand entry and
// a supply entry, each pair's count (8 bytes) and two hinges (a 64-bit
// position and a 32-bit pair number, 16 bytes with padding); and 8 MiB for
// the program, the scenario and the report's two buffers of 1 MiB. Nothing
// grows with the weeks.
uint64_t ExpectedMemoryNeed(uint64_t counts, uint64_t demand_entries, uint64_t supply_entries) {
  const uint64_t pairs = demand_entries * supply_entries;
  const uint64_t pair_bytes = pairs <= 65536 ? pairs * (8 + 2 * 16) : 0;
  return counts * sizeof(int64_t) + pair_bytes + (8 << 20);
}

// A table of the given number of entries, each drawn once.
TFreqTable Entries(int count) {
  TFreqTable table;
  for (int i = 0; i < count; ++i) table.Add(i, 1);
  return table;
}

struct MemoryCase {
  const char* label;
  int32_t min_drivers, max_drivers, week_count;
  int demand_entries, weekday_entries, weekend_entries;
};

TScenario MemoryScenario(const MemoryCase& c) {
  TScenario s = BaseScenario();
  s.DemandTable = Entries(c.demand_entries);
  s.WeekdaySupply = Entries(c.weekday_entries);
  s.WeekendSupply = Entries(c.weekend_entries);
  s.MinDrivers = c.min_drivers;
  s.MaxDrivers = c.max_drivers;
  s.WeekCount = c.week_count;
  return s;
}

TEST(SimulationMemoryNeed, CountsTheTotalsAndThePairsButNotTheWeeks) {
  const MemoryCase kCases[] = {
      {"two counts", 0, 1, 1, 1, 1, 1},
      {"many weeks", 0, 1, kInt32Max, 1, 1, 1},
      {"a million counts", 1, 1000000, 100, 40, 5, 3},
      {"the most pairs", 0, 1, 1, 256, 200, 56},
      {"too many pairs to count", 0, 1, 1, 257, 200, 56},
      {"every count", kInt32Min, kInt32Max, kInt32Max, 2, 2, 2},
  };
  for (const MemoryCase& c : kCases) {
    const uint64_t counts = static_cast<uint64_t>(int64_t{c.max_drivers} - c.min_drivers + 1);
    EXPECT_EQ(SimulationMemoryNeed(MemoryScenario(c)),
              ExpectedMemoryNeed(counts, c.demand_entries, c.weekday_entries + c.weekend_entries))
        << c.label;
  }
}

TEST(RunSimulation, StorageBeyondWhatCanBeObtainedRaisesOutOfMemoryBeforeDrawing) {
  const MemoryCase kCases[] = {
      {"driver counts", kInt32Min, kInt32Max, 1, 1, 1, 1},
      {"driver counts and weeks", kInt32Min, kInt32Max, kInt32Max, 1, 1, 1},
  };
  for (const MemoryCase& c : kCases) {
    SCOPED_TRACE(c.label);
    const uint64_t need = ExpectedMemoryNeed(uint64_t{1} << 32, 1, 2);
    if (need <= ObtainableMemory()) {
      std::printf("skipped \"%s\": this machine can hold %llu bytes\n", c.label,
                  static_cast<unsigned long long>(need));
      continue;
    }
    const TScenario s = MemoryScenario(c);
    const auto log = std::make_shared<DrawLog>();
    Collector collector;
    TDataTable data_table;
    EXPECT_THROW(RunSimulation(s, RecordingSource(log), data_table, Tables(collector)),
                 OutOfMemory);
    EXPECT_THROW(RunSimulation(s, RecordingSource(log), data_table), OutOfMemory);
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(collector.entries.empty());
  }
}

// Totals of the counts from min_drivers on, over week_count weeks.
TDataTable TotalsTable(int32_t min_drivers, int32_t week_count, std::vector<int64_t> totals) {
  TDataTable table(min_drivers, week_count);
  for (int64_t total : totals) table.Add(total);
  return table;
}

TEST(SelectBest, LeastTotalCostWinsAndTiesGoToTheSmallerCount) {
  const struct {
    const char* label;
    TDataTable table;
    int32_t drivers;
    int64_t cost;
  } kCases[] = {
      {"least in the middle", TotalsTable(3, 1, {100, 90, 95}), 4, 90},
      {"least first", TotalsTable(3, 1, {10, 90}), 3, 10},
      {"least last", TotalsTable(3, 1, {100, 90, 89}), 5, 89},
      {"tie", TotalsTable(3, 1, {100, 90, 90}), 4, 90},
      {"all equal", TotalsTable(-3, 1, {7, 7, 7}), -3, 7},
      {"negative totals", TotalsTable(-2, 1, {140, 70, 0, -70, -140}), 2, -140},
      // 4294967396 keeps only 100 in 32 bits
      {"beyond 32 bits", TotalsTable(1, 1, {4294967396, 150}), 2, 150},
      // both round to an average of 8 a week
      {"equal averages", TotalsTable(1, 2, {16, 15}), 2, 15},
  };
  for (const auto& c : kCases) {
    int32_t drivers = 0;
    int64_t cost = 0;
    SelectBest(c.table, drivers, cost);
    EXPECT_EQ(drivers, c.drivers) << c.label;
    EXPECT_EQ(cost, c.cost) << c.label;
  }
}

TEST(SelectBest, AllCountsCostingNothingChoosesTheSmallest) {
  TScenario s = BaseScenario();
  s.DemandTable = Table({{1, 1}, {4, 2}});
  s.WeekdaySupply = Table({{0, 1}, {3, 1}});
  s.MinDrivers = -3;
  s.MaxDrivers = 4;
  s.WeekCount = 3;
  const Simulated sim = Simulate(s, 11);
  for (const TDriverTotals& entry : sim.data_table) EXPECT_EQ(entry.TotalCost, 0);
  EXPECT_EQ(sim.best_drivers, -3);
  EXPECT_EQ(sim.best_cost, 0);
}

// With free permanent drivers a count costs nothing exactly when it covers
// every simulated demand; the smallest such count is chosen.
TEST(SelectBest, FreeDriversChooseTheSmallestCountCoveringEveryDemand) {
  TScenario s = BaseScenario();
  s.DemandTable = Table({{2, 3}, {5, 2}, {9, 1}});
  s.WeekdaySupply = Table({{0, 1}, {1, 1}});
  s.WeekendSupply = Table({{0, 1}, {2, 1}});
  s.MinDrivers = 0;
  s.MaxDrivers = 12;
  s.WeekCount = 10;
  s.HiredCost = 15;
  s.PenaltyCost = 50;
  const Simulated sim = Simulate(s, 3);
  int32_t top_demand = 0;
  for (const TWeekRecord& week : sim.entries.at(0).Weeks) {
    for (const TDayRecord& day : week.Days) top_demand = std::max(top_demand, day.Demand);
  }
  for (const TDriverTotals& entry : sim.data_table) {
    EXPECT_EQ(entry.TotalCost == 0, entry.Drivers >= top_demand) << entry.Drivers;
  }
  EXPECT_EQ(sim.best_drivers, top_demand);
  EXPECT_EQ(sim.best_cost, 0);
}

// A scenario file for the whole program; tables as the scenario file writes
// them, entries separated by TAB.
std::string ProgramScenario(int64_t min_drivers, int64_t max_drivers, int64_t week_count,
                            int64_t driver_cost, std::vector<std::string> options = {}) {
  return ScenarioText(
      {
          "Ежедневный спрос=0-1\t3-2\t5-1",
          "Предложение в будни=0-1\t2-1",
          "Предложение в выходные=0-2\t1-1",
          "Мин водителей=" + std::to_string(min_drivers),
          "Макс водителей=" + std::to_string(max_drivers),
          "Расчетных недель=" + std::to_string(week_count),
          "Содержание водителя=" + std::to_string(driver_cost),
          "Содержание наемника=15",
          "Невыполненный заказ=50",
      },
      options);
}

TEST(StaffplanProgram, FatalFailureKeepsTheOlderReport) {
  const struct {
    const char* label;
    std::string scenario;
    std::vector<std::string> stderr_pieces;
  } kCases[] = {
      {"overflow",
       ProgramScenario(kInt32Max - 1, kInt32Max, 1, kInt32Max),
       {"EIntOverflow", "Arithmetic overflow."}},
      {"out of memory",
       ProgramScenario(kInt32Min, kInt32Max, kInt32Max, 10),
       {"EOutOfMemory", "Out of memory."}},
  };
  const std::string older = "<PRE>\r\nan older report\r\n";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    WriteFile(dir / "scenario.ini", c.scenario);
    WriteFile(dir / "output.htm", older);
    const ProcessResult result = RunStaffplan(dir.path(), {"scenario.ini"});
    EXPECT_EQ(result.exit_status, 1);
    for (const std::string& piece : c.stderr_pieces) {
      EXPECT_NE(result.err.find(piece), std::string::npos) << result.err;
    }
    EXPECT_EQ(ReadFile(dir / "output.htm"), older);
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"output.htm", "scenario.ini"}));
  }
}

// Only the totals of a count outlive its simulation, so the peak memory of a
// run is the same for 2 counts as for 5,000. Keeping every count's weeks
// would take 5,000 * 200 weeks * 7 days of records, hundreds of megabytes.
TEST(StaffplanProgram, PeakMemoryDoesNotGrowWithTheNumberOfDriverCounts) {
  constexpr int kWeeks = 200;
  const auto measure = [](int counts) {
    TempDir dir;
    WriteFile(dir / "scenario.ini", ProgramScenario(1, counts, kWeeks, 10, {"Выводить таблицы=0"}));
    const MeasuredRun run = RunStaffplanMeasured(dir.path(), {"scenario.ini"});
    EXPECT_EQ(run.exit_status, 0) << counts << " counts";
    return run;
  };
  const MeasuredRun few = measure(2);
  const MeasuredRun many = measure(5000);
  // Untraceable, the peak that wait4 reports still shows a growth of this
  // size, only above the copy of this process that it starts from.
  const bool traced = few.peak_rss != 0 && many.peak_rss != 0;
  const uint64_t few_peak = traced ? few.peak_rss : few.waited_max_rss;
  const uint64_t many_peak = traced ? many.peak_rss : many.waited_max_rss;
  std::printf("peak memory with 2 counts %.1f MiB, with 5000 counts %.1f MiB%s\n",
              static_cast<double>(few_peak) / (1 << 20), static_cast<double>(many_peak) / (1 << 20),
              traced ? "" : " (as wait4 reports it: the program could not be traced)");
  // 5,000 kept totals take 160 KiB; the rest is allowance for the allocator
  // and, under AddressSanitizer, its bookkeeping.
  const uint64_t allowance = (kAddressSanitizer ? 8 : 4) << 20;
  EXPECT_LT(many_peak, few_peak + allowance);
}

// The days are drawn anew for every count instead of being kept, so the
// peak memory of a run is the same for 1,000 weeks (a report of two
// buffers' worth) as for a million. Keeping the weeks would take 576 bytes a
// week: 11 MB for the 20,000 weeks of tables (written to /dev/null), 576 MB
// for the million weeks of totals.
TEST(StaffplanProgram, PeakMemoryDoesNotGrowWithTheNumberOfWeeks) {
  const struct {
    const char* label;
    std::vector<std::string> options;
    int many_weeks;
  } kCases[] = {
      {"weekly tables", {"Выводить таблицы=1", "Имя файла=/dev/null"}, 20000},
      {"totals only", {"Выводить таблицы=0"}, 1000000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto measure = [&c](int weeks) {
      TempDir dir;
      WriteFile(dir / "scenario.ini", ProgramScenario(1, 2, weeks, 10, c.options));
      const MeasuredRun run = RunStaffplanMeasured(dir.path(), {"scenario.ini"});
      EXPECT_EQ(run.exit_status, 0) << weeks << " weeks";
      return run;
    };
    const MeasuredRun few = measure(1000);
    const MeasuredRun many = measure(c.many_weeks);
    const bool traced = few.peak_rss != 0 && many.peak_rss != 0;
    const uint64_t few_peak = traced ? few.peak_rss : few.waited_max_rss;
    const uint64_t many_peak = traced ? many.peak_rss : many.waited_max_rss;
    std::printf("%s: peak memory with 1000 weeks %.1f MiB, with %d weeks %.1f MiB\n", c.label,
                static_cast<double>(few_peak) / (1 << 20), c.many_weeks,
                static_cast<double>(many_peak) / (1 << 20));
    const uint64_t allowance = (kAddressSanitizer ? 8 : 4) << 20;
    EXPECT_LT(many_peak, few_peak + allowance);
  }
}

// The summary and the page take the statistics count by count, as they are
// formed: besides what the batches are gathered in (RunStatsMemoryNeed, a
// few words a count), a run that writes them holds nothing per count. Were
// every count's figures kept (some 200 bytes each) or the summary's text
// (over 400 bytes a count in JSON), 100,000 counts would take tens of
// megabytes more.
TEST(StaffplanProgram, SummaryAndPageHoldNothingPerCount) {
  constexpr int kCounts = 100000;
  const auto measure = [](const std::vector<std::string>& extras) {
    TempDir dir;
    WriteFile(dir / "scenario.ini", ProgramScenario(1, kCounts, 100, 10, {"Выводить таблицы=0"}));
    std::vector<std::string> args = extras;
    args.push_back("scenario.ini");
    const MeasuredRun run = RunStaffplanMeasured(dir.path(), args);
    EXPECT_EQ(run.exit_status, 0);
    return run;
  };
  const MeasuredRun plain = measure({});
  const MeasuredRun statistics = measure({"--verbose"});
  const struct {
    const char* label;
    std::vector<std::string> extras;
  } kCases[] = {{"CSV", {"--summary", "s.csv"}},
                {"JSON", {"--summary", "s.json"}},
                {"page", {"--html", "p.html"}},
                {"all", {"--summary", "s.json", "--html", "p.html", "--verbose"}}};
  const bool traced = plain.peak_rss != 0 && statistics.peak_rss != 0;
  const uint64_t plain_peak = traced ? plain.peak_rss : plain.waited_max_rss;
  const uint64_t statistics_peak = traced ? statistics.peak_rss : statistics.waited_max_rss;
  std::printf("peak memory with %d counts: %.1f MiB, with their statistics %.1f MiB\n", kCounts,
              static_cast<double>(plain_peak) / (1 << 20),
              static_cast<double>(statistics_peak) / (1 << 20));
  // AddressSanitizer keeps freed blocks in quarantine, so there the peak
  // counts what was ever allocated, the page's text and chunks among it.
  const uint64_t allowance = (kAddressSanitizer ? 48 : 8) << 20;
  EXPECT_LT(statistics_peak, plain_peak + RunStatsMemoryNeed(kCounts) + allowance);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const MeasuredRun run = measure(c.extras);
    const uint64_t peak = traced && run.peak_rss != 0 ? run.peak_rss : run.waited_max_rss;
    std::printf("%s: %.1f MiB\n", c.label, static_cast<double>(peak) / (1 << 20));
    // The files' writers: two buffers of each file, the few chunks of the
    // summary's rows being formatted, and the page's text.
    EXPECT_LT(peak, statistics_peak + allowance);
  }
}

}  // namespace
