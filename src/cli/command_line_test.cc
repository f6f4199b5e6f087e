/*
 * Checks the command line at two levels. The ParseCommandLine tests call the parser directly with
 * tables of arguments and compare the options or the exact error text. The CommandLine tests run
 * the program in a fresh temporary folder and compare exit status, both output streams and the
 * files left behind. Two more hold the help text, in English and in Russian, to the size of a
 * screen and to the wording of the manual page, so a change of wording has to be made in the help,
 * the page and the lists here together.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/translation.h"
#include "test_util.h"

namespace {

using Args = std::vector<std::string>;

// The parser skips argv[0], so a program name has to fill that place. The pointers borrow from
// args, which outlives the call, and the result keeps its own strings. No null pointer ends the
// array: the parser goes by argc.
CommandLine Parse(const Args& args) {
  std::vector<const char*> argv = {"staffplan"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(ParseCommandLine, PathAndOptionsInAnyOrder) {
  // Every row is a valid command line with a path; ignored lists the set-aside arguments in the
  // order typed.
  struct Case {
    const char* name;
    Args args;
    std::string path;
    bool check;
    bool quiet;
    Args ignored;
  };
  // The rows place the path before, between and after options. The two that pass "" and "-" fix
  // that neither is an option, and those with "--" that everything after it is a path or an
  // ignored argument, even "-q".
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
      {"short flags bundled", {"-qv", "s.ini"}, "s.ini", false, true, {}},
      // Further than one edit from a name of six letters or less, or two
      // from a longer one, an argument is no typing mistake: it is kept aside.
      {"too far from an option to be a slip",
       {"s.ini", "--chk", "--summ", "-x", "-5", "-qx"},
       "s.ini",
       false,
       false,
       {"--chk", "--summ", "-x", "-5", "-qx"}},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    EXPECT_EQ(got.error, "") << c.name;
    // Needed beside the path comparison, since a scenario_path of "" looks the same whether an
    // empty argument was given or none.
    EXPECT_TRUE(got.options.has_scenario) << c.name;
    EXPECT_EQ(got.options.scenario_path, c.path) << c.name;
    EXPECT_EQ(got.options.check, c.check) << c.name;
    EXPECT_EQ(got.options.quiet, c.quiet) << c.name;
    EXPECT_EQ(got.options.ignored, c.ignored) << c.name;
  }
  // Without a path the flag stays false, and an option alone does not set it.
  EXPECT_FALSE(Parse({}).options.has_scenario);
  EXPECT_FALSE(Parse({"--check"}).options.has_scenario);
}

TEST(ParseCommandLine, OptionsWithValues) {
  // A value may follow as its own argument or after an equals sign; both forms are used below,
  // before and after the path.
  EXPECT_EQ(Parse({"--seed", "42", "s.ini"}).options.seed, 42u);
  // The largest seed accepted; one more is refused in UsageErrors.
  EXPECT_EQ(Parse({"--seed=18446744073709551615"}).options.seed, UINT64_MAX);
  EXPECT_EQ(Parse({"s.ini", "--seed=0"}).options.seed, 0u);
  // An absent seed differs from seed 0, which is why the option is kept as an optional.
  EXPECT_FALSE(Parse({"s.ini"}).options.seed.has_value());
  // The ending is matched without regard to capitals, yet the name must come back as typed.
  EXPECT_EQ(Parse({"--summary", "out.CSV"}).options.summary_path, "out.CSV");
  EXPECT_EQ(Parse({"--summary=stats.json"}).options.summary_path, "stats.json");
  EXPECT_EQ(Parse({"--html", "page.htm"}).options.html_path, "page.htm");
  // Only the first equals sign separates, so a file name may contain one.
  EXPECT_EQ(Parse({"--html=a=b.html"}).options.html_path, "a=b.html");
  // These three belong together: --base is accepted only with --history when --init is given, and
  // no scenario path may be present.
  const Options init = Parse({"--init", "n.ini", "--history=r.csv", "--base", "b.ini"}).options;
  EXPECT_EQ(init.init_path, "n.ini");
  EXPECT_EQ(init.history_path, "r.csv");
  EXPECT_EQ(init.base_path, "b.ini");
  EXPECT_FALSE(init.has_scenario);
  // --help and --version do not stop the parser: the flags around them are still recorded, and
  // acting on them is left to the caller.
  const Options verbose = Parse({"-v", "--help", "--version"}).options;
  EXPECT_TRUE(verbose.verbose && verbose.help && verbose.version);
  // A bundle sets each of its flags and may follow the path like any other option.
  const Options bundled = Parse({"s.ini", "-vqh", "--strict"}).options;
  EXPECT_TRUE(bundled.verbose && bundled.quiet && bundled.help && bundled.strict);
}

TEST(ParseCommandLine, CostSweepsAndServiceLevel) {
  struct Case {
    Args args;
    std::vector<TSweepAxis> vary;
  };
  // The rows without a STEP show the default: 2000..3050 has a span of 1050 and gives 11, -20..20
  // would round to 0 and gives 1, and the full 32-bit range gives (4294967295+50)/100 = 42949673.
  // The Russian keys are the scenario's own names for the same costs.
  const Case cases[] = {
      {{"--vary", "penalty=1000..9000:500"}, {{TCostKind::kPenalty, 1000, 9000, 500}}},
      // A hundredth of the span to the nearest rouble, one at least.
      {{"--vary=driver-cost=2000..3050"}, {{TCostKind::kDriver, 2000, 3050, 11}}},
      {{"--vary", "hired-cost=-20..20"}, {{TCostKind::kHired, -20, 20, 1}}},
      {{"--vary", "penalty=7..7"}, {{TCostKind::kPenalty, 7, 7, 1}}},
      {{"s.ini", "--vary", "Содержание водителя=1..3", "--vary", "Содержание наемника=5..9:2"},
       {{TCostKind::kDriver, 1, 3, 1}, {TCostKind::kHired, 5, 9, 2}}},
      {{"--vary", "Невыполненный заказ=-2147483648..2147483647"},
       {{TCostKind::kPenalty, INT32_MIN, INT32_MAX, 42949673}}},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    ASSERT_EQ(got.error, "") << c.args[1];
    // Fatal, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(got.options.vary.size(), c.vary.size()) << c.args[1];
    for (std::size_t i = 0; i < c.vary.size(); ++i) {
      const TSweepAxis& axis = got.options.vary[i];
      EXPECT_EQ(axis.Cost, c.vary[i].Cost) << c.args[1];
      EXPECT_EQ(axis.From, c.vary[i].From) << c.args[1];
      EXPECT_EQ(axis.To, c.vary[i].To) << c.args[1];
      EXPECT_EQ(axis.Step, c.vary[i].Step) << c.args[1];
    }
  }
  // The last point is TO only when the span is a whole number of steps.
  const TSweepAxis uneven{TCostKind::kPenalty, 0, 10, 4};
  // The points are 0, 4 and 8; the next, 12, would be past TO, so 10 itself is never visited.
  EXPECT_EQ(uneven.Points(), 3u);
  EXPECT_EQ(uneven.At(2), 8);
  // 0 to 9999 by 1 is exactly 10,000 points, the largest grid allowed. UsageErrors has the case
  // with one point more.
  EXPECT_EQ(Parse({"--vary", "penalty=0..9999:1"}).error, "");
  EXPECT_EQ(Parse({"--vary", "penalty=1..2", "--sweep", "p.JSON"}).options.sweep_path, "p.JSON");

  // Numerator and denominator are compared separately, so the fraction must come out unreduced:
  // "0.25" is 25/100 and not 1/4.
  struct PercentCase {
    const char* text;
    int64_t numerator, denominator;
  };
  // Each text goes through both percentage options, which share one parser. "99.999999" has six
  // decimals, the most that --max-unserved takes; --tolerance would take nine.
  for (const PercentCase& c :
       {PercentCase{"2", 2, 1}, PercentCase{"0", 0, 1}, PercentCase{"100", 100, 1},
        PercentCase{"0.25", 25, 100}, PercentCase{"1.", 1, 1}, PercentCase{".5", 5, 10},
        PercentCase{"99.999999", 99999999, 1000000},
        // A decimal comma, as Russian writes it and the Russian help shows it.
        PercentCase{"0,25", 25, 100}, PercentCase{",5", 5, 10}, PercentCase{"2,", 2, 1}}) {
    const std::optional<TPercent> got = Parse({"--max-unserved", c.text}).options.max_unserved;
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(got->numerator, c.numerator) << c.text;
    EXPECT_EQ(got->denominator, c.denominator) << c.text;
    const CommandLine tolerance = Parse({"--tolerance", c.text});
    ASSERT_EQ(tolerance.error, "") << c.text;
    EXPECT_EQ(tolerance.options.tolerance.numerator, c.numerator) << c.text;
    EXPECT_EQ(tolerance.options.tolerance.denominator, c.denominator) << c.text;
  }
  // One separator only, whichever it is.
  for (const char* twice : {"0,2,5", "0.2,5", "1,000.5", ","}) {
    // A failed --max-unserved leaves its optional empty, which can be tested directly. --tolerance
    // keeps its default of 0.1 on failure, so there only the error text tells. The lone comma
    // fails for want of a digit.
    EXPECT_FALSE(Parse({"--max-unserved", twice}).options.max_unserved.has_value()) << twice;
    EXPECT_NE(Parse({"--tolerance", twice}).error, "") << twice;
  }
}

TEST(ParseCommandLine, UsageErrors) {
  // The message is compared whole, so a change of wording in the parser has to be repeated here.
  // An empty string marks a command line that must be accepted.
  struct Case {
    Args args;
    const char* error;
  };
  // Limits are tested from both sides where it matters: --resamples refuses 99 and 100001 and
  // accepts 100 and 100000. Two axes of 101 and 100 points give 10,100, and two full 32-bit axes
  // give 2^64, which a 64-bit product would have wrapped to 0 and let through. The cost named once
  // as "penalty" and once by its Russian key shows that repeats are found by cost.
  const Case cases[] = {
      {{"--chek", "s.ini"}, "unknown option '--chek'; did you mean '--check'?"},
      {{"--bogus", "s.ini"}, "unknown option '--bogus'"},
      {{"-qz"}, "unknown option '-qz'"},
      {{"--check=yes"}, "option '--check' takes no value"},
      // A short flag takes no value either, alone or bundled.
      {{"-q=1", "s.ini"}, "option '-q' takes no value"},
      {{"s.ini", "-vq=1"}, "option '-q' takes no value"},
      // After the path, a slip away from a known option is not dropped:
      // one edit for names of up to six letters, two for longer ones.
      {{"s.ini", "--sumary", "x.csv"}, "unknown option '--sumary'; did you mean '--summary'?"},
      {{"s.ini", "--smary=x.csv"}, "unknown option '--smary'; did you mean '--summary'?"},
      {{"s.ini", "-summary"}, "unknown option '-summary'; did you mean '--summary'?"},
      {{"s.ini", "--chek"}, "unknown option '--chek'; did you mean '--check'?"},
      {{"s.ini", "--stric"}, "unknown option '--stric'; did you mean '--strict'?"},
      {{"s.ini", "--verbsoe"}, "unknown option '--verbsoe'; did you mean '--verbose'?"},
      {{"s.ini", "--htm", "p.html"}, "unknown option '--htm'; did you mean '--html'?"},
      {{"--seed"}, "option '--seed' needs a value"},
      {{"s.ini", "--summary"}, "option '--summary' needs a value"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed=18446744073709551616"},
       "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{"--seed= 1"}, "--seed needs a whole number from 0 to 18446744073709551615, not ' 1'"},
      {{"--seed="}, "--seed needs a whole number from 0 to 18446744073709551615, not ''"},
      {{"--summary", "stats.txt"},
       "--summary needs a file name ending in .csv, .json or .xlsx, not 'stats.txt'"},
      {{"--summary=csv"}, "--summary needs a file name ending in .csv, .json or .xlsx, not 'csv'"},
      {{"--summary=book.xls"},
       "--summary needs a file name ending in .csv, .json or .xlsx, not 'book.xls'"},
      {{"--html="}, "--html needs a file name"},
      // A known option after the path is still an option, and checked.
      {{"s.ini", "--seed=x"},
       "--seed needs a whole number from 0 to 18446744073709551615, not 'x'"},
      {{"--init="}, "--init needs a file name"},
      {{"--resamples", "500", "s.ini"}, "--resamples needs --history RECORDS"},
      {{"--history", "r.csv", "--resamples", "99", "s.ini"},
       "--resamples needs a whole number from 100 to 100000, not '99'"},
      {{"--history", "r.csv", "--resamples=100001", "s.ini"},
       "--resamples needs a whole number from 100 to 100000, not '100001'"},
      {{"--history", "r.csv", "--resamples=1e3", "s.ini"},
       "--resamples needs a whole number from 100 to 100000, not '1e3'"},
      {{"--init", "n.ini", "--history", "r.csv", "--resamples", "500"},
       "--resamples belongs to a run and cannot go with --init"},
      {{"--history", "r.csv", "--resamples", "100", "s.ini"}, ""},
      {{"--history", "r.csv", "--resamples=100000", "s.ini"}, ""},
      {{"--base", "b.ini", "s.ini"}, "--base needs --init FILE and --history RECORDS"},
      {{"--init", "n.ini", "--base", "b.ini"}, "--base needs --history RECORDS"},
      {{"--init", "n.ini", "s.ini"},
       "--init writes a new scenario and runs none, so 's.ini' is not wanted"},
      {{"--init", "n.ini", "--check"}, "--check belongs to a run and cannot go with --init"},
      {{"--summary", "s.csv", "--init", "n.ini"},
       "--summary belongs to a run and cannot go with --init"},
      {{"--init", "n.ini", "--seed", "3"}, "--seed belongs to a run and cannot go with --init"},
      {{"--vary", "overtime=1..2"},
       "--vary: unknown cost 'overtime'; use driver-cost, hired-cost, penalty or the scenario's "
       "key name"},
      {{"--vary", "penalty=100"}, "--vary needs KEY=FROM..TO[:STEP], not 'penalty=100'"},
      {{"--vary", "penalty:1..2"}, "--vary needs KEY=FROM..TO[:STEP], not 'penalty:1..2'"},
      {{"--vary=penalty=5000..1000"}, "--vary penalty: FROM 5000 is above TO 1000"},
      {{"--vary", "penalty=1..9:0"},
       "--vary penalty: STEP must be a whole number of at least 1, not '0'"},
      {{"--vary", "penalty=1..9:-2"},
       "--vary penalty: STEP must be a whole number of at least 1, not '-2'"},
      {{"--vary", "penalty=1..9:"},
       "--vary penalty: STEP must be a whole number of at least 1, not ''"},
      {{"--vary", "penalty=1..2147483648"},
       "--vary penalty: FROM and TO must be whole numbers from -2147483648 to 2147483647, not "
       "'1' and '2147483648'"},
      {{"--vary", "penalty=..5"},
       "--vary penalty: FROM and TO must be whole numbers from -2147483648 to 2147483647, not "
       "'' and '5'"},
      {{"--vary", "penalty=0..10000:1"}, "--vary asks for 10,001 points; 10,000 at most"},
      // The grid's points are the product of both axes', beyond 64 bits too.
      {{"--vary", "penalty=0..100", "--vary", "driver-cost=0..99:1"},
       "--vary asks for 10,100 points; 10,000 at most"},
      {{"--vary", "penalty=-2147483648..2147483647:1", "--vary",
        "hired-cost=-2147483648..2147483647:1"},
       "--vary asks for 18,446,744,073,709,551,616 points; 10,000 at most"},
      {{"--vary", "penalty=1..2", "--vary", "Невыполненный заказ=3..4"},
       "--vary names the cost 'Невыполненный заказ' twice"},
      {{"--vary", "penalty=1..2", "--vary", "driver-cost=3..4", "--vary", "hired-cost=1..2"},
       "--vary may be given twice at most"},
      {{"--sweep", "points.csv", "s.ini"}, "--sweep needs --vary"},
      {{"--vary", "penalty=1..2", "--sweep", "points.txt"},
       "--sweep needs a file name ending in .csv or .json, not 'points.txt'"},
      {{"--max-unserved", "100.5"}, "--max-unserved needs a percentage from 0 to 100, not '100.5'"},
      {{"--max-unserved=-1"}, "--max-unserved needs a percentage from 0 to 100, not '-1'"},
      {{"--max-unserved=1.0000001"},
       "--max-unserved needs a percentage from 0 to 100, not '1.0000001'"},
      {{"--max-unserved=."}, "--max-unserved needs a percentage from 0 to 100, not '.'"},
      {{"--max-unserved=2%"}, "--max-unserved needs a percentage from 0 to 100, not '2%'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args.back();
}

// Options that stop before any scenario is read: nothing is created, and
// only --help and --version write to standard output.
TEST(CommandLine, HelpVersionAndUsageErrorsTouchNoFile) {
  // When help_out is true, out is not looked at: the expected text is then HelpText() itself, so
  // the help is not copied here.
  struct Case {
    Args args;
    int status;
    bool help_out;    // standard output holds the help
    const char* out;  // otherwise this
    const char* err;
  };
  // A usage error prints two lines on standard error: the error itself and then this one. The
  // newline is added here because UsageLine() has none.
  const char* usage_line =
      "usage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the options)\n";
  // Kept in a named string because the table stores only a pointer to its characters, so it has to
  // outlive the loop below.
  const std::string bad_option =
      std::string("staffplan: error: unknown option '--bogus'\n") + usage_line;
  // --help is tried before and after the path, and wins over the scenario in both places: status 0
  // and nothing run. The bad command lines end with status 2 although the scenario file exists.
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
      {{"--init", "new.ini", "scenario.ini"},
       2,
       false,
       "",
       "staffplan: error: --init writes a new scenario and runs none, so 'scenario.ini' is not "
       "wanted\nusage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the options)\n"},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so that a file left by one cannot be blamed on the next.
    TempDir dir;
    WriteFile(dir / "scenario.ini", ScenarioText({}));
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, c.status) << c.args[0];
    EXPECT_EQ(r.out, c.help_out ? HelpText() : c.out) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
    // The scenario must be the only file left, so neither a report, an error note nor the
    // "new.ini" of the refused --init was created.
    EXPECT_EQ(ListDir(dir.path()), Args{"scenario.ini"}) << c.args[0];
  }
}

// Runs of blanks and line ends as one blank, and the manual page's escaped
// hyphens and em dashes as the characters they print, so that texts compare
// across line breaks.
std::string Flatten(std::string text) {
  // Both the help and the page go through this, so a phrase is found even where one of them breaks
  // the line in the middle of it.
  std::string flat;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the backslash is dropped; the hyphen after it is copied on the next turn.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    if (text.compare(i, 4, "\\(em") == 0) {
      flat += "—";
      // The escape has four characters: three are skipped here and the fourth by the loop's own
      // step.
      i += 3;
      continue;
    }
    const bool blank = text[i] == ' ' || text[i] == '\n';
    // A blank is dropped when the text so far already ends in one, so "a \n  b" becomes "a b". The
    // test for an empty text comes first because back() may not be called on one.
    if (blank && !flat.empty() && flat.back() == ' ') continue;
    flat += blank ? ' ' : text[i];
  }
  return flat;
}

// The help fits a screen of 25 lines by 80 columns, and every option and
// text of it stands in the manual page too.
void ExpectHelpAgreesWithPage(const std::string& help, const std::string& page,
                              std::initializer_list<const char*> texts) {
  // Line ends are counted, and the help closes with one, so this is the number of lines printed.
  EXPECT_LE(std::count(help.begin(), help.end(), '\n'), 25);
  std::size_t column = 0;
  for (const char c : help) {
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx and add 0 here. A
    // Cyrillic letter takes two bytes but one column, so counting bytes would fail Russian lines
    // that fit.
    column = c == '\n' ? 0 : column + ((c & 0xC0) != 0x80);  // characters, not bytes
    EXPECT_LE(column, 80u) << help;
  }
  // The page is read from the source tree, two levels above the test data, so the test checks the
  // page as written and not an installed copy.
  std::ifstream file(STAFFPLAN_TEST_DATA "/../../" + page);
  // Fatal in a helper that returns nothing: it leaves only this function, and the tests call it as
  // their last step.
  ASSERT_TRUE(file) << page;
  std::stringstream manual;
  manual << file.rdbuf();
  const std::string flat_help = Flatten(help);
  const std::string flat_page = Flatten(manual.str());
  // A phrase must stand in both texts, and the message says which of the two lacks it.
  for (const char* text : texts) {
    EXPECT_NE(flat_help.find(text), std::string::npos) << "--help lacks: " << text;
    EXPECT_NE(flat_page.find(text), std::string::npos) << page << " lacks: " << text;
  }
}

// The phrases are listed by hand and not taken from OptionNames(), so a new option is compared
// only once its name and description are added here.
TEST(CommandLine, HelpFitsOnAScreenAndSaysWhatTheManualPageSays) {
  // Phrases are given with single blanks, as Flatten leaves them. The one for --history runs over
  // two lines of the help, and "write a new scenario" stops early because the help goes on with ",
  // exit".
  ExpectHelpAgreesWithPage(
      HelpText(), "doc/staffplan.1",
      {
          "-h, --help",
          "print this help and exit",
          "--version",
          "print the name and version and exit",
          "--check",
          "judge the scenario and print its diagnostics; write nothing",
          "-q, --quiet",
          "print no warnings (errors stay)",
          "-v, --verbose",
          "print the recommendation and how far each cost may move",
          "--strict",
          "treat warnings as errors (status 1, no file touched)",
          "--seed N",
          "seed the random generator (the same seed, the same report)",
          "--summary FILE",
          "the summary of every count to FILE (.csv, .json or .xlsx)",
          "--html FILE",
          "write a companion page with a chart to FILE (UTF-8 HTML)",
          "--init FILE",
          "write a new scenario",
          "--encoding utf-8|windows-1251",
          "--history RECORDS",
          "with --init: count the tables from a CSV of days; with a scenario: judge its answer "
          "(--resamples N)",
          "--base SCENARIO",
          "with --history: costs and options from SCENARIO",
          "--lang ru|en",
          "messages in Russian or English (default: the system's)",
          "--tolerance P",
          "practically optimal within P % of the optimum (0.1 or 0,1)",
          "--vary KEY=FROM..TO[:STEP]",
          "sweep driver-cost, hired-cost or penalty",
          "--sweep FILE",
          "the sweep to FILE",
          "--max-unserved P",
          "at most P % unserved",
          "-- ends them",
          "0 report written (--check: the scenario would run); 1 scenario rejected, a table "
          "that does not convert, or another failure; 2 usage error.",
      });
}

TEST(CommandLine, RussianHelpFitsOnAScreenAndSaysWhatTheRussianManualPageSays) {
  // Has to be a named object that lives until HelpText() has been called below; a temporary would
  // be gone by the end of its own line.
  const ScopedMessageLanguage russian(Language::kRussian);
  // The Russian help has its own page and its own phrases, but the same limits of 25 lines and 80
  // characters. Option names and values such as "ru|en" stay as they are, while placeholders such
  // as FILE are translated.
  ExpectHelpAgreesWithPage(
      HelpText(), "doc/ru/staffplan.1",
      {
          "-h, --help",
          "показать эту справку и выйти",
          "--version",
          "показать название и версию и выйти",
          "--check",
          "проверить сценарий и показать диагностику; ничего не писать",
          "-q, --quiet",
          "не показывать предупреждения (ошибки остаются)",
          "-v, --verbose",
          "показать рекомендацию и пределы затрат, в которых она верна",
          "--strict",
          "считать предупреждения ошибками (код 1, файлы не меняются)",
          "--seed N",
          "зерно генератора (при том же зерне — тот же отчёт)",
          "--summary ФАЙЛ",
          "сводка по числам водителей в ФАЙЛ (.csv, .json или .xlsx)",
          "--html ФАЙЛ",
          "страница с графиком в ФАЙЛ (HTML в UTF-8)",
          "--init ФАЙЛ",
          "новый сценарий в",
          "--encoding utf-8|windows-1251",
          "--history ЗАПИСИ",
          "с --init: таблицы по записям за каждый день (CSV); со сценарием: насколько надёжен "
          "ответ (--resamples N)",
          "--base СЦЕНАРИЙ",
          "с --history: затраты и настройки из этого сценария",
          "--lang ru|en",
          "язык сообщений (по умолчанию — язык системы)",
          "--tolerance P",
          "практически оптимальны: до P % сверх оптимума (0,1 или 0.1)",
          "--vary КЛЮЧ=ОТ..ДО[:ШАГ]",
          "перебор затрат: driver-cost, hired-cost, penalty",
          "--sweep ФАЙЛ",
          "перебор в ФАЙЛ",
          "--max-unserved P",
          "не более P % невыполненных",
          "Параметры (до или после СЦЕНАРИЙ.ini; -- завершает их",
          "0 — отчёт записан (--check: сценарий годен); 1 — сценарий отклонён, "
          "таблица не преобразуется или другой сбой; 2 — ошибка в параметрах.",
      });
}

}  // namespace

// Whole runs: what each command line ends with, what it says and which files
// it leaves. The folder starts with an older report and page; "extra.ini" is
// an argument after the path, which warns.
TEST(CommandLine, StrictRunsTyposAfterThePathAndBundledFlags) {
  // report_written tells whether "output.htm" has new content afterwards; it is independent of the
  // status, since --check can succeed without writing.
  struct Case {
    Args args;
    int status;
    std::string err;  // exact; or the end of it, with ends_with
    bool ends_with;
    bool report_written;
  };
  // These pieces are joined in the order the program prints them: first the warning about the
  // argument, then the line that stops the run.
  const std::string usage =
      "usage: staffplan [OPTIONS] SCENARIO.ini (staffplan --help lists the options)\n";
  const std::string ignored =
      "staffplan: warning: argument 'extra.ini' after the scenario path "
      "is ignored\n";
  const std::string stopped = "staffplan: error: --strict: 1 warning; no file is written\n";
  // The rows come in pairs that differ in one thing. "extra.ini" alone warns and the report is
  // written, but with --strict the status is 1 and nothing is. "--summ" is three edits from
  // "--summary" and only warns, while "--sumary" is one edit away and ends with status 2. With -q
  // the warning is not printed but still counts for --strict.
  const Case cases[] = {
      {{"s.ini"}, 0, "", false, true},
      {{"--strict", "s.ini"}, 0, "", false, true},
      {{"s.ini", "extra.ini"}, 0, ignored, false, true},
      {{"--strict", "s.ini", "extra.ini"}, 1, ignored + stopped, false, false},
      {{"s.ini", "extra.ini", "--strict", "-q"},
       1,
       "staffplan: error: --strict: 1 warning (not shown: --quiet); no file is written\n",
       false,
       false},
      {{"--strict", "s.ini", "extra.ini", "--html", "p.html"},
       1,
       ignored + stopped + "staffplan: warning: not updated: 'p.html' (--html)\n",
       false,
       false},
      // Not even the note of a rejected scenario is written.
      {{"--strict", "rejected.ini", "extra.ini"}, 1, stopped, true, false},
      // Those beyond the first hundred, not shown, count too.
      {{"--strict", "garbled.ini"},
       1,
       "staffplan: error: --strict: 105 warnings; no file is written\n",
       true,
       false},
      {{"--check", "s.ini", "extra.ini"},
       0,
       ignored + "s.ini: the scenario would run: 3 counts × 4 weeks, recommended 3\n",
       false,
       false},
      {{"--check", "--strict", "s.ini", "extra.ini"}, 1, ignored + stopped, false, false},
      {{"s.ini", "--sumary", "x.csv"},
       2,
       "staffplan: error: unknown option '--sumary'; did you mean '--summary'?\n" + usage,
       false,
       false},
      {{"s.ini", "--stict"},
       2,
       "staffplan: error: unknown option '--stict'; did you mean '--strict'?\n" + usage,
       false,
       false},
      {{"--chek", "s.ini"},
       2,
       "staffplan: error: unknown option '--chek'; did you mean '--check'?\n" + usage,
       false,
       false},
      {{"-q=1", "s.ini"},
       2,
       "staffplan: error: option '-q' takes no value\n" + usage,
       false,
       false},
      {{"s.ini", "--summ"},
       0,
       "staffplan: warning: argument '--summ' after the scenario path is ignored\n",
       false,
       true},
      // Bundled: quiet drops the warning, check writes nothing.
      {{"-q", "s.ini", "extra.ini"}, 0, "", false, true},
      // -v is taken too: --check --verbose gives the long-run line.
      {{"s.ini", "extra.ini", "-qv", "--check"},
       0,
       "staffplan: long-run optimum 3 drivers, 544 roubles a day; practically optimal 3–5\n",
       false,
       false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& arg : c.args) name += arg + " ";
    // Puts the whole command line into the message of any failure below, as the checks themselves
    // do not name the row.
    SCOPED_TRACE(name);
    TempDir dir;
    // All the files are written for every row, whichever one it names, so the list of files
    // expected at the end can be the same for all.
    WriteFile(dir / "s.ini", ScenarioText(UsableScenarioData()));
    WriteFile(dir / "rejected.ini",
              ScenarioText(ChangeKeys(UsableScenarioData(), {"Макс водителей=3"})));
    std::vector<std::string> garbled = UsableScenarioData();
    // The 105 bad lines give 105 warnings, more than the hundred that are shown, so the number in
    // the error proves that the hidden ones are counted. That row compares only the end of the
    // output.
    garbled.insert(garbled.end(), 105, "junk");
    WriteFile(dir / "garbled.ini", ScenarioText(garbled));
    // The old texts are markers: a file that was rewritten no longer holds them, and one left
    // alone still does.
    WriteFile(dir / "output.htm", "older report");
    WriteFile(dir / "p.html", "older page");
    const ProcessResult r = RunStaffplan(dir.path(), c.args);
    EXPECT_EQ(r.exit_status, c.status);
    // Holds for every row: even the verdict of --check goes to standard error.
    EXPECT_EQ(r.out, "");
    if (c.ends_with) {
      // The sizes are compared first, because the subtraction below would wrap round if the output
      // were shorter than the ending expected.
      EXPECT_TRUE(r.err.size() >= c.err.size() &&
                  r.err.compare(r.err.size() - c.err.size(), c.err.size(), c.err) == 0)
          << r.err;
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    // Both sides are bools, so this fails as well when a report is written that should not have
    // been.
    EXPECT_EQ(ReadFile(dir / "output.htm") != "older report", c.report_written);
    // No row may change the page, not even the one that asks for it with --html, since --strict
    // stops that run before any file is touched.
    EXPECT_EQ(ReadFile(dir / "p.html"), "older page");
    // Besides the five files prepared nothing may appear, so the "x.csv" after the mistyped
    // --sumary must not have been created.
    EXPECT_EQ(ListDir(dir.path()),
              (Args{"garbled.ini", "output.htm", "p.html", "rejected.ini", "s.ini"}));
  }
}
