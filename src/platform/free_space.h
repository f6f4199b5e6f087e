// Room on the disk for the output file.
#ifndef STAFFPLAN_PLATFORM_FREE_SPACE_H_
#define STAFFPLAN_PLATFORM_FREE_SPACE_H_

#include <cstdint>
#include <optional>
#include <string>

// The bytes an unprivileged user may still write on the file system of the
// folder that holds path (UTF-8, relative to the current folder). Empty when
// that is unknown, or when path names an existing file that is not a
// regular one: a device or a pipe takes its bytes elsewhere.
std::optional<uint64_t> FreeSpaceFor(const std::string& path);

#endif  // STAFFPLAN_PLATFORM_FREE_SPACE_H_
