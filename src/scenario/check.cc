#include "scenario/check.h"

namespace {

// A day's own table, where given, is held to the rule of the others.
bool DayTablesDrawable(const TScenario& s) {
  for (const auto& table : s.DayDemand)
    if (table && table->MaxIndex() <= 0) return false;
  for (const auto& table : s.DaySupply)
    if (table && table->MaxIndex() <= 0) return false;
  return true;
}

}  // namespace

bool CheckScenario(const TScenario& s) {
  return s.DemandTable.MaxIndex() > 0 && s.WeekdaySupply.MaxIndex() > 0 &&
         s.WeekendSupply.MaxIndex() > 0 && s.MinDrivers < s.MaxDrivers && s.WeekCount > 0 &&
         DayTablesDrawable(s);
}
