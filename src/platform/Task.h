#pragma once
// Results of asynchronous platform services (remote configuration, app dependency check).
// A task is a shared handle on one outcome: pending, then completed with a value, faulted with
// an error text or cancelled. Outcomes are set on the main thread only, and continuations run on
// the main thread at a frame after the outcome is known, never inline.
//
//   RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([](Task<> t) {
//     if (t.IsFaulted()) Log::Error(t.Exception());
//   });
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Log.h"

namespace truck {

enum class TaskStatus { Pending, Completed, Faulted, Cancelled };

namespace detail {
// Queues `job` to run on the main thread at the next frame of the current runtime.
void PostToMainThread(std::function<void()> job);
}  // namespace detail

template <class T = std::monostate>
class Task;

namespace detail {
template <class T>
struct TaskState : std::enable_shared_from_this<TaskState<T>> {
  TaskStatus status = TaskStatus::Pending;
  T value{};
  std::string error;
  // Waiting continuations get the task when it finishes; they hold no reference to this state,
  // so a task that never finishes frees them with its last handle.
  std::vector<std::function<void(Task<T>)>> continuations;

  void Finish(TaskStatus s);
};

template <class R>
struct TaskOf {
  using type = Task<R>;
  using value = R;
};
template <>
struct TaskOf<void> {
  using type = Task<>;
  using value = std::monostate;
};
}  // namespace detail

template <class T>
class TaskCompletionSource;

template <class T>
class Task {
 public:
  using Value = T;

  // A pending task; only its TaskCompletionSource gives it an outcome.
  Task() : s_(std::make_shared<detail::TaskState<T>>()) {}
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : s_(std::move(state)) {}

  static Task FromResult(T value) {
    Task t;
    t.s_->value = std::move(value);
    t.s_->status = TaskStatus::Completed;
    return t;
  }
  static Task FromError(std::string error) {
    Task t;
    t.s_->error = std::move(error);
    t.s_->status = TaskStatus::Faulted;
    return t;
  }

  TaskStatus Status() const { return s_->status; }
  // Completed in any way: with a value, faulted or cancelled.
  bool IsCompleted() const { return s_->status != TaskStatus::Pending; }
  bool IsCompletedSuccessfully() const { return s_->status == TaskStatus::Completed; }
  bool IsFaulted() const { return s_->status == TaskStatus::Faulted; }
  bool IsCanceled() const { return s_->status == TaskStatus::Cancelled; }
  // The value; throws std::logic_error unless completed successfully.
  const T& Result() const {
    if (s_->status != TaskStatus::Completed) throw std::logic_error("task has no result: " + s_->error);
    return s_->value;
  }
  // The error text of a faulted task (empty otherwise).
  const std::string& Exception() const { return s_->error; }

  // Runs `f(task)` on the main thread once this task has an outcome; returns the task of f's
  // result. An exception thrown by `f` faults the returned task (with an error log).
  template <class F>
  auto ContinueWithOnMainThread(F f) -> typename detail::TaskOf<std::invoke_result_t<F, Task>>::type {
    using R = std::invoke_result_t<F, Task>;
    using Next = typename detail::TaskOf<R>::type;
    Next next;
    auto nextState = next.s_;
    auto job = [f = std::move(f), nextState](Task self) mutable {
      try {
        if constexpr (std::is_void_v<R>) {
          f(self);
        } else {
          nextState->value = f(self);
        }
        nextState->Finish(TaskStatus::Completed);
      } catch (const std::exception& e) {
        // Like any unguarded operation, a failing continuation ends with an error log.
        Log::Error(std::string("task continuation failed: ") + e.what());
        nextState->error = e.what();
        nextState->Finish(TaskStatus::Faulted);
      }
    };
    if (IsCompleted()) {
      detail::PostToMainThread([job = std::move(job), self = *this]() mutable { job(self); });
    } else {
      s_->continuations.push_back(std::move(job));
    }
    return next;
  }

  bool operator==(const Task& o) const { return s_ == o.s_; }

 private:
  template <class U>
  friend class Task;
  friend class TaskCompletionSource<T>;
  std::shared_ptr<detail::TaskState<T>> s_;
};

// The producing side of a task (used by service implementations, on the main thread).
template <class T = std::monostate>
class TaskCompletionSource {
 public:
  Task<T> task() const { return task_; }
  bool Pending() const { return !task_.IsCompleted(); }
  // Each returns false when the task already has an outcome.
  bool SetResult(T value = T{}) {
    if (!Pending()) return false;
    task_.s_->value = std::move(value);
    task_.s_->Finish(TaskStatus::Completed);
    return true;
  }
  bool SetError(std::string error) {
    if (!Pending()) return false;
    task_.s_->error = std::move(error);
    task_.s_->Finish(TaskStatus::Faulted);
    return true;
  }
  bool SetCancelled() {
    if (!Pending()) return false;
    task_.s_->Finish(TaskStatus::Cancelled);
    return true;
  }

 private:
  Task<T> task_;
};

namespace detail {
template <class T>
void TaskState<T>::Finish(TaskStatus s) {
  status = s;
  auto jobs = std::move(continuations);
  continuations.clear();
  Task<T> self(this->shared_from_this());
  for (auto& j : jobs) PostToMainThread([j = std::move(j), self]() mutable { j(self); });
}
}  // namespace detail

}  // namespace truck
