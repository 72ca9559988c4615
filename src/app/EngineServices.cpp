// Installs the engine services of this layer on each runtime, so every run has them from the
// start (the calls install them on first use too, for runtimes built by tests).
#include "app/RuntimeSetup.h"
#include "runtime/AudioSystem.h"
#include "runtime/DeviceServices.h"
#include "runtime/RenderState.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {
const bool step = RegisterSetupStep(200, "audio, rendering and device", [](Runtime& rt, const Options&) {
  AudioSystem::Of(rt);
  RenderState::Of(rt);
  DeviceServices::Of(rt);
  return std::string();
});
}  // namespace
}  // namespace truck
