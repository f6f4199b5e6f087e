// The scenario's settings, read once from the scenario file and then only
// read by the simulation and the report.
#ifndef STAFFPLAN_SIM_SCENARIO_H_
#define STAFFPLAN_SIM_SCENARIO_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "freq/freq_table.h"
#include "platform/cp1251.h"

struct TScenario {
  TFreqTable DemandTable;    // orders on one day
  TFreqTable WeekdaySupply;  // hired drivers available, Monday to Saturday
  TFreqTable WeekendSupply;  // hired drivers available on Sunday
  int32_t MinDrivers = 0;
  int32_t MaxDrivers = 0;
  int32_t WeekCount = 0;
  int32_t DriverCost = 0;      // one permanent driver for one day
  int32_t HiredCost = 0;       // one hired driver used for one day
  int32_t PenaltyCost = 0;     // one order nobody serves
  int32_t ShowTables = 1;      // 1 puts the weekly tables into the report
  std::string ReportFileName;  // windows-1251
  // A day's own tables, Monday first, where the scenario gives one; the other
  // days take DemandTable, and WeekdaySupply up to Saturday. Sunday's supply
  // is always WeekendSupply.
  std::array<std::optional<TFreqTable>, 7> DayDemand;
  std::array<std::optional<TFreqTable>, 6> DaySupply;

  const TFreqTable& DemandOn(int day) const {
    return DayDemand[day] ? *DayDemand[day] : DemandTable;
  }
  const TFreqTable& SupplyOn(int day) const {
    if (day >= 6) return WeekendSupply;
    return DaySupply[day] ? *DaySupply[day] : WeekdaySupply;
  }
  bool HasDayTables() const {
    for (const auto& t : DayDemand)
      if (t) return true;
    for (const auto& t : DaySupply)
      if (t) return true;
    return false;
  }
};

// The scenario file's sections and keys (windows-1251), in the order they are
// read; the summary file names the settings by the same keys.
namespace scenario_keys {
inline constexpr std::string_view kData = "DATA";
inline constexpr std::string_view kOptions = "OPTIONS";
inline constexpr std::string_view kDemand = "Ежедневный спрос"_cp;
inline constexpr std::string_view kWeekdaySupply = "Предложение в будни"_cp;
inline constexpr std::string_view kWeekendSupply = "Предложение в выходные"_cp;
inline constexpr std::string_view kMinDrivers = "Мин водителей"_cp;
inline constexpr std::string_view kMaxDrivers = "Макс водителей"_cp;
inline constexpr std::string_view kWeekCount = "Расчетных недель"_cp;
inline constexpr std::string_view kDriverCost = "Содержание водителя"_cp;
inline constexpr std::string_view kHiredCost = "Содержание наемника"_cp;
inline constexpr std::string_view kPenaltyCost = "Невыполненный заказ"_cp;
inline constexpr std::string_view kShowTables = "Выводить таблицы"_cp;
inline constexpr std::string_view kReportFileName = "Имя файла"_cp;
// A day's own tables, Monday first.
inline constexpr std::string_view kDayDemand[7] = {
    "Спрос в понедельник"_cp, "Спрос во вторник"_cp, "Спрос в среду"_cp,      "Спрос в четверг"_cp,
    "Спрос в пятницу"_cp,     "Спрос в субботу"_cp,  "Спрос в воскресенье"_cp};
inline constexpr std::string_view kDaySupply[6] = {
    "Предложение в понедельник"_cp, "Предложение во вторник"_cp, "Предложение в среду"_cp,
    "Предложение в четверг"_cp,     "Предложение в пятницу"_cp,  "Предложение в субботу"_cp};
}  // namespace scenario_keys

// A day's own table that the scenario gives, with its key.
struct TGivenDayTable {
  std::string_view Key;  // windows-1251
  const TFreqTable* Table = nullptr;
  bool Demand = true;  // else the hired drivers'
};

// The day tables the scenario gives: the demand ones Monday to Sunday, then
// the supply ones Monday to Saturday; none for a scenario of one table each.
inline std::vector<TGivenDayTable> GivenDayTables(const TScenario& s) {
  std::vector<TGivenDayTable> given;
  for (int day = 0; day < 7; ++day) {
    if (s.DayDemand[day]) given.push_back({scenario_keys::kDayDemand[day], &*s.DayDemand[day]});
  }
  for (int day = 0; day < 6; ++day) {
    if (s.DaySupply[day])
      given.push_back({scenario_keys::kDaySupply[day], &*s.DaySupply[day], false});
  }
  return given;
}

#endif  // STAFFPLAN_SIM_SCENARIO_H_
