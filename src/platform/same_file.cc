/*
 * Asks the system what a name reaches and answers from that whether it exists, what kind it is,
 * how large it is and whether two names meet. SameFile looks up both names through Look and goes
 * from existence to kind, then identity, then full path. An empty name is answered before the
 * system is asked.
 */
#include "platform/same_file.h"

#include <optional>
#include <string>

#include "platform/env.h"
#include "platform/file_save.h"

namespace {

struct Found {
  bool exists = false;
  bool regular = false;
  std::optional<FileIdentity> identity;  // none when the system would not say
};

Found Look(Env& env, const std::string& name) {
  Found found;
  FileStatus status;
  if (env.Stat(name, &status) != 0) return found;
  found.exists = true;
  found.regular = status.kind == FileStatus::kRegular;
  FileIdentity identity;
  // A failed Identify leaves identity empty, which sends SameFile on to comparing paths.
  if (found.regular && env.Identify(name, &identity) == 0) found.identity = identity;
  return found;
}

}  // namespace

bool SameFile(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;  // no file can be made of it
  Env& env = DefaultEnv();
  const std::string name_a(a), name_b(b);
  const Found found_a = Look(env, name_a), found_b = Look(env, name_b);
  if (found_a.exists != found_b.exists) return false;
  // Both exist or neither does by now, so testing found_a covers the pair.
  if (found_a.exists && !(found_a.regular && found_b.regular)) return false;
  if (found_a.identity && found_b.identity) return *found_a.identity == *found_b.identity;
  // Reached when neither name exists, or when two regular files lack an identity on at least one
  // side.
  return FullPathName(a) == FullPathName(b);
}

bool IsExistingFile(std::string_view name) {
  FileStatus status;
  return !name.empty() && DefaultEnv().Stat(std::string(name), &status) == 0;
}

bool IsRegularFile(std::string_view name) {
  return !name.empty() && Look(DefaultEnv(), std::string(name)).regular;
}

std::optional<uint64_t> RegularFileSize(std::string_view name) {
  FileStatus status;
  if (name.empty() || DefaultEnv().Stat(std::string(name), &status) != 0 ||
      status.kind != FileStatus::kRegular) {
    return std::nullopt;
  }
  return status.size;
}
