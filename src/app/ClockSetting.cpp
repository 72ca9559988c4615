// The setting `clock.start` (ISO 8601 local time, `2026-12-24T09:30:00`): the run's wall clock
// starts at that time instead of the machine's, so calendar behaviour replays the same way.
#include <string_view>

#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {
const bool declared = Settings::DeclareRule(
    "clock.start", [](const std::string& v) { DateTime t; return DateTime::ParseIso(v, t); },
    "a local time like 2026-12-24T09:30:00");

const bool step = RegisterSetupStep(200, "wall clock start", [](Runtime& rt, const Options&) {
  const auto value = Settings::Find("clock.start");
  if (!value) return std::string();
  DateTime start;
  if (!DateTime::ParseIso(*value, start))
    return "clock.start: expected a local time like 2026-12-24T09:30:00, got '" + *value + "'";
  rt.clock().SetWallClock(start);
  return std::string();
});
}  // namespace
}  // namespace truck
