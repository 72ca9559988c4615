#include "level/GamePlay.h"

namespace truck {

// The vehicle and HUD controls. Bound by name so the scene's buttons resolve; each operation does
// nothing until its behaviour is written here.
void GamePlay::KillEngine() {}
void GamePlay::StartEngine() {}
void GamePlay::ToggleHeadLights(bool state) {}
void GamePlay::ToggleLeftInd(bool state) {}
void GamePlay::ToggleRightInd(bool state) {}
void GamePlay::ToggleLeftMirror(bool state) {}
void GamePlay::ToggleRightMirror(bool state) {}
void GamePlay::WipersOn() {}
void GamePlay::WipersOff() {}
void GamePlay::trucktrailerLightsoff() {}
void GamePlay::DriversOff() {}
void GamePlay::DriversOn() {}
void GamePlay::CameraChange() {}
void GamePlay::IncreaseVolume() {}
void GamePlay::DecreaseVolume() {}
void GamePlay::ControlSteering() {}
void GamePlay::ControlTouch() {}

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
