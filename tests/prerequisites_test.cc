// tools/install-prerequisites, the one script that make and CI use to put in
// the packages a target needs, run against a stand-in system: dpkg-query
// answers from a list of missing packages, id from a chosen user, and
// apt-get only notes how it was called. Nothing else is on PATH, so no real
// tool counts as a package that is there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace {

struct System {
  System(const std::string& missing, int uid) {
    const std::string bin = dir / "bin";
    mkdir(bin.c_str(), 0755);
    Tool("dpkg-query",
         "for p; do :; done\n"
         "case ' " +
             missing +
             " ' in *\" $p \"*) printf not-installed ;;\n"
             "*) printf installed ;; esac\n");
    Tool("id", "echo " + std::to_string(uid) + "\n");
    Tool("apt-get", "echo \"apt-get $*\" >>'" + (dir / "apt.log") + "'\n");
  }
  void Tool(const std::string& name, const std::string& body) const {
    const std::string path = dir / ("bin/" + name);
    WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
  }
  ProcessResult Run(const std::vector<std::string>& groups) const {
    std::vector<std::string> argv = {"env", "PATH=" + (dir / "bin"), "/bin/bash",
                                     STAFFPLAN_TEST_DATA "/../../tools/install-prerequisites"};
    argv.insert(argv.end(), groups.begin(), groups.end());
    return RunProcess(dir.path(), argv);
  }
  std::string AptCalls() const {
    return FileExists(dir / "apt.log") ? ReadFile(dir / "apt.log") : "";
  }
  TempDir dir;
};

TEST(InstallPrerequisites, InstallsOnlyWhatIsMissingOrSaysHow) {
  struct Case {
    const char* name;
    std::string missing;
    int uid;
    std::vector<std::string> groups;
    int status;
    std::string err;
    std::string apt;  // the calls of apt-get
  };
  const std::string install = "apt-get -q -o Dpkg::Use-Pty=0 install -y --no-install-recommends ";
  const Case cases[] = {
      {"all there", "", 1000, {"build", "test"}, 0, "", ""},
      // make run needs nothing of the tests'.
      {"only the tests' missing, for a build",
       "libtinyxml2-dev nlohmann-json3-dev",
       1000,
       {"build"},
       0,
       "",
       ""},
      {"not root: the one command, and a stop",
       "libtinyxml2-dev nlohmann-json3-dev",
       1000,
       {"build", "test"},
       1,
       "missing packages: nlohmann-json3-dev libtinyxml2-dev\n"
       "install them as root: run su - (it asks for root's password), then\n"
       "  apt-get update && apt-get install -y --no-install-recommends nlohmann-json3-dev "
       "libtinyxml2-dev\n"
       "then exit, and run this again; or, where this user may use sudo:\n"
       "  sudo sh -c 'apt-get update && apt-get install -y --no-install-recommends "
       "nlohmann-json3-dev libtinyxml2-dev'\n",
       ""},
      {"root: installed",
       "cmake libtinyxml2-dev wine64",
       0,
       {"build", "test"},
       0,
       "",
       "apt-get -q -o Dpkg::Use-Pty=0 update\n" + install + "cmake libtinyxml2-dev\n"},
      // The long run's wide integers are header-only, but a package all the same.
      {"the build's Boost headers",
       "libboost-dev",
       0,
       {"build"},
       0,
       "",
       "apt-get -q -o Dpkg::Use-Pty=0 update\n" + install + "libboost-dev\n"},
      // The browser test needs node and npm, its print check pdftotext.
      {"the browser test's tools",
       "nodejs npm poppler-utils",
       0,
       {"test"},
       0,
       "",
       "apt-get -q -o Dpkg::Use-Pty=0 update\n" + install + "nodejs npm poppler-utils\n"},
      // The bench measures peak memory with /usr/bin/time.
      {"the bench's measuring tool",
       "time",
       0,
       {"bench"},
       0,
       "",
       "apt-get -q -o Dpkg::Use-Pty=0 update\n" + install + "time\n"},
      {"the packages' tools",
       "dpkg-dev lintian",
       0,
       {"package"},
       0,
       "",
       "apt-get -q -o Dpkg::Use-Pty=0 update\n" + install + "dpkg-dev lintian\n"},
      {"ci is every group",
       "wine64 clang",
       0,
       {"ci"},
       0,
       "",
       "apt-get -q -o Dpkg::Use-Pty=0 update\n" + install + "clang wine64\n"},
      {"an unknown group",
       "",
       0,
       {"tests"},
       2,
       "install-prerequisites: unknown group 'tests' (build, test, bench, fuzz, windows, wine, "
       "package, ci)\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const System system(c.missing, c.uid);
    const ProcessResult r = system.Run(c.groups);
    EXPECT_EQ(r.exit_status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(system.AptCalls(), c.apt);
  }
}

}  // namespace
