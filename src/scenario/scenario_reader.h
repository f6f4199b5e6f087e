// The scenario room: the eleven keys, reading a scenario file into a
// TScenario, judging it (errors, warnings and notes with their lines), and
// writing a new one (--init). It stands on records, analysis, sim, freq,
// messages and platform, and knows nothing of the command line or outputs.
#ifndef STAFFPLAN_SCENARIO_SCENARIO_READER_H_
#define STAFFPLAN_SCENARIO_SCENARIO_READER_H_

#include <string>

#include "platform/ini_file.h"
#include "sim/scenario.h"

// Reads the eleven keys in their fixed order; each table is built as soon
// as its text is read, so the first bad table in that order is the one
// reported. Missing file, section or key all give defaults; a bad table
// number raises ConvertError.
TScenario ReadScenario(const std::string& path);
TScenario ReadScenario(const IniFile& ini);

#endif  // STAFFPLAN_SCENARIO_SCENARIO_READER_H_
