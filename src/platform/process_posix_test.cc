#include <gtest/gtest.h>

#include <csignal>

#include "platform/process.h"

namespace {

bool g_cleaned = false;
void Clean() {
  if (!g_cleaned) WriteStderr("cleaned\n");
  g_cleaned = true;
}

// An interrupted run cleans up, leaves its note and still ends by the
// signal, so that the shell sees the status it always saw.
TEST(OnInterruptDeathTest, CleansUpWritesTheNoteAndEndsByTheSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
        {
          OnInterrupt(Clean);
          SetInterruptNote("staffplan: interrupted\n");
          std::raise(signal);
        },
        testing::KilledBySignal(signal), "^cleaned\nstaffplan: interrupted\n$");
    EXPECT_EXIT(
        {
          SetInterruptNote("staffplan: interrupted\n");
          SetInterruptNote("");
          OnInterrupt(Clean);
          std::raise(signal);
        },
        testing::KilledBySignal(signal), "^cleaned\n$");
  }
}

}  // namespace
