#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Countdown() { for (int i = 3; i > 0; --i) { Show(i); co_await Wait(1.0); } }
//   StartSequence(Countdown());
//
// A sequence runs at once up to its first wait; afterwards its steps advance between frames,
// after the per-frame updates. A sequence may await another Sequence, which then runs to its end
// as part of the caller. An exception inside a step ends that sequence only (with an error log).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#if __has_include(<source_location>)
#include <source_location>
#endif
#include <utility>

namespace truck {

namespace detail {
struct SequenceState;
// The sequence whose step is running (set by the scheduler around every resume).
SequenceState* CurrentSequence();
void SuspendScaled(std::coroutine_handle<> h, double seconds);
void SuspendRealtime(std::coroutine_handle<> h, double seconds);
void SuspendNextFrame(std::coroutine_handle<> h);
void SuspendUntil(std::coroutine_handle<> h, std::function<bool()> predicate);
}  // namespace detail

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      auto next = h.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    // The coroutine's signature ("Sequence GamePlay::Intro()"), for the debug log.
    const char* function = "";
#if defined(__cpp_lib_source_location)
    promise_type(std::source_location where = std::source_location::current())
        : function(where.function_name()) {}
#endif
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }

  // Awaiting a child sequence runs it as part of the awaiting one.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Waits `seconds` of scaled game time; a time scale of 0 holds it.
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendScaled(h, seconds); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealtime {
  double seconds;
  explicit WaitRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendRealtime(h, seconds); }
  void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendNextFrame(h); }
  void await_resume() const noexcept {}
};

// Resumes on the first frame after this one on which `predicate` is true.
struct WaitUntil {
  std::function<bool()> predicate;
  // g++ 12 destroys a lambda temporary of a co_await operand twice, so a condition written in
  // place may capture only what needs no destructor (this, pointers, numbers); name a lambda
  // first to capture more.
  template <class F>
  explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
    static_assert(std::is_lvalue_reference_v<F> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "capture only trivially destructible values in an in-place WaitUntil condition");
  }
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { detail::SuspendUntil(h, std::move(predicate)); }
  void await_resume() const noexcept {}
};

// Identifies a started sequence, for stopping it. Zero is "none".
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

}  // namespace truck
