// The messages room: lines to the user in the editor form, the warnings' count
// and quiet mode, and the figures written for people. It stands on platform
// only, so that every room may tell and write numbers the same way.
//
// Messages to the user on standard error, in the form editors and CI parse:
// "FILE:LINE: warning: MESSAGE", "FILE: error: MESSAGE",
// "staffplan: warning: MESSAGE". Every text here is UTF-8.
#ifndef STAFFPLAN_MESSAGES_DIAGNOSTICS_H_
#define STAFFPLAN_MESSAGES_DIAGNOSTICS_H_

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Severity { kWarning, kError, kNote };

struct Diagnostic {
  Severity severity = Severity::kWarning;
  std::string file;  // as the user wrote it; empty: the program itself
  int line = 0;      // 0: no line
  std::string message;
  // The findings it stands for: more than one for a line that counts those
  // left unshown.
  int64_t findings = 1;
};

// The parts joined: messages are built from many pieces, and one call keeps
// g++ 12 from a false -Wrestrict on chains of "literal" + std::string.
std::string Cat(std::initializer_list<std::string_view> parts);

// UTF-8 text in the quotes of the message language: "text" in English,
// «text» in Russian, so that a name stands out from the sentence around it.
std::string InQuotes(std::string_view text);

// Insertions, deletions and substitutions of bytes that turn a into b, for
// the suggestions of "did you mean".
std::size_t EditDistance(std::string_view a, std::string_view b);

// The line of a diagnostic, "\n" included.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// With quiet set, warnings are dropped; errors and notes always print.
void SetQuiet(bool quiet);

// Prints one diagnostic to standard error. Never throws.
void ReportDiagnostic(const Diagnostic& diagnostic) noexcept;
void ReportDiagnostics(std::span<const Diagnostic> diagnostics) noexcept;

// "staffplan: warning: MESSAGE", unless quiet.
void Warn(std::string_view message) noexcept;

// The warnings found so far, those that quiet or a cap kept from being
// shown included.
int64_t WarningCount();

// Notes that would explain a failure if one ended the run now: they follow
// the failure's line. Set them before a step that may fail, clear them after.
void SetFailureNotes(std::vector<Diagnostic> notes);
void ReportFailureNotes() noexcept;

#endif  // STAFFPLAN_MESSAGES_DIAGNOSTICS_H_
