#include "core/Session.h"
#include "level/GamePlay.h"
#include "level/HudSteps.h"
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

// The city's engine and per-truck switches have no guard: a missing part ends the operation
// where it fails (the button's call logs it) and play goes on.
void GamePlay::KillEngine() {
  const Ref<GameObject>& truck = Players[Truck()];
  Kit(truck).KillEngine();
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
  level::Body(truck).interpolation = RigidbodyInterpolation::Interpolate;
}

void GamePlay::ToggleHeadLights(bool state) { HeadLights[Truck()]->SetActive(state); }
void GamePlay::ToggleLeftInd(bool state) { LeftIndicator[Truck()]->SetActive(state); }
void GamePlay::ToggleRightInd(bool state) { RightIndicator[Truck()]->SetActive(state); }
void GamePlay::ToggleLeftMirror(bool state) { LeftMirror[Truck()]->SetActive(state); }
void GamePlay::ToggleRightMirror(bool state) { RightMirror[Truck()]->SetActive(state); }

void GamePlay::WipersOn() {
  Animator& wipers = *Wipers[Truck()];
  wipers.SetBool("WiperOn", true);
  wipers.SetBool("WiperOff", false);
}

void GamePlay::WipersOff() {
  Animator& wipers = *Wipers[Truck()];
  wipers.SetBool("WiperOff", true);
  wipers.SetBool("WiperOn", false);
}

void GamePlay::trucktrailerLightsoff() { level::SetAllActive(Battiyan, false); }
void GamePlay::DriversOff() { level::SetAllActive(Drivers, false); }
void GamePlay::DriversOn() { level::SetAllActive(Drivers, true); }

void GamePlay::CameraChange() {
  Guarded([&] { level::NextCameraView(RigCamera, MirrorCam[Truck()], Drivers); });
}

void GamePlay::IncreaseVolume() {
  Guarded([&] { level::VolumeUp(objects, currentIndex, volumeStep, minVolume, maxVolume); });
}

void GamePlay::DecreaseVolume() {
  Guarded([&] { level::VolumeDown(objects, currentIndex, volumeStep, minVolume, maxVolume); });
}

void GamePlay::ControlSteering() { level::StoreControlType(level::kStoredSteeringWheel); }
void GamePlay::ControlTouch() { level::StoreControlType(level::kStoredTouchButtons); }

void GamePlay::RegisterControls(ClassBuilder<GamePlay>& c) {
  c.Op("KillEngine", &GamePlay::KillEngine);
  c.Op("StartEngine", &GamePlay::StartEngine);
  c.Op("ToggleHeadLights", &GamePlay::ToggleHeadLights);
  c.Op("ToggleLeftInd", &GamePlay::ToggleLeftInd);
  c.Op("ToggleRightInd", &GamePlay::ToggleRightInd);
  c.Op("ToggleLeftMirror", &GamePlay::ToggleLeftMirror);
  c.Op("ToggleRightMirror", &GamePlay::ToggleRightMirror);
  c.Op("WipersOn", &GamePlay::WipersOn);
  c.Op("WipersOff", &GamePlay::WipersOff);
  c.Op("trucktrailerLightsoff", &GamePlay::trucktrailerLightsoff);
  c.Op("DriversOff", &GamePlay::DriversOff);
  c.Op("DriversOn", &GamePlay::DriversOn);
  c.Op("CameraChange", &GamePlay::CameraChange);
  c.Op("IncreaseVolume", &GamePlay::IncreaseVolume);
  c.Op("DecreaseVolume", &GamePlay::DecreaseVolume);
  c.Op("ControlSteering", &GamePlay::ControlSteering);
  c.Op("ControlTouch", &GamePlay::ControlTouch);
}

}  // namespace truck
