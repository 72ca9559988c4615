#pragma once
// What the two play-level controllers share: GamePlay (the city scene) and OffroadGameplay (the
// offroad scene) are each a PlayLevel. Here live the scene objects both scenes hand their
// controller, the end flows with their waits and advert gates, the intros' common steps and
// skipping, the HUD controls and the roadside activities, and their registration. A controller
// adds its own scene objects, its set-up and intros, and the few steps its mode takes
// differently (the virtual operations below).
//
// The shared behaviour is split by concern like the controllers: PlayLevelFlows.cpp (end flows,
// advert breaks), PlayLevelIntros.cpp (intro steps, skipping), PlayLevelControls.cpp (HUD
// controls, roadside activities, camera and companion set-up).
#include <string>

#include "level/AdvertBreaks.h"
#include "level/CameraSettings.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/TypeRegistry.h"
#include "platform/UI.h"

namespace truck {

// What tells the two modes apart where their steps are the same.
struct LevelMode {
  const char* scene;  // the play scene the next level loads
  int* level;         // the session's level index of the mode
  // The advert placement switches of each end flow and of the skip, by level.
  level::LevelSwitches next, home, restart, pause, fail, skip;
};

// The city's and offroad's (LevelModes.cpp).
extern const LevelMode kCityMode;
extern const LevelMode kOffroadMode;

class PlayLevel : public Component {
 public:
  explicit PlayLevel(const LevelMode& mode) : mode_(mode) {}

  // ---- Fields both scenes give, in the order their scene data lists them ----

  // Single scene objects.
  Ref<GameObject> skipBTNAd;
  Ref<GameObject> SkipinFewSeconds;
  Ref<GameObject> noInternetPanel;
  Ref<GameObject> RigCanvas;
  Ref<GameObject> DirectionalLight;  // kept for the scene data; nothing reads it
  Ref<GameObject> RigCamera;         // carries the VehicleCamera; the rendering camera is a child
  Ref<GameObject> BlackPanel;
  Ref<GameObject> Startengine;
  Ref<GameObject> PausePanel;
  Ref<GameObject> LevelCompletePanel;
  Ref<GameObject> levelFail;
  Ref<GameObject> LoadingPanel;
  Ref<GameObject> Controls;
  Ref<GameObject> Cutscenepanel;

  // Per-level arrays; which slot holds what is each scene's slot header (only `Levels` is
  // indexed by the level number).
  Array<Ref<GameObject>> Levels;
  Array<Ref<GameObject>> LevelPosition;
  Array<Ref<GameObject>> TrailerPosition;
  Array<Ref<GameObject>> Trailers;
  Array<Ref<GameObject>> Traffic;
  Array<Ref<GameObject>> Timelines;
  Array<Ref<GameObject>> AttachmentPosition;
  Array<Ref<GameObject>> WarehousePopulation;
  Array<Ref<GameObject>> AnimatedPersons;
  Array<Ref<GameObject>> Checkpoints;
  Array<Ref<GameObject>> Arrows;
  Array<Ref<GameObject>> Items;

  // Sound, light and tuning.
  Array<Ref<AudioSource>> GameSounds;
  Ref<Light> EnvLight;
  float RotateSpeed = 1.2f;  // degrees/s of skybox rotation
  float intensity = 1.2f;    // kept for the scene data; nothing reads it

  // Roadside activities.
  Ref<GameObject> warningPanel;
  Ref<GameObject> warnBTN;
  Ref<GameObject> fuelFilling;
  Ref<GameObject> f0;
  Ref<GameObject> f1;

  // Volume bar: seven segments of one step each.
  static constexpr float volumeStep = 1.0f / 7.0f;
  static constexpr float minVolume = 0.0f;
  static constexpr float maxVolume = 1.0f;
  Array<Ref<GameObject>> objects;  // the bar's segments, lowest first
  int currentIndex = 6;            // highest lit segment, -1 when none is lit

  // Fuel gauge.
  Ref<Slider> slider;
  float decreaseAmount = 0.05f;
  float duration = 5.0f;  // s

  // Per-truck arrays, indexed by the driven truck (session.truck, core/Session.h).
  Array<Ref<GameObject>> Players;  // the trucks: VehicleController and Rigidbody on each
  Array<Ref<GameObject>> MirrorCam;
  Array<Ref<GameObject>> parkingCam;
  Array<Ref<GameObject>> eatCam;
  Array<Ref<AudioListener>> TAudiolistener;
  Array<Ref<GameObject>> RightMirror;
  Array<Ref<GameObject>> LeftMirror;
  Array<Ref<GameObject>> HeadLights;
  Array<Ref<GameObject>> LeftIndicator;
  Array<Ref<GameObject>> RightIndicator;
  Array<Ref<GameObject>> BrakeLights;
  Array<Ref<GameObject>> SittingCompanions;  // children: the seats, in companion order
  // Switched all together, never by index.
  Array<Ref<GameObject>> Drivers;
  Array<Ref<GameObject>> Battiyan;  // truck and trailer lights
  // Per-truck again.
  Array<Ref<Animator>> Wipers;
  Array<CameraSettings> truckCameraSettings;

  void Start() override;
  // Gives the vehicle camera the driven truck's third-person view.
  void AdjustCamera();

  // ---- Intros and skipping (PlayLevelIntros.cpp; Skip in each controller) ----
  void SkipScene();
  void Skip_Interstitial();
  void Skip_infewSeconds();
  virtual void Skip() = 0;

  // ---- Vehicle and HUD controls (PlayLevelControls.cpp; the engine in each controller) ----
  virtual void KillEngine() = 0;
  virtual void StartEngine() = 0;
  void ToggleHeadLights(bool state);
  void ToggleLeftInd(bool state);
  void ToggleRightInd(bool state);
  // Both indicators blink together while on; off, each shows what its own toggle says.
  void ToggleHazards(bool state);
  // The driven truck's horn, held between the two (the HUD's HORN, key H, pad B).
  void HornDown();
  void HornUp();
  void ToggleLeftMirror(bool state);
  void ToggleRightMirror(bool state);
  void WipersOn();
  void WipersOff();
  void trucktrailerLightsoff();
  void DriversOff();
  void DriversOn();
  void CameraChange();
  void IncreaseVolume();
  void DecreaseVolume();
  void ControlSteering();
  void ControlTouch();

  // ---- End flows and advert breaks (PlayLevelFlows.cpp) ----
  void pause();
  void Resume();
  void RestartLevel();
  void home();
  void NextLevel();
  void RequestInterstitials();
  void NextInterstitialLevel();
  void HomeButtonInterstitials();
  void RestartLevelInterstitials();
  void PauseLevelInterstitials();
  void FailLevelInterstitials();

  // ---- Roadside activities (PlayLevelControls.cpp) ----
  void parking();
  void parkEnd();
  void eat();
  void eatEnd();
  virtual void fuelFilled();
  void Warning();

  // Binds the shared fields and operations by their scene-data names; each controller's
  // registration calls it before adding its own.
  template <class Level>
  static void RegisterShared(ClassBuilder<Level>& c);

 protected:
  // ---- What each mode does its own way ----
  // The level's set-up, under Start's guard: a failing step (a missing reference, an index
  // outside its array) ends it silently and the level stays as far as it got.
  virtual void SetUp() = 0;
  // Sets the drag of the trucks a pause holds (`kHoldDrag`) and resume releases.
  virtual void HoldTrucks(float drag);
  // The body parking holds: the driven truck's.
  virtual Rigidbody& ParkedBody() const;
  // What finishing the last level of the mode does besides going back to the menu.
  virtual void EndOfMode() {}

  // ---- Steps the controllers' intros take ----
  // The common end of an intro: the vehicle camera takes over from the cutscene (and from its
  // `camera`, when the cutscene has one apart from its timeline) and the player gets the
  // start-engine button. Without `cutscenePanel` the overlay is left as it is.
  void HandOver(const Ref<GameObject>& timeline, const Ref<GameObject>& camera,
                const Ref<GameObject>& arrow, bool cutscenePanel);
  // The cutscene plays on for `cutscene` s, then the screen goes black for the cut; the trailer
  // in slot `trailerToHold` of `Trailers` (if any) turns kinematic as it goes black.
  static constexpr int kNoTrailer = -1;
  Sequence CutToBlack(double cutscene, int trailerToHold = kNoTrailer);
  // The first level's intro: the skip buttons from `skipShown` s until the cut.
  Sequence SkippableIntro(double skipShown, double cutscene, int trailerToHold = kNoTrailer);
  void ShowSkipButtons(bool on);
  void SetSkipButtonsInteractable(bool on);
  void ActivateSelectedCompanion();

  int LevelNumber() const { return *mode_.level; }

 private:
  const LevelMode& mode_;

  template <class Level>
  static void RegisterSharedOperations(ClassBuilder<Level>& c);

  Sequence SkipFewSeconds();

  Sequence eatMe();
  SequenceHandle eatMe_;  // the meal under way, stopped by eatEnd
  Sequence filling();
  Sequence warnMe();

  // ---- End flows ----
  Sequence PauseLevel();
  Sequence RestartGame();
  Sequence Loadhome();
  Sequence nextbutton();
  Sequence main();
  // One flow at a time: the first tap wins until its scene load (or the open pause menu).
  bool FlowUnderWay() const { return IsRunning(flow_); }
  SequenceHandle flow_;
  float volumeAtPause_ = 1;  // [0, 1], the master volume when pause was pressed
  // The indicator toggles' states, kept apart from the hazard lights that override them.
  bool leftInd_ = false, rightInd_ = false, hazards_ = false;
};

namespace level::bind {
// The registry takes a controller's own members; these hand it the shared ones.
template <class Level, class M>
void Field(ClassBuilder<Level>& c, const std::string& name, M PlayLevel::*member) {
  c.template Field<M>(name, member);
}
template <class Level>
void Op(ClassBuilder<Level>& c, const std::string& name, void (PlayLevel::*fn)()) {
  c.template Op<void>(name, fn);
}
template <class Level>
void Op(ClassBuilder<Level>& c, const std::string& name, void (PlayLevel::*fn)(bool)) {
  c.template Op<void, bool>(name, fn);
}
}  // namespace level::bind

template <class Level>
void PlayLevel::RegisterShared(ClassBuilder<Level>& c) {
  using level::bind::Field;
  Field(c, "skipBTNAd", &PlayLevel::skipBTNAd);
  Field(c, "SkipinFewSeconds", &PlayLevel::SkipinFewSeconds);
  Field(c, "noInternetPanel", &PlayLevel::noInternetPanel);
  Field(c, "RigCanvas", &PlayLevel::RigCanvas);
  Field(c, "DirectionalLight", &PlayLevel::DirectionalLight);
  Field(c, "RigCamera", &PlayLevel::RigCamera);
  Field(c, "BlackPanel", &PlayLevel::BlackPanel);
  Field(c, "Startengine", &PlayLevel::Startengine);
  Field(c, "PausePanel", &PlayLevel::PausePanel);
  Field(c, "LevelCompletePanel", &PlayLevel::LevelCompletePanel);
  Field(c, "levelFail", &PlayLevel::levelFail);
  Field(c, "LoadingPanel", &PlayLevel::LoadingPanel);
  Field(c, "Controls", &PlayLevel::Controls);
  Field(c, "Cutscenepanel", &PlayLevel::Cutscenepanel);
  Field(c, "Levels", &PlayLevel::Levels);
  Field(c, "LevelPosition", &PlayLevel::LevelPosition);
  Field(c, "TrailerPosition", &PlayLevel::TrailerPosition);
  Field(c, "Trailers", &PlayLevel::Trailers);
  Field(c, "Traffic", &PlayLevel::Traffic);
  Field(c, "Timelines", &PlayLevel::Timelines);
  Field(c, "AttachmentPosition", &PlayLevel::AttachmentPosition);
  Field(c, "WarehousePopulation", &PlayLevel::WarehousePopulation);
  Field(c, "AnimatedPersons", &PlayLevel::AnimatedPersons);
  Field(c, "Checkpoints", &PlayLevel::Checkpoints);
  Field(c, "Arrows", &PlayLevel::Arrows);
  Field(c, "Items", &PlayLevel::Items);
  Field(c, "GameSounds", &PlayLevel::GameSounds);
  Field(c, "EnvLight", &PlayLevel::EnvLight);
  Field(c, "RotateSpeed", &PlayLevel::RotateSpeed);
  Field(c, "intensity", &PlayLevel::intensity);
  Field(c, "warningPanel", &PlayLevel::warningPanel);
  Field(c, "warnBTN", &PlayLevel::warnBTN);
  Field(c, "fuelFilling", &PlayLevel::fuelFilling);
  Field(c, "f0", &PlayLevel::f0);
  Field(c, "f1", &PlayLevel::f1);
  Field(c, "objects", &PlayLevel::objects);
  Field(c, "currentIndex", &PlayLevel::currentIndex);
  Field(c, "slider", &PlayLevel::slider);
  Field(c, "decreaseAmount", &PlayLevel::decreaseAmount);
  Field(c, "duration", &PlayLevel::duration);
  Field(c, "Players", &PlayLevel::Players);
  Field(c, "MirrorCam", &PlayLevel::MirrorCam);
  Field(c, "parkingCam", &PlayLevel::parkingCam);
  Field(c, "eatCam", &PlayLevel::eatCam);
  Field(c, "TAudiolistener", &PlayLevel::TAudiolistener);
  Field(c, "RightMirror", &PlayLevel::RightMirror);
  Field(c, "LeftMirror", &PlayLevel::LeftMirror);
  Field(c, "HeadLights", &PlayLevel::HeadLights);
  Field(c, "LeftIndicator", &PlayLevel::LeftIndicator);
  Field(c, "RightIndicator", &PlayLevel::RightIndicator);
  Field(c, "BrakeLights", &PlayLevel::BrakeLights);
  Field(c, "SittingCompanions", &PlayLevel::SittingCompanions);
  Field(c, "Drivers", &PlayLevel::Drivers);
  Field(c, "Battiyan", &PlayLevel::Battiyan);
  Field(c, "Wipers", &PlayLevel::Wipers);
  Field(c, "truckCameraSettings", &PlayLevel::truckCameraSettings);
  RegisterSharedOperations(c);
}

template <class Level>
void PlayLevel::RegisterSharedOperations(ClassBuilder<Level>& c) {
  using level::bind::Op;
  Op(c, "AdjustCamera", &PlayLevel::AdjustCamera);
  Op(c, "SkipScene", &PlayLevel::SkipScene);
  Op(c, "Skip_Interstitial", &PlayLevel::Skip_Interstitial);
  Op(c, "Skip_infewSeconds", &PlayLevel::Skip_infewSeconds);
  Op(c, "Skip", &PlayLevel::Skip);
  Op(c, "KillEngine", &PlayLevel::KillEngine);
  Op(c, "StartEngine", &PlayLevel::StartEngine);
  Op(c, "ToggleHeadLights", &PlayLevel::ToggleHeadLights);
  Op(c, "ToggleLeftInd", &PlayLevel::ToggleLeftInd);
  Op(c, "ToggleRightInd", &PlayLevel::ToggleRightInd);
  Op(c, "ToggleHazards", &PlayLevel::ToggleHazards);
  Op(c, "HornDown", &PlayLevel::HornDown);
  Op(c, "HornUp", &PlayLevel::HornUp);
  Op(c, "ToggleLeftMirror", &PlayLevel::ToggleLeftMirror);
  Op(c, "ToggleRightMirror", &PlayLevel::ToggleRightMirror);
  Op(c, "WipersOn", &PlayLevel::WipersOn);
  Op(c, "WipersOff", &PlayLevel::WipersOff);
  Op(c, "trucktrailerLightsoff", &PlayLevel::trucktrailerLightsoff);
  Op(c, "DriversOff", &PlayLevel::DriversOff);
  Op(c, "DriversOn", &PlayLevel::DriversOn);
  Op(c, "CameraChange", &PlayLevel::CameraChange);
  Op(c, "IncreaseVolume", &PlayLevel::IncreaseVolume);
  Op(c, "DecreaseVolume", &PlayLevel::DecreaseVolume);
  Op(c, "ControlSteering", &PlayLevel::ControlSteering);
  Op(c, "ControlTouch", &PlayLevel::ControlTouch);
  Op(c, "pause", &PlayLevel::pause);
  Op(c, "Resume", &PlayLevel::Resume);
  Op(c, "RestartLevel", &PlayLevel::RestartLevel);
  Op(c, "home", &PlayLevel::home);
  Op(c, "NextLevel", &PlayLevel::NextLevel);
  Op(c, "RequestInterstitials", &PlayLevel::RequestInterstitials);
  Op(c, "NextInterstitialLevel", &PlayLevel::NextInterstitialLevel);
  Op(c, "HomeButtonInterstitials", &PlayLevel::HomeButtonInterstitials);
  Op(c, "RestartLevelInterstitials", &PlayLevel::RestartLevelInterstitials);
  Op(c, "PauseLevelInterstitials", &PlayLevel::PauseLevelInterstitials);
  Op(c, "FailLevelInterstitials", &PlayLevel::FailLevelInterstitials);
  Op(c, "parking", &PlayLevel::parking);
  Op(c, "parkEnd", &PlayLevel::parkEnd);
  Op(c, "eat", &PlayLevel::eat);
  Op(c, "eatEnd", &PlayLevel::eatEnd);
  Op(c, "fuelFilled", &PlayLevel::fuelFilled);
  Op(c, "Warning", &PlayLevel::Warning);
}

}  // namespace truck
