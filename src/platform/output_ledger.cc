/*
 * Keeps a fixed table of the files a run writes and works out each one's fate on demand from a few
 * flags, so that ordinary code and a signal handler judge by the same state. Registration forms
 * the closing lines in advance, so the wording must be set before it; later notes only store
 * atomics. A separate queue holds back placements while a hold is alive, and one atomic state
 * settles whether placing or a signal goes first.
 */
#include "platform/output_ledger.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include "platform/interrupt.h"
#include "platform/process.h"

namespace {

// Fixed storage, filled before a signal may read it: a handler may not
// allocate. A run writes at most a report, a summary, a page and a sweep.
constexpr int kMostOutputs = 8;

// The plain fields are set before the slot is counted in g_entry_count; after that only the
// atomics change until the ledger is cleared.
struct Entry {
  std::atomic<bool> used{false};
  std::string path;
  bool older = false;
  bool in_place = false;
  bool regular = true;
  std::array<std::string, kOutputFates> lines;
  std::atomic<uint64_t> bytes{0};
  std::atomic<bool> placed{false};
  std::atomic<bool> begun{true};
  std::atomic<int> error{0};
};

Entry g_entries[kMostOutputs];
std::atomic<int> g_entry_count{0};
OutputWording g_wording;

OutputFate FateOf(const Entry& entry) {
  if (entry.placed.load()) return entry.older ? OutputFate::kReplaced : OutputFate::kWritten;
  // Without an in-place rewrite under way, nothing has touched the name yet, whatever bytes says.
  if (!entry.in_place || !entry.begun.load()) {
    return entry.older ? OutputFate::kKept : OutputFate::kNotWritten;
  }
  if (!entry.older) return OutputFate::kPartial;
  // With an older file, 1 byte written gives kCut and 0 bytes kEmptied.
  return entry.bytes.load() > 0 ? OutputFate::kCut : OutputFate::kEmptied;
}

Entry* EntryAt(OutputSlot slot) {
  return slot >= 0 && slot < g_entry_count.load() ? &g_entries[slot] : nullptr;
}

// Where PlaceAll and a signal handler meet: idle, placing files, or ending
// the run by a signal.
enum PlacementState { kIdle, kPlacing, kEnding };
// kEnding is final: PlaceAll returns to kIdle only from its own kPlacing.
std::atomic<int> g_placement{kIdle};
// The signal that came during placing, 0 for none; a later one replaces it.
std::atomic<int> g_signal_waiting{0};
int g_holds = 0;
std::vector<std::function<void()>> g_held;

}  // namespace

void SetOutputWording(OutputWording wording) {
  g_wording = std::move(wording);
}

OutputSlot RegisterOutput(std::string_view path_utf8, bool older, bool in_place, bool regular) {
  const int slot = g_entry_count.load();
  if (slot >= kMostOutputs) return -1;
  Entry& entry = g_entries[slot];
  entry.used.store(false);
  entry.path = std::string(path_utf8);
  entry.older = older;
  entry.in_place = in_place;
  entry.regular = regular;
  entry.bytes.store(0);
  entry.placed.store(false);
  entry.begun.store(true);
  entry.error.store(0);
  // Every fate gets its line now, since the handler can only pick one, not form it.
  for (int fate = 0; fate < kOutputFates; ++fate) {
    entry.lines[fate] =
        g_wording && regular ? g_wording(path_utf8, static_cast<OutputFate>(fate)) : "";
  }
  entry.used.store(true);
  // Counted last: a handler that interrupts the filling still sees the old count and passes over
  // this slot.
  g_entry_count.store(slot + 1);
  // A file rewritten in place has no temporary file to remove, but a
  // signal must still say what became of it.
  InstallInterruptHandler();
  return slot;
}

void NoteRewriteBegun(OutputSlot slot, bool begun) {
  if (Entry* entry = EntryAt(slot)) entry->begun.store(begun);
}

void NoteBytesWritten(OutputSlot slot, uint64_t bytes) {
  if (Entry* entry = EntryAt(slot)) entry->bytes.store(bytes);
}

void NotePlaced(OutputSlot slot) {
  if (Entry* entry = EntryAt(slot)) entry->placed.store(true);
}

void NoteWriteFailure(OutputSlot slot, int error) {
  if (Entry* entry = EntryAt(slot)) entry->error.store(error);
}

std::vector<OutputRecord> RecordedOutputs() {
  std::vector<OutputRecord> records;
  for (int slot = 0; slot < g_entry_count.load(); ++slot) {
    const Entry& entry = g_entries[slot];
    records.push_back({entry.path, FateOf(entry), entry.regular, entry.in_place, entry.older,
                       entry.bytes.load(), entry.error.load()});
  }
  return records;
}

void ClearOutputLedger() {
  for (Entry& entry : g_entries) entry.used.store(false);
  g_entry_count.store(0);
  g_held.clear();
}

void WriteOutputFatesNow() noexcept {
  const int count = g_entry_count.load();
  for (int slot = 0; slot < count; ++slot) {
    const Entry& entry = g_entries[slot];
    if (entry.used.load()) WriteStderr(entry.lines[static_cast<int>(FateOf(entry))]);
  }
}

PlacementHold::PlacementHold() {
  ++g_holds;
}

PlacementHold::~PlacementHold() {
  // Holds may nest; the last to end drops what was never placed.
  if (--g_holds == 0) g_held.clear();
}

void PlacementHold::PlaceAll() {
  int idle = kIdle;
  if (!g_placement.compare_exchange_strong(idle, kPlacing)) {
    // A signal is ending the run on another thread: nothing more may move.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  // The queue is emptied before the first placement runs, so a second PlaceAll repeats none of
  // them.
  std::vector<std::function<void()>> held = std::move(g_held);
  g_held.clear();
  const auto end_placing = [] {
    // Idle must come before the raise, or the handler would be refused again and merely note the
    // signal once more.
    g_placement.store(kIdle);
    if (const int waiting = g_signal_waiting.exchange(0); waiting != 0) std::raise(waiting);
  };
  try {
    for (const auto& place : held) place();
  } catch (...) {
    end_placing();
    throw;
  }
  end_placing();
}

bool PlacementHeld() {
  return g_holds > 0;
}

void HoldPlacement(std::function<void()> place) {
  g_held.push_back(std::move(place));
}

bool MayEndBySignal(int signal) noexcept {
  int idle = kIdle;
  if (g_placement.compare_exchange_strong(idle, kEnding)) return true;
  // The failed exchange has put the actual state into idle; under kEnding there is nothing to
  // note, as the run is already ending.
  if (idle == kPlacing) g_signal_waiting.store(signal);
  return false;
}
