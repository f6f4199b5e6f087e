// The sections and keys of a scenario file, in the order they are read.
#ifndef STAFFPLAN_SCENARIO_SCENARIO_KEYS_H_
#define STAFFPLAN_SCENARIO_SCENARIO_KEYS_H_

#include <cstdint>
#include <string_view>

#include "sim/scenario.h"

enum class KeyKind { kTable, kInteger, kText };

struct ScenarioKey {
  std::string_view section;
  std::string_view name;  // windows-1251
  KeyKind kind;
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
inline constexpr ScenarioKey kShowTablesKey{kOptionsSection, scenario_keys::kShowTables,
                                            KeyKind::kInteger, 1};
inline constexpr ScenarioKey kReportFileKey{kOptionsSection, scenario_keys::kReportFileName,
                                            KeyKind::kText, 0};
inline constexpr std::string_view kDefaultReportFile = "output.htm";

inline constexpr ScenarioKey kScenarioKeys[] = {
    kDemandKey,      kWeekdaySupplyKey, kWeekendSupplyKey, kMinDriversKey,
    kMaxDriversKey,  kWeekCountKey,     kDriverCostKey,    kHiredCostKey,
    kPenaltyCostKey, kShowTablesKey,    kReportFileKey};

#endif  // STAFFPLAN_SCENARIO_SCENARIO_KEYS_H_
