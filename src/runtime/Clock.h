#pragma once
// The one source of real time and wall-clock time for a runtime.
#include <chrono>
#include <cstdint>

#include "platform/Time.h"

namespace truck {

class Clock {
 public:
  virtual ~Clock() = default;
  // Real seconds since the clock started; called once at the start of every frame.
  virtual double BeginFrame() = 0;
  // Real seconds since start without advancing anything.
  virtual double Seconds() const = 0;
  // The local wall clock: the machine's (or the virtual start plus run time), moved by the
  // offset below.
  DateTime LocalNow() const { return WallBase().AddSeconds(static_cast<double>(wallOffset_)); }
  // True for clocks whose frames do not wait for real time.
  virtual bool IsVirtual() const = 0;

  // Moves the wall clock alone, so that days can pass in a test without waiting: real time,
  // game time and frames stay as they are.
  void AdvanceWallClock(std::int64_t seconds) { wallOffset_ += seconds; }
  // The wall clock reads `now` at this moment and runs on from there.
  void SetWallClock(const DateTime& now) {
    wallOffset_ = now.TotalSeconds() - WallBase().TotalSeconds();
  }

 protected:
  virtual DateTime WallBase() const = 0;

 private:
  std::int64_t wallOffset_ = 0;  // s added to the wall clock
};

// A fixed step per frame: runs as fast as the CPU allows and repeats exactly.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double frameStep = 1.0 / 60.0, DateTime start = SystemStartTime())
      : step_(frameStep), start_(start) {}
  double BeginFrame() override {
    ++frames_;
    return Seconds();
  }
  double Seconds() const override { return static_cast<double>(frames_) * step_ + extra_; }
  DateTime WallBase() const override { return start_.AddSeconds(Seconds()); }
  bool IsVirtual() const override { return true; }

  double step() const { return step_; }
  void SetStep(double s) {
    extra_ = Seconds();
    frames_ = 0;
    step_ = s;
  }
  // Moves real time on without a frame (tests of real-time behaviour).
  void Skip(double seconds) { extra_ += seconds; }
  void SetStart(DateTime start) { start_ = start; }
  static DateTime SystemStartTime();

 private:
  double step_;
  std::int64_t frames_ = 0;
  double extra_ = 0;
  DateTime start_;
};

class SystemClock : public Clock {
 public:
  SystemClock() : origin_(std::chrono::steady_clock::now()) {}
  double BeginFrame() override { return Seconds(); }
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  }
  DateTime WallBase() const override;
  bool IsVirtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace truck
