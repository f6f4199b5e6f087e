// The scenario's settings, read once from the scenario file and then only
// read by the simulation and the report.
#ifndef STAFFPLAN_SIM_SCENARIO_H_
#define STAFFPLAN_SIM_SCENARIO_H_

#include <cstdint>
#include <string>
#include <string_view>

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
}  // namespace scenario_keys

#endif  // STAFFPLAN_SIM_SCENARIO_H_
