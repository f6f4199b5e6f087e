// One piece of work run on a thread of its own while the caller goes on,
// its failure kept for the caller. Without a thread to be had, the work is
// done in line, at once.
#ifndef STAFFPLAN_PLATFORM_BACKGROUND_TASK_H_
#define STAFFPLAN_PLATFORM_BACKGROUND_TASK_H_

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class BackgroundTask {
 public:
  explicit BackgroundTask(std::function<void()> work);
  // Waits for the work; a failure not yet raised by Wait is dropped.
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Waits for the work to end and raises its failure, once.
  void Wait();
  // Whether the work has failed already: the caller may stop early.
  bool Failed() const { return failed_.load(std::memory_order_acquire); }

 private:
  void Run() noexcept;

  std::function<void()> work_;
  std::exception_ptr error_;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

#endif  // STAFFPLAN_PLATFORM_BACKGROUND_TASK_H_
