#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/cp1251.h"
#include "platform/env.h"
#include "platform/failure.h"
#include "platform/output_ledger.h"
#include "platform/process.h"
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
bool StickyForbidsReplace(Env& env, const std::string& real_target, const FileStatus& existing) {
  FileStatus folder;
  if (env.Stat(DirName(real_target), &folder) != 0) return false;
  const uid_t me = geteuid();
  return (folder.mode & S_ISVTX) != 0 && me != 0 && me != existing.owner && me != folder.owner;
}

// A link in a shared folder (sticky and writable by all, such as /tmp) that
// neither the user nor the folder's owner made may have been planted there
// to turn the user's write on a file of the planter's choosing: it is not
// followed, as the kernel's protected_symlinks would refuse it.
bool PlantedLink(Env& env, const std::string& path) {
  FileStatus link;
  if (env.LinkStat(path, &link) != 0 || link.kind != FileStatus::kLink) return false;
  FileStatus folder;
  if (env.Stat(DirName(path), &folder) != 0) return false;
  const bool shared = (folder.mode & S_ISVTX) != 0 && (folder.mode & S_IWOTH) != 0;
  return shared && link.owner != geteuid() && link.owner != folder.owner;
}

std::string CurrentDir() {
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The temporary files being written (the report and the files beside it),
// so that an interrupted run can remove them. Fixed buffers: the signal
// handler may not allocate.
constexpr int kPendingSlots = 4;
char g_pending_temps[kPendingSlots][PATH_MAX + 1];

void RemovePendingTemps() {
  for (const char* temp : g_pending_temps) {
    if (temp[0] != '\0') unlink(temp);
  }
}

// Returns the slot that holds path, -1 when none is free.
int SetPendingTemp(const std::string& path) {
  if (path.size() > PATH_MAX) return -1;
  int slot = 0;
  while (slot < kPendingSlots && g_pending_temps[slot][0] != '\0') ++slot;
  if (slot == kPendingSlots) return -1;
  std::memcpy(g_pending_temps[slot], path.c_str(), path.size() + 1);
  OnInterrupt(RemovePendingTemps);
  return slot;
}

void ClearPendingTemp(int slot) {
  if (slot >= 0) g_pending_temps[slot][0] = '\0';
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

struct FileSave::Impl {
  [[noreturn]] void Fail(int error) const;
  [[noreturn]] void FailWrite(int error);
  void Open(const std::string& path);
  void OpenMissing(const std::string& path);
  void OpenExisting(const std::string& path, const FileStatus& existing);
  void OpenDirect(const std::string& path);
  void DeferRewrite(const std::string& path);
  void BeginRewrite();
  int OpenTemp(const std::string& real_target, const FileStatus* existing);
  void Write(std::string_view bytes);
  void Commit();
  void Place();
  ~Impl();

  Env& env = DefaultEnv();
  std::string full_path;  // windows-1251, for messages
  std::string name;       // UTF-8, as given, for the ledger
  std::string target;     // the path that receives the file (links resolved)
  std::string temp;       // empty when the target is written directly
  int fd = -1;
  bool keep_existing = false;
  bool committed = false;
  bool deferred = false;  // rewritten in place, not opened before the first byte
  int pending_slot = -1;  // where an interruption finds temp
  OutputSlot ledger = -1;  // what the closing lines say of the file
  uint64_t size = 0;      // bytes written so far
  uint64_t started = 0;   // bytes whose writing to disk has been started
  static constexpr uint64_t kWritebackStep = 8 << 20;
};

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

bool NameTaken(std::string_view path) {
  FileStatus status;
  return !path.empty() && DefaultEnv().LinkStat(std::string(path), &status) == 0;
}

FileSave::FileSave(std::string_view name, NameText text, Existing existing)
    : impl_(std::make_unique<Impl>()) {
  const std::string path = text == NameText::kUtf8 ? std::string(name) : cp1251::ToUtf8(name);
  impl_->full_path = path.empty() ? std::string() : cp1251::FromUtf8(FullPathName(path));
  impl_->keep_existing = existing == Existing::kKeep;
  impl_->name = path;
  impl_->Open(path);
}

FileSave::~FileSave() = default;

void FileSave::Write(std::string_view bytes) {
  impl_->Write(bytes);
}

void FileSave::Commit() {
  impl_->Commit();
}

const std::string& FileSave::TempPath() const {
  return impl_->temp;
}

void FileSave::Impl::Fail(int error) const {
  throw CreateError(full_path, std::strerror(error),
                    error == EACCES || error == EPERM || error == EROFS);
}

void FileSave::Impl::FailWrite(int error) {
  NoteWriteFailure(ledger, error);
  throw WriteError();
}

void FileSave::Impl::Open(const std::string& path) {
  if (path.empty()) Fail(ENOENT);
  if (PlantedLink(env, path)) {
    throw CreateError(full_path,
                      "It is a symbolic link of another user in a shared folder, not followed");
  }
  if (keep_existing) {
    FileStatus link;
    if (env.LinkStat(path, &link) == 0) Fail(EEXIST);
    if (const int error = OpenTemp(path, nullptr); error != 0) Fail(error);
    ledger = RegisterOutput(name, false, false);
    return;
  }
  FileStatus existing;
  if (const int error = env.Stat(path, &existing); error != 0) {
    if (error != ENOENT) Fail(error);
    OpenMissing(path);
  } else if (existing.kind == FileStatus::kDirectory) {
    Fail(EISDIR);
  } else if (existing.kind != FileStatus::kRegular) {
    OpenDirect(path);
    ledger = RegisterOutput(name, false, true, false);
  } else {
    OpenExisting(path, existing);
  }
}

void FileSave::Impl::OpenMissing(const std::string& path) {
  FileStatus link;
  if (env.LinkStat(path, &link) == 0) {
    OpenDirect(path);  // a dangling link: create its target through it
    ledger = RegisterOutput(name, false, true);
  } else if (const int error = OpenTemp(path, nullptr); error != 0) {
    Fail(error);
  } else {
    ledger = RegisterOutput(name, false, false);
  }
}

void FileSave::Impl::OpenExisting(const std::string& path, const FileStatus& existing) {
  // An existing file that we may not write is refused even though the
  // replacement would be allowed by the folder's permissions.
  int probe = -1;
  if (const int error = env.Open(path, OpenMode::kProbeWrite, &probe); error != 0) Fail(error);
  env.Close(probe);
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) Fail(errno);
  const std::string real_target = real;
  std::free(real);
  if (StickyForbidsReplace(env, real_target, existing)) {
    DeferRewrite(real_target);
    return;
  }
  // Where the folder refuses a new file, the target is at least writable.
  // Any other reason (no room for one more file on a full disk) fails here:
  // rewriting the target in place could leave it half-written.
  if (const int error = OpenTemp(real_target, &existing); error != 0) {
    if (error != EACCES && error != EPERM) Fail(error);
    DeferRewrite(real_target);
    return;
  }
  ledger = RegisterOutput(name, true, false);
}

// The older file stays whole until the run has a byte for it: a run that
// fails or is stopped by --strict before then costs nothing.
void FileSave::Impl::DeferRewrite(const std::string& path) {
  target = path;
  deferred = true;
  ledger = RegisterOutput(name, true, true);
  NoteRewriteBegun(ledger, false);
}

void FileSave::Impl::BeginRewrite() {
  deferred = false;
  // Told first: a signal in between then calls the older file lost, never kept.
  NoteRewriteBegun(ledger);
  OpenDirect(target);
}

void FileSave::Impl::OpenDirect(const std::string& path) {
  if (const int error = env.Open(path, OpenMode::kReplace, &fd); error != 0) {
    fd = -1;
    Fail(error);
  }
  target = path;
}

int FileSave::Impl::OpenTemp(const std::string& real_target, const FileStatus* existing) {
  // The temporary name is 12 characters longer than the target's; a target
  // name near the longest a folder takes is shortened there so that it fits.
  constexpr std::size_t kTempExtra = 12;  // ".", ".", 6 letters, ".tmp"
  std::string base = BaseName(real_target);
  if (base.size() > NAME_MAX - kTempExtra) base.resize(NAME_MAX - kTempExtra);
  const std::string folder = DirName(real_target) + "/." + base + ".";
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string candidate = folder + RandomSuffix() + ".tmp";
    error = env.Open(candidate, OpenMode::kCreateNew, &fd);
    if (error != 0) continue;
    temp = candidate;
    target = real_target;
    pending_slot = SetPendingTemp(temp);
    if (existing != nullptr) {
      // The replacement keeps the old file's permission bits and owner.
      fchmod(fd, existing->mode);
      if (geteuid() == 0) (void)!fchown(fd, existing->owner, existing->group);
    }
    return 0;
  }
  fd = -1;
  return error;
}

FileSave::Impl::~Impl() {
  if (fd >= 0) env.Close(fd);
  if (!temp.empty() && !committed) {
    env.Unlink(temp);
    ClearPendingTemp(pending_slot);
  }
}

void FileSave::Impl::Write(std::string_view bytes) {
  if (deferred) BeginRewrite();
  while (!bytes.empty()) {
    std::size_t written = 0;
    const int error = env.Write(fd, bytes, &written);
    if (error != 0 || written == 0) FailWrite(error != 0 ? error : EIO);
    bytes.remove_prefix(written);
    size += written;
    NoteBytesWritten(ledger, size);
  }
  // Start the disk writing early, so that the flush before the rename finds
  // little left to do.
  if (!temp.empty() && size - started >= kWritebackStep) {
    sync_file_range(fd, static_cast<off_t>(started), static_cast<off_t>(size - started),
                    SYNC_FILE_RANGE_WRITE);
    started = size;
  }
}

void FileSave::Impl::Commit() {
  if (deferred) BeginRewrite();
  // The data must be on disk before the name points at it, or a crash could
  // leave an empty file where the older report was.
  if (!temp.empty()) {
    if (const int error = env.Sync(fd); error != 0) FailWrite(error);
  }
  const int closing = fd;
  fd = -1;
  if (const int error = env.Close(closing); error != 0) FailWrite(error);
  if (temp.empty()) {
    committed = true;
    NotePlaced(ledger);
    return;
  }
  if (PlacementHeld()) {
    HoldPlacement([this] { Place(); });
  } else {
    Place();
  }
}

void FileSave::Impl::Place() {
  if (keep_existing) {
    // rename() replaces whatever has the name. Claiming the name first with
    // an exclusive create makes a file that appeared meanwhile fail here,
    // and the rename then only replaces our own empty claim.
    int claim = -1;
    if (const int error = env.Open(target, OpenMode::kCreateNew, &claim); error != 0) Fail(error);
    env.Close(claim);
    if (const int error = env.Rename(temp, target); error != 0) {
      env.Unlink(target);
      Fail(error);
    }
  } else if (const int error = env.Rename(temp, target); error != 0) {
    Fail(error);
  }
  committed = true;
  NotePlaced(ledger);
  ClearPendingTemp(pending_slot);
}
