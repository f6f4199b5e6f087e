// Why a file cannot be read, for messages that name the cause.
#ifndef STAFFPLAN_PLATFORM_FILE_CHECK_H_
#define STAFFPLAN_PLATFORM_FILE_CHECK_H_

#include <string>

// The system's description of why path cannot be opened and read as a file
// ("No such file or directory", "Is a directory", "Permission denied"), or
// the empty text when it can; in Russian when the messages are, for the
// common reasons.
std::string WhyUnreadable(const std::string& path);

// The system's description of an errno value, as WhyUnreadable gives it.
std::string ErrorReason(int error);

#endif  // STAFFPLAN_PLATFORM_FILE_CHECK_H_
