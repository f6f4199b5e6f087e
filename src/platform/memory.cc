#include "platform/memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "platform/failure.h"

namespace {

constexpr uint64_t kUnknown = std::numeric_limits<uint64_t>::max();

// A number in a file, or kUnknown ("max", missing or unreadable).
uint64_t ReadNumber(const char* path) {
  std::ifstream in(path);
  uint64_t value = 0;
  if (!(in >> value)) return kUnknown;
  return value;
}

uint64_t MemAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string name;
  uint64_t kib = 0;
  std::string unit;
  while (in >> name >> kib >> unit) {
    if (name == "MemAvailable:") return kib * 1024;
  }
  return kUnknown;
}

uint64_t CgroupRoom() {
  // cgroup v2, then v1
  uint64_t limit = ReadNumber("/sys/fs/cgroup/memory.max");
  uint64_t usage = ReadNumber("/sys/fs/cgroup/memory.current");
  if (limit == kUnknown) {
    limit = ReadNumber("/sys/fs/cgroup/memory/memory.limit_in_bytes");
    usage = ReadNumber("/sys/fs/cgroup/memory/memory.usage_in_bytes");
  }
  if (limit == kUnknown) return kUnknown;
  if (usage == kUnknown) usage = 0;
  return limit > usage ? limit - usage : 0;
}

uint64_t VirtualSize() {
  std::ifstream in("/proc/self/statm");
  uint64_t pages = 0;
  if (!(in >> pages)) return 0;
  return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));  // statm counts pages
}

uint64_t RlimitRoom(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
  const uint64_t used = VirtualSize();
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

uint64_t ObtainableMemory() {
  return std::min({MemAvailable(), CgroupRoom(), RlimitRoom(RLIMIT_AS), RlimitRoom(RLIMIT_DATA)});
}

void RequireMemory(uint64_t bytes) {
  if (bytes > ObtainableMemory()) throw OutOfMemory();
}
