// Installs the physics world and the vehicle kit's state in every runtime before its first scene.
#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/VehicleKitState.h"

namespace truck {
namespace {
const bool registered = RegisterSetupStep(200, "physics", [](Runtime& rt, const Options&) {
  PhysicsWorld::Of(rt);
  VehicleKitState::Of(rt);
  return std::string();
});
}  // namespace
}  // namespace truck
