#include "app/scenario_reader.h"

#include "freq/freq_text.h"
#include "platform/cp1251.h"

TScenario ReadScenario(const std::string& path) {
  const IniFile ini(path);
  return ReadScenario(ini);
}

TScenario ReadScenario(const IniFile& ini) {
  constexpr std::string_view kData = "DATA";
  constexpr std::string_view kOptions = "OPTIONS";
  TScenario s;
  s.DemandTable = ParseFreqTable(ini.ReadString(kData, "Ежедневный спрос"_cp, ""));
  s.WeekdaySupply = ParseFreqTable(ini.ReadString(kData, "Предложение в будни"_cp, ""));
  s.WeekendSupply = ParseFreqTable(ini.ReadString(kData, "Предложение в выходные"_cp, ""));
  s.MinDrivers = ini.ReadInteger(kData, "Мин водителей"_cp, 0);
  s.MaxDrivers = ini.ReadInteger(kData, "Макс водителей"_cp, 0);
  s.WeekCount = ini.ReadInteger(kData, "Расчетных недель"_cp, 0);
  s.DriverCost = ini.ReadInteger(kData, "Содержание водителя"_cp, 0);
  s.HiredCost = ini.ReadInteger(kData, "Содержание наемника"_cp, 0);
  s.PenaltyCost = ini.ReadInteger(kData, "Невыполненный заказ"_cp, 0);
  s.ShowTables = ini.ReadInteger(kOptions, "Выводить таблицы"_cp, 1);
  s.ReportFileName = ini.ReadString(kOptions, "Имя файла"_cp, "output.htm");
  return s;
}
