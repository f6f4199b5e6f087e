// One scratch file per fuzzing process, rewritten for every input that goes
// through the file-reading path. Its name is removed at once and the file is
// reached through /proc/self/fd, so a crash leaves nothing behind.
#ifndef STAFFPLAN_FUZZ_FUZZ_FILE_H_
#define STAFFPLAN_FUZZ_FUZZ_FILE_H_

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

class ScratchFile {
 public:
  ScratchFile() {
    const char* base = std::getenv("TMPDIR");
    path_ =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/staffplan-fuzz-XXXXXX";
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) Die("mkstemp");
    unlink(path_.c_str());
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~ScratchFile() { close(fd_); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Replaces the file's contents with bytes; returns the path.
  const std::string& Write(std::string_view bytes) {
    if (ftruncate(fd_, 0) != 0) Die("ftruncate");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put =
          pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (put <= 0) Die("pwrite");
      done += static_cast<std::size_t>(put);
    }
    return path_;
  }

 private:
  [[noreturn]] static void Die(const char* what) {
    std::perror(what);
    std::abort();
  }

  std::string path_;
  int fd_ = -1;
};

#endif  // STAFFPLAN_FUZZ_FUZZ_FILE_H_
