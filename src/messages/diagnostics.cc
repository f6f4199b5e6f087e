/*
 * Builds messages to the user and writes them to standard error. Warn and ReportDiagnostic both
 * lead to ReportDiagnostics, which counts, filters and writes; failure notes wait until
 * ReportFailureNotes sends them the same way. The quiet flag, the count and the notes are plain
 * globals without a lock.
 */
#include "messages/diagnostics.h"

#include <algorithm>

#include "platform/process.h"
#include "platform/shown_text.h"
#include "platform/translation.h"

namespace {

bool g_quiet = false;
int64_t g_warnings = 0;
std::vector<Diagnostic> g_failure_notes;

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kWarning:
      return "warning";
    case Severity::kError:
      return "error";
    case Severity::kNote:
      return "note";
  }
  return "note";
}

}  // namespace

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string joined;
  joined.reserve(size);
  for (const std::string_view part : parts) joined.append(part);
  return joined;
}

std::string InQuotes(std::string_view text) {
  return MessageLanguage() == Language::kRussian ? Cat({"«", text, "»"}) : Cat({"\"", text, "\""});
}

// Keeps one row of the distance table, so memory grows with b alone. "cat" to "cut" gives 1. Bytes
// are compared, so a two-byte UTF-8 letter can cost 2.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  // Turning an empty a into the first j bytes of b takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // The old row[j] is the diagonal neighbour of the next column, so it is saved before being
      // overwritten.
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string FormatDiagnostic(const Diagnostic& d) {
  // A line number without a file is left out, as "staffplan:12" would point nowhere.
  const bool has_line = !d.file.empty() && d.line > 0;
  return Cat({d.file.empty() ? "staffplan" : d.file, has_line ? ":" : "",
              has_line ? std::to_string(d.line) : "", ": ", SeverityName(d.severity), ": ",
              d.message, "\n"});
}

void SetQuiet(bool quiet) {
  g_quiet = quiet;
}

void ReportDiagnostic(const Diagnostic& diagnostic) noexcept {
  ReportDiagnostics({&diagnostic, 1});
}

// One write for the lot: a garbled file can give millions of lines.
void ReportDiagnostics(std::span<const Diagnostic> diagnostics) noexcept {
  try {
    std::string text;
    for (const Diagnostic& d : diagnostics) {
      // Counted before the quiet test, so that a hidden warning still stops a strict run.
      if (d.severity == Severity::kWarning) g_warnings += d.findings;
      // Whatever a message quotes, no control byte reaches the terminal.
      if (!g_quiet || d.severity != Severity::kWarning) text += WithoutControls(FormatDiagnostic(d));
    }
    WriteStderr(text);
  } catch (...) {
    // Out of memory while formatting: the diagnostics are lost, the run goes on.
  }
}

void Warn(std::string_view message) noexcept {
  // Copying the message may throw, and an exception leaving a noexcept function would end the
  // program.
  try {
    ReportDiagnostic(Diagnostic{Severity::kWarning, "", 0, std::string(message)});
  } catch (...) {
  }
}

int64_t WarningCount() {
  return g_warnings;
}

// Replaces the earlier notes; an empty vector clears them.
void SetFailureNotes(std::vector<Diagnostic> notes) {
  g_failure_notes = std::move(notes);
}

void ReportFailureNotes() noexcept {
  ReportDiagnostics(g_failure_notes);
}
