// tools/skipped-tests, which ends make test with the tests ctest skipped and
// their reasons, read from a ctest log of the form ctest writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "test_util.h"

namespace {

// One test's block of LastTest.log; reason empty for a test that passed.
std::string Block(int n, const std::string& name, const std::string& reason) {
  // The total is fixed at 3, even where a test joins fewer blocks.
  std::string block = std::to_string(n) + "/3 Testing: " + name + "\n" + std::to_string(n) +
                      "/3 Test: " + name + "\nOutput:\n----\n[ RUN      ] " + name + "\n";
  if (reason.empty()) return block + "[       OK ] " + name + " (0 ms)\n<end of output>\n";
  // The reason stands between the "Skipped" line and the first SKIPPED line and may itself span
  // several lines. The name follows it twice, as gtest repeats it in its closing list, yet the
  // summary must report the test once.
  return block + "/src/x_test.cc:12: Skipped\n" + reason + "\n[  SKIPPED ] " + name +
         " (0 ms)\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] " + name +
         "\n<end of output>\n";
}

std::string Summary(const std::string& log) {
  TempDir dir;
  // mkdir makes one level at a time, so the parent folder has to come first.
  mkdir((dir / "Testing").c_str(), 0755);
  mkdir((dir / "Testing/Temporary").c_str(), 0755);
  WriteFile(dir / "Testing/Temporary/LastTest.log", log);
  const ProcessResult r =
      RunProcess(dir.path(), {"bash", STAFFPLAN_SOURCE_DIR "/tools/skipped-tests", dir.path()});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

TEST(SkippedTests, EachWithItsReasonInTheLastLines) {
  EXPECT_EQ(Summary(Block(1, "A.Runs", "") + Block(2, "B.Browser", "no npm registry\nor node") +
                    Block(3, "C.Root", "root may write anywhere")),
            "make test: 2 tests skipped:\n"
            "  B.Browser: no npm registry or node\n"
            "  C.Root: root may write anywhere\n");
  EXPECT_EQ(Summary(Block(1, "A.Runs", "") + Block(2, "B.Root", "root")),
            "make test: 1 test skipped:\n  B.Root: root\n");
  // A reason of 300 characters is cut to 197 and "...", 200 in all.
  EXPECT_EQ(Summary(Block(1, "A.Runs", "") + Block(2, "B.Chromium", std::string(300, 'x'))),
            "make test: 1 test skipped:\n  B.Chromium: " + std::string(197, 'x') + "...\n");
  // With nothing skipped the tool prints nothing, not a count of zero, and still has to exit with
  // 0, which Summary checks.
  EXPECT_EQ(Summary(Block(1, "A.Runs", "")), "");
  EXPECT_EQ(Summary(""), "");
}

}  // namespace
