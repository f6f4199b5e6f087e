#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/interrupt.h"
#include "platform/output_ledger.h"
#include "platform/process.h"
#include "platform/wide_text_windows.h"

namespace {

// What the run changed in the console, to be put back at its end: the
// console may be shared with the shell that started the run, which expects
// its own code page and mode back. A code page of 0: unchanged.
UINT g_saved_output_cp = 0;
DWORD g_saved_error_mode = 0;
bool g_error_mode_changed = false;

void RestoreConsole() {
  if (g_saved_output_cp != 0) SetConsoleOutputCP(g_saved_output_cp);
  g_saved_output_cp = 0;
  if (g_error_mode_changed) SetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), g_saved_error_mode);
  g_error_mode_changed = false;
}

// Ctrl+C, Ctrl+Break or a closed console end the process without running
// atexit; the run's note is written and the console put back here first.
// The handler runs on a thread of its own while the run goes on: files
// being put in place are all put in place before the notes tell of them.
// The process then ends with the status the system gives a Ctrl+C, which
// a script tells from success: not every system that stands in for
// Windows ends it so when the handler passes the event on.
BOOL WINAPI OnConsoleControl(DWORD /*event*/) {
  while (!MayEndBySignal(0)) Sleep(10);
  RunInterruptActions();
  RestoreConsole();
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return FALSE;
}

}  // namespace

void PrepareProcess() {
  // The C runtime would turn "\n" into "\r\n"; the bytes stay those of Linux.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const HANDLE error_handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(error_handle, &mode)) return;
  const UINT current = GetConsoleOutputCP();
  if (current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) g_saved_output_cp = current;
  // The progress line redraws itself with the escape sequences of a
  // terminal; a console that cannot take them gets no progress line.
  if (!(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
      SetConsoleMode(error_handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    g_saved_error_mode = mode;
    g_error_mode_changed = true;
  }
  if (g_saved_output_cp == 0 && !g_error_mode_changed) return;
  std::atexit(RestoreConsole);
  InstallInterruptHandler();
}

void InstallInterruptHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

std::optional<uint64_t> FileSizeLimit() {
  return std::nullopt;  // Windows sets no such limit
}

bool FileSizeLimitEndsTheRun() {
  return false;
}

void EndAsTheFileSizeLimitDoes() noexcept {
  std::_Exit(1);
}

int StderrColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

bool StderrIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) &&
         (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// Straight to the handle: the C runtime's stream would buffer the bytes.
void WriteStderr(std::string_view bytes) noexcept {
  const HANDLE error_handle = GetStdHandle(STD_ERROR_HANDLE);
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    DWORD written = 0;
    if (!WriteFile(error_handle, bytes.data(), chunk, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}
