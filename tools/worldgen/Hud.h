#pragma once
// The play scenes' canvas: driving controls, start-engine button, cutscene overlay, skip buttons,
// pause, level-complete and level-failed panels, warning, no-internet, loading and black covers,
// laid out on a 1920x1080 reference that the canvas always shows whole (16:9, 4:3 and 21:9 alike),
// each group anchored to its corner or edge. Every object has a stable path under Canvas/.
#include <string>
#include <vector>

#include "Json.h"
#include "Scene.h"

namespace worldgen {

struct HudOptions {
  bool city = true;                    // wash buttons and objective banners
  std::vector<std::string> banners;    // Canvas/HUD/Level{k} texts (city)
  bool music = false;                  // offroad: music buttons on the controls and the pause menu
  std::string controller;              // "Path#Class" of the level controller the buttons call
  std::vector<std::string> speedBodies;  // "Path#Rigidbody" the speedometer reads, in order
  // City: the wash finish's washed body ("Path#MeshRenderer"), spray object and clean material.
  std::string washedBody, washingParticles, cleanMaterial;
};

void AddHudTemplates(SceneFile& scene);
Node HudCanvas(const HudOptions& options);

// Paths the controllers' fields name.
namespace hud {
inline const std::string kControls = "Canvas/HUD/Controls";
inline const std::string kRigCanvas = "Canvas/HUD/Controls/RigCanvas";
inline const std::string kStartengine = "Canvas/Startengine";
inline const std::string kCutscenepanel = "Canvas/Cutscenepanel";
inline const std::string kSkipAd = "Canvas/SkipAd";
inline const std::string kSkipWait = "Canvas/SkipWait";
inline const std::string kWash = "Canvas/WashButtons/Wash";
inline const std::string kRinse = "Canvas/WashButtons/Rinse";
inline const std::string kWeather = "Canvas/Weather";
inline const std::string kPausePanel = "Canvas/PausePanel";
inline const std::string kLevelComplete = "Canvas/LevelCompletePanel";
inline const std::string kTotalScore = "Canvas/LevelCompletePanel/Window/TotalScore";
inline const std::string kLevelScore = "Canvas/LevelCompletePanel/Window/LevelScore";
inline const std::string kLevelFail = "Canvas/LevelFail";
inline const std::string kWarning = "Canvas/Warning";
inline const std::string kNoInternet = "Canvas/NoInternet";
inline const std::string kLoading = "Canvas/Loading";
inline const std::string kBlack = "Canvas/Black";
inline const std::string kVolumeBar = "Canvas/HUD/Controls/VolumeBar";  // Seg0..Seg6
inline const std::string kFuelGauge = "Canvas/HUD/Controls/FuelGauge";
inline const std::string kFuelFilling = "Canvas/HUD/Controls/FuelFilling";
inline const std::string kWarnBtn = "Canvas/HUD/Controls/Warn";
inline const std::string kHungryDone = "Canvas/HUD/Controls/f0";
inline const std::string kHungry = "Canvas/HUD/Controls/f1";
inline const std::string kSpeedText = "Canvas/HUD/Controls/Speed";
inline std::string LevelBanner(int k) { return "Canvas/HUD/Level" + std::to_string(k); }
}  // namespace hud

}  // namespace worldgen
