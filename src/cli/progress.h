// A one-line display of a long run's progress on standard error: the phase,
// its share done, the time the run has taken and the time it still needs,
// and the report's size so far. The time left is the whole run's: the work
// left in the phase and in every phase after it, at the pace so far. It appears only when standard
// error is a terminal and the run has lasted over a second, never grows wider than the terminal,
// and is erased however the run ends, so logs and pipes never see it.
#ifndef STAFFPLAN_CLI_PROGRESS_H_
#define STAFFPLAN_CLI_PROGRESS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The time a phase still needs, from the share of it done so far. The pace
// is measured whenever the share advances and blended with the estimate
// before it (counted down meanwhile), so that a steady run whose share comes
// in uneven steps keeps a steady estimate.
class TimeLeft {
 public:
  // share: 0 to 1, done after seconds. Empty until the share first advances.
  std::optional<double> Update(double share, double seconds);

 private:
  double share_ = 0;
  double at_ = 0;               // when the share last advanced
  std::optional<double> left_;  // the estimate at that moment
};

struct ProgressState {
  std::string_view phase;
  double share = 0;    // of the phase
  double elapsed = 0;  // seconds of the run
  std::optional<double> left;
  uint64_t report_bytes = 0;  // 0 when the report's size says nothing yet
};

// The line, e.g. "staffplan: simulation 42 % done, 12 s, about 17 s left,
// report 1234 MB", at most width characters: the parts at the end that do
// not fit are left out, and a first part that does not fit is cut.
std::string ProgressText(const ProgressState& state, std::size_t width);

// A phase of a run and its share of the run's work, in a unit common to the
// run's phases.
struct ProgressPhase {
  std::string name;  // in the message language
  double weight = 1;
};

// The phases of a run: the simulation, then with statistics their replay of
// the same days, and with writing the writing of the files that take them
// (a phase named when it starts).
std::vector<ProgressPhase> RunPhases(bool statistics, bool writing);

class ProgressLine {
 public:
  // Where the line is drawn and the clock it goes by; tests put in fakes.
  class Terminal {
   public:
    virtual ~Terminal() = default;
    virtual double Seconds() = 0;  // a steady clock
    virtual int Columns() = 0;     // 0 when the terminal does not tell
    virtual void Write(std::string_view bytes) = 0;
    // Bytes for the system to write if the run is interrupted; empty: none.
    virtual void SetInterruptNote(std::string_view bytes) = 0;
  };
  // Standard error, the steady clock and the system's interruption.
  static Terminal& StandardError();

  // Shows nothing unless shown; the program passes StderrIsTerminal(). The
  // run's phases in order: the first is under way; without them, the
  // simulation is the only one.
  explicit ProgressLine(bool shown, Terminal& terminal = StandardError());
  ProgressLine(bool shown, std::vector<ProgressPhase> phases, Terminal& terminal = StandardError());
  // Erases the line, also when a failure ends the run.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Starts the next phase of this name, its share counted from 0; the
  // phases before it are done. A name not among those to come names the
  // next phase; past the last, it is a phase of no foreseen work.
  void StartPhase(std::string_view name);
  // share: 0 to 1 of the phase; report_bytes: 0 when the report's size says
  // nothing yet.
  void Update(double share, uint64_t report_bytes);
  void Clear();

  static bool StderrIsTerminal();

 private:
  // The run's share done: the phases done and this phase's share of its own.
  double RunShare(double share) const;

  bool shown_;
  Terminal& terminal_;
  bool visible_ = false;
  std::vector<ProgressPhase> phases_;
  std::size_t phase_ = 0;
  double total_weight_ = 0;
  double done_weight_ = 0;  // of the phases before phase_
  double start_;
  double last_drawn_ = -1e300;
  TimeLeft time_left_;
};

#endif  // STAFFPLAN_CLI_PROGRESS_H_
