/*
 * Streams text into a FileSave through two buffers: the caller fills one while a writer thread
 * writes the other. Under mutex_, a non-empty pending_ means that the writer still owns that
 * buffer, and changed_ signals both the hand-over and its completion. A failure in the thread is
 * kept in error_ until the caller next waits.
 */
#include "platform/line_writer.h"

#include <system_error>
#include <utility>

LineWriter::LineWriter(FileSave& file) : file_(file) {
  for (auto& buffer : buffers_) buffer.reset(new char[kBufferSize]);
  pos_ = buffers_[0].get();
  end_ = pos_ + kBufferSize;
}

LineWriter::~LineWriter() {
  StopWriter();
}

void LineWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return pending_.empty(); });
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void LineWriter::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopped with nothing left
    // pending_ stays set during the unlocked write, which keeps Flush from switching back to this
    // buffer too early.
    const std::string_view bytes = pending_;
    lock.unlock();
    std::exception_ptr error;
    try {
      file_.Write(bytes);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) error_ = error;
    pending_ = {};
    changed_.notify_all();
  }
}

// The first full buffer starts the writer; a small file (the error note)
// never needs it.
void LineWriter::Flush() {
  const char* begin = buffers_[current_].get();
  const std::string_view full(begin, static_cast<std::size_t>(pos_ - begin));
  handed_over_ += full.size();
  if (!threaded_ && !finishing_) {
    try {
      writer_ = std::thread(&LineWriter::WriterLoop, this);
      threaded_ = true;
    } catch (const std::system_error&) {
      // no thread to be had: write in line
    }
  }
  if (threaded_) {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitIdle(lock);
    pending_ = full;
    changed_.notify_all();
    current_ ^= 1;
  } else {
    file_.Write(full);
  }
  pos_ = buffers_[current_].get();
  end_ = pos_ + kBufferSize;
}

void LineWriter::WriteNow(std::string_view bytes) {
  handed_over_ += bytes.size();
  if (threaded_) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The buffer flushed just before may still be with the writer; waiting keeps the bytes in
    // order.
    WaitIdle(lock);
  }
  file_.Write(bytes);
}

void LineWriter::Finish() {
  WriteOut();
  file_.Commit();
}

void LineWriter::WriteOut() {
  if (!buffers_[current_]) return;  // written out already
  // Set before Flush, so that a file which never filled a buffer is written without starting a
  // thread.
  finishing_ = true;
  Flush();
  if (threaded_) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Must come before StopWriter, which clears pending_ and would drop the last buffer; it also
    // raises the writer's last failure.
    WaitIdle(lock);
  }
  StopWriter();
  for (auto& buffer : buffers_) buffer.reset();
  pos_ = end_ = nullptr;
}

void LineWriter::StopWriter() noexcept {
  if (!threaded_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    pending_ = {};  // after a failure nothing more is written
  }
  changed_.notify_all();
  writer_.join();
  threaded_ = false;
}
