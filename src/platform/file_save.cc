#include "platform/file_save.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/random.h"

namespace {

std::string DirName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// In a folder with the sticky bit (a shared folder like /tmp) only the
// owner of a file or of the folder may replace the file: the rename would be
// refused although the file itself may be written.
bool StickyForbidsReplace(const std::string& real_target, const struct stat& existing) {
  struct stat folder;
  if (stat(DirName(real_target).c_str(), &folder) != 0) return false;
  const uid_t me = geteuid();
  return (folder.st_mode & S_ISVTX) != 0 && me != 0 && me != existing.st_uid && me != folder.st_uid;
}

std::string CurrentDir() {
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The temporary file that is being written, so that an interrupted run can
// remove it. Kept in a fixed buffer: the signal handler may not allocate.
char g_pending_temp[PATH_MAX + 1];

void RemovePendingAndReraise(int signal) {
  if (g_pending_temp[0] != '\0') unlink(g_pending_temp);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void SetPendingTemp(const std::string& path) {
  if (path.size() > PATH_MAX) return;
  std::memcpy(g_pending_temp, path.c_str(), path.size() + 1);
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal the run was started with ignored (nohup, a background job of
    // a script) stays ignored.
    struct sigaction current;
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    std::signal(signal, RemovePendingAndReraise);
  }
}

void ClearPendingTemp() {
  g_pending_temp[0] = '\0';
}

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::minstd_rand generator(static_cast<unsigned>(getpid()) ^
                                    static_cast<unsigned>(ClockSeed()));
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kLetters[generator() % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

std::string FullPathName(std::string_view path) {
  std::string joined = !path.empty() && path.front() == '/'
                           ? std::string(path)
                           : CurrentDir() + "/" + std::string(path);
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= joined.size()) {
    std::size_t end = joined.find('/', pos);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(pos, end - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

FileSave::FileSave(std::string_view name) {
  const std::string path = cp1251::ToUtf8(name);
  full_path_ = path.empty() ? std::string() : cp1251::FromUtf8(FullPathName(path));
  if (path.empty()) Fail(ENOENT);
  struct stat existing;
  if (stat(path.c_str(), &existing) != 0) {
    if (errno != ENOENT) Fail(errno);
    OpenMissing(path);
  } else if (S_ISDIR(existing.st_mode)) {
    Fail(EISDIR);
  } else if (!S_ISREG(existing.st_mode)) {
    OpenDirect(path);
  } else {
    OpenExisting(path, existing);
  }
}

void FileSave::Fail(int error) const {
  throw CreateError(full_path_, std::strerror(error));
}

void FileSave::OpenMissing(const std::string& path) {
  struct stat link;
  if (lstat(path.c_str(), &link) == 0) {
    OpenDirect(path);  // a dangling link: create its target through it
  } else if (!OpenTemp(path, nullptr)) {
    Fail(errno);
  }
}

void FileSave::OpenExisting(const std::string& path, const struct stat& existing) {
  // An existing file that we may not write is refused even though the
  // replacement would be allowed by the folder's permissions.
  const int probe = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0) Fail(errno);
  close(probe);
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) Fail(errno);
  const std::string real_target = real;
  std::free(real);
  if (StickyForbidsReplace(real_target, existing)) {
    OpenDirect(real_target);
    return;
  }
  // Where the folder refuses a new file, the target is at least writable.
  // Any other reason (no room for one more file on a full disk) fails here:
  // rewriting the target in place could leave it half-written.
  if (!OpenTemp(real_target, &existing)) {
    if (errno != EACCES && errno != EPERM) Fail(errno);
    OpenDirect(real_target);
  }
}

void FileSave::OpenDirect(const std::string& path) {
  // Opened without waiting: a pipe that nobody reads is an error at once
  // ("No such device or address"), not a run that hangs.
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) Fail(errno);
  const int flags = fcntl(fd_, F_GETFL);
  if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  target_ = path;
}

bool FileSave::OpenTemp(const std::string& real_target, const struct stat* existing) {
  // The temporary name is 12 characters longer than the target's; a target
  // name near the longest a folder takes is shortened there so that it fits.
  constexpr std::size_t kTempExtra = 12;  // ".", ".", 6 letters, ".tmp"
  std::string base = BaseName(real_target);
  if (base.size() > NAME_MAX - kTempExtra) base.resize(NAME_MAX - kTempExtra);
  const std::string folder = DirName(real_target) + "/." + base + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + RandomSuffix() + ".tmp";
    fd_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temp_ = candidate;
      target_ = real_target;
      SetPendingTemp(temp_);
      if (existing != nullptr) {
        // The replacement keeps the old file's permission bits and owner.
        fchmod(fd_, existing->st_mode & 07777);
        if (geteuid() == 0) (void)!fchown(fd_, existing->st_uid, existing->st_gid);
      }
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

FileSave::~FileSave() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty() && !committed_) {
    unlink(temp_.c_str());
    ClearPendingTemp();
  }
}

void FileSave::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw WriteError();
    bytes.remove_prefix(static_cast<std::size_t>(written));
    size_ += static_cast<uint64_t>(written);
  }
  // Start the disk writing early, so that the flush before the rename finds
  // little left to do.
  if (!temp_.empty() && size_ - started_ >= kWritebackStep) {
    sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(size_ - started_),
                    SYNC_FILE_RANGE_WRITE);
    started_ = size_;
  }
}

void FileSave::Commit() {
  // The data must be on disk before the name points at it, or a crash could
  // leave an empty file where the older report was.
  if (!temp_.empty() && fsync(fd_) != 0) throw WriteError();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) throw WriteError();
  if (temp_.empty()) {
    committed_ = true;
    return;
  }
  if (rename(temp_.c_str(), target_.c_str()) != 0) {
    throw CreateError(full_path_, std::strerror(errno));
  }
  committed_ = true;
  ClearPendingTemp();
}
