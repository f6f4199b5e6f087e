// The files a run writes, and the names that must not meet: an output
// written over the scenario, or two outputs on one file, would lose one of
// them without a word. Both are refused before anything is touched.
#ifndef STAFFPLAN_CLI_OUTPUT_NAMES_H_
#define STAFFPLAN_CLI_OUTPUT_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

// An output file named on the command line.
struct NamedOutput {
  std::string_view option;  // "--summary"
  std::string path;         // UTF-8, as typed
};

// The outputs given, in the order the run writes them.
std::vector<NamedOutput> CommandLineOutputs(const Options& options);

// The usage error when two outputs of the command line are one file, or
// one is the scenario file; "" when there is none.
std::string CommandLineClash(const Options& options);

// When the report's name (windows-1251, from the scenario) reaches the
// scenario file or an output of the command line: which one, as in "the
// scenario file" or "the --html file".
struct ReportClash {
  std::string name;         // the report's, UTF-8, up to a NUL as the system takes it
  std::string full_path;    // the report's, windows-1251, for the failure
  std::string with;         // empty: no clash
  std::string_view option;  // the output's option; empty for the scenario file
};
ReportClash FindReportClash(const Options& options, std::string_view report_name);

#endif  // STAFFPLAN_CLI_OUTPUT_NAMES_H_
