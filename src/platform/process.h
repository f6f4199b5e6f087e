// What the process needs set up before a run starts.
#ifndef STAFFPLAN_PLATFORM_PROCESS_H_
#define STAFFPLAN_PLATFORM_PROCESS_H_

#include <string>
#include <string_view>
#include <vector>

// POSIX: a report written to a pipe whose reader quit fails as a write
// error instead of ending the process by a signal. Windows: standard output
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

// Writes the bytes to standard error as they are, unbuffered, so that they
// come before anything the process writes after; gives up on the first
// failure, since nothing could report it. Never throws.
void WriteStderr(std::string_view bytes) noexcept;

#endif  // STAFFPLAN_PLATFORM_PROCESS_H_
