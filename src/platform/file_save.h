// Saves the one output file of a run so that no failure can harm an older
// file of that name: the bytes go to a temporary file beside the target,
// which replaces the target only once it is complete. A target that is not a
// regular file (a device, a pipe) is written directly.
#ifndef STAFFPLAN_PLATFORM_FILE_SAVE_H_
#define STAFFPLAN_PLATFORM_FILE_SAVE_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

class FileSave {
 public:
  // name is windows-1251 text, taken relative to the current folder. Raises
  // CreateError when the file cannot be created or replaced.
  explicit FileSave(std::string_view name);
  // Removes the temporary file unless Commit succeeded.
  ~FileSave();
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  // Raises WriteError when not every byte is stored.
  void Write(std::string_view bytes);
  // Puts the file in place under its name.
  void Commit();

  // The temporary file's name: ".<name>.<6 characters>.tmp" beside the target,
  // <name> cut short where the whole would be longer than a name may be.
  const std::string& TempPath() const { return temp_; }

 private:
  [[noreturn]] void Fail(int error) const;
  void OpenMissing(const std::string& path);
  void OpenExisting(const std::string& path, const struct stat& existing);
  void OpenDirect(const std::string& path);
  bool OpenTemp(const std::string& real_target, const struct stat* existing);

  std::string full_path_;  // windows-1251, for messages
  std::string target_;     // the path that receives the file (links resolved)
  std::string temp_;       // empty when the target is written directly
  int fd_ = -1;
  bool committed_ = false;
  uint64_t size_ = 0;     // bytes written so far
  uint64_t started_ = 0;  // bytes whose writing to disk has been started
  static constexpr uint64_t kWritebackStep = 8 << 20;
};

// The absolute, lexically normalised form of a UTF-8 path.
std::string FullPathName(std::string_view path);

#endif  // STAFFPLAN_PLATFORM_FILE_SAVE_H_
