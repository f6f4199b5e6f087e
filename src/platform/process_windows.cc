#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/process.h"
#include "platform/wide_text_windows.h"

namespace {

// The console's output code page before the run switched it to UTF-8; 0
// while it is unchanged. The console may be shared with the shell that
// started the run, which expects its own code page back.
UINT g_saved_output_cp = 0;

void RestoreOutputCodePage() {
  if (g_saved_output_cp != 0) SetConsoleOutputCP(g_saved_output_cp);
  g_saved_output_cp = 0;
}

// Ctrl+C, Ctrl+Break or a closed console end the process without running
// atexit; the code page is put back here first.
BOOL WINAPI OnConsoleControl(DWORD /*event*/) {
  RestoreOutputCodePage();
  return FALSE;  // the next handler, and at last the system, ends the process
}

}  // namespace

void PrepareProcess() {
  // The C runtime would turn "\n" into "\r\n"; the bytes stay those of Linux.
  _setmode(_fileno(stderr), _O_BINARY);
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) return;
  const UINT current = GetConsoleOutputCP();
  if (current == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  g_saved_output_cp = current;
  std::atexit(RestoreOutputCodePage);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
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
