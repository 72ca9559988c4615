// `clock advance S`: the wall clock jumps S seconds (negative: back), as if the game had been
// closed that long or the player had changed the device's time. Game time does not move.
#include <cmath>

#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {
namespace {

const bool clock = RegisterScriptCommand(
    "clock", "clock advance SECONDS", [](ScriptCall& call) {
      call.ExpectArgs(2, 2);
      if (call.args[0] != "advance")
        throw ScriptError("clock takes advance SECONDS, not '" + call.args[0] + "'");
      const double seconds = call.Number(1);
      call.runtime.clock().AdvanceWallClock(static_cast<std::int64_t>(std::floor(seconds)));
      Log::Info("[Script] clock advance " + call.args[1] + " (now " +
                call.runtime.clock().LocalNow().ToIsoString() + ")");
    });

}  // namespace
}  // namespace truck
