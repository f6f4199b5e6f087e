#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <random>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_save.h"
#include "platform/output_ledger.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/wide_text_windows.h"

namespace {

// The system's description of an error in windows-1251, in the user's
// language, without the line break that ends it.
std::string Reason(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", size);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && std::wstring_view(L" \t\r\n").find(text.back()) != std::wstring::npos) {
    text.pop_back();
  }
  if (text.empty()) return "System error " + std::to_string(error);
  return cp1251::FromUtf8(Utf8FromWide(text));
}

// The file a link or junction leads to, so that the link stays a link.
std::wstring FinalPath(HANDLE file, const std::wstring& otherwise) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD size = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
  if (size >= path.size()) {
    path.resize(size);
    size = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
  }
  if (size == 0 || size >= path.size()) return otherwise;
  path.resize(size);
  return path;
}

std::wstring RandomSuffix() {
  static constexpr wchar_t kLetters[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::minstd_rand generator(static_cast<unsigned>(GetCurrentProcessId()) ^
                                    static_cast<unsigned>(ClockSeed()));
  std::wstring suffix;
  for (int i = 0; i < 6; ++i) suffix += kLetters[generator() % (std::size(kLetters) - 1)];
  return suffix;
}

// Sets whether the system deletes the file when its last handle closes.
bool MarkForDeletion(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// The ledger words a failed write by its C error number, as every system
// has them; the causes it names apart are told apart here.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    default:
      return EIO;
  }
}

// The temporary files that are complete but wait for their names: their
// handles are closed, so the system no longer removes them by itself.
// Fixed buffers: the console handler's thread must not wait on the heap,
// which the run's own threads may hold locked.
constexpr int kPendingSlots = 4;
constexpr std::size_t kPendingChars = 32768;  // the longest path Windows takes
wchar_t g_pending_temps[kPendingSlots][kPendingChars + 1];

void RemovePendingTemps() {
  for (const wchar_t* temp : g_pending_temps) {
    if (temp[0] != L'\0') DeleteFileW(temp);
  }
}

// Returns the slot that holds path, -1 when none is free.
int SetPendingTemp(const std::wstring& path) {
  if (path.size() > kPendingChars) return -1;
  int slot = 0;
  while (slot < kPendingSlots && g_pending_temps[slot][0] != L'\0') ++slot;
  if (slot == kPendingSlots) return -1;
  std::wmemcpy(g_pending_temps[slot], path.c_str(), path.size() + 1);
  OnInterrupt(RemovePendingTemps);
  return slot;
}

void ClearPendingTemp(int slot) {
  if (slot >= 0) g_pending_temps[slot][0] = L'\0';
}

// The attributes a replacement carries over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

struct FileSave::Impl {
  [[noreturn]] void Fail(DWORD error) const {
    throw CreateError(full_path, Reason(error),
                      error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT);
  }
  [[noreturn]] void FailWrite(DWORD error) {
    NoteWriteFailure(ledger, ErrnoOf(error));
    throw WriteError();
  }
  void Open(const std::wstring& path);
  void OpenExisting(const std::wstring& path, HANDLE probe);
  DWORD OpenTemp(const std::wstring& real_target, DWORD attributes);
  void OpenDirect(const std::wstring& path);
  void DeferRewrite(const std::wstring& path);
  void BeginRewrite();
  void Write(std::string_view bytes);
  void Commit();
  void Place();
  ~Impl();

  std::string full_path;  // windows-1251, for messages
  std::string name;       // UTF-8, as given, for the ledger
  std::wstring target;    // the path that receives the file (links resolved)
  std::wstring temp;      // empty when the target is written directly
  std::string temp_utf8;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool keep_existing = false;
  bool committed = false;
  bool deferred = false;   // rewritten in place, not opened before the first byte
  int pending_slot = -1;   // where an interruption finds temp once it is closed
  OutputSlot ledger = -1;  // what the closing lines say of the file
  uint64_t size = 0;       // bytes written so far
};

std::string FullPathName(std::string_view path) {
  return Utf8FromWide(FullPath(WideFromUtf8(path)));
}

bool NameTaken(std::string_view path) {
  return !path.empty() && GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileSave::FileSave(std::string_view name, NameText text, Existing existing)
    : impl_(std::make_unique<Impl>()) {
  impl_->name = text == NameText::kUtf8 ? std::string(name) : cp1251::ToUtf8(name);
  const std::wstring path = WideFromUtf8(impl_->name);
  if (path.empty()) impl_->Fail(ERROR_PATH_NOT_FOUND);
  const std::wstring full = FullPath(path);
  impl_->full_path = cp1251::FromUtf8(Utf8FromWide(full));
  impl_->keep_existing = existing == Existing::kKeep;
  impl_->Open(full);
}

FileSave::~FileSave() = default;

void FileSave::Write(std::string_view bytes) {
  impl_->Write(bytes);
}

void FileSave::Commit() {
  impl_->Commit();
}

const std::string& FileSave::TempPath() const {
  return impl_->temp_utf8;
}

void FileSave::Impl::Open(const std::wstring& path) {
  if (keep_existing) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) Fail(ERROR_FILE_EXISTS);
    if (const DWORD error = OpenTemp(path, 0); error != 0) Fail(error);
    ledger = RegisterOutput(name, false, false);
    return;
  }
  // Opening the existing file for writing tells at once whether we may
  // replace it: a folder, a file held open by another program and a
  // read-only file are refused here, before anything is written.
  const HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) Fail(error);
    if (const DWORD temp_error = OpenTemp(path, 0); temp_error != 0) Fail(temp_error);
    ledger = RegisterOutput(name, false, false);
    return;
  }
  if (GetFileType(probe) != FILE_TYPE_DISK) {  // CON, NUL, a pipe: written directly
    file = probe;
    target = path;
    ledger = RegisterOutput(name, false, true, false);
    return;
  }
  OpenExisting(path, probe);
}

void FileSave::Impl::OpenExisting(const std::wstring& path, HANDLE probe) {
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(probe, &info);
  // Windows refuses to open a read-only file for writing; not every file
  // system that emulates it does, and the replacement must refuse alike.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    CloseHandle(probe);
    Fail(ERROR_ACCESS_DENIED);
  }
  const std::wstring real_target =
      info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ? FinalPath(probe, path) : path;
  CloseHandle(probe);
  // Where the folder refuses a new file, the target is at least writable.
  // Any other reason (no room for one more file on a full disk) fails here:
  // rewriting the target in place could leave it half-written.
  if (const DWORD error = OpenTemp(real_target, info.dwFileAttributes); error != 0) {
    if (error != ERROR_ACCESS_DENIED) Fail(error);
    DeferRewrite(real_target);
    return;
  }
  ledger = RegisterOutput(name, true, false);
}

// The older file stays whole until the run has a byte for it: a run that
// fails or is stopped by --strict before then costs nothing.
void FileSave::Impl::DeferRewrite(const std::wstring& path) {
  target = path;
  deferred = true;
  ledger = RegisterOutput(name, true, true);
  NoteRewriteBegun(ledger, false);
}

void FileSave::Impl::BeginRewrite() {
  deferred = false;
  // Told first: a Ctrl+C in between then calls the older file lost, never kept.
  NoteRewriteBegun(ledger);
  OpenDirect(target);
}

DWORD FileSave::Impl::OpenTemp(const std::wstring& real_target, DWORD attributes) {
  // The temporary name is 12 characters longer than the target's; a target
  // name near the longest a folder takes is shortened there so that it fits.
  constexpr std::size_t kMaxName = 255;
  constexpr std::size_t kTempExtra = 12;  // ".", ".", 6 letters, ".tmp"
  const std::size_t slash = real_target.find_last_of(L"\\/");
  const std::size_t name_start = slash == std::wstring::npos ? 0 : slash + 1;
  std::wstring base = real_target.substr(name_start);
  if (base.size() > kMaxName - kTempExtra) base.resize(kMaxName - kTempExtra);
  std::wstring prefix = real_target.substr(0, name_start);
  prefix += L'.';
  prefix += base;
  prefix += L'.';
  attributes &= kKeptAttributes;
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    std::wstring candidate = prefix;
    candidate += RandomSuffix();
    candidate += L".tmp";
    file = CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                       attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      if (error == ERROR_ALREADY_EXISTS) error = ERROR_FILE_EXISTS;
      continue;
    }
    temp = candidate;
    temp_utf8 = Utf8FromWide(temp);
    target = real_target;
    // Whatever ends the process before the commit (Ctrl+C, a closed console
    // window, the task manager), the system removes the file with its last
    // handle.
    MarkForDeletion(file, true);
    return 0;
  }
  return error;
}

void FileSave::Impl::OpenDirect(const std::wstring& path) {
  file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail(GetLastError());
  target = path;
}

FileSave::Impl::~Impl() {
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!temp.empty() && !committed) {
    DeleteFileW(temp.c_str());
    ClearPendingTemp(pending_slot);
  }
}

void FileSave::Impl::Write(std::string_view bytes) {
  if (deferred) BeginRewrite();
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) FailWrite(GetLastError());
    if (written == 0) FailWrite(ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
    size += written;
    NoteBytesWritten(ledger, size);
  }
}

void FileSave::Impl::Commit() {
  if (deferred) BeginRewrite();
  // The data must be on disk before the name points at it, or a crash could
  // leave an empty file where the older report was.
  if (!temp.empty()) {
    if (!FlushFileBuffers(file)) FailWrite(GetLastError());
    // Closed, the file is no longer removed by the system when the process
    // ends before it has its name: an interruption removes it instead.
    pending_slot = SetPendingTemp(temp);
    if (!MarkForDeletion(file, false)) Fail(GetLastError());
  }
  const HANDLE closing = file;
  file = INVALID_HANDLE_VALUE;
  if (!CloseHandle(closing)) FailWrite(GetLastError());
  if (temp.empty()) {
    committed = true;
    NotePlaced(ledger);
    return;
  }
  if (PlacementHeld()) {
    HoldPlacement([this] { Place(); });
    return;
  }
  // Alone too, the file takes its name where a Ctrl+C, which Windows
  // handles on a thread of its own, cannot tell it in between.
  PlacementHold alone;
  HoldPlacement([this] { Place(); });
  alone.PlaceAll();
}

void FileSave::Impl::Place() {
  // Without MOVEFILE_REPLACE_EXISTING the move fails where a file has
  // appeared under the name meanwhile.
  const DWORD replace = keep_existing ? 0 : MOVEFILE_REPLACE_EXISTING;
  if (!MoveFileExW(temp.c_str(), target.c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
    Fail(GetLastError());
  }
  committed = true;
  NotePlaced(ledger);
  ClearPendingTemp(pending_slot);
}
