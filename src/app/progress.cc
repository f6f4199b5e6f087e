#include "app/progress.h"

#include <cmath>
#include <cstdio>

#include "platform/process.h"
#include "platform/translation.h"

namespace {

// A run shorter than this shows nothing.
constexpr std::chrono::seconds kQuietStart{1};
// Redrawing more often only costs time.
constexpr std::chrono::milliseconds kRedraw{250};
// Back to the start of the line, then erase to its end.
constexpr char kErase[] = "\r\x1b[K";

// Two digits, as a clock shows minutes and seconds.
std::string TwoDigits(long long value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

std::string Duration(double seconds) {
  const auto s = static_cast<long long>(std::llround(seconds));
  if (s < 60) return Format(Tr("{1} s"), s);
  if (s < 3600) return Format(Tr("{1} min {2} s"), s / 60, TwoDigits(s % 60));
  return Format(Tr("{1} h {2} min"), s / 3600, TwoDigits(s / 60 % 60));
}

}  // namespace

std::string ProgressText(double share, double elapsed_seconds, uint64_t report_bytes) {
  std::string text = Format(Tr("staffplan: {1}% done, {2}"), static_cast<int>(share * 100),
                            Duration(elapsed_seconds));
  if (share > 0) {
    text += Format(Tr(", about {1} left"), Duration(elapsed_seconds * (1 - share) / share));
  }
  if (report_bytes > 0) text += Format(Tr(", report {1} MB"), report_bytes / 1000000);
  return text;
}

ProgressLine::ProgressLine(bool shown) : shown_(shown), start_(Clock::now()), last_(start_) {}

ProgressLine::~ProgressLine() {
  Clear();
}

void ProgressLine::Update(double share, uint64_t report_bytes) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart || now - last_ < kRedraw) return;
  last_ = now;
  const std::chrono::duration<double> elapsed = now - start_;
  WriteStderr(kErase + ProgressText(share, elapsed.count(), report_bytes));
  visible_ = true;
}

void ProgressLine::Clear() {
  if (!visible_) return;
  WriteStderr(kErase);
  visible_ = false;
}

bool ProgressLine::StderrIsTerminal() {
  return ::StderrIsTerminal();
}
