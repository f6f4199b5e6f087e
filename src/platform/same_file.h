// Whether two names given to the program reach one file, so that writing
// one would replace the other.
#ifndef STAFFPLAN_PLATFORM_SAME_FILE_H_
#define STAFFPLAN_PLATFORM_SAME_FILE_H_

#include <cstdint>
#include <optional>
#include <string_view>

// Names are UTF-8 and relative to the current folder. Existing files are
// compared by identity, so a hard or symbolic link is the file it reaches;
// names of which neither exists, by their full, normalised paths. A file
// that is not a regular one (a device, a pipe) is never replaced and so
// matches nothing.
bool SameFile(std::string_view a, std::string_view b);

// Whether a name reaches an existing file of any kind.
bool IsExistingFile(std::string_view name);

// Whether a name reaches a regular file: one that a save replaces and an
// earlier run may have written, not a device or a folder.
bool IsRegularFile(std::string_view name);

// The size of the regular file a name reaches; none for anything else.
std::optional<uint64_t> RegularFileSize(std::string_view name);

#endif  // STAFFPLAN_PLATFORM_SAME_FILE_H_
