#pragma once
// The route form of the `autopilot` script command, for the command's registration.
namespace truck {

struct ScriptCall;

// `autopilot X,Z [X,Z ...] [loop] [speed=KMH]` and `autopilot off`: the player vehicle's route
// autopilot. Throws ScriptError on a bad argument or without a player vehicle.
void RouteAutopilotCommand(ScriptCall& call);

}  // namespace truck
