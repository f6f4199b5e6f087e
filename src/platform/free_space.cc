/*
 * Gives the free bytes that the current Env reports for path, unless path is already something
 * other than a regular file.
 */
#include "platform/free_space.h"

#include "platform/env.h"

std::optional<uint64_t> FreeSpaceFor(const std::string& path) {
  Env& env = DefaultEnv();
  FileStatus existing;
  // A failed Stat does not end the search: the file may simply not exist yet.
  if (env.Stat(path, &existing) == 0 && existing.kind != FileStatus::kRegular) return std::nullopt;
  uint64_t bytes = 0;
  if (env.FreeBytes(path, &bytes) != 0) return std::nullopt;
  return bytes;
}
