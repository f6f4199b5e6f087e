// The bash completion script as bash-completion runs it: a partial command
// line, the words bash would hand over, and what is offered, in a folder of
// files of every kind the options take.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(BashCompletion, OffersOptionsCostsAndFilesByKind) {
  const struct {
    const char* line;
    const char* offered;
  } cases[] = {
      {"staffplan --su", "--summary"},
      {"staffplan --ver", "--verbose|--version"},
      {"staffplan --max", "--max-unserved"},
      {"staffplan -",
       "--|--base|--by-day|--check|--help|--history|--html|--init|--lang|--max-unserved|"
       "--quiet|--seed|--strict|--summary|--sweep|--tolerance|--vary|--verbose|"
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
  };
  TempDir dir;
  for (const char* name :
       {"a.ini", "b.INI", "with space.ini", "c.csv", "d.json", "e.html", "f.htm", "g.txt"}) {
    WriteFile(dir / name, "");
  }
  mkdir((dir / "records").c_str(), 0755);
  std::vector<std::string> argv = {"bash", "-c", kHarness, "harness",
                                   STAFFPLAN_SOURCE_DIR "/completion/staffplan.bash"};
  std::string expected;
  for (const auto& c : cases) {
    argv.push_back(c.line);
    expected += std::string(c.line) + " -> " + c.offered + "\n";
  }
  const ProcessResult r = RunProcess(dir.path(), argv);
  ASSERT_EQ(r.exit_status, 0) << r.err << " (bash-completion: make test installs it)";
  EXPECT_EQ(r.err, "");
  // One line a case, shown beside its command line so that a mismatch reads.
  std::string got;
  std::size_t start = 0;
  for (const auto& c : cases) {
    const std::size_t end = r.out.find('\n', start);
    got += std::string(c.line) + " -> " +
           r.out.substr(start, end == std::string::npos ? end : end - start) + "\n";
    start = end == std::string::npos ? r.out.size() : end + 1;
  }
  EXPECT_EQ(got, expected);
}

}  // namespace
