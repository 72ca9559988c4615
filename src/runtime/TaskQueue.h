#pragma once
// Work that must run on the main thread at a frame: task continuations, and completions that
// service threads hand over. Drained at the end of every frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "runtime/RuntimeSystem.h"

namespace truck {

class Runtime;

class TaskQueue : public RuntimeSystem {
 public:
  // The queue of `runtime`, installed on first use.
  static TaskQueue& For(Runtime& runtime);

  // Safe from any thread.
  void Post(std::function<void()> job);
  // Runs queued jobs, and the jobs they queue, up to a bound of rounds so that a job that
  // re-posts itself cannot hold the frame. Returns how many ran.
  std::size_t Drain();
  std::size_t Pending() const;

  void OnFrameEnd(double) override { Drain(); }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> jobs_;
};

}  // namespace truck
