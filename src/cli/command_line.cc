/*
 * Turns argv into an Options value or a single usage error, without opening the files it names.
 * Each option is looked up in the table kOptions, whose entry holds either the bool to set or a
 * setter that checks and stores the value; setters and combination checks alike report success as
 * an empty string. Arguments are judged from left to right and the first error ends the parse,
 * while rules that join several options wait until the loop is over, so typing order does not
 * matter to them. The help text is written by hand and has to be kept in step with the table.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/cost_ranging.h"
#include "messages/diagnostics.h"
#include "messages/figures.h"
#include "platform/cp1251.h"
#include "platform/shown_text.h"
#include "records/resampling.h"
#include "sim/scenario.h"

#ifndef STAFFPLAN_VERSION
#error "STAFFPLAN_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace {

// Stores an option's value; returns the usage error, or "" when fine.
using ValueSetter = std::string (*)(std::string_view name, const std::string& value,
                                    Options& options);

// Digits only, within 0..2^64-1.
std::optional<uint64_t> ParseSeed(std::string_view text) {
  // Without this test the loop would not run and "--seed=" would pass as seed 0.
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, because unsigned arithmetic would wrap without a sign. After
    // 1844674407370955161 a further 5 passes, as (2^64-1-5)/10 is that same number, and gives
    // 2^64-1; a further 6 lowers the bound to 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Only A to Z in text are folded and suffix is compared as given, so callers must pass the suffix
// in lower case: "out.CSV" ends with ".csv". Bytes of letters outside ASCII are compared
// unchanged.
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text.remove_prefix(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string SetSeed(std::string_view name, const std::string& value, Options& options) {
  // Stored before it is checked, so a bad value leaves the seed unset; a later valid --seed
  // replaces an earlier one.
  options.seed = ParseSeed(value);
  if (options.seed) return "";
  return Format(Tr("{1} needs a whole number from 0 to 18446744073709551615, not '{2}'"), name,
                ShownText(value));
}

// A file of figures for other tools, written as CSV or JSON by its name.
std::string SetDataFile(std::string_view name, const std::string& value, std::string& path) {
  // Only the ending is judged; the name is kept as typed, capitals included. The target string is
  // passed in instead of Options so that --summary and --sweep can share the rule.
  if (!EndsWithIgnoreCase(value, ".csv") && !EndsWithIgnoreCase(value, ".json")) {
    return Format(Tr("{1} needs a file name ending in .csv or .json, not '{2}'"), name,
                  ShownText(value));
  }
  path = value;
  return "";
}

// The summary may also be a workbook.
std::string SetSummary(std::string_view name, const std::string& value, Options& options) {
  if (EndsWithIgnoreCase(value, ".xlsx")) {
    options.summary_path = value;
    return "";
  }
  // SetDataFile makes the same test, but its message would not mention .xlsx. Once this one has
  // passed, the call below cannot fail.
  if (!EndsWithIgnoreCase(value, ".csv") && !EndsWithIgnoreCase(value, ".json")) {
    return Format(Tr("{1} needs a file name ending in .csv, .json or .xlsx, not '{2}'"), name,
                  ShownText(value));
  }
  return SetDataFile(name, value, options.summary_path);
}

// The ending is free here, unlike that of the data files: "page.htm" is accepted and only an empty
// name is refused.
std::string SetHtml(std::string_view name, const std::string& value, Options& options) {
  if (value.empty()) return Format(Tr("{1} needs a file name"), name);
  options.html_path = value;
  return "";
}

// The match is exact, so "RU" is refused, while SetEncoding folds capitals. On an error the
// language set so far stays.
std::string SetLanguage(std::string_view name, const std::string& value, Options& options) {
  if (value == "ru") {
    options.language = Language::kRussian;
  } else if (value == "en") {
    options.language = Language::kEnglish;
  } else {
    return Format(Tr("{1} needs ru or en, not '{2}'"), name, ShownText(value));
  }
  return "";
}

// The names iconv and editors give the two encodings a scenario may be in.
std::string SetEncoding(std::string_view name, const std::string& value, Options& options) {
  std::string folded;
  for (const char c : value) folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  if (folded == "utf-8" || folded == "utf8") {
    options.encoding = TextEncoding::kUtf8;
  } else if (folded == "windows-1251" || folded == "cp1251") {
    options.encoding = TextEncoding::kCp1251;
  } else {
    return Format(Tr("{1} needs utf-8 or windows-1251, not '{2}'"), name, ShownText(value));
  }
  return "";
}

// A file named on the command line; the name may not be empty.
template <std::string Options::*path>
std::string SetPath(std::string_view name, const std::string& value, Options& options) {
  if (value.empty()) return Format(Tr("{1} needs a file name"), name);
  options.*path = value;
  return "";
}
// With the member to fill as a template argument, each instantiation is an ordinary function with
// the ValueSetter signature, so a plain function pointer in kOptions can hold it.
constexpr ValueSetter SetInit = SetPath<&Options::init_path>;
constexpr ValueSetter SetHistory = SetPath<&Options::history_path>;
constexpr ValueSetter SetBase = SetPath<&Options::base_path>;

// --init writes one scenario file and runs nothing; the options of a run
// would be silently lost with it, and its own options need it.
std::string CheckInitCombination(const Options& options) {
  // An empty init_path stands for "no --init", which is sound because SetPath refuses an empty
  // name. In this branch --history by itself is fine, since a run can be judged against it.
  if (options.init_path.empty()) {
    if (options.resamples && options.history_path.empty()) {
      return std::string(Tr("--resamples needs --history RECORDS"));
    }
    if (!options.base_path.empty()) {
      return std::string(Tr("--base needs --init FILE and --history RECORDS"));
    }
    if (options.encoding) return std::string(Tr("--encoding needs --init FILE"));
    return "";
  }
  if (!options.base_path.empty() && options.history_path.empty()) {
    return std::string(Tr("--base needs --history RECORDS"));
  }
  // The flag is tested and not the path, since an empty argument counts as a scenario path too.
  if (options.has_scenario) {
    return Format(Tr("--init writes a new scenario and runs none, so '{1}' is not wanted"),
                  ShownText(options.scenario_path));
  }
  // The rows are tried in this order and the first one given is named, so --seed together with
  // --check reports --check. A new option that only a run can use needs a row here, or --init
  // would accept it and do nothing with it.
  const struct {
    bool given;
    std::string_view name;
  } runs_only[] = {{options.check, "--check"},
                   {!options.summary_path.empty(), "--summary"},
                   {!options.html_path.empty(), "--html"},
                   {options.seed.has_value(), "--seed"},
                   {options.verbose, "--verbose"},
                   {!options.vary.empty(), "--vary"},
                   {!options.sweep_path.empty(), "--sweep"},
                   {options.max_unserved.has_value(), "--max-unserved"},
                   {options.resamples.has_value(), "--resamples"}};
  for (const auto& option : runs_only) {
    if (option.given)
      return Format(Tr("{1} belongs to a run and cannot go with --init"), option.name);
  }
  return "";
}

// A plain decimal from 0 to 100 with at most max_decimals decimals, kept
// exact; a decimal comma reads as the point, whatever the locale, since
// Russian writes one. The value only grows as digits are added, so one past 100 fails at
// once, before the numerator could overflow.
std::optional<TPercent> ParsePercentage(std::string_view text, int max_decimals) {
  // The fraction is built digit by digit and never reduced: "0.25" goes 0/1, 2/10, 25/100. With at
  // most nine decimals the numerator stays near 10^11 at the most, well inside 64 bits.
  TPercent p;
  bool digits = false, point = false;
  int decimals = 0;
  for (const char c : text) {
    // Only the first separator is taken here; a second one falls through to the digit test below
    // and fails, so "1,000.5" is refused and not read as a thousand.
    if ((c == '.' || c == ',') && !point) {
      point = true;
      continue;
    }
    // The decimals are counted inside the condition, which works because the count is reached only
    // for a digit after the point. With max_decimals 6, the seventh decimal of "1.0000001" ends
    // the parse.
    if (c < '0' || c > '9' || (point && ++decimals > max_decimals)) return std::nullopt;
    p.numerator = p.numerator * 10 + (c - '0');
    if (point) p.denominator *= 10;
    // Compared without division, so it is exact: "100.5" reaches 1005/10, and 1005 is above 1000.
    if (p.numerator > 100 * p.denominator) return std::nullopt;
    digits = true;
  }
  // Refuses "", "." and ",", which contain no digit, while "1." and ".5" pass.
  if (!digits) return std::nullopt;
  return p;
}

std::string SetTolerance(std::string_view name, const std::string& value, Options& options) {
  // Nine decimals are allowed here against six for --max-unserved. The parsed value is copied only
  // on success, so the default of 1/10 survives an error.
  const std::optional<TPercent> tolerance = ParsePercentage(value, 9);
  if (!tolerance) {
    return Format(Tr("{1} needs a percentage from 0 to 100 (such as 0.1), not '{2}'"), name,
                  ShownText(value));
  }
  options.tolerance = *tolerance;
  return "";
}

std::string SetResamples(std::string_view name, const std::string& value, Options& options) {
  const std::optional<uint64_t> n = ParseSeed(value);
  // The bounds are compared as unsigned numbers, so a value above the int64_t range is refused
  // here and the cast below cannot change the number.
  if (!n || *n < static_cast<uint64_t>(kFewestResamples) ||
      *n > static_cast<uint64_t>(kMostResamples)) {
    return Format(Tr("{1} needs a whole number from {2} to {3}, not '{4}'"), name,
                  InputFigure(kFewestResamples), InputFigure(kMostResamples), ShownText(value));
  }
  options.resamples = static_cast<int64_t>(*n);
  return "";
}

// A whole number of roubles a scenario could hold: within 32 bits, signed.
std::optional<int64_t> ParseRoubles(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Ten digits are enough for any 32-bit number and their largest value, 9999999999, fits in
  // int64_t, so the loop cannot overflow. The length counts leading zeros too, and a lone "-" is
  // refused as empty.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  // The range is tested after the sign is applied, because it is not symmetric: -2147483648 passes
  // and 2147483648 does not.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

// The cost a --vary key names: the short English name or the scenario's
// own key, as typed (UTF-8).
std::optional<TCostKind> CostNamed(std::string_view key) {
  using namespace scenario_keys;
  const struct {
    std::string_view name;
    std::string_view scenario_key;
    TCostKind cost;
  } kCosts[] = {{"driver-cost", kDriverCost, TCostKind::kDriver},
                {"hired-cost", kHiredCost, TCostKind::kHired},
                {"penalty", kPenaltyCost, TCostKind::kPenalty}};
  for (const auto& known : kCosts) {
    // The scenario's keys are held in windows-1251 while the argument is UTF-8, so the key is
    // converted before comparing. Both forms must match exactly, capitals included.
    if (key == known.name || key == cp1251::ToUtf8(known.scenario_key)) return known.cost;
  }
  return std::nullopt;
}

// KEY=FROM..TO[:STEP]; the step defaults to a hundredth of the span, to the
// nearest whole rouble and at least one.
std::string AddVary(std::string_view name, const std::string& value, Options& options) {
  const std::string_view text = value;
  const std::size_t equals = text.find('=');
  // The search for ".." starts at the equals sign, so dots inside the key are not taken for the
  // range. In "penalty=1000..9000:500" the equals sign is at 7, the dots at 12 and the colon at
  // 18.
  const std::size_t dots = text.find("..", equals == std::string_view::npos ? 0 : equals);
  if (equals == std::string_view::npos || dots == std::string_view::npos) {
    return Format(Tr("{1} needs KEY=FROM..TO[:STEP], not '{2}'"), name, ShownText(value));
  }
  const std::string_view key = text.substr(0, equals);
  const std::optional<TCostKind> cost = CostNamed(key);
  if (!cost) {
    return Format(Tr("{1}: unknown cost '{2}'; use driver-cost, hired-cost, penalty or the "
                     "scenario's key name"),
                  name, ShownText(key));
  }
  // Looked for after the dots only; a colon before them stays in FROM and is refused by
  // ParseRoubles. In the example TO starts at 14 and is 18-12-2 = 4 characters long, "9000".
  const std::size_t colon = text.find(':', dots);
  const std::string_view from_text = text.substr(equals + 1, dots - equals - 1);
  const std::string_view to_text = text.substr(
      dots + 2, colon == std::string_view::npos ? std::string_view::npos : colon - dots - 2);
  const std::optional<int64_t> from = ParseRoubles(from_text), to = ParseRoubles(to_text);
  if (!from || !to) {
    return Format(Tr("{1} {2}: FROM and TO must be whole numbers from -2147483648 to "
                     "2147483647, not '{3}' and '{4}'"),
                  name, key, ShownText(from_text), ShownText(to_text));
  }
  if (*from > *to) {
    return Format(Tr("{1} {2}: FROM {3} is above TO {4}"), name, key, ShownText(from_text),
                  ShownText(to_text));
  }
  // Adding 50 rounds to the nearest: a span of 1050 gives 1100/100 = 11. A span of 40 gives 90/100
  // = 0, which max raises to 1, since a step of 0 would never move on.
  int64_t step = std::max<int64_t>(1, (*to - *from + 50) / 100);
  if (colon != std::string_view::npos) {
    const std::string_view step_text = text.substr(colon + 1);
    const std::optional<int64_t> given = ParseRoubles(step_text);
    if (!given || *given < 1) {
      return Format(Tr("{1} {2}: STEP must be a whole number of at least 1, not '{3}'"), name, key,
                    ShownText(step_text));
    }
    step = *given;
  }
  // Axes are compared by cost and not by the key typed, so "penalty" and the scenario's own name
  // for it count as the same. This test comes before the limit of two, so a third --vary that
  // repeats a cost is reported as a repeat.
  for (const TSweepAxis& axis : options.vary) {
    if (axis.Cost == *cost) return Format(Tr("{1} names the cost '{2}' twice"), name, key);
  }
  if (options.vary.size() == 2) return Format(Tr("{1} may be given twice at most"), name);
  options.vary.push_back({*cost, *from, *to, step});
  return "";
}

std::string SetSweep(std::string_view name, const std::string& value, Options& options) {
  return SetDataFile(name, value, options.sweep_path);
}

std::string SetMaxUnserved(std::string_view name, const std::string& value, Options& options) {
  options.max_unserved = ParsePercentage(value, 6);
  if (options.max_unserved) return "";
  return Format(Tr("{1} needs a percentage from 0 to 100, not '{2}'"), name, ShownText(value));
}

// What the options given mean together.
std::string CheckTogether(const Options& options) {
  if (!options.sweep_path.empty() && options.vary.empty()) {
    return std::string(Tr("--sweep needs --vary"));
  }
  // The bounds are 32-bit and the step is at least 1, so an axis has at most 2^32 points and two
  // of them at most 2^64. With no axis the product stays 1 and passes.
  __int128 points = 1;  // two axes of 2^32 points each would not fit in 64 bits
  for (const TSweepAxis& axis : options.vary) points *= axis.Points();
  if (points > kMaxSweepPoints) {
    return Format(Tr("--vary asks for {1} points; {2} at most"), MessageInteger(points),
                  kMaxSweepPoints);
  }
  return "";
}

// One row per option. Exactly one of flag and set is filled: the parser takes a non-null flag as
// "no value" and calls set otherwise, without testing it. The long name must begin with "--",
// because Misspelt subtracts those two characters.
struct KnownOption {
  std::string_view short_name;  // empty: none
  std::string_view long_name;
  bool Options::*flag;  // set by an option without a value
  ValueSetter set;      // for an option with a value
};

// clang-format off
constexpr KnownOption kOptions[] = {
    {"-h", "--help", &Options::help, nullptr},
    {"", "--version", &Options::version, nullptr},
    {"", "--check", &Options::check, nullptr},
    {"-q", "--quiet", &Options::quiet, nullptr},
    {"-v", "--verbose", &Options::verbose, nullptr},
    {"", "--strict", &Options::strict, nullptr},
    {"", "--seed", nullptr, SetSeed},
    {"", "--summary", nullptr, SetSummary},
    {"", "--html", nullptr, SetHtml},
    {"", "--init", nullptr, SetInit},
    {"", "--history", nullptr, SetHistory},
    {"", "--resamples", nullptr, SetResamples},
    {"", "--base", nullptr, SetBase},
    {"", "--encoding", nullptr, SetEncoding},
    {"", "--lang", nullptr, SetLanguage},
    {"", "--tolerance", nullptr, SetTolerance},
    {"", "--vary", nullptr, AddVary},
    {"", "--sweep", nullptr, SetSweep},
    {"", "--max-unserved", nullptr, SetMaxUnserved},
};
// clang-format on

const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& known : kOptions) {
    // The test for an empty short name keeps "" from matching the first option that has none. The
    // pointer returned leads into the static table, so it stays valid.
    if (name == known.long_name || (!known.short_name.empty() && name == known.short_name)) {
      return &known;
    }
  }
  return nullptr;
}

// The short flags bundled in "-vq", or none when a letter is not one.
std::vector<const KnownOption*> BundledFlags(std::string_view name) {
  std::vector<const KnownOption*> flags;
  // Anything shorter than three characters is a single flag or nothing, and a second dash marks a
  // long name.
  if (name.size() < 3 || name[1] == '-') return flags;
  for (const char letter : name.substr(1)) {
    const KnownOption* known = FindOption(std::string{'-', letter});
    // One bad letter voids the whole bundle, so "-qz" sets nothing and is then treated as an
    // unknown option. An option that takes a value cannot be bundled either.
    if (known == nullptr || known->flag == nullptr) return {};
    flags.push_back(known);
  }
  return flags;
}

// The option a mistyped name most likely means: one edit away, or two for
// names of more than six letters, where two slips are as likely as one in
// a shorter name. Further than that a guess would be a wild one.
const KnownOption* Misspelt(std::string_view name) {
  const KnownOption* meant = nullptr;
  std::size_t closest = SIZE_MAX;
  for (const KnownOption& known : kOptions) {
    // The two dashes do not count as letters: "check" has 5 and allows one edit, "summary" has 7
    // and allows two.
    const std::size_t letters = known.long_name.size() - 2;
    const std::size_t distance = EditDistance(name, known.long_name);
    // The distance is taken over the whole name, so the missing dash of "-summary" counts as one
    // edit. On equal distances the earlier row of kOptions wins.
    if (distance <= (letters > 6 ? 2u : 1u) && distance < closest) {
      meant = &known;
      closest = distance;
    }
  }
  return meant;
}

// An option is "-" followed by something; a lone "-" and "" are paths.
bool LooksLikeOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

// On an error the options read so far stay in the result. A missing scenario path is not an error
// here; the caller learns of it from has_scenario.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& options = result.options;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options_ended || !LooksLikeOption(arg)) {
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
    // Split at the first equals sign, so "--html=a=b.html" gives the value "a=b.html". Without
    // one, equals is npos and name is the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const KnownOption* known = FindOption(name);
    if (known == nullptr) {
      // Bundles are tried before the spelling guess, so a valid "-vq" is never taken for a
      // mistyped name.
      const std::vector<const KnownOption*> flags = BundledFlags(name);
      if (!flags.empty()) {
        if (equals != std::string::npos) {
          // The last flag is named because the value is attached to it: "-vq=1" complains about
          // "-q".
          result.error = Format(Tr("option '{1}' takes no value"), flags.back()->short_name);
          return result;
        }
        for (const KnownOption* flag : flags) options.*(flag->flag) = true;
        continue;
      }
      const KnownOption* meant = Misspelt(name);
      // Only a name that resembles no option is set aside, and only once the path is known; the
      // whole argument is kept, its "=value" included.
      if (options.has_scenario && meant == nullptr) {
        options.ignored.push_back(arg);
        continue;
      }
      result.error = meant != nullptr ? Format(Tr("unknown option '{1}'; did you mean '{2}'?"),
                                               ShownText(name), meant->long_name)
                                      : Format(Tr("unknown option '{1}'"), ShownText(name));
      return result;
    }
    if (known->flag != nullptr) {
      if (equals != std::string::npos) {
        result.error = Format(Tr("option '{1}' takes no value"), name);
        return result;
      }
      options.*(known->flag) = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      // "--seed=" gives an empty value and not a missing one, so it is the setter that has to
      // refuse it.
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // The next argument is taken whatever it looks like, so in "--seed -1" the setter sees "-1",
      // and a "--" in this place would be a value too.
      value = argv[++i];
    } else {
      result.error = Format(Tr("option '{1}' needs a value"), name);
      return result;
    }
    result.error = known->set(name, value, options);
    if (!result.error.empty()) return result;
  }
  // The --init rules come first, so "--init" with "--sweep" alone is reported as belonging to a
  // run and not as lacking --vary.
  result.error = CheckInitCombination(options);
  if (result.error.empty()) result.error = CheckTogether(options);
  return result;
}

std::string UsageLine() {
  return std::string(
      Tr("usage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the options)"));
}

std::string VersionText() {
  // Adjacent literals are joined by the compiler, so STAFFPLAN_VERSION must expand to a string
  // literal. Unlike UsageLine, the text carries its own line end.
  return "staffplan " STAFFPLAN_VERSION "\n";
}

// One line an option, so that the help stays on one screen as options are
// added; the manual page says the rest.
std::string HelpText() {
  // The raw string opens on the first line of text and closes after a line end, so no blank line
  // is printed first and the output ends cleanly. The tests hold it to 25 lines of 80 characters
  // and compare its phrases with the manual page.
  return std::string(Tr(R"(usage: staffplan [OPTIONS] SCENARIO.ini

Finds the permanent-driver count of least total cost and writes the HTML
report named by the scenario's "Имя файла" (or, if rejected, an error note).

Options (before or after SCENARIO.ini; -- ends them):
  -h, --help        print this help and exit
      --version     print the name and version and exit
      --check       judge the scenario and print its diagnostics; write nothing
  -q, --quiet       print no warnings (errors stay)
  -v, --verbose     print the recommendation and how far each cost may move
      --strict      treat warnings as errors (status 1, no file touched)
      --seed N      seed the random generator (the same seed, the same report)
      --summary FILE  the summary of every count to FILE (.csv, .json or .xlsx)
      --html FILE   write a companion page with a chart to FILE (UTF-8 HTML)
      --init FILE   write a new scenario, exit; --encoding utf-8|windows-1251
      --history RECORDS  with --init: count the tables from a CSV of days;
                         with a scenario: judge its answer (--resamples N)
      --base SCENARIO    with --history: costs and options from SCENARIO
      --lang ru|en  messages in Russian or English (default: the system's)
      --tolerance P  practically optimal within P % of the optimum (0.1 or 0,1)
      --vary KEY=FROM..TO[:STEP]  sweep driver-cost, hired-cost or penalty
      --sweep FILE, --max-unserved P  the sweep to FILE; at most P % unserved
Exit status: 0 report written (--check: the scenario would run); 1 scenario
rejected, a table that does not convert, or another failure; 2 usage error.
)"));
}

// The views point into the static table and stay valid after the call. They follow its order, with
// a short name just before its long one.
std::vector<std::string_view> OptionNames() {
  std::vector<std::string_view> names;
  for (const KnownOption& known : kOptions) {
    if (!known.short_name.empty()) names.push_back(known.short_name);
    names.push_back(known.long_name);
  }
  return names;
}
