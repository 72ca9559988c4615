// The `autopilot` script command: the route form drives the player vehicle along ground points;
// `autopilot mission` hands the level to the mission autopilot (as F8 does in the window) and
// the script goes on meanwhile, so it can wait for the level-complete panel and read it.
#include "app/MissionAutopilot.h"
#include "runtime/Script.h"
#include "runtime/physics/PhysicsScript.h"

namespace truck {
namespace {

const bool autopilot = RegisterScriptCommand(
    "autopilot", "autopilot X,Z [X,Z ...] [loop] [speed=KMH] | autopilot mission | autopilot off",
    [](ScriptCall& call) {
      const bool one = call.args.size() == 1;
      if (one && call.args[0] == "mission") {
        MissionAutopilot::Of(call.runtime).SetEnabled(true);
        return;
      }
      if (one && call.args[0] == "off") {
        MissionAutopilot& mission = MissionAutopilot::Of(call.runtime);
        // Taking the level back needs no vehicle: the level may already have ended.
        if (mission.enabled()) {
          mission.SetEnabled(false);
          return;
        }
      }
      RouteAutopilotCommand(call);
    });

}  // namespace
}  // namespace truck
