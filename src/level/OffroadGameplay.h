#pragma once
// The offroad level controller: the same role as GamePlay for the offroad scene, whose third
// level drives a fixed truck (`TruckPlayer2`) instead of the garage's.
//
// Split by concern like GamePlay: OffroadGameplay.cpp and OffroadGameplaySetup.cpp (set-up,
// per-frame work), OffroadGameplayIntros.cpp, OffroadGameplayControls.cpp,
// OffroadGameplayFlows.cpp, OffroadGameplayActivities.cpp; each registers its own operations.
#include "level/CameraSettings.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/VehicleKit.h"

namespace truck {

class OffroadGameplay : public Component {
 public:
  using offroadCameraSettings = ::truck::CameraSettings;

  // The controller of the loaded offroad scene; empty once that scene is unloaded.
  static inline Ref<OffroadGameplay> instance;

  // ---- Fields, in the order the scene data lists them ----

  // Single scene objects.
  Ref<GameObject> skipBTNAd;
  Ref<GameObject> SkipinFewSeconds;
  Ref<GameObject> noInternetPanel;
  Ref<GameObject> TruckPlayer2;  // the fixed truck of the third level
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

  // Per-level arrays (only `Levels` is indexed by the level number).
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
  Array<Ref<GameObject>> Goats;
  Array<Ref<GameObject>> Sparrow;

  // Sound, light and tuning.
  Array<Ref<AudioSource>> GameSounds;  // 0 and 13: music, 2: driving sound
  Ref<Light> EnvLight;
  float RotateSpeed = 1.2f;  // degrees/s of skybox rotation
  float intensity = 1.3f;    // kept for the scene data; nothing reads it

  // The fixed truck's listener, the truck whose torque the first intro sets and whose body
  // parking holds, and the intro cameras.
  Ref<AudioListener> T2Audiolistener;
  Ref<VehicleController> TruckPlayer;
  Array<Ref<Camera>> CutsceneCamera;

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

  // Per-truck arrays, indexed by the driven truck (session.truck).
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
  Array<offroadCameraSettings> truckCameraSettings;

  // ---- Set-up (OffroadGameplay.cpp, OffroadGameplaySetup.cpp) ----
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // Gives the vehicle camera the driven truck's third-person view.
  void AdjustCamera();

  // ---- Intros and skipping (OffroadGameplayIntros.cpp) ----
  void SkipScene();
  void Skip_Interstitial();
  void Skip_infewSeconds();
  void Skip();
  void skippi();

  // ---- Vehicle and HUD controls (OffroadGameplayControls.cpp) ----
  void KillEngine();
  void StartEngine();
  void ToggleHeadLights(bool state);
  void ToggleLeftInd(bool state);
  void ToggleRightInd(bool state);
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
  void MusicON();
  void MusicOff();

  // ---- End flows and advert breaks (OffroadGameplayFlows.cpp) ----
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

  // ---- Roadside activities (OffroadGameplayActivities.cpp) ----
  void parking();
  void parkEnd();
  void eat();
  void eatEnd();
  void fuelFilled();
  void Warning();

  // ---- Registration: each concern file binds its own operations ----
  static void RegisterSetup(ClassBuilder<OffroadGameplay>& c);
  static void RegisterIntros(ClassBuilder<OffroadGameplay>& c);
  static void RegisterControls(ClassBuilder<OffroadGameplay>& c);
  static void RegisterFlows(ClassBuilder<OffroadGameplay>& c);
  static void RegisterActivities(ClassBuilder<OffroadGameplay>& c);

 private:
  // ---- Set-up ----
  void SetUp();
  void SetUpLevel(int level, int truck);
  void ActivateSelectedCompanion();

  // ---- Intro sequences ----
  Sequence Level1();
  Sequence Level2();
  Sequence Level3();
  Sequence Level4();
  Sequence Level5();
  Sequence SkipFewSeconds();
  // The common end of an intro: the vehicle camera takes over from the cutscene (whose camera
  // goes with its timeline) and the player gets the start-engine button. Without
  // `cutscenePanel` the overlay is left as it is.
  void HandOver(const Ref<GameObject>& timeline, const Ref<GameObject>& arrow, bool cutscenePanel);
  void SetSkipButtonsInteractable(bool on);

  // ---- Roadside activities ----
  Sequence eatMe();
  Sequence filling();
  Sequence warnMe();
  SequenceHandle eatMe_;  // the meal under way, stopped by eatEnd
  Rigidbody& ParkedBody() const;  // the body of `TruckPlayer`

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
};

}  // namespace truck
