/*
 * Turns a scenario file into a TScenario, taking each section, name and integer default from the
 * key constants. It converts values but applies no acceptance rule, so absent keys simply leave
 * empty tables and default numbers. Reading by path loads the file and hands over to the reading
 * of an IniFile.
 */
#include "scenario/scenario_reader.h"

#include "freq/freq_text.h"
#include "scenario/scenario_keys.h"

TScenario ReadScenario(const std::string& path) {
  const IniFile ini(path);
  return ReadScenario(ini);
}

TScenario ReadScenario(const IniFile& ini) {
  const auto text = [&ini](const ScenarioKey& key, std::string_view default_value) {
    return ini.ReadString(key.section, key.name, default_value);
  };
  const auto integer = [&ini](const ScenarioKey& key) {
    return ini.ReadInteger(key.section, key.name, key.default_value);
  };
  TScenario s;
  s.DemandTable = ParseFreqTable(text(kDemandKey, ""));
  s.WeekdaySupply = ParseFreqTable(text(kWeekdaySupplyKey, ""));
  s.WeekendSupply = ParseFreqTable(text(kWeekendSupplyKey, ""));
  s.MinDrivers = integer(kMinDriversKey);
  s.MaxDrivers = integer(kMaxDriversKey);
  s.WeekCount = integer(kWeekCountKey);
  s.DriverCost = integer(kDriverCostKey);
  s.HiredCost = integer(kHiredCostKey);
  s.PenaltyCost = integer(kPenaltyCostKey);
  s.ShowTables = integer(kShowTablesKey);
  s.ReportFileName = text(kReportFileKey, kDefaultReportFile);
  // A day's key counts only where it is given, so that a scenario without
  // them reads as a scenario of one table each, whatever the days.
  const auto day_table = [&ini](const ScenarioKey& key) -> std::optional<TFreqTable> {
    // Lookup tells an absent key from an empty one: "Спрос в воскресенье=" gives an empty table,
    // which is rejected later, not nullopt.
    if (!ini.Lookup(key.section, key.name)) return std::nullopt;
    return ParseFreqTable(ini.ReadString(key.section, key.name, ""));
  };
  for (int day = 0; day < 7; ++day) s.DayDemand[day] = day_table(DayDemandKey(day));
  // Six days, as Sunday has no supply key.
  for (int day = 0; day < 6; ++day) s.DaySupply[day] = day_table(DaySupplyKey(day));
  return s;
}
