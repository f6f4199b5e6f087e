#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/memory.h"

namespace {

constexpr uint64_t kUnknown = std::numeric_limits<uint64_t>::max();

// The system's small files are read whole; none comes near this.
constexpr std::size_t kSmallFileSize = 1 << 20;

std::string ReadSmall(Env& env, const std::string& path) {
  std::string contents;
  env.ReadFile(path, kSmallFileSize, &contents);
  return contents;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view SkipSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

// The number at the start of text (after blanks), or kUnknown ("max", an
// empty or unreadable file).
uint64_t LeadingNumber(std::string_view text) {
  text = SkipSpace(text);
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : kUnknown;
}

uint64_t ReadNumber(Env& env, const std::string& path) {
  return LeadingNumber(ReadSmall(env, path));
}

// A field of a "Name:  value kB" file in bytes, or kUnknown when absent.
uint64_t KibField(std::string_view text, std::string_view field) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    if (line.substr(0, field.size()) == field) {
      const uint64_t kib = LeadingNumber(line.substr(field.size()));
      if (kib == kUnknown || kib > kUnknown / 1024) return kUnknown;
      return kib * 1024;
    }
    pos = end + 1;
  }
  return kUnknown;
}

uint64_t MemAvailable(Env& env) {
  return KibField(ReadSmall(env, "/proc/meminfo"), "MemAvailable:");
}

// Room under one control group's limit; kUnknown where no limit is set.
uint64_t RoomIn(Env& env, const std::string& group, const char* limit_file,
                const char* usage_file) {
  const uint64_t limit = ReadNumber(env, group + "/" + limit_file);
  if (limit == kUnknown) return kUnknown;
  uint64_t usage = ReadNumber(env, group + "/" + usage_file);
  if (usage == kUnknown) usage = 0;
  return limit > usage ? limit - usage : 0;
}

// The least room under the limits of this process's memory control group
// and of every group above it, for cgroup v2 and v1 alike.
uint64_t CgroupRoom(Env& env) {
  const std::string groups = ReadSmall(env, "/proc/self/cgroup");
  uint64_t room = kUnknown;
  std::size_t pos = 0;
  while (pos < groups.size()) {
    std::size_t end = groups.find('\n', pos);
    if (end == std::string::npos) end = groups.size();
    const std::string line = groups.substr(pos, end - pos);
    pos = end + 1;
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
      // A hybrid system mounts the v2 hierarchy apart from the v1 ones.
      base = "/sys/fs/cgroup";
      FileStatus unified;
      if (env.Stat("/sys/fs/cgroup/cgroup.controllers", &unified) != 0) base += "/unified";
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
      room = std::min(room, RoomIn(env, base + path, limit_file, usage_file));
      if (path.empty() || path == "/") break;
      path.resize(path.rfind('/'));
    }
  }
  return room;
}

// Room under a resource limit, given what of it is in use (a field of
// /proc/self/status).
uint64_t RlimitRoom(Env& env, MemoryLimit which, std::string_view status, std::string_view field) {
  uint64_t limit = Env::kUnlimited;
  if (env.GetMemoryLimit(which, &limit) != 0 || limit == Env::kUnlimited) return kUnknown;
  uint64_t used = KibField(status, field);
  if (used == kUnknown) used = 0;
  return limit > used ? limit - used : 0;
}

}  // namespace

uint64_t ObtainableMemory() {
  Env& env = DefaultEnv();
  const std::string status = ReadSmall(env, "/proc/self/status");
  return std::min({MemAvailable(env), CgroupRoom(env),
                   RlimitRoom(env, MemoryLimit::kAddressSpace, status, "VmSize:"),
                   RlimitRoom(env, MemoryLimit::kDataSize, status, "VmData:")});
}

void PreferLargePages(void* data, std::size_t bytes) {
  // Only whole large pages inside the range: the memory around it is not ours.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
