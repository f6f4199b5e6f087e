/*
 * Checks the batched pricing of a run against a plain model that draws all the days, keeps them,
 * and prices them anew for each driver count. Reference builds the expected weeks, costs and
 * splits, Simulated collects the same figures through a sink that also exercises the cost readers,
 * and Same reports the first difference. Both sides start from the same seed, so they agree only
 * while the model makes its draws in the order of the code under test. Random scenarios are also
 * summed over their batches and held against RunSimulation; the remaining tests cover the grouping
 * and the rejected batch counts.
 */
#include "sim/batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "example_scenario.h"
#include "platform/random.h"
#include "sim/simulation.h"

namespace {

// Values by index, found by scanning the entries.
int64_t LookUp(const TFreqTable& table, int64_t index) {
  for (const TFreqEntry& entry : table.Entries) {
    if (entry.Low <= index && index <= entry.High) return entry.Value;
  }
  return -1;
}

struct Day {
  int64_t demand, supply;
};

// weeks[b] goes with costs[b], while costs[b][i] and splits[i] both belong to count MinDrivers +
// i. The splits are totals of the whole run, not of a batch.
struct Batches {
  std::vector<int64_t> weeks;
  std::vector<std::vector<__int128>> costs;  // per batch, per count
  std::vector<TCountSplit> splits;
};

// Every batch's days priced for every count, day by day, in 128 bits.
Batches Reference(const TScenario& s, uint64_t seed, int64_t batch_count) {
  // The order of draws matters: demand before supply, day after day, with the weekend supply on
  // the seventh day only. Swapping two draws would give other days from the same seed.
  Xoshiro256 random(seed);
  std::vector<Day> days;
  for (int64_t w = 0; w < s.WeekCount; ++w) {
    for (int d = 0; d < 7; ++d) {
      const TFreqTable& supply = d == 6 ? s.WeekendSupply : s.WeekdaySupply;
      const int64_t demand_index = static_cast<int64_t>(random.Below(s.DemandTable.MaxIndex() + 1));
      const int64_t supply_index = static_cast<int64_t>(random.Below(supply.MaxIndex() + 1));
      days.push_back({LookUp(s.DemandTable, demand_index), LookUp(supply, supply_index)});
    }
  }
  Batches out;
  const int64_t counts = int64_t{s.MaxDrivers} - s.MinDrivers + 1;
  out.splits.resize(static_cast<std::size_t>(counts));
  std::size_t first_day = 0;
  for (int64_t b = 0; b < batch_count; ++b) {
    // The remainder goes to the first batches, one week each: 11 weeks in 3 batches make 4, 4 and
    // 3.
    const int64_t weeks = s.WeekCount / batch_count + (b < s.WeekCount % batch_count);
    out.weeks.push_back(weeks);
    out.costs.emplace_back();
    const std::size_t end_day = first_day + static_cast<std::size_t>(weeks * 7);
    for (int64_t i = 0; i < counts; ++i) {
      const int64_t drivers = s.MinDrivers + i;
      __int128 cost = 0;
      // The split is a reference into the run's totals and grows from batch to batch, whereas cost
      // starts at zero for each batch and count.
      TCountSplit& split = out.splits[static_cast<std::size_t>(i)];
      for (std::size_t k = first_day; k < end_day; ++k) {
        const int64_t shortage = std::max<int64_t>(days[k].demand - drivers, 0);
        // Supply is not clamped at zero, so a negative one gives negative hired and raises
        // unserved: shortage 2 with supply -1 makes hired -1 and unserved 3. With demand 16, 14
        // drivers and supply 1, shortage is 2, hired 1, unserved 1, and 14 are served by permanent
        // drivers.
        const int64_t hired = std::min(shortage, days[k].supply);
        const int64_t unserved = shortage - hired;
        cost += __int128{drivers} * s.DriverCost + __int128{hired} * s.HiredCost +
                __int128{unserved} * s.PenaltyCost;
        split.DriverPay += __int128{drivers} * s.DriverCost;
        split.HiredPay += __int128{hired} * s.HiredCost;
        split.PenaltyPay += __int128{unserved} * s.PenaltyCost;
        split.ServedPermanent += days[k].demand - shortage;
        split.ServedHired += hired;
        split.Unserved += unserved;
      }
      out.costs.back().push_back(cost);
    }
    first_day = end_day;
  }
  return out;
}

// Deriving from Batches lets Same compare the result with a Reference directly; the number of
// groups takes no part in that comparison.
struct Simulation : Batches {
  std::size_t groups = 0;
};

// The sink copies all costs out during the call, since a group's readers may not be used after it
// returns.
Simulation Simulated(const TScenario& s, uint64_t seed, int64_t batch_count) {
  Simulation out;
  SimulateBatches(
      s, Xoshiro256(seed), batch_count,
      [&out](const BatchGroup& group) {
        ++out.groups;
        // Batches are numbered across the whole run, so the group's batch b lands at first + b.
        // All of the group's vectors are added before any span into them is taken.
        const std::size_t first = out.costs.size();
        for (std::size_t b = 0; b < group.costs.size(); ++b) {
          out.weeks.push_back(group.weeks[b]);
          out.costs.emplace_back(group.costs[b]->size());
        }
        // The group's batches read side by side in uneven pieces; every
        // count's cost alone must be the same.
        const std::size_t size = group.costs[0]->size();
        // Pieces grow by two and the last is cut to fit: 11 counts are read as 1, 3, 5 and 2. This
        // makes a reader resume at varying places.
        for (std::size_t start = 0, piece = 1; start < size; start += piece, piece += 2) {
          piece = std::min(piece, size - start);
          for (std::size_t b = 0; b < group.costs.size(); ++b) {
            group.costs[b]->Next(std::span(out.costs[first + b]).subspan(start, piece));
          }
        }
        for (std::size_t b = 0; b < group.costs.size(); ++b) {
          std::vector<__int128>& read = out.costs[first + b];
          for (std::size_t i = 0; i < size; ++i) EXPECT_TRUE(group.costs[b]->At(i) == read[i]) << i;
          // The reader has handed out all its counts by now, so even one more must throw. Next
          // checks this before filling, which leaves the collected costs untouched.
          EXPECT_THROW(group.costs[b]->Next(std::span(read).first(1)), std::logic_error);
          // Readers from a later count on give the same costs.
          for (const std::size_t from : {size / 2, size - 1}) {
            // The first reader is already used up here, so this also shows that From does not
            // depend on what has been read. The new reader counts from its own start: its index i
            // is index from + i of the first.
            const std::unique_ptr<BatchCosts> later = group.costs[b]->From(from);
            std::vector<__int128> rest(size - from);
            later->Next(rest);
            for (std::size_t i = 0; i < rest.size(); ++i) {
              EXPECT_TRUE(rest[i] == read[from + i] && later->At(i) == rest[i]) << from << "+" << i;
            }
          }
        }
      },
      out.splits);
  return out;
}

std::string Text(__int128 value) {
  char digits[48];
  char* p = digits + sizeof digits;
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the lowest 128-bit value from overflowing. The buffer is
  // ample: such a value has at most 39 digits and a sign.
  unsigned __int128 u = negative ? -static_cast<unsigned __int128>(value) : value;
  do {
    *--p = static_cast<char>('0' + static_cast<int>(u % 10));
    u /= 10;
  } while (u != 0);
  if (negative) *--p = '-';
  return std::string(p, digits + sizeof digits);
}

testing::AssertionResult Same(const Batches& got, const Batches& want) {
  if (got.weeks != want.weeks) return testing::AssertionFailure() << "weeks of the batches";
  for (std::size_t b = 0; b < want.costs.size(); ++b) {
    for (std::size_t i = 0; i < want.costs[b].size(); ++i) {
      if (got.costs[b].size() != want.costs[b].size() || got.costs[b][i] != want.costs[b][i]) {
        return testing::AssertionFailure()
               << "batch " << b << ", count " << i << ": " << Text(got.costs[b].at(i))
               << ", expected " << Text(want.costs[b][i]);
      }
    }
  }
  if (got.splits.size() != want.splits.size()) return testing::AssertionFailure() << "splits";
  for (std::size_t i = 0; i < want.splits.size(); ++i) {
    const TCountSplit &g = got.splits[i], &w = want.splits[i];
    const __int128 fields[][2] = {
        {g.DriverPay, w.DriverPay},     {g.HiredPay, w.HiredPay},
        {g.PenaltyPay, w.PenaltyPay},   {g.ServedPermanent, w.ServedPermanent},
        {g.ServedHired, w.ServedHired}, {g.Unserved, w.Unserved}};
    // Fields are reported from 1 in the order listed above, so "split field 3" is PenaltyPay.
    for (std::size_t f = 0; f < std::size(fields); ++f) {
      if (fields[f][0] != fields[f][1]) {
        return testing::AssertionFailure()
               << "count " << i << ", split field " << f + 1 << ": " << Text(fields[f][0])
               << ", expected " << Text(fields[f][1]);
      }
    }
  }
  return testing::AssertionSuccess();
}

TFreqTable RandomTable(Xoshiro256& dice, int min_entries, int max_entries) {
  TFreqTable table;
  // Draws whole tables anew until one has at least two indexes to draw from. Values run from -5 to
  // 14 and frequencies from -1 to 4, so an attempt can fall short.
  while (table.MaxIndex() <= 0) {
    table = TFreqTable();
    const int entries = min_entries + static_cast<int>(dice.Below(max_entries - min_entries + 1));
    for (int e = 0; e < entries; ++e) {
      table.Add(static_cast<int32_t>(dice.Below(20)) - 5, static_cast<int32_t>(dice.Below(6)) - 1);
    }
  }
  return table;
}

// Small tables with negative values and frequencies, negative costs, driver
// ranges around the demand values, batch counts that do and do not divide
// the weeks; and tables with too many pairs, priced count by count.
TEST(SimulateBatches, MatchesEveryCountPricedDayByDay) {
  Xoshiro256 dice(31);
  for (int n = 0; n < 120; ++n) {
    // Six of the 120 scenarios, n = 0, 20, ..., 100, get the wide tables.
    const bool many_pairs = n % 20 == 0;
    TScenario s;
    // 300 * 300 pairs are too many to count
    s.DemandTable = many_pairs ? RandomTable(dice, 300, 400) : RandomTable(dice, 1, 4);
    s.WeekdaySupply = many_pairs ? RandomTable(dice, 300, 400) : RandomTable(dice, 1, 4);
    s.WeekendSupply = RandomTable(dice, 1, 4);
    s.MinDrivers = static_cast<int32_t>(dice.Below(20)) - 8;
    // At least two and at most eleven counts, so the readers' later starting points are never
    // count 0.
    s.MaxDrivers = s.MinDrivers + 1 + static_cast<int32_t>(dice.Below(10));
    s.WeekCount = 1 + static_cast<int32_t>(dice.Below(12));
    s.DriverCost = static_cast<int32_t>(dice.Below(200)) - 60;
    s.HiredCost = static_cast<int32_t>(dice.Below(200)) - 60;
    s.PenaltyCost = static_cast<int32_t>(dice.Below(300)) - 60;
    // One seed serves all three batch counts, which therefore cut the same run in different ways:
    // whole, week by week, and at a random number of batches.
    const uint64_t seed = dice.Next();
    for (const int64_t batch_count :
         {int64_t{1}, int64_t{s.WeekCount}, 1 + static_cast<int64_t>(dice.Below(s.WeekCount))}) {
      SCOPED_TRACE(testing::Message() << "scenario " << n << ", " << batch_count << " batches");
      const Batches got = Simulated(s, seed, batch_count);
      // Stops the test on a mismatch, before the sums below index costs and splits that might be
      // short.
      ASSERT_TRUE(Same(got, Reference(s, seed, batch_count)));
      // The batches make up the run that RunSimulation prices.
      TDataTable data_table;
      RunSimulation(s, Xoshiro256(seed), data_table);
      for (std::size_t i = 0; i < data_table.size(); ++i) {
        __int128 sum = 0;
        for (const auto& costs : got.costs) sum += costs[i];
        EXPECT_TRUE(sum == data_table[i].TotalCost) << "count " << i;
        const TCountSplit& split = got.splits[i];
        EXPECT_TRUE(split.DriverPay + split.HiredPay + split.PenaltyPay == sum) << "count " << i;
      }
    }
  }
}

// Many short batches come in several groups, and so do a few very long
// ones, so that a long run's progress still moves; the costs are the same.
TEST(SimulateBatches, ComeInGroupsThatMakeUpTheRun) {
  const struct {
    int32_t weeks;
    int64_t batches;
  } cases[] = {{100, 100}, {200000, 3}};
  // A group holds at most 32 batches, so 100 batches of one week need at least four. The 200000
  // weeks split into 66667, 66667 and 66666, each above the 65536 weeks at which a group closes,
  // so each batch comes alone.
  for (const auto& c : cases) {
    TScenario s = ExampleScenario(c.weeks);
    // Five counts keep the reference affordable, as it prices 1.4 million days for each of them in
    // the long case.
    s.MinDrivers = 14;
    s.MaxDrivers = 18;
    SCOPED_TRACE(testing::Message() << c.weeks << " weeks, " << c.batches << " batches");
    const Simulation got = Simulated(s, 5, c.batches);
    EXPECT_GT(got.groups, 1u);
    EXPECT_TRUE(Same(got, Reference(s, 5, c.batches)));
  }
}

TEST(SimulateBatches, RejectsBatchCountsOutsideTheWeeks) {
  TScenario s;
  s.DemandTable.Add(1, 2);
  s.WeekdaySupply.Add(1, 2);
  s.WeekendSupply.Add(1, 2);
  s.MaxDrivers = 1;
  s.WeekCount = 3;
  std::vector<TCountSplit> splits;
  // The nearest values on either side of the allowed 1..3. The check comes before any drawing, so
  // the empty sink is not called.
  for (const int64_t batch_count : {int64_t{0}, int64_t{4}}) {
    EXPECT_THROW(SimulateBatches(
                     s, Xoshiro256(1), batch_count, [](const BatchGroup&) {}, splits),
                 std::invalid_argument)
        << batch_count;
  }
}

}  // namespace
