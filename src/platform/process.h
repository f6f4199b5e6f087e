// What the process needs set up before a run starts.
#ifndef STAFFPLAN_PLATFORM_PROCESS_H_
#define STAFFPLAN_PLATFORM_PROCESS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// POSIX: a report written to a pipe whose reader quit fails as a write
// error instead of ending the process by a signal, and so does a file that
// meets the file-size limit (EFBIG). Windows: standard output
// and standard error carry the same UTF-8 bytes as on Linux, and a console
// shows them as UTF-8 until the process ends.
void PrepareProcess();

// Windows only: the command line as the system split it, each argument in
// UTF-8, the program's name first. The arguments arrive in UTF-16, so a
// scenario path that the ANSI code page cannot spell still reaches the run.
std::vector<std::string> CommandLineArguments();

// Whether standard error is a terminal that redraws a line in place on
// "\r" and erases it on "\x1b[K".
bool StderrIsTerminal();

// The width of the terminal on standard error, in columns; 0 when standard
// error is no terminal or the terminal does not tell.
int StderrColumns();

// The file-size limit (ulimit -f) in bytes; none where there is none.
std::optional<uint64_t> FileSizeLimit();
// Whether a file that meets the limit ends the run by the limit's signal
// (SIGXFSZ), as it would without PrepareProcess: not where the run was
// started with that signal ignored, and never on Windows.
bool FileSizeLimitEndsTheRun();
// Ends the process so, once the run has told which file met the limit and
// removed its temporary files.
[[noreturn]] void EndAsTheFileSizeLimitDoes() noexcept;

// What to do when Ctrl+C or a request to terminate ends the run (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGXCPU and a SIGPIPE sent by
// another process; on Windows the console's Ctrl+C, Ctrl+Break and close):
// the cleanups run, then the note is written to standard error, and the
// process ends as the signal ends it, with the same status. Cleanups run in
// a signal handler: only async-signal-safe calls. A signal the run was
// started with ignored stays ignored.
using InterruptCleanup = void (*)();
void OnInterrupt(InterruptCleanup cleanup);
// The note's bytes (at most 255); empty: no note.
void SetInterruptNote(std::string_view bytes) noexcept;

// Writes the bytes to standard error as they are, unbuffered, so that they
// come before anything the process writes after; gives up on the first
// failure, since nothing could report it. Never throws.
void WriteStderr(std::string_view bytes) noexcept;

#endif  // STAFFPLAN_PLATFORM_PROCESS_H_
