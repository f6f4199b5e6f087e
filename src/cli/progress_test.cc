#include "cli/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/translation.h"

namespace {

constexpr std::string_view kErase = "\r\x1b[K";

TEST(ProgressText, PhaseShareTimesAndReportSize) {
  const struct {
    ProgressState state;
    const char* text;
  } kCases[] = {
      {{"simulation", 0, 1.2, {}, 0}, "staffplan: simulation 0 % done, 1 s"},
      {{"simulation", 0.25, 10, 30, 0}, "staffplan: simulation 25 % done, 10 s, about 30 s left"},
      {{"simulation", 0.5, 90, 90, 0},
       "staffplan: simulation 50 % done, 1 min 30 s, about 1 min 30 s left"},
      {{"simulation", 0.999, 7200, 7.2, 0},
       "staffplan: simulation 99 % done, 2 h 00 min, about 7 s left"},
      {{"simulation", 0.4, 2, 3, 201000000},
       "staffplan: simulation 40 % done, 2 s, about 3 s left, report 201 MB"},
      {{"statistics", 0.1, 4000, 36000, 0},
       "staffplan: statistics 10 % done, 1 h 06 min, about 10 h 00 min left"},
      // Where the units change: a rounded minute, a rounded hour.
      {{"simulation", 0.5, 59.6, 3599.4, 0},
       "staffplan: simulation 50 % done, 1 min 00 s, about 59 min 59 s left"},
      {{"simulation", 0.5, 3600, 3599.6, 0},
       "staffplan: simulation 50 % done, 1 h 00 min, about 1 h 00 min left"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ProgressText(c.state, 200), c.text);
}

// A terminal that records what is written to it, with a clock that moves
// only when told.
class FakeTerminal : public ProgressLine::Terminal {
 public:
  explicit FakeTerminal(int columns = 80) : columns_(columns) {}
  double Seconds() override { return now; }
  int Columns() override { return columns_; }
  void Write(std::string_view bytes) override { written += bytes; }
  void SetInterruptNote(std::string_view bytes) override { note = bytes; }

  // The lines drawn so far, each what followed an erase.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (std::size_t at = written.find(kErase); at != std::string::npos;) {
      const std::size_t next = written.find(kErase, at + kErase.size());
      const std::size_t end = next == std::string::npos ? written.size() : next;
      const std::string line = written.substr(at + kErase.size(), end - at - kErase.size());
      if (!line.empty()) lines.push_back(line);
      at = next;
    }
    return lines;
  }
  bool EndsErased() const { return written.ends_with(kErase); }

  double now = 100;
  std::string written;
  std::string note;

 private:
  int columns_;
};

// The whole line at 200 columns; at 80 it still fits; at 40 the time left
// and the report's size go, so that the line never wraps into a trail.
TEST(ProgressLine, NeverWiderThanTheTerminal) {
  const struct {
    int columns;
    const char* line;
  } kCases[] = {
      {200, "staffplan: simulation 50 % done, 2 s, about 2 s left, report 4 MB"},
      {80, "staffplan: simulation 50 % done, 2 s, about 2 s left, report 4 MB"},
      {60, "staffplan: simulation 50 % done, 2 s, about 2 s left"},
      {40, "staffplan: simulation 50 % done, 2 s"},
      {20, "staffplan: simulati"},
      {0, "staffplan: simulation 50 % done, 2 s, about 2 s left, report 4 MB"},  // width unknown
  };
  for (const auto& c : kCases) {
    FakeTerminal terminal(c.columns);
    ProgressLine line(true, terminal);
    terminal.now += 2;
    line.Update(0.5, 4000000);
    ASSERT_EQ(terminal.Lines(), std::vector<std::string>{c.line}) << c.columns;
    EXPECT_LT(std::string(c.line).size(), static_cast<std::size_t>(c.columns > 0 ? c.columns : 80));
  }
}

TEST(ProgressLine, ErasedHoweverTheRunEnds) {
  const auto draw = [](ProgressLine& line, FakeTerminal& terminal) {
    terminal.now += 0.5;
    line.Update(0.1, 0);  // within the first second: nothing
    EXPECT_EQ(terminal.written, "");
    terminal.now += 1;
    line.Update(0.3, 0);
    EXPECT_EQ(terminal.Lines().size(), 1u);
    EXPECT_FALSE(terminal.EndsErased());
  };
  {
    FakeTerminal terminal;
    {
      ProgressLine line(true, terminal);
      draw(line, terminal);
    }
    EXPECT_TRUE(terminal.EndsErased()) << "the run's end";
  }
  {
    FakeTerminal terminal;
    ProgressLine line(true, terminal);
    draw(line, terminal);
    line.Clear();
    EXPECT_TRUE(terminal.EndsErased()) << "cleared before the files are written";
    const std::size_t size = terminal.written.size();
    terminal.now += 1;
    line.Update(0.5, 0);
    line.Clear();
    EXPECT_EQ(terminal.written.size(), size + terminal.Lines().back().size() + 2 * kErase.size());
  }
  {
    FakeTerminal terminal;
    try {
      ProgressLine line(true, terminal);
      draw(line, terminal);
      throw std::runtime_error("a failure ends the run");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(terminal.EndsErased()) << "a failure";
  }
}

// While the line may stand, an interruption erases it and says what became
// of the report; afterwards, or when standard error is no terminal, nothing
// is said.
TEST(ProgressLine, LeavesAWordForAnInterruption) {
  FakeTerminal terminal;
  {
    ProgressLine line(true, terminal);
    EXPECT_EQ(terminal.note,
              std::string(kErase) + "staffplan: interrupted\n");
  }
  EXPECT_EQ(terminal.note, "");
  FakeTerminal pipe;
  {
    ProgressLine line(false, pipe);
    pipe.now += 5;
    line.Update(0.5, 0);
    EXPECT_EQ(pipe.note, "");
  }
  EXPECT_EQ(pipe.written, "");
}

TEST(ProgressLine, StatisticsAreAPhaseOfTheirOwn) {
  FakeTerminal terminal;
  ProgressLine line(true, RunPhases(true, false), terminal);
  terminal.now += 8;
  line.Update(1, 0);
  line.StartPhase("statistics");
  terminal.now += 2;
  line.Update(0.25, 0);
  ASSERT_EQ(terminal.Lines().size(), 2u);
  // The replay as long as the simulation: 8 s of it still to come.
  EXPECT_EQ(terminal.Lines()[0], "staffplan: simulation 100 % done, 8 s, about 8 s left");
  EXPECT_EQ(terminal.Lines()[1], "staffplan: statistics 25 % done, 10 s, about 6 s left");
}

// "12 s..." or "1 min 05 s..." in seconds.
double SecondsIn(const std::string& text) {
  const double first = std::stod(text);
  const std::size_t min = text.find(" min ");
  if (min == std::string::npos || min > 3) return first;
  return first * 60 + std::stod(text.substr(min + 5));
}

// A steady run of three phases of 20 s each, their share coming in every
// quarter second: the time left is the whole run's from the first phase on,
// within a few seconds of the truth, and never the phase's own alone. A
// phase the plan names only when it starts takes the plan's place.
TEST(ProgressLine, TimeLeftIsTheWorkLeftInEveryPhase) {
  FakeTerminal terminal(200);
  ProgressLine line(true, RunPhases(true, true), terminal);
  const double start = terminal.now;
  for (int phase = 0; phase < 3; ++phase) {
    if (phase == 1) line.StartPhase("statistics");
    if (phase == 2) line.StartPhase("summary and page");
    for (int step = 1; step <= 80; ++step) {
      terminal.now += 0.25;
      line.Update(step / 80.0, 0);
    }
  }
  const std::vector<std::string> lines = terminal.Lines();
  ASSERT_GT(lines.size(), 100u);
  for (const std::string& text : lines) {
    SCOPED_TRACE(text);
    const std::size_t about = text.find("about ");
    ASSERT_NE(about, std::string::npos);
    const double elapsed = SecondsIn(text.substr(text.find(", ") + 2));
    const double left = SecondsIn(text.substr(about + 6));
    const double truth = 60 - elapsed;
    EXPECT_NEAR(left, truth, 2 + truth / 10);
  }
  EXPECT_NE(lines.back().find("summary and page 100 % done, 1 min 00 s"), std::string::npos);
  EXPECT_DOUBLE_EQ(terminal.now - start, 60);
}

// The Russian line: its phases, units and last words, and a width counted
// in characters, not in the two bytes each Cyrillic letter takes.
TEST(ProgressLine, InRussian) {
  const ScopedMessageLanguage russian(Language::kRussian);
  FakeTerminal terminal(80);
  ProgressLine line(true, RunPhases(true, false), terminal);
  EXPECT_EQ(terminal.note, std::string(kErase) + "staffplan: прервано\n");
  terminal.now += 4000;
  line.Update(0.4, 201000000);
  line.StartPhase(Tr("statistics"));
  terminal.now += 1000;
  line.Update(0.5, 0);
  EXPECT_EQ(terminal.Lines(),
            (std::vector<std::string>{
                "staffplan: моделирование: готово 40 %, 1 ч 06 мин, осталось около 4 ч 26 мин",
                "staffplan: статистика: готово 50 %, 1 ч 23 мин, осталось около 27 мин 47 с"}));
  EXPECT_EQ(ProgressText({"моделирование", 0.5, 2, 2, 4000000}, 40),
            "staffplan: моделирование: готово 50 %");
}

// A steady run of 200 s whose share arrives in steps every 4 s, each step
// up to a second early or late (as when the report's buffers reach the
// disk): the time left must not swing by more than a third within 10 s,
// and must come near the truth. Taken from the share alone at each moment,
// it would double while a step is awaited early in the run.
TEST(TimeLeft, SteadyOnASteadyRunOfUnevenSteps) {
  constexpr double kRun = 200;
  const double jitter[] = {1, -1, 0.5, -0.5, 0, 1, 1, -1};
  TimeLeft time_left;
  std::vector<std::pair<double, double>> shown;  // time, time left
  double share = 0;
  int step = 0;
  for (double t = 0; t < kRun; t += 0.25) {
    const double next = 4.0 * (step + 1);
    if (t >= next + jitter[step % 8]) {
      ++step;
      share = next / kRun;
    }
    if (const std::optional<double> left = time_left.Update(share, t)) shown.emplace_back(t, *left);
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_LE(shown.front().first, 5.0);
  for (std::size_t a = 0; a < shown.size(); ++a) {
    const auto [ta, left_a] = shown[a];
    for (std::size_t b = a + 1; b < shown.size() && shown[b].first - ta <= 10; ++b) {
      const auto [tb, left_b] = shown[b];
      // The end each foresees.
      ASSERT_LE(std::fabs((tb + left_b) - (ta + left_a)), left_a / 3)
          << ta << " s and " << tb << " s";
    }
    if (ta >= kRun / 4) {
      EXPECT_NEAR(left_a, kRun - ta, (kRun - ta) / 5 + 2) << ta;
    }
  }
}

TEST(ProgressText, InRussian) {
  const ScopedMessageLanguage russian(Language::kRussian);
  EXPECT_EQ(ProgressText({"моделирование", 0.4, 4000, 6000, 201000000}, 200),
            "staffplan: моделирование: готово 40 %, 1 ч 06 мин, осталось около 1 ч 40 мин, "
            "отчёт 201 МБ");
}

}  // namespace
