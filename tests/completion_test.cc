// The bash completion script as bash-completion runs it: a partial command
// line, the words bash would hand over, and what is offered, in a folder of
// files of every kind the options take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

// Completes each argument as a command line typed up to the cursor (a
// trailing blank starts a new word) and prints one line a case: the sorted
// completions joined by "|". compopt only works inside a real completion,
// so it is a no-op here.
constexpr const char* kHarness = R"(
source /usr/share/bash-completion/bash_completion || exit 1
source "$1" || exit 1
shift
compopt() { :; }
for line; do
  COMP_LINE=$line COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _staffplan staffplan "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|'
done
)";

// The completions of each line, in a folder of files of every kind the
// options take: one "|"-joined text a line.
std::vector<std::string> Complete(const std::vector<std::string>& lines) {
  TempDir dir;
  for (const char* name :
       {"a.ini", "b.INI", "with space.ini", "c.csv", "d.json", "e.html", "f.htm", "g.txt"}) {
    WriteFile(dir / name, "");
  }
  mkdir((dir / "records").c_str(), 0755);
  std::vector<std::string> argv = {"bash", "-c", kHarness, "harness",
                                   STAFFPLAN_SOURCE_DIR "/completion/staffplan.bash"};
  argv.insert(argv.end(), lines.begin(), lines.end());
  const ProcessResult r = RunProcess(dir.path(), argv);
  EXPECT_EQ(r.exit_status, 0) << r.err << " (bash-completion: make test installs it)";
  EXPECT_EQ(r.err, "");
  std::vector<std::string> offered;
  std::size_t start = 0;
  while (start < r.out.size()) {
    const std::size_t end = r.out.find('\n', start);
    offered.push_back(r.out.substr(start, end - start));
    start = end == std::string::npos ? r.out.size() : end + 1;
  }
  return offered;
}

TEST(BashCompletion, OffersOptionsCostsAndFilesByKind) {
  const struct {
    const char* line;
    const char* offered;
  } cases[] = {
      {"staffplan --su", "--summary"},
      {"staffplan --ver", "--verbose|--version"},
      {"staffplan --max", "--max-unserved"},
      {"staffplan -",
       "--|--base|--check|--encoding|--help|--history|--html|--init|--lang|--max-unserved|"
       "--quiet|--resamples|--seed|--strict|--summary|--sweep|--tolerance|--vary|--verbose|"
       "--version|-h|-q|-v"},
      // The scenario: .ini in any letter case, and folders to go into.
      {"staffplan ", "a.ini|b.INI|records|with space.ini"},
      {"staffplan --seed 7 a", "a.ini"},
      {"staffplan -- ", "a.ini|b.INI|records|with space.ini"},
      {"staffplan --summary ", "c.csv|d.json|records"},
      {"staffplan --summary=", "c.csv|d.json|records"},
      {"staffplan --sweep ", "c.csv|d.json|records"},
      {"staffplan --html ", "e.html|f.htm|records"},
      {"staffplan --init ", "a.ini|b.INI|records|with space.ini"},
      {"staffplan --init new.ini --history ", "c.csv|records"},
      {"staffplan --init new.ini --history c.csv --base ", "a.ini|b.INI|records|with space.ini"},
      {"staffplan --vary ", "driver-cost=|hired-cost=|penalty="},
      {"staffplan --vary h", "hired-cost="},
      {"staffplan --vary penalty=100..", ""},
      {"staffplan --lang ", "en|ru"},
      {"staffplan --lang=r", "ru"},
      {"staffplan --seed ", ""},
      {"staffplan --tolerance ", ""},
      {"staffplan --max-unserved ", ""},
      {"staffplan --resamples ", ""},
      {"staffplan --init n.ini --encoding ", "utf-8|windows-1251"},
      {"staffplan --encoding=w", "windows-1251"},
  };
  std::vector<std::string> lines;
  std::string expected;
  for (const auto& c : cases) {
    lines.push_back(c.line);
    expected += std::string(c.line) + " -> " + c.offered + "\n";
  }
  const std::vector<std::string> offered = Complete(lines);
  std::string got;
  for (std::size_t i = 0; i < lines.size() && i < offered.size(); ++i) {
    got += lines[i] + " -> " + offered[i] + "\n";
  }
  EXPECT_EQ(got, expected);
}

// What --help lists is what the completion offers: every option, and for
// each value the help spells out (ru|en) those values, for a number
// (N, P) nothing, for a file (FILE, RECORDS, SCENARIO) the files.
TEST(BashCompletion, OffersWhatTheHelpLists) {
  TempDir dir;
  const ProcessResult help = RunStaffplan(dir.path(), {"--help"});
  ASSERT_EQ(help.exit_status, 0);
  const std::regex option(R"re((^|[ ,(])(--?[a-z][a-z-]*)( ([A-Z]+|[a-z0-9-]+(\|[a-z0-9-]+)+))?)re");
  std::set<std::string> names = {"--"};  // "-- ends them"
  std::map<std::string, std::string> values;
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.insert((*it)[2]);
    if ((*it)[4].matched) values.emplace((*it)[2], (*it)[4]);
  }
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "" : "|") + name;
  std::vector<std::string> lines = {"staffplan -"};
  std::vector<std::string> expected = {listed};
  // --vary KEY=...: the keys are the costs the help names after "sweep".
  std::smatch costs;
  ASSERT_TRUE(std::regex_search(help.out, costs,
                                std::regex(R"re(sweep ([a-z-]+), ([a-z-]+) or ([a-z-]+))re")));
  const std::string keys = costs.str(1) + "=|" + costs.str(2) + "=|" + costs.str(3) + "=";
  for (const auto& [name, value] : values) {
    lines.push_back("staffplan --init n.ini " + name + " ");
    const bool number = value == "N" || value == "P";
    const bool file = value == "FILE" || value == "RECORDS" || value == "SCENARIO";
    std::set<std::string> words;  // sorted, as the harness sorts
    for (std::size_t at = 0; at <= value.size();) {
      const std::size_t bar = std::min(value.find('|', at), value.size());
      words.insert(value.substr(at, bar - at));
      at = bar + 1;
    }
    std::string sorted;
    for (const std::string& word : words) sorted += (sorted.empty() ? "" : "|") + word;
    expected.push_back(number ? "" : file ? "*" : value == "KEY" ? keys : sorted);
  }
  ASSERT_GE(values.size(), 10u) << help.out;  // the help was read at all
  const std::vector<std::string> offered = Complete(lines);
  ASSERT_EQ(offered.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (expected[i] == "*") {
      EXPECT_NE(offered[i].find("records"), std::string::npos) << lines[i] << ": " << offered[i];
    } else {
      EXPECT_EQ(offered[i], expected[i]) << lines[i];
    }
  }
}

}  // namespace
