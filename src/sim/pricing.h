// The one rule that prices days: permanent drivers are paid whatever the
// day, hired drivers for the orders they serve, and every order nobody
// serves costs the penalty. It is linear in its arguments, so it prices
// one day, the sums of a run's days and the weighted sums of the long-run
// analysis alike, in whatever number type the caller sums in.
#ifndef STAFFPLAN_SIM_PRICING_H_
#define STAFFPLAN_SIM_PRICING_H_

#include <cstdint>

#include "sim/scenario.h"

// What one unit of each kind costs; the scenario's, or any others.
struct TUnitCosts {
  int64_t Driver = 0;   // a permanent driver for a day
  int64_t Hired = 0;    // a hired driver used for a day
  int64_t Penalty = 0;  // an order nobody serves
};

inline TUnitCosts CostsOf(const TScenario& s) {
  return {s.DriverCost, s.HiredCost, s.PenaltyCost};
}

// Money and orders over some days, in the number type T.
template <class T>
struct TPriced {
  T DriverPay{};
  T HiredPay{};
  T PenaltyPay{};
  T ServedPermanent{};
  T ServedHired{};
  T Unserved{};
  T Cost() const { return DriverPay + HiredPay + PenaltyPay; }
};

// days: the number (or total weight) of the days; the other sums are over
// the same days: Demand, Shortage = max(Demand - drivers, 0) and Unserved.
// The hired drivers serve Shortage - Unserved, the permanent ones the rest.
template <class T>
TPriced<T> PriceSums(const TUnitCosts& costs, T days, T demand_sum, T drivers, T shortage,
                     T unserved) {
  const T hired = shortage - unserved;
  return {days * drivers * T(costs.Driver),
          hired * T(costs.Hired),
          unserved * T(costs.Penalty),
          demand_sum - shortage,
          hired,
          unserved};
}

#endif  // STAFFPLAN_SIM_PRICING_H_
