// A new scenario file for the user to edit: windows-1251 with CR LF, like
// the bundled example, every key present with a comment line above it that
// says what the key means and in which unit.
#ifndef STAFFPLAN_SCENARIO_SCENARIO_WRITER_H_
#define STAFFPLAN_SCENARIO_SCENARIO_WRITER_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/history_records.h"

struct ScenarioDraft {
  // Comment lines at the top, windows-1251, without their ";".
  std::vector<std::string> preface;
  DayCounts demand, weekday_supply, weekend_supply;
  // A day's own demand (0 Monday .. 6 Sunday), where it is split off; demand
  // then holds the other days alone.
  std::map<int32_t, DayCounts> day_demand;
  // The same for a weekday's hired drivers (0 Monday .. 5 Saturday).
  std::map<int32_t, DayCounts> day_supply;
  int32_t min_drivers = 0;
  int32_t max_drivers = 0;
  int32_t week_count = 0;
  // A comment line above the costs, windows-1251; empty: none.
  std::string costs_note;
  int32_t driver_cost = 0;
  int32_t hired_cost = 0;
  int32_t penalty_cost = 0;
  int32_t show_tables = 1;
  std::string report_file;  // windows-1251
};

// What examples/scenario.ini holds: its tables, driver range, weeks, costs
// and options. Without preface or notes.
ScenarioDraft ExampleDraft();

// "value-frequency" entries separated by TABs, values ascending.
std::string FreqTableText(const DayCounts& counts);

// The file's bytes.
std::string ScenarioFileText(const ScenarioDraft& draft);

// Reads the bytes back as the program reads a scenario file and judges them.
// Empty when the scenario is accepted and holds exactly the draft's values;
// otherwise what went wrong (UTF-8), which is a fault of the writer.
std::string ReadBackMismatch(std::string_view bytes, const ScenarioDraft& draft);

#endif  // STAFFPLAN_SCENARIO_SCENARIO_WRITER_H_
