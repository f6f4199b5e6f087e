#include "summary/row_chunks.h"

#include <system_error>
#include <utility>

RowChunks::RowChunks(LineWriter& out, Format format) : out_(out), format_(std::move(format)) {
  for (Slot& slot : slots_) slot.rows.reserve(kRows);
}

RowChunks::~RowChunks() {
  if (!helper_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

// The first full chunk starts the helper: a summary of a few hundred rows
// never needs it.
void RowChunks::Submit() {
  std::unique_lock<std::mutex> lock(mutex_);
  ++filled_;
  if (!helper_.joinable()) {
    try {
      helper_ = std::thread(&RowChunks::HelperLoop, this);
    } catch (const std::system_error&) {
      // no thread to be had: every chunk is formatted here
    }
  }
  changed_.notify_all();
  while (filled_ - written_ == kSlots) Drain(lock);  // the next chunk needs a slot
}

void RowChunks::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!slots_[filled_ % kSlots].rows.empty()) {
    ++filled_;
    changed_.notify_all();
  }
  while (written_ < filled_) Drain(lock);
}

void RowChunks::Drain(std::unique_lock<std::mutex>& lock) {
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  Slot& oldest = slots_[written_ % kSlots];
  if (written_ < claimed_ && oldest.done) {
    // Only this thread touches a formed chunk: the helper claims none below
    // claimed_.
    lock.unlock();
    out_.Append(oldest.text.View());
    oldest.rows.clear();
    oldest.text.Clear();
    oldest.done = false;
    lock.lock();
    ++written_;
  } else if (claimed_ < filled_) {
    const std::size_t chunk = claimed_++;
    lock.unlock();
    FormatChunk(chunk);
    lock.lock();
    slots_[chunk % kSlots].done = true;
  } else {
    changed_.wait(lock);
  }
}

void RowChunks::FormatChunk(std::size_t chunk) {
  Slot& slot = slots_[chunk % kSlots];
  const std::size_t first = chunk * kRows;  // every chunk before the last is full
  for (std::size_t k = 0; k < slot.rows.size(); ++k) format_(slot.text, slot.rows[k], first + k);
}

void RowChunks::HelperLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || claimed_ < filled_; });
    if (stop_) return;
    const std::size_t chunk = claimed_++;
    lock.unlock();
    std::exception_ptr error;
    try {
      FormatChunk(chunk);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      error_ = error;
    } else {
      slots_[chunk % kSlots].done = true;
    }
    changed_.notify_all();
  }
}
