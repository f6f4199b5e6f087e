/*
 * Turns ini text into a TScenario: the path overload opens the file and hands it to the other one,
 * which fills the fields key by key and lets a ConvertError from a table pass to the caller, so no
 * half-filled scenario is returned.
 */
#include "app/scenario_reader.h"

#include "freq/freq_text.h"

TScenario ReadScenario(const std::string& path) {
  const IniFile ini(path);
  return ReadScenario(ini);
}

TScenario ReadScenario(const IniFile& ini) {
  using namespace scenario_keys;
  TScenario s;
  s.DemandTable = ParseFreqTable(ini.ReadString(kData, kDemand, ""));
  s.WeekdaySupply = ParseFreqTable(ini.ReadString(kData, kWeekdaySupply, ""));
  s.WeekendSupply = ParseFreqTable(ini.ReadString(kData, kWeekendSupply, ""));
  s.MinDrivers = ini.ReadInteger(kData, kMinDrivers, 0);
  s.MaxDrivers = ini.ReadInteger(kData, kMaxDrivers, 0);
  s.WeekCount = ini.ReadInteger(kData, kWeekCount, 0);
  s.DriverCost = ini.ReadInteger(kData, kDriverCost, 0);
  s.HiredCost = ini.ReadInteger(kData, kHiredCost, 0);
  s.PenaltyCost = ini.ReadInteger(kData, kPenaltyCost, 0);
  // Tables are on by default: text that is no number, such as "да", also gives 1.
  s.ShowTables = ini.ReadInteger(kOptions, kShowTables, 1);
  s.ReportFileName = ini.ReadString(kOptions, kReportFileName, "output.htm");
  return s;
}
