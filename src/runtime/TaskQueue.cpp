/*
 * Holds jobs posted from other code and runs them when the queue is drained, logging a job that
 * throws and going on with the next.
 */
#include "runtime/TaskQueue.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/Task.h"
#include "runtime/Runtime.h"

namespace truck {

TaskQueue& TaskQueue::For(Runtime& runtime) {
  if (auto* q = runtime.GetSystem<TaskQueue>()) return *q;
  return runtime.AddSystem<TaskQueue>();
}

void TaskQueue::Post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

// The count is a snapshot; another thread may post right after the lock is released.
std::size_t TaskQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

std::size_t TaskQueue::Drain() {
  constexpr int kMaxRounds = 64;
  std::size_t ran = 0;
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      // Swapping empties jobs_ and ends the lock before the jobs run, so a job can call Post
      // without deadlocking. What it posts waits for the next round.
      batch.swap(jobs_);
    }
    if (batch.empty()) break;
    for (auto& job : batch) {
      try {
        job();
      } catch (const std::exception& e) {
        Log::Error(std::string("main-thread job failed: ") + e.what());
      }
      ++ran;
    }
  }
  return ran;
}

namespace detail {
void PostToMainThread(std::function<void()> job) {
  Runtime* rt = Runtime::Current();
  if (!rt) {
    Log::Error("main-thread job dropped: no runtime");
    return;
  }
  TaskQueue::For(*rt).Post(std::move(job));
}
}  // namespace detail

}  // namespace truck
