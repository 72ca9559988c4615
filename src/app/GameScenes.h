#pragma once
namespace truck {
class Runtime;
// Registers the scenes of the build, in build order.
void RegisterGameScenes(Runtime& runtime);
}  // namespace truck
