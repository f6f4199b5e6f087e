#include "platform/interrupt.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/output_ledger.h"
#include "platform/process.h"

namespace {

// Fixed storage: a signal handler may not allocate.
constexpr int kMostCleanups = 4;
std::atomic<InterruptCleanup> g_cleanups[kMostCleanups];
char g_note[256];
std::atomic<std::size_t> g_note_size{0};

}  // namespace

void OnInterrupt(InterruptCleanup cleanup) {
  for (auto& slot : g_cleanups) {
    InterruptCleanup expected = nullptr;
    if (slot.load() == cleanup || slot.compare_exchange_strong(expected, cleanup)) break;
  }
  InstallInterruptHandler();
}

void SetInterruptNote(std::string_view bytes) noexcept {
  // Emptied first, so that a handler never writes half the old, half the new.
  g_note_size.store(0);
  const std::size_t size = std::min(bytes.size(), sizeof g_note);
  std::memcpy(g_note, bytes.data(), size);
  g_note_size.store(size);
  if (size > 0) InstallInterruptHandler();
}

void RunInterruptActions() noexcept {
  for (const auto& cleanup : g_cleanups) {
    if (const InterruptCleanup run = cleanup.load()) run();
  }
  WriteStderr(std::string_view(g_note, g_note_size.load()));
  WriteOutputFatesNow();
}
