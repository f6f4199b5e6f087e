// The command line: staffplan [OPTIONS] SCENARIO.ini
#ifndef STAFFPLAN_CLI_COMMAND_LINE_H_
#define STAFFPLAN_CLI_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/cost_sweep.h"
#include "analysis/percent.h"
#include "platform/text_decode.h"
#include "platform/translation.h"

struct Options {
  bool help = false;
  bool version = false;
  bool check = false;  // judge the scenario, write nothing
  bool quiet = false;  // no warnings
  bool verbose = false;
  bool strict = false;  // any warning ends the run before a file is touched
  std::optional<uint64_t> seed;
  std::optional<Language> language;  // unset: the system's
  std::string summary_path;          // empty: none
  std::string html_path;             // empty: none
  // --init: write a new scenario file there instead of running one; its
  // tables from the records, its costs and options from the base scenario.
  std::string init_path;     // empty: none
  std::string history_path;  // empty: none
  std::string base_path;     // empty: none
  // --encoding: the new scenario's; unset: the one the system's locale says.
  std::optional<TextEncoding> encoding;
  // --resamples: how many resampled histories judge a run's answer against
  // its --history; unset: the default.
  std::optional<int64_t> resamples;
  // --tolerance, 0..100; 0.1 by default.
  TPercent tolerance{1, 10};
  std::vector<TSweepAxis> vary;  // at most two, of different costs
  std::string sweep_path;        // empty: none; needs vary
  // The largest expected share of unserved orders asked for.
  std::optional<TPercent> max_unserved;
  bool has_scenario = false;
  std::string scenario_path;  // may be empty even when given
  // Arguments after the scenario path that mean nothing to the program;
  // they are ignored, and named in a warning.
  std::vector<std::string> ignored;
};

struct CommandLine {
  Options options;
  std::string error;  // not empty: a usage error, exit status 2
};

// Options are recognised before and after the scenario path; "--" ends
// them. The first argument that is not an option (the empty one included)
// is the scenario path. Short flags may be bundled ("-vq"). An unknown
// option before the path is a usage error; after it, it is ignored, unless
// it is a typing mistake away from a known option, which is a usage error
// too: a request dropped without a word would be worse.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// One line, without its line end.
std::string UsageLine();
std::string HelpText();
// "staffplan 1.0.0"
std::string VersionText();

// Every option's names, short ones included, as the parser knows them.
std::vector<std::string_view> OptionNames();

#endif  // STAFFPLAN_CLI_COMMAND_LINE_H_
