// Saves the one output file of a run so that no failure can harm an older
// file of that name: the bytes go to a temporary file beside the target,
// which replaces the target only once it is complete. A target that is not a
// regular file (a device, a pipe) is written directly; so is an existing
// file whose folder takes no new one, left whole until its first byte.
#ifndef STAFFPLAN_PLATFORM_FILE_SAVE_H_
#define STAFFPLAN_PLATFORM_FILE_SAVE_H_

#include <memory>
#include <string>
#include <string_view>

class FileSave {
 public:
  // How the name is spelt: the report's name comes from the scenario in
  // windows-1251; names from the command line are UTF-8 and must reach the
  // system unchanged.
  enum class NameText { kCp1251, kUtf8 };
  // What becomes of a file that already has the name: a run's outputs
  // replace it; a file the user asked to be made new must never cost an
  // older one, even one that appears while this one is written.
  enum class Existing { kReplace, kKeep };

  // name is taken relative to the current folder. Raises CreateError when the
  // file cannot be created or replaced, and with kKeep when anything (a
  // file, a folder, a link) has the name, now or at Commit.
  explicit FileSave(std::string_view name, NameText text = NameText::kCp1251,
                    Existing existing = Existing::kReplace);
  // Removes the temporary file unless Commit succeeded.
  ~FileSave();
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  // Raises WriteError when not every byte is stored.
  void Write(std::string_view bytes);
  // Puts the file in place under its name. Raises WriteError when the bytes
  // cannot be made durable, CreateError when the name cannot be given.
  void Commit();

  // The temporary file's name: ".<name>.<6 characters>.tmp" beside the target,
  // <name> cut short where the whole would be longer than a name may be.
  // Empty when the target is written directly.
  const std::string& TempPath() const;

 private:
  // The system-specific state and steps.
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether anything (a file, a folder, a link, even one that leads nowhere)
// has the UTF-8 name.
bool NameTaken(std::string_view path);

// The absolute, lexically normalised form of a UTF-8 path.
std::string FullPathName(std::string_view path);

#endif  // STAFFPLAN_PLATFORM_FILE_SAVE_H_
