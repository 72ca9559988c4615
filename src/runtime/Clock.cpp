#include "runtime/Clock.h"

#include <ctime>

namespace truck {
namespace {
DateTime FromTimeT(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
}  // namespace

DateTime VirtualClock::SystemStartTime() { return FromTimeT(std::time(nullptr)); }
DateTime SystemClock::WallBase() const {
  return wallRunsWithRunTime_ ? wallStart_.AddSeconds(Seconds()) : FromTimeT(std::time(nullptr));
}

DateTime SystemClock::WallStart() const {
  return wallRunsWithRunTime_ ? wallStart_ : FromTimeT(std::time(nullptr)).AddSeconds(-Seconds());
}

void SystemClock::RunWallClockWithRunTime() {
  if (wallRunsWithRunTime_) return;
  const DateTime now = WallBase();
  wallStart_ = now.AddSeconds(-Seconds());
  // The wall clock reads on from where it was (give or take the second being cut).
  const std::int64_t before = WallBase().TotalSeconds();
  wallRunsWithRunTime_ = true;
  AdvanceWallClock(before - WallBase().TotalSeconds());
}

}  // namespace truck
