// The simulation's results. Every computed value is 64-bit: costs of large
// scenarios leave the 32-bit range long before they become implausible.
#ifndef STAFFPLAN_SIM_RECORDS_H_
#define STAFFPLAN_SIM_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/checked.h"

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

// A driver count's totals: TotalCost and the averages that follow from it.
struct TDriverTotals {
  int32_t Drivers = 0;
  int64_t TotalCost = 0;
  int64_t AvgWeekCost = 0;  // TotalCost / WeekCount, to the nearest integer
  int64_t AvgDayCost = 0;   // TotalCost / (7 * WeekCount), to the nearest integer
};

inline TDriverTotals MakeTotals(int32_t drivers, int64_t total_cost, int32_t week_count) {
  // The sum of all day costs is the sum of the week costs.
  return {drivers, total_cost, DivRoundHalfEven(total_cost, week_count),
          DivRoundHalfEven(total_cost, int64_t{kDaysPerWeek} * week_count)};
}

// The totals of every driver count, in ascending order of Drivers. Only each
// count's TotalCost is stored, since the rest follows from it: a million
// counts then take 8 MB.
class TDataTable {
 public:
  TDataTable() = default;
  // An empty table for the counts from min_drivers on, over week_count weeks.
  TDataTable(int32_t min_drivers, int32_t week_count)
      : min_drivers_(min_drivers), week_count_(week_count) {}

  void reserve(std::size_t counts) { totals_.reserve(counts); }
  // The total of the next count.
  void Add(int64_t total_cost) { totals_.push_back(total_cost); }

  std::size_t size() const { return totals_.size(); }
  bool empty() const { return totals_.empty(); }
  TDriverTotals operator[](std::size_t i) const {
    return MakeTotals(static_cast<int32_t>(min_drivers_ + static_cast<int64_t>(i)), totals_[i],
                      week_count_);
  }
  TDriverTotals at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("no such driver count");
    return (*this)[i];
  }
  TDriverTotals front() const { return (*this)[0]; }

  class Iterator {
   public:
    Iterator(const TDataTable& table, std::size_t i) : table_(&table), i_(i) {}
    TDriverTotals operator*() const { return (*table_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const TDataTable* table_;
    std::size_t i_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  int32_t min_drivers_ = 0;
  int32_t week_count_ = 1;
  std::vector<int64_t> totals_;
};

#endif  // STAFFPLAN_SIM_RECORDS_H_
