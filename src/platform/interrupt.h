// The half of OnInterrupt and SetInterruptNote (process.h) that every system
// shares: what an interrupted run does, kept where a signal handler, or the
// thread Windows runs a console handler on, may read it.
#ifndef STAFFPLAN_PLATFORM_INTERRUPT_H_
#define STAFFPLAN_PLATFORM_INTERRUPT_H_

// The system-specific half: installs, once, the handler that calls
// RunInterruptActions before the process ends.
void InstallInterruptHandler();

// The cleanups, then the note. Async-signal-safe.
void RunInterruptActions() noexcept;

#endif  // STAFFPLAN_PLATFORM_INTERRUPT_H_
