/*
 * Answers the Env interface with direct POSIX calls, returning the errno a failing call left
 * behind. The three status calls differ only in how they find the file: each fills a stat buffer
 * that StatusOf checks and ToStatus translates. PosixEnv has no fields, so what lasts between
 * calls is the descriptor that Open hands out, which the caller passes to Write, Sync and FileStat
 * and finally to Close. ReadFile opens and closes a descriptor of its own.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/env.h"

namespace {

FileStatus ToStatus(const struct stat& st) {
  FileStatus status;
  status.kind = S_ISREG(st.st_mode)   ? FileStatus::kRegular
                : S_ISDIR(st.st_mode) ? FileStatus::kDirectory
                : S_ISLNK(st.st_mode) ? FileStatus::kLink
                                      : FileStatus::kOther;
  // st_mode also holds the file type; the mask drops it, so 0100644 becomes 0644.
  status.mode = st.st_mode & 07777;
  status.owner = st.st_uid;
  status.group = st.st_gid;
  // st_size is signed; a negative one would turn into a huge unsigned size.
  status.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  return status;
}

// st comes by reference, so a caller can fill it in the same argument list whatever the order of
// evaluation. It is read only after a success, since a failed call leaves it unset.
int StatusOf(int result, const struct stat& st, FileStatus* status) {
  if (result != 0) return errno;
  *status = ToStatus(st);
  return 0;
}

class PosixEnv : public Env {
 public:
  int Stat(const std::string& path, FileStatus* status) override {
    struct stat st;
    return StatusOf(stat(path.c_str(), &st), st, status);
  }

  int LinkStat(const std::string& path, FileStatus* status) override {
    struct stat st;
    return StatusOf(lstat(path.c_str(), &st), st, status);
  }

  int FileStat(int fd, FileStatus* status) override {
    struct stat st;
    return StatusOf(fstat(fd, &st), st, status);
  }

  int Identify(const std::string& path, FileIdentity* identity) override {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno;
    *identity = FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return 0;
  }

  int Open(const std::string& path, OpenMode mode, int* fd) override {
    switch (mode) {
      case OpenMode::kProbeWrite:
        *fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        break;
      // O_EXCL makes the check for a taken name and the creation one step. The umask narrows 0666.
      case OpenMode::kCreateNew:
        *fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        break;
      case OpenMode::kReplace:
        // Opened without waiting: a pipe that nobody reads is an error at
        // once ("No such device or address"), not a run that hangs. The
        // writes that follow may wait.
        *fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
        if (*fd >= 0) {
          const int flags = fcntl(*fd, F_GETFL);
          // Only the one flag is cleared; the others read from the descriptor are kept.
          if (flags >= 0) fcntl(*fd, F_SETFL, flags & ~O_NONBLOCK);
        }
        break;
    }
    return *fd < 0 ? errno : 0;
  }

  int Write(int fd, std::string_view bytes, std::size_t* written) override {
    while (true) {
      const ssize_t got = write(fd, bytes.data(), bytes.size());
      // A signal that arrives before any byte is stored only restarts the call. A short count is
      // passed on, so the caller has to send the rest.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return errno;
      *written = static_cast<std::size_t>(got);
      return 0;
    }
  }

  int Sync(int fd) override { return fsync(fd) == 0 ? 0 : errno; }

  int Close(int fd) override { return close(fd) == 0 ? 0 : errno; }

  int Rename(const std::string& from, const std::string& to) override {
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int Unlink(const std::string& path) override { return unlink(path.c_str()) == 0 ? 0 : errno; }

  int FreeBytes(const std::string& path, uint64_t* bytes) override {
    // "report.htm" gives ".", "/report.htm" gives "/" and "/a/b" gives "/a"; without the middle
    // case the root would become an empty name.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    struct statvfs fs;
    if (statvfs(folder.c_str(), &fs) != 0) return errno;
    // Blocks times block size may pass 64 bits, so the product is taken in 128 and capped at
    // UINT64_MAX.
    const unsigned __int128 free = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
    *bytes = free > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(free);
    return 0;
  }

  int ReadFile(const std::string& path, std::size_t limit, std::string* contents) override {
    contents->clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char chunk[64 << 10];
    int error = 0;
    // The limit is checked between chunks, so a limit of 1 may still read up to 64 KiB, and the
    // surplus is cut off below. A limit of 0 reads nothing and succeeds once the file opens, even
    // for a folder.
    while (contents->size() < limit) {
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {  // a folder, or a read error
        // Saved here because close may change errno.
        error = errno;
        contents->clear();
        break;
      }
      if (got == 0) break;
      contents->append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    if (contents->size() > limit) contents->resize(limit);
    return error;
  }

  int GetMemoryLimit(MemoryLimit which, uint64_t* bytes) override {
    rlimit limit{};
    // The soft limit, rlim_cur, is the one the system enforces.
    if (getrlimit(which == MemoryLimit::kAddressSpace ? RLIMIT_AS : RLIMIT_DATA, &limit) != 0) {
      return errno;
    }
    *bytes = limit.rlim_cur == RLIM_INFINITY ? kUnlimited : limit.rlim_cur;
    return 0;
  }

  // The order gettext reads them in; an empty one counts as unset.
  int UserLocale(std::string* name) override {
    name->clear();
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value != nullptr && *value != '\0') {
        *name = value;
        break;
      }
    }
    return 0;
  }
};

}  // namespace

// An empty variable is passed over like an unset one, so an empty LC_ALL lets LC_CTYPE decide.
std::string CharacterSetLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

// Built on the first call; every later call returns the same object.
Env& SystemEnv() {
  static PosixEnv env;
  return env;
}
