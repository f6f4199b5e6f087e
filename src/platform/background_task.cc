/*
 * Runs the work on a thread, or inside the constructor when none can start; Run keeps its
 * exception for Wait.
 */
#include "platform/background_task.h"

#include <system_error>
#include <utility>

BackgroundTask::BackgroundTask(std::function<void()> work) : work_(std::move(work)) {
  try {
    thread_ = std::thread(&BackgroundTask::Run, this);
  } catch (const std::system_error&) {
    Run();
  }
}

BackgroundTask::~BackgroundTask() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundTask::Run() noexcept {
  try {
    work_();
  } catch (...) {
    error_ = std::current_exception();
    failed_.store(true, std::memory_order_release);
  }
}

void BackgroundTask::Wait() {
  // Joining first orders the worker's write to error_ before this read.
  if (thread_.joinable()) thread_.join();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}
