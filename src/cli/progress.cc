#include "cli/progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "messages/diagnostics.h"
#include "platform/process.h"
#include "platform/translation.h"

namespace {

// A run shorter than this shows nothing.
constexpr double kQuietStart = 1;
// Redrawing more often only costs time.
constexpr double kRedraw = 0.25;
// How fast the estimate of the time left follows a change of pace: about
// two thirds of the way in this many seconds.
constexpr double kPaceSeconds = 10;
// Back to the start of the line, then erase to its end.
constexpr std::string_view kErase = "\r\x1b[K";
// When the terminal does not tell its width.
constexpr int kDefaultColumns = 80;

// Two digits, as a clock shows minutes and seconds.
std::string TwoDigits(long long value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string Duration(double seconds) {
  const auto s = static_cast<long long>(std::llround(seconds));
  if (s < 60) return Format(Tr("{1} s"), s);
  if (s < 3600) return Format(Tr("{1} min {2} s"), s / 60, TwoDigits(s % 60));
  return Format(Tr("{1} h {2} min"), s / 3600, TwoDigits(s / 60 % 60));
}

// A terminal column for every character of UTF-8 text, not for every byte:
// the Russian line is twice as long in bytes as on the screen.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first columns characters of text, never half of one.
std::string_view CutToColumns(std::string_view text, std::size_t columns) {
  std::size_t end = 0;
  for (std::size_t shown = 0; end < text.size(); ++end) {
    if ((text[end] & 0xC0) != 0x80 && shown++ == columns) break;
  }
  return text.substr(0, end);
}

class StandardErrorTerminal : public ProgressLine::Terminal {
 public:
  double Seconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  int Columns() override { return StderrColumns(); }
  void Write(std::string_view bytes) override { WriteStderr(bytes); }
  void SetInterruptNote(std::string_view bytes) override { ::SetInterruptNote(bytes); }
};

}  // namespace

std::optional<double> TimeLeft::Update(double share, double seconds) {
  if (share > share_) {
    const double measured = seconds * (1 - share) / share;
    if (!left_) {
      left_ = measured;
    } else {
      const double since = seconds - at_;
      const double expected = std::max(0.0, *left_ - since);
      left_ = expected + (1 - std::exp(-since / kPaceSeconds)) * (measured - expected);
    }
    share_ = share;
    at_ = seconds;
  }
  if (!left_) return std::nullopt;
  return std::max(0.0, *left_ - (seconds - at_));
}

std::string ProgressText(const ProgressState& state, std::size_t width) {
  std::vector<std::string> parts = {
      Format(Tr("staffplan: {1} {2} % done"), state.phase, static_cast<int>(state.share * 100)),
      Duration(state.elapsed)};
  if (state.left) parts.push_back(Format(Tr("about {1} left"), Duration(*state.left)));
  if (state.report_bytes > 0) {
    parts.push_back(Format(Tr("report {1} MB"), state.report_bytes / 1000000));
  }
  std::string text(CutToColumns(parts[0], width));
  for (std::size_t i = 1; i < parts.size() && Columns(text) + 2 + Columns(parts[i]) <= width; ++i) {
    text += ", " + parts[i];
  }
  return text;
}

ProgressLine::Terminal& ProgressLine::StandardError() {
  static StandardErrorTerminal terminal;
  return terminal;
}

std::vector<ProgressPhase> RunPhases(bool statistics, bool writing) {
  // The replay draws the same days as the simulation, and writing the
  // files' rows took roughly as long as either on the example with 300,000
  // counts. Rough weights do little harm: the pace is the whole run's so far.
  std::vector<ProgressPhase> phases = {{std::string(Tr("simulation")), 1}};
  if (statistics) phases.push_back({std::string(Tr("statistics")), 1});
  if (statistics && writing) phases.push_back({"", 1});
  return phases;
}

ProgressLine::ProgressLine(bool shown, Terminal& terminal)
    : ProgressLine(shown, {{std::string(Tr("simulation")), 1}}, terminal) {}

ProgressLine::ProgressLine(bool shown, std::vector<ProgressPhase> phases, Terminal& terminal)
    : shown_(shown), terminal_(terminal), phases_(std::move(phases)), start_(terminal.Seconds()) {
  if (phases_.empty()) phases_.push_back({std::string(Tr("simulation")), 1});
  for (const ProgressPhase& phase : phases_) total_weight_ += phase.weight;
  if (!shown_) return;
  // The erase also takes the "^C" the terminal echoed after the line.
  terminal_.SetInterruptNote(
      Cat({kErase, Tr("staffplan: interrupted"), "\n"}));
}

ProgressLine::~ProgressLine() {
  Clear();
  if (shown_) terminal_.SetInterruptNote("");
}

void ProgressLine::StartPhase(std::string_view name) {
  std::size_t next = phase_ + 1;
  while (next < phases_.size() && phases_[next].name != name) ++next;
  if (next == phases_.size()) {
    next = phase_ + 1;
    if (next == phases_.size()) phases_.push_back({"", 0});
    phases_[next].name = name;
  }
  // The phases passed over took no time, so their work is taken off the
  // run's rather than counted done.
  done_weight_ += phases_[phase_].weight;
  for (std::size_t skipped = phase_ + 1; skipped < next; ++skipped) {
    total_weight_ -= phases_[skipped].weight;
  }
  phase_ = next;
}

double ProgressLine::RunShare(double share) const {
  if (!(total_weight_ > 0)) return share;
  return std::clamp(
      (done_weight_ + std::clamp(share, 0.0, 1.0) * phases_[phase_].weight) / total_weight_, 0.0,
      1.0);
}

void ProgressLine::Update(double share, uint64_t report_bytes) {
  if (!shown_) return;
  const double now = terminal_.Seconds();
  const double elapsed = now - start_;
  const std::optional<double> left = time_left_.Update(RunShare(share), elapsed);
  if (now - start_ < kQuietStart || now - last_drawn_ < kRedraw) return;
  last_drawn_ = now;
  const int columns = terminal_.Columns() > 0 ? terminal_.Columns() : kDefaultColumns;
  // One column short of the width: a line that fills the last column makes
  // some terminals move to the next line, where "\r" no longer reaches it.
  const auto width = static_cast<std::size_t>(std::max(columns - 1, 1));
  terminal_.Write(std::string(kErase) +
                  ProgressText({phases_[phase_].name, share, elapsed, left, report_bytes}, width));
  visible_ = true;
}

void ProgressLine::Clear() {
  if (!visible_) return;
  terminal_.Write(kErase);
  visible_ = false;
}

bool ProgressLine::StderrIsTerminal() {
  return ::StderrIsTerminal();
}
