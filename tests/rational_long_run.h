// The long run done the long way, in exact rationals: every pair of a
// demand value and a supply value weighed by its share of the draw indices,
// each day priced from its definition. Slow, but with nothing in common
// with the analysis' sweep or its integer numerators.
#ifndef STAFFPLAN_TESTS_RATIONAL_LONG_RUN_H_
#define STAFFPLAN_TESTS_RATIONAL_LONG_RUN_H_

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/scenario.h"

using Rational = boost::multiprecision::cpp_rational;
using BigInt = boost::multiprecision::cpp_int;

// Unit costs of any size, for costs far outside 32 bits.
struct RationalCosts {
  Rational driver, hired, penalty;
};
RationalCosts CostsOfScenario(const TScenario& s);

// One count's expected day: its cost and the orders each kind of driver
// serves, and nobody.
struct RationalDay {
  Rational cost, permanent, hired, unserved;
};
RationalDay ExpectedDay(const TScenario& s, const RationalCosts& costs, int64_t drivers);

// The variance of one count's week (7 independent days), or of its week's
// cost minus that of the count minus on the same days.
Rational WeekVariance(const TScenario& s, const RationalCosts& costs, int64_t drivers,
                      std::optional<int64_t> minus);

// The expected day of every count of MinDrivers..MaxDrivers.
std::vector<RationalDay> ExpectedDays(const TScenario& s, const RationalCosts& costs);

// The least cost's count, the smaller on a tie.
int64_t RationalOptimum(const TScenario& s, const std::vector<RationalDay>& days);

// The counts within percent / 100 of the optimum's |cost|.
std::vector<int64_t> RationalPracticallyOptimal(const TScenario& s,
                                                const std::vector<RationalDay>& days,
                                                const Rational& percent);

// The whole values of one unit cost (0 driver, 1 hired, 2 penalty), the
// others as in costs, at which count `best` stays the optimum; an empty end
// is open.
struct RationalRange {
  std::optional<BigInt> low, high;
};
RationalRange RationalCostRange(const TScenario& s, const RationalCosts& costs, int kind,
                                int64_t best);

// x to the given decimals, half to even, trailing zeros dropped.
std::string RoundedText(const Rational& x, int decimals);

#endif  // STAFFPLAN_TESTS_RATIONAL_LONG_RUN_H_
