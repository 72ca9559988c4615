#pragma once
// Object paths that both play scenes share: the canvas with the HUD, the vehicle camera rig and
// the truck catalogue. The world generator writes the objects under these paths, the level
// controllers' fields name them, and the tests find the objects through them; nothing else
// types them. Header-only and standard-library-only, so the generator includes it too.
#include <string>

namespace truck::playscene {

// ---------------------------------------------------------------- canvas
inline constexpr char kCanvas[] = "Canvas";
inline constexpr char kHud[] = "Canvas/HUD";
inline constexpr char kControls[] = "Canvas/HUD/Controls";
inline constexpr char kRigCanvas[] = "Canvas/HUD/Controls/RigCanvas";
inline constexpr char kStartengine[] = "Canvas/Startengine";
inline constexpr char kCutscenepanel[] = "Canvas/Cutscenepanel";
inline constexpr char kSkipAd[] = "Canvas/SkipAd";
inline constexpr char kSkipWait[] = "Canvas/SkipWait";
inline constexpr char kWashButtons[] = "Canvas/WashButtons";  // city only
inline constexpr char kWash[] = "Canvas/WashButtons/Wash";
inline constexpr char kRinse[] = "Canvas/WashButtons/Rinse";
inline constexpr char kWeather[] = "Canvas/Weather";
// The end-flow panels and their buttons (each panel's buttons sit in its Window).
inline constexpr char kPausePanel[] = "Canvas/PausePanel";
inline constexpr char kResume[] = "Canvas/PausePanel/Window/Resume";
inline constexpr char kPauseRestart[] = "Canvas/PausePanel/Window/RestartLevel";
inline constexpr char kPauseHome[] = "Canvas/PausePanel/Window/home";
inline constexpr char kLevelComplete[] = "Canvas/LevelCompletePanel";
inline constexpr char kTotalScore[] = "Canvas/LevelCompletePanel/Window/TotalScore";
inline constexpr char kLevelScore[] = "Canvas/LevelCompletePanel/Window/LevelScore";
inline constexpr char kNextLevel[] = "Canvas/LevelCompletePanel/Window/NextLevel";
inline constexpr char kCompleteRestart[] = "Canvas/LevelCompletePanel/Window/RestartLevel";
inline constexpr char kCompleteHome[] = "Canvas/LevelCompletePanel/Window/home";
inline constexpr char kLevelFail[] = "Canvas/LevelFail";
inline constexpr char kFailRestart[] = "Canvas/LevelFail/Window/RestartLevel";
inline constexpr char kFailHome[] = "Canvas/LevelFail/Window/home";
inline constexpr char kWarning[] = "Canvas/Warning";
inline constexpr char kNoInternet[] = "Canvas/NoInternet";
inline constexpr char kLoading[] = "Canvas/Loading";
inline constexpr char kBlack[] = "Canvas/Black";

// ---------------------------------------------------------------- driving controls
inline constexpr char kVolumeBar[] = "Canvas/HUD/Controls/VolumeBar";
inline constexpr int kVolumeSegments = 7;  // Seg0 .. Seg6, the controller's `objects`
inline std::string VolumeSegment(int i) { return std::string(kVolumeBar) + "/Seg" + std::to_string(i); }
inline constexpr char kFuelGauge[] = "Canvas/HUD/Controls/FuelGauge";
inline constexpr char kFuelFilling[] = "Canvas/HUD/Controls/FuelFilling";
inline constexpr char kWarnBtn[] = "Canvas/HUD/Controls/Warn";
inline constexpr char kHungryDone[] = "Canvas/HUD/Controls/f0";
inline constexpr char kHungry[] = "Canvas/HUD/Controls/f1";
inline constexpr char kSpeedText[] = "Canvas/HUD/Controls/Speed";
inline constexpr char kCruiseText[] = "Canvas/HUD/Controls/Cruise";
inline constexpr char kGearText[] = "Canvas/HUD/Controls/Gear";
inline constexpr char kPauseButton[] = "Canvas/HUD/Controls/Pause";
// The objective banner of level k (zero-based), the city controller's LevelSliders[k].
inline std::string LevelBanner(int k) { return std::string(kHud) + "/Level" + std::to_string(k); }
// A button of the driving controls by its name ("Pause", "Eat", "Parking", "MusicON", ...).
inline std::string ControlButton(const std::string& name) { return std::string(kControls) + "/" + name; }

// ---------------------------------------------------------------- rig, sun, trucks
inline constexpr char kRigCamera[] = "RigCamera";
inline constexpr char kSun[] = "Sun";
inline constexpr char kTrucks[] = "Trucks";
// Truck t of the garage catalogue (zero-based), and a part of it ("Cab", "SittingCompanions").
inline std::string TruckRoot(int t) { return std::string(kTrucks) + "/Truck" + std::to_string(t); }
inline std::string TruckPart(int t, const std::string& part) { return TruckRoot(t) + "/" + part; }

// ---------------------------------------------------------------- shared slots
// Children of a checkpoint object: the ring shown until it is passed, the mark shown after,
// and (offroad) the beacon above it.
inline constexpr int kCheckpointRing = 0;
inline constexpr int kCheckpointPassed = 1;
inline constexpr int kCheckpointBeacon = 2;
// GameSounds: the source the pause menu silences and resume brings back, in both modes (the
// city's driving sound; offroad, the pigeons' wings).
inline constexpr int kPauseSilencedSound = 2;

}  // namespace truck::playscene
