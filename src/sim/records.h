// The simulation's results. Every computed value is 64-bit: costs of large
// scenarios leave the 32-bit range long before they become implausible.
#ifndef STAFFPLAN_SIM_RECORDS_H_
#define STAFFPLAN_SIM_RECORDS_H_

#include <cstdint>
#include <vector>

// One simulated day for one driver count. The draws come first; the two
// looked-up values stay 32-bit as the tables hold them.
struct TDayRecord {
  int64_t DemandIndex = 0;  // draw into the demand table
  int64_t SupplyIndex = 0;  // draw into the day's supply table
  int32_t Demand = 0;       // orders of the day
  int32_t Supply = 0;       // hired drivers available
  // What each driver count computes, side by side so it is stored at once.
  int64_t Shortage = 0;   // orders the permanent drivers cannot serve
  int64_t HiredUsed = 0;  // hired drivers used
  int64_t Unserved = 0;   // orders nobody serves
  int64_t DriverPay = 0;
  int64_t HiredPay = 0;
  int64_t PenaltyPay = 0;
  int64_t DayCost = 0;
};

inline constexpr int kDaysPerWeek = 7;
inline constexpr int kSunday = 6;

struct TWeekRecord {
  TDayRecord Days[kDaysPerWeek];  // Monday first
  int64_t WeekCost = 0;
  int64_t AvgDayCost = 0;  // WeekCost / 7, to the nearest integer
};

// What is kept of every driver count once its weeks are passed on.
struct TDriverTotals {
  int32_t Drivers = 0;
  int64_t TotalCost = 0;
  int64_t AvgWeekCost = 0;  // TotalCost / WeekCount, to the nearest integer
  int64_t AvgDayCost = 0;   // TotalCost / (7 * WeekCount), to the nearest integer
};

// One driver count with its simulated weeks.
struct TDriverTable : TDriverTotals {
  std::vector<TWeekRecord> Weeks;
};

// The totals of every driver count, in ascending order of Drivers.
using TDataTable = std::vector<TDriverTotals>;

#endif  // STAFFPLAN_SIM_RECORDS_H_
