#include "core/Session.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "platform/VehicleKit.h"

namespace truck {

namespace {
constexpr float kStoppedDrag = 10;  // 1/s, holds the truck while its engine is off
constexpr float kDrivingDrag = 0;   // 1/s

VehicleController& Kit(const Ref<GameObject>& truck) {
  return level::Require<VehicleController>(*truck, "VehicleController");
}
}  // namespace

// The city's engine has no guard: a missing part ends the operation where it fails (the
// button's call logs it) and play goes on.
void GamePlay::KillEngine() {
  const Ref<GameObject>& truck = Players[Truck()];
  Kit(truck).KillEngine();
  // Without the engine the truck could still roll. At 10 per second speed decays about as
  // e^(-10t), so after 0.3 s roughly 5 % of it is left.
  level::Body(truck).drag = kStoppedDrag;
  Controls->SetActive(false);
  Startengine->SetActive(true);
}

// Toggles rather than starts: pressed with the engine running it stops it again.
void GamePlay::StartEngine() {
  const Ref<GameObject>& truck = Players[Truck()];
  Kit(truck).ToggleEngine();
  level::Body(truck).drag = kDrivingDrag;
  Controls->SetActive(true);
  Startengine->SetActive(false);
  // Interpolation places the drawn body between physics steps, which keeps the moving truck smooth
  // when frames and steps do not coincide. KillEngine leaves this setting on.
  level::Body(truck).interpolation = RigidbodyInterpolation::Interpolate;
}

}  // namespace truck
