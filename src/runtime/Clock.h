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
  // The wall clock at this clock's second 0 (exact for a clock whose wall clock runs with it).
  DateTime WallAtStart() const { return WallStart().AddSeconds(static_cast<double>(wallOffset_)); }

 protected:
  virtual DateTime WallBase() const = 0;
  virtual DateTime WallStart() const = 0;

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
  DateTime WallStart() const override { return start_; }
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
  DateTime WallStart() const override;
  bool IsVirtual() const override { return false; }
  // From now on the wall clock runs with this clock's seconds from a whole second, as a virtual
  // clock's does, instead of reading the machine's: a recorded session then replays to the same
  // calendar readings. (Left off otherwise: the machine's clock also counts a suspend.)
  void RunWallClockWithRunTime();

 private:
  std::chrono::steady_clock::time_point origin_;
  bool wallRunsWithRunTime_ = false;
  DateTime wallStart_;  // the wall clock at second 0, while it runs with run time
};

}  // namespace truck
