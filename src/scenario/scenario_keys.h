// The sections and keys of a scenario file, in the order they are read.
#ifndef STAFFPLAN_SCENARIO_SCENARIO_KEYS_H_
#define STAFFPLAN_SCENARIO_SCENARIO_KEYS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/scenario.h"

// Tells how a value is read: a table is text passed through ParseFreqTable, an integer falls back
// on the key's own default, and a text is taken as it stands.
enum class KeyKind { kTable, kInteger, kText };

// Holds views, not copies, so the texts behind section and name must outlive the key. The keys
// below take theirs from the constants of scenario_keys.
struct ScenarioKey {
  std::string_view section;
  std::string_view name;  // windows-1251
  KeyKind kind;
  // ReadScenario uses it for integer keys alone; the table and text keys hold 0 as a filler.
  int32_t default_value;  // for integer keys
};

inline constexpr std::string_view kDataSection = scenario_keys::kData;
inline constexpr std::string_view kOptionsSection = scenario_keys::kOptions;

inline constexpr ScenarioKey kDemandKey{kDataSection, scenario_keys::kDemand, KeyKind::kTable, 0};
inline constexpr ScenarioKey kWeekdaySupplyKey{kDataSection, scenario_keys::kWeekdaySupply,
                                               KeyKind::kTable, 0};
inline constexpr ScenarioKey kWeekendSupplyKey{kDataSection, scenario_keys::kWeekendSupply,
                                               KeyKind::kTable, 0};
inline constexpr ScenarioKey kMinDriversKey{kDataSection, scenario_keys::kMinDrivers,
                                            KeyKind::kInteger, 0};
inline constexpr ScenarioKey kMaxDriversKey{kDataSection, scenario_keys::kMaxDrivers,
                                            KeyKind::kInteger, 0};
inline constexpr ScenarioKey kWeekCountKey{kDataSection, scenario_keys::kWeekCount,
                                           KeyKind::kInteger, 0};
inline constexpr ScenarioKey kDriverCostKey{kDataSection, scenario_keys::kDriverCost,
                                            KeyKind::kInteger, 0};
inline constexpr ScenarioKey kHiredCostKey{kDataSection, scenario_keys::kHiredCost,
                                           KeyKind::kInteger, 0};
inline constexpr ScenarioKey kPenaltyCostKey{kDataSection, scenario_keys::kPenaltyCost,
                                             KeyKind::kInteger, 0};
// The one integer key whose default is not 0: without the key, or with a value that is not an
// integer, the setting is 1 and the weekly tables are written.
inline constexpr ScenarioKey kShowTablesKey{kOptionsSection, scenario_keys::kShowTables,
                                            KeyKind::kInteger, 1};
inline constexpr ScenarioKey kReportFileKey{kOptionsSection, scenario_keys::kReportFileName,
                                            KeyKind::kText, 0};
// Kept apart from kReportFileKey because default_value holds only a number; ReadScenario passes it
// when it reads that key.
inline constexpr std::string_view kDefaultReportFile = "output.htm";

// The tables of single days, read after the other keys, Monday first.
inline constexpr ScenarioKey DayDemandKey(int day) {
  // Takes day 0 to 6 and does not check it. In a constant such as the lists below, a day outside
  // the array does not compile.
  return {kDataSection, scenario_keys::kDayDemand[day], KeyKind::kTable, 0};
}
inline constexpr ScenarioKey DaySupplyKey(int day) {
  // Takes day 0 to 5, Monday to Saturday. Sunday has no supply key of its own.
  return {kDataSection, scenario_keys::kDaySupply[day], KeyKind::kTable, 0};
}

// Follows the order in which ReadScenario reads: eleven single keys, seven demand days, six supply
// days. A key added to the reader belongs here at the same place.
inline constexpr ScenarioKey kScenarioKeys[] = {
    kDemandKey,      kWeekdaySupplyKey, kWeekendSupplyKey, kMinDriversKey,  kMaxDriversKey,
    kWeekCountKey,   kDriverCostKey,    kHiredCostKey,     kPenaltyCostKey, kShowTablesKey,
    kReportFileKey,  DayDemandKey(0),   DayDemandKey(1),   DayDemandKey(2), DayDemandKey(3),
    DayDemandKey(4), DayDemandKey(5),   DayDemandKey(6),   DaySupplyKey(0), DaySupplyKey(1),
    DaySupplyKey(2), DaySupplyKey(3),   DaySupplyKey(4),   DaySupplyKey(5)};

// Every table key the scenario may give, the three of every scenario first.
inline constexpr std::size_t kTableKeyCount = 16;
// Three common tables, seven demand days and six supply days make 16. The size is fixed, so a
// longer list does not compile, but a shorter one would be filled up with keys of empty names;
// change the count together with the list.
inline constexpr ScenarioKey kTableKeys[kTableKeyCount] = {
    kDemandKey,      kWeekdaySupplyKey, kWeekendSupplyKey, DayDemandKey(0),
    DayDemandKey(1), DayDemandKey(2),   DayDemandKey(3),   DayDemandKey(4),
    DayDemandKey(5), DayDemandKey(6),   DaySupplyKey(0),   DaySupplyKey(1),
    DaySupplyKey(2), DaySupplyKey(3),   DaySupplyKey(4),   DaySupplyKey(5)};

#endif  // STAFFPLAN_SCENARIO_SCENARIO_KEYS_H_
