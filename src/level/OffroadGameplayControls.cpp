#include "level/OffroadGameplay.h"

namespace truck {

// The vehicle and HUD controls. Bound by name so the scene's buttons resolve; each operation does
// nothing until its behaviour is written here.
void OffroadGameplay::KillEngine() {}
void OffroadGameplay::StartEngine() {}
void OffroadGameplay::ToggleHeadLights(bool state) {}
void OffroadGameplay::ToggleLeftInd(bool state) {}
void OffroadGameplay::ToggleRightInd(bool state) {}
void OffroadGameplay::ToggleLeftMirror(bool state) {}
void OffroadGameplay::ToggleRightMirror(bool state) {}
void OffroadGameplay::WipersOn() {}
void OffroadGameplay::WipersOff() {}
void OffroadGameplay::trucktrailerLightsoff() {}
void OffroadGameplay::DriversOff() {}
void OffroadGameplay::DriversOn() {}
void OffroadGameplay::CameraChange() {}
void OffroadGameplay::IncreaseVolume() {}
void OffroadGameplay::DecreaseVolume() {}
void OffroadGameplay::ControlSteering() {}
void OffroadGameplay::ControlTouch() {}
void OffroadGameplay::MusicON() {}
void OffroadGameplay::MusicOff() {}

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
