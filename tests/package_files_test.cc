// What make package puts into the Debian package: the install rules, run
// into a scratch root as CPack runs them. Each file is there, where Debian
// and man look for it, and holds what the sources hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace {

// Installs the built tree into a temporary root, checks the complete file list, then the content
// of chosen files, and last runs the installed program. An ASSERT ends the test where later steps
// would have nothing sound to read.
TEST(PackageFiles, TheProgramItsPagesCompletionExamplesAndGuide) {
  TempDir dir;
  const std::string root = dir / "root";
  // DESTDIR goes in front of the prefix, so files land under root/usr and the system's own /usr
  // stays untouched.
  const ProcessResult install = RunProcess(
      dir.path(),
      {"env", "DESTDIR=" + root, "cmake", "--install", STAFFPLAN_BUILD_DIR, "--prefix", "/usr"});
  ASSERT_EQ(install.exit_status, 0) << install.err;
  // LC_ALL=C sorts by bytes whatever the user's locale, so README.md comes before changelog.gz.
  const ProcessResult found = RunProcess(root, {"sh", "-c", "find . ! -type d | LC_ALL=C sort"});
  ASSERT_EQ(found.exit_status, 0) << found.err;
  // The match is exact: a file added to or dropped from the install rules needs its line changed
  // here.
  EXPECT_EQ(found.out,
            "./usr/bin/staffplan\n"
            "./usr/share/bash-completion/completions/staffplan\n"
            "./usr/share/doc/staffplan/README.md\n"
            "./usr/share/doc/staffplan/changelog.gz\n"
            "./usr/share/doc/staffplan/copyright\n"
            "./usr/share/doc/staffplan/doc/guide.md\n"
            "./usr/share/doc/staffplan/examples/history.csv\n"
            "./usr/share/doc/staffplan/examples/scenario-utf8.ini\n"
            "./usr/share/doc/staffplan/examples/scenario.ini\n"
            "./usr/share/man/man1/staffplan.1.gz\n"
            "./usr/share/man/ru/man1/staffplan.1.gz\n");

  const std::string source = STAFFPLAN_SOURCE_DIR;
  const struct {
    std::string installed;
    std::string source;
    // True unpacks the installed file with zcat, so the text is compared, not the compressed
    // bytes.
    bool gzipped;
  } same[] = {
      {"/usr/share/man/man1/staffplan.1.gz", "/doc/staffplan.1", true},
      {"/usr/share/man/ru/man1/staffplan.1.gz", "/doc/ru/staffplan.1", true},
      {"/usr/share/bash-completion/completions/staffplan", "/completion/staffplan.bash", false},
      {"/usr/share/doc/staffplan/examples/scenario.ini", "/examples/scenario.ini", false},
  };
  for (const auto& file : same) {
    SCOPED_TRACE(file.installed);
    const ProcessResult shown =
        RunProcess(root, {file.gzipped ? "zcat" : "cat", root + file.installed});
    ASSERT_EQ(shown.exit_status, 0) << shown.err;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files; the trace
    // names the file.
    EXPECT_TRUE(shown.out == ReadFile(source + file.source));
  }
  const ProcessResult version = RunProcess(root, {root + "/usr/bin/staffplan", "--version"});
  EXPECT_EQ(version.out, "staffplan " + std::string(STAFFPLAN_VERSION) + "\n");
}

}  // namespace
