/*
 * Checks how the obtainable memory is worked out from the system's small files and the process
 * limits. Each case describes a machine by its file contents and two limits; a helper loads these
 * into a FaultEnv, puts it in force through a ScopedEnv and asks for the result, which is compared
 * in bytes. The sources are tried one kind at a time and then against each other, and the last
 * test covers the failure raised just past the boundary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fault_env.h"
#include "platform/env.h"
#include "platform/failure.h"
#include "platform/memory.h"

namespace {

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kMiB = 1024 * kKiB;
constexpr uint64_t kGiB = 1024 * kMiB;
constexpr uint64_t kNone = UINT64_MAX;  // nothing limits

using Files = std::vector<std::pair<std::string, std::string>>;

// A machine as the memory code sees it.
struct Machine {
  // Cases list only the files they concern; a source whose file is left out has to count as no
  // limit.
  Files files;
  // Cases fill the two limits by position, address space first, so the order of these fields
  // matters.
  uint64_t address_space = Env::kUnlimited;
  uint64_t data_size = Env::kUnlimited;
};

uint64_t Obtainable(const Machine& machine) {
  // A fresh environment for each case, so that no file of one machine is seen by the next.
  FaultEnv env;
  for (const auto& [path, contents] : machine.files) env.SetFile(path, contents);
  env.SetMemoryLimit(MemoryLimit::kAddressSpace, machine.address_space);
  env.SetMemoryLimit(MemoryLimit::kDataSize, machine.data_size);
  // Declared after env and therefore destroyed before it.
  ScopedEnv scoped(env);
  return ObtainableMemory();
}

struct MemoryCase {
  const char* name;
  Machine machine;
  uint64_t expected;
};

void ExpectObtainable(const std::vector<MemoryCase>& cases) {
  for (const MemoryCase& c : cases) {
    EXPECT_EQ(Obtainable(c.machine), c.expected) << c.name;
  }
}

// available_line brings its own newline, and an empty one leaves the field out. The lines around
// it make sure that the field is found by its name and not by its place.
std::string MemInfo(const std::string& available_line) {
  return "MemTotal:       16318412 kB\n"
         "MemFree:          523408 kB\n" +
         available_line +
         "Buffers:          402912 kB\n"
         "HugePages_Total:       0\n";
}

// A field of 0 is a real answer and must give 0, whereas a missing field gives kNone. In the
// second case 24117248 kB is exactly 23 * 2^20 kB.
TEST(ObtainableMemory, MemAvailableIsInKibibytes) {
  ExpectObtainable({
      {"1000 kB", {{{"/proc/meminfo", MemInfo("MemAvailable:       1000 kB\n")}}}, 1000 * kKiB},
      {"23 GB", {{{"/proc/meminfo", MemInfo("MemAvailable:   24117248 kB\n")}}}, 24117248 * kKiB},
      {"none available", {{{"/proc/meminfo", MemInfo("MemAvailable:          0 kB\n")}}}, 0},
      // Kernels before 3.14 do not tell; nothing is assumed then.
      {"older kernel", {{{"/proc/meminfo", MemInfo("")}}}, kNone},
      {"no /proc", {}, kNone},
  });
}

// cgroup v2: one hierarchy, each group with memory.max ("max" for none) and
// memory.current. The limit may sit on any group above the process's own.
TEST(ObtainableMemory, ControlGroupV2LimitAnywhereAbove) {
  // The walk starts at session-3.scope and goes up through user-1000.slice and user.slice to the
  // root, taking the least room on the way.
  const std::string self = "0::/user.slice/user-1000.slice/session-3.scope\n";
  const std::string root = "/sys/fs/cgroup";
  const std::string user = root + "/user.slice/user-1000.slice";
  const std::string session = user + "/session-3.scope";
  // The presence of cgroup.controllers at the root selects the plain v2 layout. The hybrid case
  // leaves it out, so its groups are looked up under /unified.
  const Files unified = {{"/proc/self/cgroup", self}, {root + "/cgroup.controllers", "memory\n"}};
  // Takes its argument by value, so the shared files can be put in front without touching the
  // case's own list.
  auto with = [&unified](Files more) {
    more.insert(more.begin(), unified.begin(), unified.end());
    return Machine{more};
  };
  // Room is limit less usage, group by group. For the tighter of two, the session leaves
  // 3000000000 - 1000000000 = 2000000000 and the parent 1500000000 - 1000000000 = 500000000, so
  // the parent decides. Usage of 5000 over a limit of 1000 must give 0 and not wrap around.
  ExpectObtainable({
      {"no limit anywhere",
       with({{root + "/user.slice/memory.max", "max\n"}, {session + "/memory.max", "max\n"}}),
       kNone},
      {"limit on the own group",
       with({{session + "/memory.max", "1073741824\n"},
             {session + "/memory.current", "73741824\n"}}),
       1000000000},
      {"limit on a parent",
       with({{session + "/memory.max", "max\n"},
             {session + "/memory.current", "100\n"},
             {user + "/memory.max", "2147483648\n"},
             {user + "/memory.current", "147483648\n"}}),
       2000000000},
      {"the tighter of two",
       with({{session + "/memory.max", "3000000000\n"},
             {session + "/memory.current", "1000000000\n"},
             {user + "/memory.max", "1500000000\n"},
             {user + "/memory.current", "1000000000\n"}}),
       500000000},
      {"usage over the limit",
       with({{user + "/memory.max", "1000\n"}, {user + "/memory.current", "5000\n"}}), 0},
      {"hybrid system: v2 under unified",
       {{{"/proc/self/cgroup", self},
         {root + "/unified/user.slice/memory.max", "4096\n"},
         {root + "/unified/user.slice/memory.current", "1024\n"}}},
       3072},
  });
}

// cgroup v1: a hierarchy per controller; the memory one may share its line
// with others ("5:cpu,memory:/...").
TEST(ObtainableMemory, ControlGroupV1LimitAnywhereAbove) {
  const std::string memory = "/sys/fs/cgroup/memory";
  // In the first case the process's own group has a huge limit, so the parent decides: 524288000 -
  // 104857600 = 419430400. The cpu case plants a limit file under another controller, which must
  // not be read. In the last case no usage files exist, so usage counts as 0 and the lesser limit,
  // 3000, is the room.
  ExpectObtainable({
      {"limit on a parent",
       {{{"/proc/self/cgroup", "12:pids:/docker/abc\n4:memory:/docker/abc\n1:name=systemd:/\n"},
         {memory + "/docker/abc/memory.limit_in_bytes", "9223372036854771712\n"},
         {memory + "/docker/abc/memory.usage_in_bytes", "50000000\n"},
         {memory + "/docker/memory.limit_in_bytes", "524288000\n"},
         {memory + "/docker/memory.usage_in_bytes", "104857600\n"},
         {memory + "/memory.limit_in_bytes", "9223372036854771712\n"}}},
       419430400},
      {"memory shares its line",
       {{{"/proc/self/cgroup", "5:cpu,memory,blkio:/batch/job7\n"},
         {memory + "/batch/job7/memory.limit_in_bytes", "800000000\n"},
         {memory + "/batch/job7/memory.usage_in_bytes", "300000000\n"},
         {memory + "/batch/memory.limit_in_bytes", "600000000\n"},
         {memory + "/batch/memory.usage_in_bytes", "300000000\n"}}},
       300000000},
      {"only other controllers",
       {{{"/proc/self/cgroup", "3:cpu:/batch\n"},
         {"/sys/fs/cgroup/cpu/batch/memory.limit_in_bytes", "1000\n"}}},
       kNone},
      {"v1 and v2 together: the least",
       {{{"/proc/self/cgroup", "4:memory:/a\n0::/b\n"},
         {memory + "/a/memory.limit_in_bytes", "5000\n"},
         {"/sys/fs/cgroup/unified/b/memory.max", "3000\n"}}},
       3000},
  });
}

// A process limit counts what of it the process already uses: VmSize for the
// address space, VmData for the data size.
TEST(ObtainableMemory, ResourceLimitsLessWhatIsInUse) {
  // VmSize is 256 MiB and VmData 128 MiB. With limits of 600 and 500 MiB the rooms are 344 and 372
  // MiB, so the address space decides although its limit is the larger. VmPeak stands first and
  // must not be taken for VmSize.
  const std::string status =
      "Name:\tstaffplan\nVmPeak:\t  300000 kB\nVmSize:\t  262144 kB\nVmData:\t  131072 kB\n";
  const Files in_use = {{"/proc/self/status", status}};
  ExpectObtainable({
      {"address space", {in_use, 1 * kGiB}, 1 * kGiB - 256 * kMiB},
      {"data size", {in_use, Env::kUnlimited, 1 * kGiB}, 1 * kGiB - 128 * kMiB},
      {"the tighter of the two", {in_use, 600 * kMiB, 500 * kMiB}, 344 * kMiB},
      {"address space all used", {in_use, 200 * kMiB}, 0},
      {"data size all used", {in_use, Env::kUnlimited, 128 * kMiB}, 0},
      {"no status to tell the use", {{}, 1 * kGiB}, 1 * kGiB},
      {"no limits", {in_use}, kNone},
  });
}

// Each source of a limit in turn the tightest.
TEST(ObtainableMemory, LeastOfEveryLimit) {
  // 100 MiB of address space and 50 MiB of data are in use. A kNone passed as a limit leaves far
  // more room than the other sources, so it cannot be the least.
  auto machine = [](const char* group_usage, uint64_t address_space, uint64_t data_size) {
    return Machine{{{"/proc/meminfo", MemInfo("MemAvailable:    2048000 kB\n")},
                    {"/proc/self/status", "VmSize:\t  102400 kB\nVmData:\t   51200 kB\n"},
                    {"/proc/self/cgroup", "0::/job\n"},
                    {"/sys/fs/cgroup/cgroup.controllers", ""},
                    {"/sys/fs/cgroup/job/memory.max", "3000000000\n"},
                    {"/sys/fs/cgroup/job/memory.current", group_usage}},
                   address_space,
                   data_size};
  };
  ExpectObtainable({
      {"available memory", machine("0", kNone, kNone), 2048000 * kKiB},
      {"control group", machine("2000000000", kNone, kNone), 1000000000},
      {"address space", machine("0", 1 * kGiB, kNone), 1 * kGiB - 100 * kMiB},
      {"data size", machine("0", 2 * kGiB, 500 * kMiB), 450 * kMiB},
  });
}

TEST(RequireMemory, RaisesOutOfMemoryBeyondWhatIsObtainable) {
  FaultEnv env;
  env.SetFile("/proc/meminfo", MemInfo("MemAvailable:       1000 kB\n"));
  ScopedEnv scoped(env);
  // The boundary itself is allowed: 1024000 bytes pass and 1024001 raise.
  EXPECT_NO_THROW(RequireMemory(1000 * kKiB));
  try {
    RequireMemory(1000 * kKiB + 1);
    ADD_FAILURE() << "no failure";
  } catch (const OutOfMemory& e) {
    EXPECT_EQ(e.Message(), "Out of memory");
  }
}

}  // namespace
