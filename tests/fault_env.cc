/*
 * Overrides of the system calls pass through one gate, Injected, which counts the call and decides
 * whether it fails; otherwise the call is answered from values the test has set or forwarded to
 * SystemEnv(). Results are errno-style: 0 for success, else the error. The mutex guards the
 * counts, the planned failures and the per-descriptor errors, and is released before a call is
 * forwarded. UserLocale alone skips the gate, so it is neither counted nor made to fail.
 */
#include "fault_env.h"

#include <cerrno>

const char* CallName(Call call) {
  switch (call) {
    case Call::kStat:
      return "stat";
    case Call::kLinkStat:
      return "lstat";
    case Call::kFileStat:
      return "fstat";
    case Call::kIdentify:
      return "identify";
    case Call::kOpen:
      return "open";
    case Call::kWrite:
      return "write";
    case Call::kSync:
      return "fsync";
    case Call::kClose:
      return "close";
    case Call::kRename:
      return "rename";
    case Call::kUnlink:
      return "unlink";
    case Call::kFreeBytes:
      return "statvfs";
    case Call::kReadFile:
      return "read";
    case Call::kGetMemoryLimit:
      return "getrlimit";
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn when a
  // new Call has no name here.
  return "?";
}

void FaultEnv::Fail(Call call, int error, int nth) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.insert({call, {error, nth}});
}

// Includes calls that were made to fail, since Injected counts before it looks for a failure.
int FaultEnv::Count(Call call) {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_[call];
}

int FaultEnv::Injected(Call call) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counting comes first so that nth starts at 1: after Fail(Call::kWrite, ENOSPC, 3), writes one
  // and two pass, the third returns ENOSPC and the fourth passes again.
  const int count = ++counts_[call];
  const auto [begin, end] = failures_.equal_range(call);
  for (auto it = begin; it != end; ++it) {
    // Entries of one kind are kept in the order they were added, so the earliest match wins.
    if (it->second.nth == 0 || it->second.nth == count) return it->second.error;
  }
  return 0;
}

bool FaultEnv::IsSystemFile(const std::string& path) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  return path.rfind("/proc/", 0) == 0 || path.rfind("/sys/", 0) == 0;
}

int FaultEnv::Stat(const std::string& path, FileStatus* status) {
  if (const int error = Injected(Call::kStat)) return error;
  if (IsSystemFile(path)) {
    if (files_.count(path) == 0) return ENOENT;
    *status = FileStatus{FileStatus::kRegular, 0444, 0, 0, files_[path].size()};
    return 0;
  }
  return SystemEnv().Stat(path, status);
}

int FaultEnv::LinkStat(const std::string& path, FileStatus* status) {
  if (const int error = Injected(Call::kLinkStat)) return error;
  return SystemEnv().LinkStat(path, status);
}

int FaultEnv::FileStat(int fd, FileStatus* status) {
  if (const int error = Injected(Call::kFileStat)) return error;
  return SystemEnv().FileStat(fd, status);
}

int FaultEnv::Identify(const std::string& path, FileIdentity* identity) {
  if (const int error = Injected(Call::kIdentify)) return error;
  if (const auto chosen = identities_.find(path); chosen != identities_.end()) {
    *identity = chosen->second;
    return 0;
  }
  return SystemEnv().Identify(path, identity);
}

int FaultEnv::Open(const std::string& path, OpenMode mode, int* fd) {
  if (const int error = Injected(Call::kOpen)) {
    *fd = -1;
    return error;
  }
  const int result = SystemEnv().Open(path, mode, fd);
  std::lock_guard<std::mutex> lock(mutex_);
  // The system reuses descriptor numbers, so an error left by an earlier file must not carry over
  // to this one.
  failing_files_.erase(*fd);
  for (const auto& [part, error] : failing_names_) {
    if (result == 0 && path.find(part) != std::string::npos) failing_files_[*fd] = error;
  }
  return result;
}

int FaultEnv::Write(int fd, std::string_view bytes, std::size_t* written) {
  if (const int error = Injected(Call::kWrite)) return error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto failing = failing_files_.find(fd); failing != failing_files_.end()) {
      return failing->second;
    }
  }
  // With a limit of 4, a 10-byte write passes on only the first 4 bytes, and the caller has to
  // send the rest.
  return SystemEnv().Write(fd, bytes.substr(0, write_limit_), written);
}

int FaultEnv::Sync(int fd) {
  if (const int error = Injected(Call::kSync)) return error;
  return SystemEnv().Sync(fd);
}

int FaultEnv::Close(int fd) {
  const int error = Injected(Call::kClose);
  // The real close runs even when an error is injected, otherwise the descriptor would leak.
  const int real = SystemEnv().Close(fd);
  return error != 0 ? error : real;
}

int FaultEnv::Rename(const std::string& from, const std::string& to) {
  if (const int error = Injected(Call::kRename)) return error;
  return SystemEnv().Rename(from, to);
}

int FaultEnv::Unlink(const std::string& path) {
  if (const int error = Injected(Call::kUnlink)) return error;
  return SystemEnv().Unlink(path);
}

int FaultEnv::FreeBytes(const std::string& path, uint64_t* bytes) {
  if (const int error = Injected(Call::kFreeBytes)) return error;
  if (free_bytes_) {
    *bytes = *free_bytes_;
    return 0;
  }
  return SystemEnv().FreeBytes(path, bytes);
}

int FaultEnv::ReadFile(const std::string& path, std::size_t limit, std::string* contents) {
  // Cleared before any failure can return, so the caller never sees old contents.
  contents->clear();
  if (const int error = Injected(Call::kReadFile)) return error;
  if (!IsSystemFile(path)) return SystemEnv().ReadFile(path, limit, contents);
  const auto file = files_.find(path);
  if (file == files_.end()) return ENOENT;
  *contents = file->second.substr(0, limit);
  return 0;
}

int FaultEnv::GetMemoryLimit(MemoryLimit which, uint64_t* bytes) {
  if (const int error = Injected(Call::kGetMemoryLimit)) return error;
  const auto limit = limits_.find(which);
  *bytes = limit == limits_.end() ? kUnlimited : limit->second;
  return 0;
}

int FaultEnv::UserLocale(std::string* name) {
  *name = locale_;
  return 0;
}
