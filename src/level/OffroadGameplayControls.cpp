#include "core/Session.h"
#include "level/HudSteps.h"
#include "level/OffroadGameplay.h"
#include "level/SceneSteps.h"

namespace truck {

namespace {
// Drag of the driven truck and of the fixed truck while the engine is off and while driving, 1/s.
constexpr float kStoppedDrag = 10;
constexpr float kFixedTruckStoppedDrag = 7;
constexpr float kDrivingDrag = 0.01f;
// GameSounds entries that hold the music tracks.
constexpr int kMusicTracks[] = {0, 13};


// The truck the kit drives now: the garage's, or the fixed truck of the third level.
VehicleController& PlayerVehicle() {
  if (VehicleController* v = VehicleKit::PlayerVehicle()) return *v;
  throw MissingReferenceError("the vehicle kit has no player vehicle");
}
}  // namespace

// Offroad stops and starts whichever truck the kit drives, and always sets the fixed truck's
// drag too, in use or not.
void OffroadGameplay::KillEngine() {
  Guarded([&] {
    PlayerVehicle().KillEngine();
    level::Body(Players[Truck()]).drag = kStoppedDrag;
    level::Body(TruckPlayer2).drag = kFixedTruckStoppedDrag;
    Controls->SetActive(false);
    Startengine->SetActive(true);
  });
}

void OffroadGameplay::StartEngine() {
  Guarded([&] {
    level::Body(Players[Truck()]).interpolation = RigidbodyInterpolation::Interpolate;
    level::Body(TruckPlayer2).interpolation = RigidbodyInterpolation::Interpolate;
    PlayerVehicle().StartEngine();
    level::Body(Players[Truck()]).drag = kDrivingDrag;
    level::Body(TruckPlayer2).drag = kDrivingDrag;
    Controls->SetActive(true);
    Startengine->SetActive(false);
    for (int track : kMusicTracks)
      if (GameSounds[track]->gameObject().activeInHierarchy()) GameSounds[track]->Play();
  });
}

void OffroadGameplay::ToggleHeadLights(bool state) { HeadLights[Truck()]->SetActive(state); }
void OffroadGameplay::ToggleLeftInd(bool state) { LeftIndicator[Truck()]->SetActive(state); }
void OffroadGameplay::ToggleRightInd(bool state) { RightIndicator[Truck()]->SetActive(state); }
void OffroadGameplay::ToggleLeftMirror(bool state) { LeftMirror[Truck()]->SetActive(state); }
void OffroadGameplay::ToggleRightMirror(bool state) { RightMirror[Truck()]->SetActive(state); }

void OffroadGameplay::WipersOn() {
  Animator& wipers = *Wipers[Truck()];
  wipers.SetBool("WiperOn", true);
  wipers.SetBool("WiperOff", false);
}

void OffroadGameplay::WipersOff() {
  Animator& wipers = *Wipers[Truck()];
  wipers.SetBool("WiperOff", true);
  wipers.SetBool("WiperOn", false);
}

void OffroadGameplay::trucktrailerLightsoff() { level::SetAllActive(Battiyan, false); }
void OffroadGameplay::DriversOff() { level::SetAllActive(Drivers, false); }
void OffroadGameplay::DriversOn() { level::SetAllActive(Drivers, true); }

void OffroadGameplay::CameraChange() {
  Guarded([&] { level::NextCameraView(RigCamera, MirrorCam[Truck()], Drivers); });
}

void OffroadGameplay::IncreaseVolume() {
  Guarded([&] { level::VolumeUp(objects, currentIndex, volumeStep, minVolume, maxVolume); });
}

void OffroadGameplay::DecreaseVolume() {
  Guarded([&] { level::VolumeDown(objects, currentIndex, volumeStep, minVolume, maxVolume); });
}

void OffroadGameplay::ControlSteering() { level::StoreControlType(level::kStoredSteeringWheel); }
void OffroadGameplay::ControlTouch() { level::StoreControlType(level::kStoredTouchButtons); }

void OffroadGameplay::MusicON() {
  Guarded([&] {
    for (int track : kMusicTracks)
      if (GameSounds[track]->gameObject().activeInHierarchy()) GameSounds[track]->Play();
  });
}

void OffroadGameplay::MusicOff() {
  Guarded([&] {
    for (int track : kMusicTracks)
      if (GameSounds[track]->gameObject().activeInHierarchy()) GameSounds[track]->Stop();
  });
}

void OffroadGameplay::RegisterControls(ClassBuilder<OffroadGameplay>& c) {
  c.Op("KillEngine", &OffroadGameplay::KillEngine);
  c.Op("StartEngine", &OffroadGameplay::StartEngine);
  c.Op("ToggleHeadLights", &OffroadGameplay::ToggleHeadLights);
  c.Op("ToggleLeftInd", &OffroadGameplay::ToggleLeftInd);
  c.Op("ToggleRightInd", &OffroadGameplay::ToggleRightInd);
  c.Op("ToggleLeftMirror", &OffroadGameplay::ToggleLeftMirror);
  c.Op("ToggleRightMirror", &OffroadGameplay::ToggleRightMirror);
  c.Op("WipersOn", &OffroadGameplay::WipersOn);
  c.Op("WipersOff", &OffroadGameplay::WipersOff);
  c.Op("trucktrailerLightsoff", &OffroadGameplay::trucktrailerLightsoff);
  c.Op("DriversOff", &OffroadGameplay::DriversOff);
  c.Op("DriversOn", &OffroadGameplay::DriversOn);
  c.Op("CameraChange", &OffroadGameplay::CameraChange);
  c.Op("IncreaseVolume", &OffroadGameplay::IncreaseVolume);
  c.Op("DecreaseVolume", &OffroadGameplay::DecreaseVolume);
  c.Op("ControlSteering", &OffroadGameplay::ControlSteering);
  c.Op("ControlTouch", &OffroadGameplay::ControlTouch);
  c.Op("MusicON", &OffroadGameplay::MusicON);
  c.Op("MusicOff", &OffroadGameplay::MusicOff);
}

}  // namespace truck
