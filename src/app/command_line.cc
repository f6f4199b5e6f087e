/*
 * Turns the program's arguments into an Options record and supplies the usage, version and help
 * texts. The parser walks the arguments once, looks each option up in a table, and either sets a
 * bool through a member pointer or passes the option's text to a setter. Setters check the text
 * before the parser moves on, and the first failure ends parsing with a message in the result's
 * error, which stays empty on success. A missing scenario path is not an error here; has_scenario
 * tells the caller.
 */
#include "app/command_line.h"

#include <string_view>

#include "app/diagnostics.h"

#ifndef STAFFPLAN_VERSION
#error "STAFFPLAN_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace {

// Stores an option's value; returns the usage error, or "" when fine.
using ValueSetter = std::string (*)(std::string_view name, const std::string& value,
                                    Options& options);

// Digits only, within 0..2^64-1.
std::optional<uint64_t> ParseSeed(std::string_view text) {
  // Without this test an empty text would skip the loop and pass as seed 0.
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap silently. At
    // 1844674407370955161 a next digit of 5 still fits and gives 2^64-1, while 6 lowers the bound
    // to 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Only text is lowered, and only its ASCII letters, so suffix must be given in lower case.
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  // Also keeps the subtraction below from wrapping around.
  if (text.size() < suffix.size()) return false;
  text.remove_prefix(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string SetSeed(std::string_view name, const std::string& value, Options& options) {
  options.seed = ParseSeed(value);
  if (options.seed) return "";
  return Cat({name, " needs a whole number from 0 to 18446744073709551615, not '", value, "'"});
}

std::string SetSummary(std::string_view name, const std::string& value, Options& options) {
  if (!EndsWithIgnoreCase(value, ".csv") && !EndsWithIgnoreCase(value, ".json")) {
    return Cat({name, " needs a file name ending in .csv or .json, not '", value, "'"});
  }
  options.summary_path = value;
  return "";
}

std::string SetHtml(std::string_view name, const std::string& value, Options& options) {
  if (value.empty()) return Cat({name, " needs a file name"});
  options.html_path = value;
  return "";
}

// A plain decimal from 0 to 100 with at most 9 decimals, as a fraction.
std::string SetTolerance(std::string_view name, const std::string& value, Options& options) {
  // The value so far is numerator / denominator, not reduced: "0.1" gives 1/10 and "0.10" gives
  // 10/100. Integers keep the percentage exact.
  int64_t numerator = 0, denominator = 1;
  // digits says that at least one digit was read, so "5." passes while "." and an empty value do
  // not.
  bool digits = false, point = false;
  for (const char c : value) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && numerator <= 100 * denominator && denominator < 1000000000) {
      numerator = numerator * 10 + (c - '0');
      if (point) denominator *= 10;
      digits = true;
    } else {
      // Clearing digits makes the check after the loop reject the value. A second point, a sign, a
      // tenth decimal, or a digit after the value has already passed 100 ends up here; the last
      // two also bound both integers well within 64 bits.
      digits = false;
      break;
    }
  }
  if (!digits || numerator > 100 * denominator) {
    return Cat({name, " needs a percentage from 0 to 100 (such as 0.1), not '", value, "'"});
  }
  options.tolerance_numerator = numerator;
  options.tolerance_denominator = denominator;
  return "";
}

// Exactly one of flag and set is non-null. The parser tests flag and otherwise calls set
// unchecked.
struct KnownOption {
  std::string_view short_name;  // empty: none
  std::string_view long_name;
  bool Options::*flag;  // set by an option without a value
  ValueSetter set;      // for an option with a value
};

// HelpText lists the options separately, so a change here needs one there too.
constexpr KnownOption kOptions[] = {
    {"-h", "--help", &Options::help, nullptr},       {"", "--version", &Options::version, nullptr},
    {"", "--check", &Options::check, nullptr},       {"-q", "--quiet", &Options::quiet, nullptr},
    {"-v", "--verbose", &Options::verbose, nullptr}, {"", "--seed", nullptr, SetSeed},
    {"", "--summary", nullptr, SetSummary},          {"", "--html", nullptr, SetHtml},
    {"", "--tolerance", nullptr, SetTolerance},
};

// Names must match whole: "-qv" is not "-q" with "-v", and long names cannot be shortened.
const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& known : kOptions) {
    if (name == known.long_name || (!known.short_name.empty() && name == known.short_name)) {
      return &known;
    }
  }
  return nullptr;
}

// An option is "-" followed by something; a lone "-" and "" are paths.
bool LooksLikeOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& options = result.options;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options_ended || !LooksLikeOption(arg)) {
      // An empty argument counts as a path, so the flag, not an empty scenario_path, marks that
      // one was given. Later paths are only collected as ignored.
      if (options.has_scenario) {
        options.ignored.push_back(arg);
      } else {
        options.has_scenario = true;
        options.scenario_path = arg;
      }
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // Only long options take "=value", split at the first "=": "--html=a=b" gives "a=b". With npos
    // the name is the whole argument, so "-q=1" is looked up as it stands and not found.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const KnownOption* known = FindOption(name);
    if (known == nullptr) {
      // An unknown option is an error only before the scenario path; after it, it is ignored,
      // while known options still take effect.
      if (options.has_scenario) {
        options.ignored.push_back(arg);
        continue;
      }
      result.error = Cat({"unknown option '", name, "'"});
      return result;
    }
    if (known->flag != nullptr) {
      if (equals != std::string::npos) {
        result.error = Cat({"option '", name, "' takes no value"});
        return result;
      }
      options.*(known->flag) = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Advancing i keeps the value from being read again as a path. It is taken even if it starts
      // with "-", so "--seed --quiet" fails on the seed "--quiet".
      value = argv[++i];
    } else {
      result.error = Cat({"option '", name, "' needs a value"});
      return result;
    }
    result.error = known->set(name, value, options);
    if (!result.error.empty()) return result;
  }
  return result;
}

constexpr std::string_view kUsage = "usage: staffplan [OPTIONS] SCENARIO.ini";

std::string UsageLine() {
  return std::string(kUsage) + " (staffplan --help lists the options)";
}

std::string VersionText() {
  // Literal concatenation, so the macro must expand to a quoted string.
  return "staffplan " STAFFPLAN_VERSION "\n";
}

std::string HelpText() {
  return std::string(kUsage) + R"(

Finds how many permanent drivers give the least total cost for the scenario
and writes an HTML report under the scenario's "Имя файла" (output.htm by
default); a rejected scenario gets a one-line error note there instead.
Diagnostics go to standard error as FILE:LINE: warning|error|note: MESSAGE.

Options (before or after SCENARIO.ini; -- ends them):
  -h, --help        print this help and exit
      --version     print the name and version and exit
      --check       read and judge the scenario and print every diagnostic;
                    create no file, simulate nothing
  -q, --quiet       print no warnings (errors stay)
  -v, --verbose     print the best count, its daily cost with a 95 % interval
                    and the seed on standard error, then the long-run optimum
                    (with --check: the long-run line alone, nothing simulated)
      --seed N      seed the random generator; the same scenario and seed give
                    the same report
      --summary FILE  write per-count statistics to FILE (.csv or .json)
      --html FILE   write a companion page with a chart to FILE (UTF-8 HTML)
      --tolerance PERCENT  counts within PERCENT of the long-run optimum's cost
                    are practically optimal (default 0.1; 0 to 100)

Exit status: 0 report written (--check: the scenario would run); 1 scenario
rejected, a table that does not convert, or another failure; 2 usage error.
)";
}
