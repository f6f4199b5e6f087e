// The output file as a list of lines: each line is appended piece by piece,
// ends with CR LF, and streams through a fixed buffer into a FileSave. No
// line is held in memory once the buffer has passed it on.
#ifndef STAFFPLAN_PLATFORM_LINE_WRITER_H_
#define STAFFPLAN_PLATFORM_LINE_WRITER_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/file_save.h"
#include "platform/int_text.h"

class LineWriter {
 public:
  static constexpr std::size_t kBufferSize = 1 << 20;

  explicit LineWriter(FileSave& file)
      : file_(file), buffer_(new char[kBufferSize]), end_(buffer_.get() + kBufferSize) {
    pos_ = buffer_.get();
  }

  void Append(std::string_view text) {
    if (static_cast<std::size_t>(end_ - pos_) < text.size()) {
      Flush();
      if (text.size() > kBufferSize) {
        file_.Write(text);
        return;
      }
    }
    std::memcpy(pos_, text.data(), text.size());
    pos_ += text.size();
  }

  void AppendInt(int64_t value) {
    if (static_cast<std::size_t>(end_ - pos_) < kMaxIntTextSize) Flush();
    pos_ = FormatInt(value, pos_);
  }

  void EndLine() { Append("\r\n"); }

  // Writes what the buffer holds, then puts the file in place.
  void Finish() {
    Flush();
    file_.Commit();
  }

 private:
  void Flush() {
    file_.Write(std::string_view(buffer_.get(), static_cast<std::size_t>(pos_ - buffer_.get())));
    pos_ = buffer_.get();
  }

  FileSave& file_;
  std::unique_ptr<char[]> buffer_;
  char* end_;
  char* pos_;
};

#endif  // STAFFPLAN_PLATFORM_LINE_WRITER_H_
