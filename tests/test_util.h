// Helpers shared by the tests: temporary folders, files, and running the
// built program as a process.
#ifndef STAFFPLAN_TESTS_TEST_UTIL_H_
#define STAFFPLAN_TESTS_TEST_UTIL_H_

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The path with links resolved, or the path itself when it cannot be.
std::string RealPath(const std::string& path);
// Names in a folder, "." and ".." left out, sorted.
std::vector<std::string> ListDir(const std::string& path);

struct ProcessResult {
  int exit_status = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string out;
  std::string err;
};

// A program started in a folder, its standard output and error collected
// while it runs. stdin is /dev/null. The child starts with SIGINT, SIGTERM,
// SIGHUP and SIGPIPE at their default action and no signal blocked, whatever
// the test runner was started with, except ignored_signal, which it starts
// ignoring (as nohup does with SIGHUP, or a script with SIGINT for a job it
// runs in the background). A child still running when the object goes is
// killed and reaped. The child's LANGUAGE, LC_ALL, LC_MESSAGES, LC_CTYPE and LANG are
// cleared and then locale ("NAME=value" each) set: English by default, the
// language the tests quote the program's messages in.
class Child {
 public:
  Child(const std::string& cwd, const std::vector<std::string>& argv, int ignored_signal = 0,
        const std::vector<std::string>& locale = {"LANG=C"});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Collects what output is ready and reaps the child if it has ended; true
  // once it has ended and its output is complete. Never blocks.
  bool Poll();
  // Polls until the child has ended or bound has passed; true when it ended.
  bool Wait(std::chrono::milliseconds bound);
  void Signal(int signal);
  const ProcessResult& result() const { return result_; }

 private:
  pid_t pid_ = -1;
  int fds_[2] = {-1, -1};  // stdout, stderr
  bool reaped_ = false;
  ProcessResult result_;
};

// For a death test: runs action under a file-size limit of bytes, which
// stops a write part-way as a full disk would, and exits with status 0 when
// action raises WriteError, 1 when it does not.
[[noreturn]] void ExitOnWriteErrorUnderSizeLimit(uint64_t bytes,
                                                 const std::function<void()>& action);

// Runs the built staffplan with args in folder cwd; stdin is /dev/null.
ProcessResult RunStaffplan(const std::string& cwd, const std::vector<std::string>& args);
// The same with the locale variables of the Child.
ProcessResult RunStaffplanInLocale(const std::string& cwd, const std::vector<std::string>& args,
                                   const std::vector<std::string>& locale);
// Runs any program (argv[0] is looked up in PATH).
ProcessResult RunProcess(const std::string& cwd, const std::vector<std::string>& argv);

// A scenario file's text in windows-1251 with CR LF line ends; keys is the
// body of [DATA], options that of [OPTIONS] (left out when empty). Both are
// UTF-8 lines "key=value" converted to windows-1251.
std::string ScenarioText(const std::vector<std::string>& data_lines,
                         const std::vector<std::string>& option_lines = {});
// Days that a 26-week run rarely sees (30 orders, 1 in 130 days) decide the
// long-run answer, 29 drivers; at --seed 18 the run names a much
// cheaper-looking 21. Counts 10..40, the report output.htm without tables.
std::string RareDayScenario();
// UTF-8 lines of [DATA] that make a usable scenario: three tables, 3 to 5
// drivers, 4 weeks, three costs, in the order the keys are read.
std::vector<std::string> UsableScenarioData();
// The bundled example's [DATA] keys, as "key=value" lines.
std::vector<std::string> ExampleData();
// lines with some keys changed: "key=value" replaces the line of that key,
// a bare "key" removes it.
std::vector<std::string> ChangeKeys(std::vector<std::string> lines,
                                    const std::vector<std::string>& changes);
// UTF-8 to windows-1251.
std::string Cp(std::string_view utf8);
// UTF-8 (valid) to UTF-16 bytes of the given byte order, without a mark.
std::string Utf16(std::string_view utf8, bool big_endian);
// UTF-16 code units as bytes of the given byte order; lone surrogates allowed.
std::string Utf16Units(std::u16string_view units, bool big_endian);

#endif  // STAFFPLAN_TESTS_TEST_UTIL_H_
