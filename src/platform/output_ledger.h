// What became of each file a run set out to write, kept so that a run ended
// by a failure or a signal tells it truly: which files it replaced, which
// it left as they were, which it never wrote, and which it cut short while
// rewriting them in place. Also the one moment at which a run's finished
// files take their names, so that a signal leaves either none of them or
// all of them in place.
#ifndef STAFFPLAN_PLATFORM_OUTPUT_LEDGER_H_
#define STAFFPLAN_PLATFORM_OUTPUT_LEDGER_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where a file stands, from what became of its older namesake.
enum class OutputFate {
  kReplaced,    // the run's file has the name; an older one is gone
  kWritten,     // the run's file has the name; there was none before
  kKept,        // the older file is as it was
  kNotWritten,  // nothing had the name, and nothing has it now
  kCut,         // rewritten in place and not finished: the older file is lost
  kEmptied,     // rewritten in place, not a byte yet: the older file is lost
  kPartial,     // made where nothing was (through a link) and not finished
};
inline constexpr int kOutputFates = 7;

// A file's closing line for each fate (ending in "\n"; empty: none), formed
// when the file is opened so that a signal handler can write it.
using OutputWording = std::function<std::string(std::string_view path_utf8, OutputFate fate)>;
void SetOutputWording(OutputWording wording);

// The ledger's handle on one file; -1 when the ledger is full, and then the
// calls taking it do nothing.
using OutputSlot = int;
// older: a regular file had the name when it was opened; in_place: it is
// rewritten under its own name rather than through a temporary file.
OutputSlot RegisterOutput(std::string_view path_utf8, bool older, bool in_place,
                          bool regular = true);
// Whether a file rewritten in place has begun to change its older namesake
// (from RegisterOutput on, unless told otherwise): until then that file is
// kept.
void NoteRewriteBegun(OutputSlot slot, bool begun = true);
void NoteBytesWritten(OutputSlot slot, uint64_t bytes);
void NotePlaced(OutputSlot slot);
// A write, flush or close that failed, with the system's error number.
void NoteWriteFailure(OutputSlot slot, int error);

struct OutputRecord {
  std::string path;  // UTF-8, as given
  OutputFate fate = OutputFate::kNotWritten;
  bool regular = true;
  bool in_place = false;
  bool older = false;
  uint64_t bytes = 0;   // written so far
  int write_error = 0;  // 0: no write failed
};
// The files of this run, in the order they were opened.
std::vector<OutputRecord> RecordedOutputs();
// Forgets every file: a new run begins.
void ClearOutputLedger();

// Each file's closing line for a signal. Async-signal-safe.
void WriteOutputFatesNow() noexcept;

// While a hold is alive, a finished file is flushed and closed by its
// Commit but takes its name only at PlaceAll, in the order the files were
// committed. A signal that arrives while they are put in place waits until
// all of them are.
class PlacementHold {
 public:
  PlacementHold();
  // Files not put in place stay temporary and are removed with their saves.
  ~PlacementHold();
  PlacementHold(const PlacementHold&) = delete;
  PlacementHold& operator=(const PlacementHold&) = delete;
  // Raises what the first failing placement raises; those after it wait.
  void PlaceAll();
};
// Whether a hold is alive; then Hold queues place for PlaceAll.
bool PlacementHeld();
void HoldPlacement(std::function<void()> place);

// The signal handler's side of PlaceAll: false while files are being put in
// place (the signal is then raised again when they are, unless it is 0: a
// handler on a thread of its own asks again instead); true, once, when the
// handler may end the run. Async-signal-safe.
bool MayEndBySignal(int signal) noexcept;

#endif  // STAFFPLAN_PLATFORM_OUTPUT_LEDGER_H_
