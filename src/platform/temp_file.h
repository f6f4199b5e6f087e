// A scratch file for a library that opens its files by narrow names with
// the C library (libxlsxwriter): made empty in the system's temporary
// folder, under a name that std::fopen opens on this system. The caller
// removes it.
#ifndef STAFFPLAN_PLATFORM_TEMP_FILE_H_
#define STAFFPLAN_PLATFORM_TEMP_FILE_H_

#include <string>

std::string NewTemporaryFile();

#endif  // STAFFPLAN_PLATFORM_TEMP_FILE_H_
