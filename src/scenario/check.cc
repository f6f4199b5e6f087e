#include "scenario/check.h"

bool CheckScenario(const TScenario& s) {
  return s.DemandTable.MaxIndex() > 0 && s.WeekdaySupply.MaxIndex() > 0 &&
         s.WeekendSupply.MaxIndex() > 0 && s.MinDrivers < s.MaxDrivers && s.WeekCount > 0;
}
