/*
 * Checks the command line at two levels. Parse feeds argument lists straight to ParseCommandLine
 * and compares the options or the error text it hands back. The later tests run the program itself
 * in a fresh directory and compare exit status, both output streams and the files left behind. The
 * last test holds the help text and the manual page to the same wording, after Flatten has removed
 * their differences in layout.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

using Args = std::vector<std::string>;

// Builds an argv with a program name in front, so that the arguments under test start at index 1
// as in a real call. The pointers lead into args, which must stay unchanged until the parse
// returns. No null pointer ends the array, so the count alone bounds it.
CommandLine Parse(const Args& args) {
  std::vector<const char*> argv = {"staffplan"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Each row of the table must parse without an error and yield a path. The empty argument shows why
// has_scenario exists beside scenario_path: the path is "" there, yet a scenario was named.
TEST(ParseCommandLine, PathAndOptionsInAnyOrder) {
  struct Case {
    const char* name;
    Args args;
    std::string path;
    bool check;
    bool quiet;
    Args ignored;
  };
  // The first argument that is not an option becomes the path, and later ones go to ignored in
  // their order. A "--" is itself dropped: in {"s.ini", "--", "-q"} only "-q" is kept aside and
  // quiet stays false.
  const Case cases[] = {
      {"path alone", {"s.ini"}, "s.ini", false, false, {}},
      {"options before", {"--check", "-q", "s.ini"}, "s.ini", true, true, {}},
      {"options after", {"s.ini", "--quiet", "--check"}, "s.ini", true, true, {}},
      {"an empty argument is a path", {"", "--check"}, "", true, false, {}},
      {"a lone dash is a path", {"-"}, "-", false, false, {}},
      {"-- ends the options", {"--", "--check"}, "--check", false, false, {}},
      {"after the path, unknown arguments are kept aside",
       {"s.ini", "more.ini", "--bogus", "-x"},
       "s.ini",
       false,
       false,
       {"more.ini", "--bogus", "-x"}},
      {"after --, options are arguments", {"s.ini", "--", "-q"}, "s.ini", false, false, {"-q"}},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    EXPECT_EQ(got.error, "") << c.name;
    EXPECT_TRUE(got.options.has_scenario) << c.name;
    EXPECT_EQ(got.options.scenario_path, c.path) << c.name;
    EXPECT_EQ(got.options.check, c.check) << c.name;
    EXPECT_EQ(got.options.quiet, c.quiet) << c.name;
    EXPECT_EQ(got.options.ignored, c.ignored) << c.name;
  }
  // Options alone do not count as a path, so has_scenario must stay false with "--check" as well
  // as with no arguments.
  EXPECT_FALSE(Parse({}).options.has_scenario);
  EXPECT_FALSE(Parse({"--check"}).options.has_scenario);
}

TEST(ParseCommandLine, OptionsWithValues) {
  // A value may follow as the next argument or after an equals sign, and both forms must give the
  // same kind of result.
  EXPECT_EQ(Parse({"--seed", "42", "s.ini"}).options.seed, 42u);
  // The largest seed that fits 64 bits must pass; the table of usage errors holds the number one
  // above it, which must fail.
  EXPECT_EQ(Parse({"--seed=18446744073709551615"}).options.seed, UINT64_MAX);
  EXPECT_EQ(Parse({"s.ini", "--seed=0"}).options.seed, 0u);
  // No seed must differ from seed 0, because Run draws a seed from the clock only when the option
  // is absent.
  EXPECT_FALSE(Parse({"s.ini"}).options.seed.has_value());
  // The file ending is matched without regard to case, while the path itself keeps its capitals.
  EXPECT_EQ(Parse({"--summary", "out.CSV"}).options.summary_path, "out.CSV");
  EXPECT_EQ(Parse({"--summary=stats.json"}).options.summary_path, "stats.json");
  EXPECT_EQ(Parse({"--html", "page.htm"}).options.html_path, "page.htm");
  // Only the first equals sign separates the option from its value, so "--html=a=b.html" names the
  // file "a=b.html".
  EXPECT_EQ(Parse({"--html=a=b.html"}).options.html_path, "a=b.html");
  // Neither --help nor --version ends the parse: all three flags must be set together, and the
  // caller decides which one counts.
  const Options verbose = Parse({"-v", "--help", "--version"}).options;
  EXPECT_TRUE(verbose.verbose && verbose.help && verbose.version);
}

TEST(ParseCommandLine, UsageErrors) {
  struct Case {
    Args args;
    const char* error;
  };
  // These rows pin the exact wording of each message. Short options cannot be joined, so "-qv" is
  // unknown as a whole. An option at the end of the line lacks its value, whereas "--seed=" has an
  // empty one and fails the number check instead. The blank in "--seed= 1" is not skipped.
  const Case cases[] = {
      {{"--chek", "s.ini"}, "unknown option '--chek'"},
      {{"-qv"}, "unknown option '-qv'"},
      {{"--check=yes"}, "option '--check' takes no value"},
      {{"--seed"}, "option '--seed' needs a value"},
      {{"s.ini", "--summary"}, "option '--summary' needs a value"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed=18446744073709551616"},
       "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{"--seed= 1"}, "--seed needs a whole number from 0 to 18446744073709551615, not ' 1'"},
      {{"--seed="}, "--seed needs a whole number from 0 to 18446744073709551615, not ''"},
      {{"--summary", "stats.txt"},
       "--summary needs a file name ending in .csv or .json, not 'stats.txt'"},
      {{"--summary=csv"}, "--summary needs a file name ending in .csv or .json, not 'csv'"},
      {{"--html="}, "--html needs a file name"},
      // A known option after the path is still an option, and checked.
      {{"s.ini", "--seed=x"},
       "--seed needs a whole number from 0 to 18446744073709551615, not 'x'"},
  };
  // The first argument labels a failing row, so a row needs at least one argument.
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args[0];
}

// Options that stop before any scenario is read: nothing is created, and
// only --help and --version write to standard output.
TEST(CommandLine, HelpVersionAndUsageErrorsTouchNoFile) {
  struct Case {
    Args args;
    int status;
    bool help_out;    // standard output holds the help
    const char* out;  // otherwise this
    const char* err;
  };
  const char* usage_line =
      "usage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the options)\n";
  // Kept in a named string because the table below holds only a pointer to its characters; it must
  // outlive the loop.
  const std::string bad_option =
      std::string("staffplan: error: unknown option '--bogus'\n") + usage_line;
  const Case cases[] = {
      {{"--help"}, 0, true, "", ""},
      {{"-h", "scenario.ini"}, 0, true, "", ""},
      {{"scenario.ini", "--help"}, 0, true, "", ""},
      {{"--version"}, 0, false, "staffplan 1.0.0\n", ""},
      {{"--bogus", "scenario.ini"}, 2, false, "", bad_option.c_str()},
      {{"--seed", "abc", "scenario.ini"},
       2,
       false,
       "",
       "staffplan: error: --seed needs a whole number from 0 to 18446744073709551615, not "
       "'abc'\nusage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the options)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A scenario lies ready under the name the arguments use, so a run that wrongly went on would
    // find a file to read.
    WriteFile(dir / "scenario.ini", ScenarioText({}));
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, c.status) << c.args[0];
    EXPECT_EQ(r.out, c.help_out ? HelpText() : c.out) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
    // The listing must equal the one name exactly, so a report, an error note or a leftover
    // temporary file would fail the row.
    EXPECT_EQ(ListDir(dir.path()), Args{"scenario.ini"}) << c.args[0];
  }
}

// Runs of blanks and line ends as one blank, and the manual page's escaped
// dashes as plain ones, so that texts compare across line breaks.
std::string Flatten(std::string text) {
  std::string flat;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops only the backslash; the dash is copied on the next turn. The page's "\-\-help" thus
    // becomes "--help".
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    const bool blank = text[i] == ' ' || text[i] == '\n';
    // A blank is skipped when the text so far already ends in one: a line end followed by four
    // spaces leaves a single space. The test for empty text guards back(), and a leading run still
    // leaves one blank.
    if (blank && !flat.empty() && flat.back() == ' ') continue;
    flat += blank ? ' ' : text[i];
  }
  return flat;
}

TEST(CommandLine, HelpFitsOnAScreenAndSaysWhatTheManualPageSays) {
  const std::string help = HelpText();
  EXPECT_LE(std::count(help.begin(), help.end(), '\n'), 25);
  std::ifstream file(STAFFPLAN_TEST_DATA "/../../doc/staffplan.1");
  // Stops the test here, since without the page every search in it below would fail and hide the
  // real cause.
  ASSERT_TRUE(file) << "doc/staffplan.1";
  std::stringstream manual;
  manual << file.rdbuf();
  const std::string flat_help = Flatten(help);
  const std::string flat_page = Flatten(manual.str());
  // Both texts are searched in flattened form, so these phrases must use single spaces and plain
  // dashes. A change of wording has to be made in the help, the manual page and this list
  // together.
  for (const char* text : {
           "-h, --help",
           "print this help and exit",
           "--version",
           "print the name and version and exit",
           "--check",
           "read and judge the scenario and print every diagnostic; create no file, simulate "
           "nothing",
           "-q, --quiet",
           "print no warnings (errors stay)",
           "-v, --verbose",
           "print the best count, its daily cost with a 95 % interval and the seed on standard "
           "error",
           "--seed N",
           "seed the random generator; the same scenario and seed give the same report",
           "--summary FILE",
           "write per-count statistics to FILE (.csv or .json)",
           "--html FILE",
           "write a companion page with a chart to FILE (UTF-8 HTML)",
           "--tolerance PERCENT",
           "counts within PERCENT of the long-run optimum's cost are practically optimal "
           "(default 0.1; 0 to 100)",
           "-- ends them",
           "0 report written (--check: the scenario would run); 1 scenario rejected, a table "
           "that does not convert, or another failure; 2 usage error.",
       }) {
    EXPECT_NE(flat_help.find(text), std::string::npos) << "--help lacks: " << text;
    EXPECT_NE(flat_page.find(text), std::string::npos) << "the manual page lacks: " << text;
  }
}

}  // namespace
