// The output file as a list of lines: each line is appended piece by piece,
// ends with CR LF, and streams through a fixed buffer into a FileSave. Full
// buffers are written by a second thread while the next one fills, so the
// formatting and the system's copying overlap; the bytes, and the failures
// raised, are those of writing in line.
#ifndef STAFFPLAN_PLATFORM_LINE_WRITER_H_
#define STAFFPLAN_PLATFORM_LINE_WRITER_H_

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/file_save.h"
#include "platform/int_text.h"

class LineWriter {
 public:
  // Large enough that a write's cost is the copying; small enough that the
  // report's pair of buffers and a summary's fit beside a million counts'
  // statistics.
  static constexpr std::size_t kBufferSize = 1 << 19;

  explicit LineWriter(FileSave& file);
  // Stops the writer thread; what was not written by Finish is dropped.
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void Append(std::string_view text) {
    if (static_cast<std::size_t>(end_ - pos_) < text.size()) {
      Flush();
      if (text.size() > kBufferSize) {
        WriteNow(text);
        return;
      }
    }
    std::memcpy(pos_, text.data(), text.size());
    pos_ += text.size();
  }

  void AppendInt(int64_t value) { pos_ = FormatInt(value, Reserve(kMaxIntTextSize)); }

  void EndLine() { Append("\r\n"); }

  void AppendLine(std::string_view text) {
    Append(text);
    EndLine();
  }

  // Room for size bytes (at most kBufferSize) at the returned place; Advance
  // takes the end of what was written there. Saves a check per piece.
  char* Reserve(std::size_t size) {
    if (static_cast<std::size_t>(end_ - pos_) < size) Flush();
    return pos_;
  }
  void Advance(char* end) { pos_ = end; }

  // Writes what is left, then puts the file in place.
  void Finish();
  // Writes what is left and gives back the buffers, for a file that is
  // complete long before it may be put in place; only Finish may follow.
  void WriteOut();

  // Bytes appended so far.
  uint64_t Size() const {
    return handed_over_ +
           (buffers_[current_] ? static_cast<uint64_t>(pos_ - buffers_[current_].get()) : 0);
  }

 private:
  void Flush();
  void WriteNow(std::string_view bytes);
  void WaitIdle(std::unique_lock<std::mutex>& lock);
  void WriterLoop();
  void StopWriter() noexcept;

  FileSave& file_;
  std::unique_ptr<char[]> buffers_[2];
  int current_ = 0;
  char* pos_;
  char* end_;
  uint64_t handed_over_ = 0;  // bytes passed on for writing

  // Hand-over to the writer thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string_view pending_;  // a full buffer not yet written
  std::exception_ptr error_;  // the writer's failure, raised on the next call
  bool stop_ = false;
  bool threaded_ = false;
  bool finishing_ = false;  // the last buffer: not worth a thread of its own
  std::thread writer_;
};

#endif  // STAFFPLAN_PLATFORM_LINE_WRITER_H_
