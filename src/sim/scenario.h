// The scenario's settings, read once from the scenario file and then only
// read by the simulation and the report.
#ifndef STAFFPLAN_SIM_SCENARIO_H_
#define STAFFPLAN_SIM_SCENARIO_H_

#include <cstdint>
#include <string>

#include "freq/freq_table.h"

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

#endif  // STAFFPLAN_SIM_SCENARIO_H_
