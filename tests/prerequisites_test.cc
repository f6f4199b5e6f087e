// tools/install-prerequisites, the one script that make and CI use to put in
// the packages a target needs, run against a stand-in system: dpkg-query
// answers from a list of missing packages, id from a chosen user, and
// apt-get only notes how it was called. Nothing else is on PATH but the few
// file tools the source fetch uses, so no real tool counts as a package that
// is there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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
    for (const char* tool : {"mkdir", "mktemp", "rm", "mv", "cat", "chmod", "chown"}) {
      symlink((std::string("/bin/") + tool).c_str(), (bin + "/" + tool).c_str());
    }
    mkdir((dir / "deps").c_str(), 0755);
  }
  // The Windows build's library source, as the Debian version given left it.
  void Source(const std::string& version) const {
    const std::string tree = dir / "deps/libxlsxwriter";
    mkdir(tree.c_str(), 0755);
    mkdir((tree + "/debian").c_str(), 0755);
    WriteFile(tree + "/debian/changelog", "libxlsxwriter (" + version + ") unstable; urgency=medium\n");
  }
  std::string SourceVersion() const {
    const std::string changelog = dir / "deps/libxlsxwriter/debian/changelog";
    return FileExists(changelog) ? ReadFile(changelog) : "";
  }
  void Tool(const std::string& name, const std::string& body) const {
    const std::string path = dir / ("bin/" + name);
    WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
  }
  ProcessResult Run(const std::vector<std::string>& groups) const {
    std::vector<std::string> argv = {"env", "PATH=" + (dir / "bin"),
                                     "STAFFPLAN_SOURCES_DIR=deps", "/bin/bash",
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
    system.Source("1.1.4-2");
    const ProcessResult r = system.Run(c.groups);
    EXPECT_EQ(r.exit_status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(system.AptCalls(), c.apt);
  }
}

// The windows group's library source: fetched once, at the pinned version,
// from the archive that apt's own sources name for Debian 12, through a list
// of the fetch's own; never half in place.
TEST(InstallPrerequisites, FetchesTheLibrarySourceOnceFromDebian) {
  struct Case {
    const char* name;
    std::string missing;
    std::string before;     // the source's version already there
    std::string archives;   // what apt-get indextargets tells
    bool fetch_fails;
    int status;
    std::string after;      // the source's version then
    std::string apt;        // apt-get's calls, the fetch's list after each update
  };
  const std::string bookworm = "deb http://mirror.example/debian/ bookworm main\n";
  const std::string list =
      "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
      "http://mirror.example/debian/ bookworm main\n";
  const std::string targets = "apt-get indextargets\n";
  const std::string fetch = targets + "apt-get update\n" + list +
                            "apt-get source libxlsxwriter=1.1.4-2\n";
  const std::string pinned = "libxlsxwriter (1.1.4-2) unstable; urgency=medium\n";
  const Case cases[] = {
      {"none yet", "", "", bookworm, false, 0, pinned, fetch},
      {"there already", "", "1.1.4-2", bookworm, false, 0, pinned, ""},
      {"another version there", "", "1.1.3-1", bookworm, false, 0, pinned, fetch},
      // Only Debian 12's own archive, whatever else apt knows.
      {"the archive among others",
       "",
       "",
       "deb http://trixie.example/debian/ trixie main\ndeb-src http://src.example/debian/ "
       "bookworm main\ndeb http://contrib.example/debian/ bookworm contrib\n" +
           bookworm,
       false,
       0,
       pinned,
       fetch},
      {"no Debian 12 archive", "", "", "deb http://other.example/debian/ trixie main\n", false, 1,
       "", targets},
      {"the fetch fails: the older source stays",
       "",
       "1.1.3-1",
       bookworm,
       true,
       1,
       "libxlsxwriter (1.1.3-1) unstable; urgency=medium\n",
       fetch},
      // The packages come first: dpkg-source unpacks the source.
      {"packages missing, not root", "dpkg-dev", "", bookworm, false, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const System system(c.missing, 1000);
    if (!c.before.empty()) system.Source(c.before);
    const std::string log = system.dir / "apt.log";
    // apt-get source unpacks where it runs, as dpkg-source does.
    system.Tool("apt-get",
                "for a; do case $a in Dir::Etc::SourceList=*) list=${a#*=} ;; esac; last=$a; done\n"
                "case \" $* \" in\n"
                "*' indextargets '*) echo 'apt-get indextargets' >>'" + log + "'\n"
                "  printf '" + c.archives + "' ;;\n"
                // apt reads a relative name as one under /etc/apt.
                "*' update '*) case $list in /*) ;; *) exit 100 ;; esac\n"
                "  echo 'apt-get update' >>'" + log + "'; cat \"$list\" >>'" + log + "' ;;\n"
                "*' source '*) echo \"apt-get source $last\" >>'" + log + "'\n" +
                    (c.fetch_fails ? "  echo 'E: Failed to fetch'; exit 100 ;;\n"
                                   : "  mkdir -p libxlsxwriter-1.1.4/debian\n"
                                     "  echo 'libxlsxwriter (1.1.4-2) unstable; urgency=medium' "
                                     ">libxlsxwriter-1.1.4/debian/changelog ;;\n") +
                "esac\n");
    const ProcessResult r = system.Run({"windows"});
    EXPECT_EQ(r.exit_status, c.status) << r.err;
    EXPECT_EQ(system.SourceVersion(), c.after);
    EXPECT_EQ(system.AptCalls(), c.apt);
    for (const auto& entry : std::filesystem::directory_iterator(system.dir / "deps")) {
      EXPECT_EQ(entry.path().filename(), "libxlsxwriter");
    }
  }
}

}  // namespace
