/*
 * Has mkstemps choose the name and create the file in one step, then hands back the name alone.
 */
#include "platform/temp_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/failure.h"

std::string NewTemporaryFile() {
  std::string name = (std::filesystem::temp_directory_path() / "staffplan-XXXXXX.xlsx").string();
  // 5 is the length of ".xlsx", which follows the replaced X's.
  const int fd = mkstemps(name.data(), 5);
  if (fd < 0) throw CreateError(name, "Cannot create a temporary file");
  close(fd);
  return name;
}
