/*
 * Draws and erases a status line on standard error. Update limits its own rate, has ProgressText
 * compose the words and writes them over the previous line; Clear erases only what Update drew.
 * The quiet start counts from construction, while the time shown and the estimate count from the
 * latest BeginPhase.
 */
#include "app/progress.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/process.h"

namespace {

// A run shorter than this shows nothing.
constexpr std::chrono::seconds kQuietStart{1};
// Redrawing more often only costs time.
constexpr std::chrono::milliseconds kRedraw{250};
// Back to the start of the line, then erase to its end.
constexpr char kErase[] = "\r\x1b[K";

std::string Duration(double seconds) {
  // Rounding comes before the unit is chosen, so 59.6 becomes 60 and reads "1 min 00 s", not "60
  // s".
  const auto s = static_cast<long long>(std::llround(seconds));
  char text[48];
  if (s < 60) {
    std::snprintf(text, sizeof text, "%lld s", s);
  } else if (s < 3600) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
  }
  return text;
}

}  // namespace

std::string ProgressText(double share, double elapsed_seconds, uint64_t report_bytes,
                         std::string_view phase) {
  char percent[16];
  std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(share * 100));
  std::string text = "staffplan: ";
  if (!phase.empty()) text.append(phase).append(" ");
  text += std::string(percent) + " done, " + Duration(elapsed_seconds);
  // The rest is assumed to go at the pace so far: 10 s at 0.25 gives 10 * 0.75 / 0.25 = 30 s. A
  // share of 0 would divide by zero.
  if (share > 0) {
    text += ", about " + Duration(elapsed_seconds * (1 - share) / share) + " left";
  }
  if (report_bytes > 0) {
    text += ", report " + std::to_string(report_bytes / 1000000) + " MB";
  }
  return text;
}

ProgressLine::ProgressLine(bool shown)
    : shown_(shown), start_(Clock::now()), last_(start_), phase_start_(start_) {}

void ProgressLine::BeginPhase(std::string phase) {
  phase_ = std::move(phase);
  phase_start_ = Clock::now();
}

ProgressLine::~ProgressLine() {
  Clear();
}

void ProgressLine::Update(double share, uint64_t report_bytes) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart || now - last_ < kRedraw) return;
  last_ = now;
  const std::chrono::duration<double> elapsed = now - phase_start_;
  WriteStderr(kErase + ProgressText(share, elapsed.count(), report_bytes, phase_));
  visible_ = true;
}

void ProgressLine::Clear() {
  if (!visible_) return;
  WriteStderr(kErase);
  visible_ = false;
}

bool ProgressLine::StderrIsTerminal() {
  // Without the leading :: the name would find this member, which would call itself without end.
  return ::StderrIsTerminal();
}
