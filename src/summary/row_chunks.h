// The rows of a summary formatted a chunk at a time, the chunks shared
// between the caller's thread and a helper thread, their texts handed to the
// file in the rows' order. Formatting a million rows' numbers takes most of
// a summary's time; this way two cores share it, and the bytes are those of
// formatting every row in line.
#ifndef STAFFPLAN_SUMMARY_ROW_CHUNKS_H_
#define STAFFPLAN_SUMMARY_ROW_CHUNKS_H_

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/line_writer.h"
#include "sim/run_stats.h"

// Text formed in memory, appended to as a LineWriter is.
class TextChunk {
 public:
  char* Reserve(std::size_t size) {
    if (bytes_.size() - used_ < size) {
      // A chunk's text is formed again and again in the same room: a
      // quarter more than it needs is room enough to grow into.
      const std::size_t needed = used_ + size;
      bytes_.reserve(needed + needed / 4);
      bytes_.resize(bytes_.capacity());
    }
    return bytes_.data() + used_;
  }
  void Advance(char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
  void Append(std::string_view text) {
    std::memcpy(Reserve(text.size()), text.data(), text.size());
    used_ += text.size();
  }
  void EndLine() { Append("\r\n"); }
  std::string_view View() const { return {bytes_.data(), used_}; }
  void Clear() { used_ = 0; }

 private:
  std::vector<char> bytes_;
  std::size_t used_ = 0;
};

class RowChunks {
 public:
  // Forms the text of a count, the row-th of the file (from 0).
  using Format = std::function<void(TextChunk& text, const TCountStats& count, std::size_t row)>;
  static constexpr std::size_t kRows = 128;  // a chunk
  // Chunks at once, so many filled ahead that neither thread waits for the
  // other while it formats one.
  static constexpr std::size_t kSlots = 16;

  RowChunks(LineWriter& out, Format format);
  // Stops the helper; rows not yet handed to the file are dropped.
  ~RowChunks();
  RowChunks(const RowChunks&) = delete;
  RowChunks& operator=(const RowChunks&) = delete;

  void Add(const TCountStats& count) {
    Slot& slot = slots_[filled_ % kSlots];
    slot.rows.push_back(count);
    if (slot.rows.size() == kRows) Submit();
  }
  // Every row's text into the file, in order.
  void Finish();

 private:
  struct Slot {
    std::vector<TCountStats> rows;
    TextChunk text;
    bool done = false;  // its text is formed
  };
  // Chunk numbers: chunk k lives in slot k % kSlots. Chunks below written_
  // are in the file, those below claimed_ are being or have been formatted,
  // and those below filled_ are full.
  void Submit();
  // One step towards writing the oldest chunk: writes it when formed, else
  // formats the next unclaimed chunk, else waits for the helper.
  void Drain(std::unique_lock<std::mutex>& lock);
  void FormatChunk(std::size_t chunk);
  void HelperLoop();

  LineWriter& out_;
  Format format_;
  Slot slots_[kSlots];
  std::size_t filled_ = 0;
  std::size_t claimed_ = 0;
  std::size_t written_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::exception_ptr error_;  // the helper's, raised by the next Drain
  std::thread helper_;
};

#endif  // STAFFPLAN_SUMMARY_ROW_CHUNKS_H_
