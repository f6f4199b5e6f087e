// What is wrong with a scenario file, and where: the findings behind the
// warnings, the reasons of a rejection and the context of a table that does
// not convert. Each takes the file name as the user wrote it.
#ifndef STAFFPLAN_SCENARIO_SCENARIO_DIAGNOSTICS_H_
#define STAFFPLAN_SCENARIO_SCENARIO_DIAGNOSTICS_H_

#include <string>
#include <vector>

#include "messages/diagnostics.h"
#include "platform/ini_file.h"
#include "sim/scenario.h"

// Warnings, in the order of the file's lines: what the reading skips or
// reads differently from what the text seems to say.
std::vector<Diagnostic> LintScenario(const IniFile& ini, const std::string& file);

// For the first table in reading order that does not convert: a note naming
// its key and the entry, with a hint when the cause is a common one. Empty
// when every table converts.
std::vector<Diagnostic> ExplainBadTable(const IniFile& ini, const std::string& file);

// One error per acceptance rule that the scenario fails, saying what was
// read and where from. unreadable is the system's reason when the file
// could not be read (then that is the one error).
std::vector<Diagnostic> ExplainRejection(const IniFile& ini, const TScenario& scenario,
                                         const std::string& file, const std::string& unreadable);

#endif  // STAFFPLAN_SCENARIO_SCENARIO_DIAGNOSTICS_H_
