// Helpers for the simulation's tests: measuring the memory a run of the built
// program takes.
#ifndef STAFFPLAN_TESTS_SIM_TEST_UTIL_H_
#define STAFFPLAN_TESTS_SIM_TEST_UTIL_H_

#include <cstdint>
#include <string>
#include <vector>

struct MeasuredRun {
  int exit_status = -1;  // -1 when ended by a signal
  int signal = 0;
  // The program's own peak resident set (VmHWM, read as it exits), or 0
  // where the process cannot be traced.
  uint64_t peak_rss = 0;
  // The peak that wait4 reports (ru_maxrss). Linux carries the peak of the
  // forked copy of this test process over into the new program, so this one
  // is never below this process's anonymous memory at the fork.
  uint64_t waited_max_rss = 0;
};

// Runs the built staffplan with args in folder cwd, with stdin, stdout and
// stderr on /dev/null, and measures its peak memory.
MeasuredRun RunStaffplanMeasured(const std::string& cwd, const std::vector<std::string>& args);

// True when built with AddressSanitizer.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

#endif  // STAFFPLAN_TESTS_SIM_TEST_UTIL_H_
