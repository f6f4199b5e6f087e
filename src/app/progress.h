// A one-line display of a long run's progress on standard error: the share
// done, the time taken and the time left, and the report's size so far. It
// appears only when standard error is a terminal and the run has lasted over
// a second, and it is cleared at the end, so logs and pipes never see it.
#ifndef STAFFPLAN_APP_PROGRESS_H_
#define STAFFPLAN_APP_PROGRESS_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Shows nothing unless shown; the program passes StderrIsTerminal().
  explicit ProgressLine(bool shown);
  // Clears the line, also when a failure ends the run.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // share: 0 to 1; report_bytes: 0 when the report's size says nothing yet.
  void Update(double share, uint64_t report_bytes);
  // A later stage of the run, named on the line: its share starts again
  // from 0, and so does the estimate of the time left.
  void BeginPhase(std::string phase);
  void Clear();

  static bool StderrIsTerminal();

 private:
  bool shown_;
  bool visible_ = false;
  Clock::time_point start_;
  Clock::time_point last_;
  std::string phase_;
  Clock::time_point phase_start_;
};

// The text of the line, e.g. "staffplan: 42% done, 12 s, about 17 s left,
// report 1234 MB"; with a phase, "staffplan: statistics 42% done, ...".
std::string ProgressText(double share, double elapsed_seconds, uint64_t report_bytes,
                         std::string_view phase = {});

#endif  // STAFFPLAN_APP_PROGRESS_H_
