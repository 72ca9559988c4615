#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "level/DrivingStatsRecorder.h"
#include "level/HudSteps.h"
#include "level/LevelSetup.h"
#include "level/PlayLevel.h"
#include "level/SceneSteps.h"
#include "platform/VehicleKit.h"

namespace truck {

namespace {
constexpr double kMealTime = 7.5;  // s of the meal view
}  // namespace

// ---- Set-up steps ----

void PlayLevel::Start() {
  // The stored control type (menu settings, pause menu) holds from the first frame of a run.
  level::ApplyStoredControlType();
  auto& stats = gameObject().AddComponent<DrivingStatsRecorder>();
  stats.completePanel = LevelCompletePanel;
  stats.bestTimeKey = &mode_ == &kCityMode ? keys::CityBestTime(LevelNumber()) : keys::OffroadBestTime(LevelNumber());
  Guarded([&] { SetUp(); });
}

void PlayLevel::AdjustCamera() { level::AdjustCamera(RigCamera, truckCameraSettings, Truck()); }

void PlayLevel::ActivateSelectedCompanion() { level::SeatCompanion(SittingCompanions, Truck()); }

// ---- HUD controls ----
// The per-truck switches have no guard: a missing part ends the operation where it fails (the
// button's call logs it) and play goes on.

void PlayLevel::ToggleHeadLights(bool state) { HeadLights[Truck()]->SetActive(state); }
void PlayLevel::ToggleLeftInd(bool state) {
  leftInd_ = state;
  LeftIndicator[Truck()]->SetActive(state || hazards_);
}

void PlayLevel::ToggleRightInd(bool state) {
  rightInd_ = state;
  RightIndicator[Truck()]->SetActive(state || hazards_);
}

void PlayLevel::ToggleHazards(bool state) {
  hazards_ = state;
  GameObject& left = *LeftIndicator[Truck()];
  GameObject& right = *RightIndicator[Truck()];
  // Both lamps start their blink afresh at once, so they keep in step.
  if (state) {
    left.SetActive(false);
    right.SetActive(false);
  }
  left.SetActive(state || leftInd_);
  right.SetActive(state || rightInd_);
}

void PlayLevel::HornDown() { level::Require<VehicleController>(*Players[Truck()], "VehicleController").SoundHorn(true); }
void PlayLevel::HornUp() { level::Require<VehicleController>(*Players[Truck()], "VehicleController").SoundHorn(false); }
void PlayLevel::ToggleLeftMirror(bool state) { LeftMirror[Truck()]->SetActive(state); }
void PlayLevel::ToggleRightMirror(bool state) { RightMirror[Truck()]->SetActive(state); }

void PlayLevel::WipersOn() {
  Animator& wipers = *Wipers[Truck()];
  wipers.SetBool("WiperOn", true);
  wipers.SetBool("WiperOff", false);
}

void PlayLevel::WipersOff() {
  Animator& wipers = *Wipers[Truck()];
  wipers.SetBool("WiperOff", true);
  wipers.SetBool("WiperOn", false);
}

void PlayLevel::trucktrailerLightsoff() { level::SetAllActive(Battiyan, false); }
void PlayLevel::DriversOff() { level::SetAllActive(Drivers, false); }
void PlayLevel::DriversOn() { level::SetAllActive(Drivers, true); }

void PlayLevel::CameraChange() {
  Guarded([&] { level::NextCameraView(RigCamera, MirrorCam[Truck()], Drivers); });
}

void PlayLevel::IncreaseVolume() {
  Guarded([&] { level::VolumeUp(objects, currentIndex, volumeStep, minVolume, maxVolume); });
}

void PlayLevel::DecreaseVolume() {
  Guarded([&] { level::VolumeDown(objects, currentIndex, volumeStep, minVolume, maxVolume); });
}

void PlayLevel::ControlSteering() { level::StoreControlType(level::kStoredSteeringWheel); }
void PlayLevel::ControlTouch() { level::StoreControlType(level::kStoredTouchButtons); }

// ---- Roadside activities ----
// None has a guard: a missing camera or truck ends the operation where it fails (the button's
// call logs it).

Rigidbody& PlayLevel::ParkedBody() const { return level::Body(Players[Truck()]); }

void PlayLevel::parking() {
  eatCam[Truck()]->SetActive(false);
  DriversOff();
  ParkedBody().drag = level::kHeldDrag;
  parkingCam[Truck()]->SetActive(true);
  RigCamera->SetActive(false);
}

void PlayLevel::parkEnd() {
  ParkedBody().drag = level::kReleasedDrag;
  parkingCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
  DriversOn();
}

void PlayLevel::eat() {
  eatMe_ = StartSequence(eatMe());
  DriversOff();
}

// The meal holds the driven truck. The drivers stay hidden when it ends by itself; eatEnd or
// parkEnd shows them.
Sequence PlayLevel::eatMe() {
  parkingCam[Truck()]->SetActive(false);
  level::Body(Players[Truck()]).drag = level::kHeldDrag;
  eatCam[Truck()]->SetActive(true);
  RigCamera->SetActive(false);
  co_await Wait(kMealTime);
  level::Body(Players[Truck()]).drag = level::kReleasedDrag;
  eatCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
  f0->SetActive(true);
  f1->SetActive(false);
}

// Stops a meal under way first, so its end step does not follow.
void PlayLevel::eatEnd() {
  StopSequence(eatMe_);
  eatMe_ = {};
  DriversOn();
  level::Body(Players[Truck()]).drag = level::kReleasedDrag;
  eatCam[Truck()]->SetActive(false);
  RigCamera->SetActive(true);
}

void PlayLevel::fuelFilled() { StartSequence(filling()); }

Sequence PlayLevel::filling() {
  return level::FillGauge(slider, fuelFilling, decreaseAmount, duration);
}

void PlayLevel::Warning() {
  level::SetInteractable(warnBTN, false);
  StartSequence(warnMe());
}

Sequence PlayLevel::warnMe() { return level::WarnSteps(warningPanel, warnBTN); }

}  // namespace truck
