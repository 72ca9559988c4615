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
DateTime SystemClock::WallBase() const { return FromTimeT(std::time(nullptr)); }

}  // namespace truck
