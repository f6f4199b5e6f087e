#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <algorithm>
#include <limits>

#include "platform/memory.h"

namespace {

constexpr uint64_t kUnknown = std::numeric_limits<uint64_t>::max();

// Windows does not overcommit: what the commit limit and the address space
// have left is a hard bound, and the free physical memory is the bound
// beyond which the run would only page.
uint64_t SystemRoom() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return kUnknown;
  return std::min({status.ullAvailPhys, status.ullAvailPageFile, status.ullAvailVirtual});
}

uint64_t PrivateBytesInUse() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return 0;
  }
  return counters.PrivateUsage;
}

// Room under the limits of the job object the process runs in, if any. The
// job's limit is shared with the job's other processes, whose use this
// process cannot see; an allocation beyond the room still fails cleanly as
// "Out of memory".
uint64_t JobRoom() {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job,
                                 nullptr)) {
    return kUnknown;
  }
  const DWORD flags = job.BasicLimitInformation.LimitFlags;
  uint64_t limit = kUnknown;
  if (flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY)
    limit = std::min<uint64_t>(limit, job.ProcessMemoryLimit);
  if (flags & JOB_OBJECT_LIMIT_JOB_MEMORY) limit = std::min<uint64_t>(limit, job.JobMemoryLimit);
  if (limit == kUnknown) return kUnknown;
  const uint64_t used = PrivateBytesInUse();
  return limit > used ? limit - used : 0;
}

}  // namespace

uint64_t ObtainableMemory() {
  return std::min(SystemRoom(), JobRoom());
}

void PreferLargePages(void*, std::size_t) {
  // Large pages on Windows need a privilege that a user rarely holds.
}
