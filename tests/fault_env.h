// An Env for tests: every call goes to the system's Env, except those the
// test chooses to fail, and the system's own files (/proc, /sys) and memory
// limits, which come only from what the test sets, so that a test of the
// memory limits sees the same machine everywhere.
#ifndef STAFFPLAN_TESTS_FAULT_ENV_H_
#define STAFFPLAN_TESTS_FAULT_ENV_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/env.h"

enum class Call {
  kStat,
  kLinkStat,
  kFileStat,
  kIdentify,
  kOpen,
  kWrite,
  kSync,
  kClose,
  kRename,
  kUnlink,
  kFreeBytes,
  kReadFile,
  kGetMemoryLimit,
};

// "open", "write", ... for messages.
const char* CallName(Call call);

class FaultEnv : public Env {
 public:
  // The nth call of that kind (counted from 1) fails with error; nth 0 makes
  // every call of the kind fail. Several may be set for one kind. A failed write stores nothing; a
  // failed close still releases the file, as close does on Linux.
  void Fail(Call call, int error, int nth = 0);
  // Every write to a file opened under a name that holds part fails with
  // error, whichever thread writes it.
  void FailWritesTo(std::string part, int error) {
    failing_names_.emplace_back(std::move(part), error);
  }
  // Each write stores at most this many bytes.
  void LimitWrites(std::size_t most) { write_limit_ = most; }
  // The contents of a file under /proc or /sys; others there are missing.
  void SetFile(const std::string& path, std::string contents) {
    files_[path] = std::move(contents);
  }
  // The identity of the file path names, in place of the system's answer:
  // two names given one identity stand for one file.
  void SetIdentity(const std::string& path, FileIdentity identity) { identities_[path] = identity; }
  // The free bytes every folder reports, in place of the disk's own.
  void SetFreeBytes(uint64_t bytes) { free_bytes_ = bytes; }
  // Limits not set are unlimited.
  void SetMemoryLimit(MemoryLimit which, uint64_t bytes) { limits_[which] = bytes; }
  // The locale the user asks messages in; none unless set.
  void SetUserLocale(std::string name) { locale_ = std::move(name); }
  // How many calls of the kind were made.
  int Count(Call call);

  int Stat(const std::string& path, FileStatus* status) override;
  int LinkStat(const std::string& path, FileStatus* status) override;
  int FileStat(int fd, FileStatus* status) override;
  int Identify(const std::string& path, FileIdentity* identity) override;
  int Open(const std::string& path, OpenMode mode, int* fd) override;
  int Write(int fd, std::string_view bytes, std::size_t* written) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Unlink(const std::string& path) override;
  int FreeBytes(const std::string& path, uint64_t* bytes) override;
  int ReadFile(const std::string& path, std::size_t limit, std::string* contents) override;
  int GetMemoryLimit(MemoryLimit which, uint64_t* bytes) override;
  int UserLocale(std::string* name) override;

 private:
  // Counts the call; the error it is to fail with, or 0.
  int Injected(Call call);
  static bool IsSystemFile(const std::string& path);

  struct Failure {
    int error = 0;
    int nth = 0;
  };
  std::mutex mutex_;  // the report's writer thread writes too
  std::multimap<Call, Failure> failures_;
  std::map<Call, int> counts_;
  std::size_t write_limit_ = SIZE_MAX;
  std::vector<std::pair<std::string, int>> failing_names_;
  std::map<int, int> failing_files_;  // descriptor, error
  std::map<std::string, std::string> files_;
  std::map<std::string, FileIdentity> identities_;
  std::map<MemoryLimit, uint64_t> limits_;
  std::string locale_;
  std::optional<uint64_t> free_bytes_;
};

#endif  // STAFFPLAN_TESTS_FAULT_ENV_H_
