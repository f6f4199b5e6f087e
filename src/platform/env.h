// The platform room: the system services (files, memory, processes, the
// clock), text and number conversions, the INI reader, failures and their
// report. It stands on nothing else of the program; a port to another system
// replaces its *_posix and *_windows files.
//
// The system services that saving the output file and reading the scenario
// and the system's own files need, behind one small interface: the program
// uses the system's, and a test puts in one that fails a chosen call or
// answers with chosen contents. Every call returns 0 or the system's error
// number (an errno value), so that messages and decisions stay the same
// whichever Env answers.
#ifndef STAFFPLAN_PLATFORM_ENV_H_
#define STAFFPLAN_PLATFORM_ENV_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the program needs to know of an existing file.
struct FileStatus {
  enum Kind { kRegular, kDirectory, kLink, kOther };
  Kind kind = kOther;
  uint32_t mode = 0;   // permission bits (07777)
  uint32_t owner = 0;  // user id
  uint32_t group = 0;  // group id
  uint64_t size = 0;   // bytes, of a regular file
};

// Which file a name reaches: equal for two names of one file (through
// links, hard or symbolic), different for two files.
struct FileIdentity {
  uint64_t device = 0;  // the file system holding the file
  uint64_t index = 0;   // the file within it
  bool operator==(const FileIdentity&) const = default;
};

// The ways the output file is opened.
enum class OpenMode {
  kProbeWrite,  // an existing file, only to learn that it may be written
  kCreateNew,   // a new file; EEXIST when the name is taken
  kReplace,     // created or emptied; a pipe without a reader fails at once
};

// The process's own limits on its memory.
enum class MemoryLimit { kAddressSpace, kDataSize };

class Env {
 public:
  // A limit that is not set.
  static constexpr uint64_t kUnlimited = UINT64_MAX;

  virtual ~Env() = default;

  // Follows links.
  virtual int Stat(const std::string& path, FileStatus* status) = 0;
  // The link itself.
  virtual int LinkStat(const std::string& path, FileStatus* status) = 0;
  virtual int FileStat(int fd, FileStatus* status) = 0;
  // Of an existing file; follows links.
  virtual int Identify(const std::string& path, FileIdentity* identity) = 0;

  virtual int Open(const std::string& path, OpenMode mode, int* fd) = 0;
  // Stores up to bytes.size() bytes; *written tells how many, and may be short.
  virtual int Write(int fd, std::string_view bytes, std::size_t* written) = 0;
  // Returns once the file's data is on the disk.
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;

  // The bytes an unprivileged user may still write in the folder that holds
  // path (the folder named in it, so path itself need not exist), read in
  // the system's own path syntax.
  virtual int FreeBytes(const std::string& path, uint64_t* bytes) = 0;

  // The first limit bytes of a file (all of a shorter one). Pipes and
  // devices are read like files, so limit also bounds an endless one.
  // *contents is empty after a failure.
  virtual int ReadFile(const std::string& path, std::size_t limit, std::string* contents) = 0;

  // *bytes is kUnlimited when no limit is set.
  virtual int GetMemoryLimit(MemoryLimit which, uint64_t* bytes) = 0;

  // The locale the user asks messages in, as the system names it
  // ("ru_RU.UTF-8", "ru:en", "ru-RU", "C"); empty when nothing says. Only
  // the name counts, so a locale that is not installed still picks the
  // language. POSIX: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
  // that is set and not empty; Windows: the user's interface language.
  virtual int UserLocale(std::string* name) = 0;
};

// The system's own Env, defined by the system-specific code.
Env& SystemEnv();

// The locale that says the character set of the user's text files: on
// POSIX LC_ALL, LC_CTYPE or LANG, the first that is set; on Windows, where
// such files are windows-1251, none.
std::string CharacterSetLocale();

// The Env the program's code uses: SystemEnv(), unless a ScopedEnv is alive.
Env& DefaultEnv();

// Puts env in the place of the default for the object's lifetime. Not for
// use while another thread may ask for the default.
class ScopedEnv {
 public:
  explicit ScopedEnv(Env& env);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  Env* previous_;
};

#endif  // STAFFPLAN_PLATFORM_ENV_H_
