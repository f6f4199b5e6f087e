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

// Room under one control group's limit; kUnknown where no limit is set.
uint64_t RoomIn(const std::string& group, const char* limit_file, const char* usage_file) {
  const uint64_t limit = ReadNumber((group + "/" + limit_file).c_str());
  if (limit == kUnknown) return kUnknown;
  uint64_t usage = ReadNumber((group + "/" + usage_file).c_str());
  if (usage == kUnknown) usage = 0;
  return limit > usage ? limit - usage : 0;
}

// The least room under the limits of this process's memory control group
// and of every group above it, for cgroup v2 and v1 alike.
uint64_t CgroupRoom() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  uint64_t room = kUnknown;
  while (std::getline(in, line)) {
    // "<id>:<controllers>:<path>"; v2 has id 0 and no controllers.
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    std::string controllers = ",";
    controllers.append(line, first + 1, second - first - 1);
    controllers += ',';
    std::string path = line.substr(second + 1);
    std::string base;
    const char* limit_file;
    const char* usage_file;
    if (controllers == ",,") {
      base = "/sys/fs/cgroup";
      if (access("/sys/fs/cgroup/cgroup.controllers", F_OK) != 0) base += "/unified";
      limit_file = "memory.max";
      usage_file = "memory.current";
    } else if (controllers.find(",memory,") != std::string::npos) {
      base = "/sys/fs/cgroup/memory";
      limit_file = "memory.limit_in_bytes";
      usage_file = "memory.usage_in_bytes";
    } else {
      continue;
    }
    while (true) {
      room = std::min(room, RoomIn(base + path, limit_file, usage_file));
      if (path.empty() || path == "/") break;
      path.resize(path.rfind('/'));
    }
  }
  return room;
}

// A field of /proc/self/status in bytes ("VmSize:  3896 kB"), 0 if absent.
uint64_t StatusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string name;
  while (in >> name) {
    uint64_t kib = 0;
    if (name == field && in >> kib) return kib * 1024;
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

// Room under a resource limit, given what of it is in use.
uint64_t RlimitRoom(int resource, const char* status_field) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
  const uint64_t used = StatusBytes(status_field);
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

uint64_t ObtainableMemory() {
  return std::min({MemAvailable(), CgroupRoom(), RlimitRoom(RLIMIT_AS, "VmSize:"),
                   RlimitRoom(RLIMIT_DATA, "VmData:")});
}

void RequireMemory(uint64_t bytes) {
  if (bytes > ObtainableMemory()) throw OutOfMemory();
}
