/*
 * Reports a failure on standard error first and then, where the console facts call for it, in a
 * message box. The line goes first because the box holds the run until the user closes it.
 */
#include <windows.h>

#include <cstdint>

#include "platform/fatal.h"
#include "platform/process.h"
#include "platform/wide_text_windows.h"

namespace {

ConsoleFacts CurrentConsole() {
  ConsoleFacts console;
  DWORD processes[2];
  // The result counts the attached processes even when they outnumber the array, so two slots are
  // enough to tell a console of one's own from a shared one. Without a console the result is 0.
  console.attached_processes = GetConsoleProcessList(processes, 2);
  DWORD mode = 0;
  // The call succeeds only on a console handle, so a redirected standard error gives false.
  console.stderr_is_console = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
  const HWND window = GetConsoleWindow();
  console.window_visible = window != nullptr && IsWindowVisible(window);
  return console;
}

std::string ModuleName() {
  wchar_t path[MAX_PATH];
  const DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path that does not fit returns MAX_PATH and a failure returns 0; both leave the name empty.
  std::wstring_view name(path, size < MAX_PATH ? size : 0);
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring_view::npos) name.remove_prefix(slash + 1);
  return Utf8FromWide(name);
}

// The raising code's offset from the program's load address, when it lies
// inside the program.
std::optional<uint64_t> OffsetInModule(const void* raised_at) {
  const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
  const auto address = reinterpret_cast<uintptr_t>(raised_at);
  if (raised_at == nullptr || address < base) return std::nullopt;
  return address - base;
}

}  // namespace

void ReportFatal(std::string_view class_name, std::string_view message,
                 const void* raised_at) noexcept {
  try {
    WriteStderr(FatalReportLine(class_name, message));
    if (!ShowsFailureBox(CurrentConsole())) return;
    const std::wstring text =
        WideFromUtf8(FailureBoxText(class_name, message, ModuleName(), OffsetInModule(raised_at)));
    MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  } catch (...) {
    WriteStderr("staffplan: Out of memory.\n");
  }
}
