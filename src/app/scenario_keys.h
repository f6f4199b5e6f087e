// The sections and keys of a scenario file, in the order they are read.
#ifndef STAFFPLAN_APP_SCENARIO_KEYS_H_
#define STAFFPLAN_APP_SCENARIO_KEYS_H_

#include <cstdint>
#include <string_view>

#include "platform/cp1251.h"

// Tells how a key's value is to be read. Only kInteger gives default_value a meaning; the other
// kinds carry a 0 there as filler.
enum class KeyKind { kTable, kInteger, kText };

struct ScenarioKey {
  std::string_view section;
  std::string_view name;  // windows-1251
  KeyKind kind;
  int32_t default_value;  // for integer keys
};

inline constexpr std::string_view kDataSection = "DATA";
inline constexpr std::string_view kOptionsSection = "OPTIONS";

// Names are held in windows-1251, so a new key needs the _cp suffix too; a plain literal would
// keep the encoding of the source file.
inline constexpr ScenarioKey kDemandKey{kDataSection, "Ежедневный спрос"_cp, KeyKind::kTable, 0};
inline constexpr ScenarioKey kWeekdaySupplyKey{kDataSection, "Предложение в будни"_cp,
                                               KeyKind::kTable, 0};
inline constexpr ScenarioKey kWeekendSupplyKey{kDataSection, "Предложение в выходные"_cp,
                                               KeyKind::kTable, 0};
inline constexpr ScenarioKey kMinDriversKey{kDataSection, "Мин водителей"_cp, KeyKind::kInteger, 0};
inline constexpr ScenarioKey kMaxDriversKey{kDataSection, "Макс водителей"_cp, KeyKind::kInteger,
                                            0};
inline constexpr ScenarioKey kWeekCountKey{kDataSection, "Расчетных недель"_cp, KeyKind::kInteger,
                                           0};
inline constexpr ScenarioKey kDriverCostKey{kDataSection, "Содержание водителя"_cp,
                                            KeyKind::kInteger, 0};
inline constexpr ScenarioKey kHiredCostKey{kDataSection, "Содержание наемника"_cp,
                                           KeyKind::kInteger, 0};
inline constexpr ScenarioKey kPenaltyCostKey{kDataSection, "Невыполненный заказ"_cp,
                                             KeyKind::kInteger, 0};
// The one integer key whose default is not 0. SimulateAndReport writes the weekly tables only when
// the value is exactly 1, so the default turns them on.
inline constexpr ScenarioKey kShowTablesKey{kOptionsSection, "Выводить таблицы"_cp,
                                            KeyKind::kInteger, 1};
inline constexpr ScenarioKey kReportFileKey{kOptionsSection, "Имя файла"_cp, KeyKind::kText, 0};
// Kept apart from the key because default_value can hold only an integer.
inline constexpr std::string_view kDefaultReportFile = "output.htm";

// Holds copies of the keys above in reading order. A new key must be added here as well as
// defined, or code that walks this list will not know it.
inline constexpr ScenarioKey kScenarioKeys[] = {
    kDemandKey,      kWeekdaySupplyKey, kWeekendSupplyKey, kMinDriversKey,
    kMaxDriversKey,  kWeekCountKey,     kDriverCostKey,    kHiredCostKey,
    kPenaltyCostKey, kShowTablesKey,    kReportFileKey};

#endif  // STAFFPLAN_APP_SCENARIO_KEYS_H_
