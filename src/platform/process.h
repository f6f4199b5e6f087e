// What the process needs set up before a run starts.
#ifndef STAFFPLAN_PLATFORM_PROCESS_H_
#define STAFFPLAN_PLATFORM_PROCESS_H_

#include <string>
#include <vector>

// POSIX: a report written to a pipe whose reader quit fails as a write
// error instead of ending the process by a signal. Windows: standard error
// carries the same UTF-8 bytes as on Linux, and a console shows them as
// UTF-8 until the process ends.
void PrepareProcess();

// Windows only: the command line as the system split it, each argument in
// UTF-8, the program's name first. The arguments arrive in UTF-16, so a
// scenario path that the ANSI code page cannot spell still reaches the run.
std::vector<std::string> CommandLineArguments();

#endif  // STAFFPLAN_PLATFORM_PROCESS_H_
