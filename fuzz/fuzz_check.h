// A failed property check in a fuzz target: prints what went wrong and
// aborts, which libFuzzer reports as a crash and saves the input for.
#ifndef STAFFPLAN_FUZZ_FUZZ_CHECK_H_
#define STAFFPLAN_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, what)                                                           \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", __FILE__, __LINE__, #condition, \
                   std::string(what).c_str());                                                \
      std::abort();                                                                           \
    }                                                                                         \
  } while (false)

#endif  // STAFFPLAN_FUZZ_FUZZ_CHECK_H_
