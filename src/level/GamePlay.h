#pragma once
// The city level controller. The city scene holds all five levels at once; on creation this
// turns it into the one level `session.cityLevel` names, with the garage's truck. It is also the
// hub of the level: HUD buttons call its operations and the mission script on the truck reaches
// the scene objects through its arrays.
//
// The class is split by concern: set-up and per-frame work in GamePlay.cpp and
// GamePlaySetup.cpp, intros and skipping in GamePlayIntros.cpp, vehicle and HUD controls in
// GamePlayControls.cpp, end flows and advert breaks in GamePlayFlows.cpp, roadside activities in
// GamePlayActivities.cpp. Each of those files registers its own operations (Register* below).
#include "level/CameraSettings.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace truck {

class GamePlay : public Component {
 public:
  using CameraSettings = ::truck::CameraSettings;

  // The controller of the loaded city scene; empty once that scene is unloaded.
  static inline Ref<GamePlay> gamePlayInstance;

  // ---- Fields, in the order the scene data lists them ----

  // Single scene objects.
  Ref<GameObject> l5CutSceneTrigger;
  Ref<GameObject> l1Trigger;
  Ref<GameObject> skipBTNAd;
  Ref<GameObject> SkipinFewSeconds;
  Ref<GameObject> noInternetPanel;
  Ref<GameObject> Player;  // kept for the scene data; nothing reads it
  Ref<GameObject> Firstperson;
  Ref<GameObject> RigCanvas;
  Ref<GameObject> Pressurewasher;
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
  Ref<GameObject> ENV;

  // Per-level arrays; which index belongs to which level is the set-up's and the missions'
  // tables (only `Levels` is indexed by the level number).
  Array<Ref<GameObject>> l5;
  Array<Ref<GameObject>> Levels;
  Array<Ref<GameObject>> LevelPosition;
  Array<Ref<GameObject>> TrailerPosition;
  Array<Ref<GameObject>> TrailerCOMs;
  Array<Ref<GameObject>> Trailers;
  Array<Ref<GameObject>> Traffic;
  Array<Ref<GameObject>> Timelines;
  Array<Ref<GameObject>> LevelCamera;
  Array<Ref<GameObject>> AttachmentPosition;
  Array<Ref<GameObject>> WarehousePopulation;
  Array<Ref<GameObject>> WalkingPopulation;
  Array<Ref<GameObject>> AnimatedPersons;
  Array<Ref<GameObject>> Checkpoints;
  Array<Ref<GameObject>> Instructions;
  Array<Ref<GameObject>> Arrows;
  Array<Ref<GameObject>> DestPositions;
  Array<Ref<GameObject>> Vehicles;
  Array<Ref<GameObject>> Items;
  Array<Ref<GameObject>> Buttons;
  Array<Ref<GameObject>> Particles;
  Array<Ref<GameObject>> LevelSliders;
  Array<Ref<GameObject>> EnvParts;

  // Sound and light.
  Array<Ref<AudioSource>> GameSounds;  // 2: driving sound, 4: second driving-time sound
  Ref<Light> EnvLight;
  Ref<GameObject> PointLight;
  Array<Ref<Animator>> Animations;  // gates and doors

  // Tuning.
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

  // Per-truck arrays, indexed by the driven truck (session.truck).
  Array<Ref<GameObject>> Players;  // the trucks: VehicleController and Rigidbody on each
  Array<Ref<GameObject>> MirrorCam;
  Array<Ref<GameObject>> parkingCam;
  Array<Ref<GameObject>> eatCam;
  Array<Ref<AudioListener>> TAudiolistener;
  Array<Ref<GameObject>> Smoke;
  Array<Ref<GameObject>> DriverSceneL3;
  Array<Ref<GameObject>> RightMirror;
  Array<Ref<GameObject>> LeftMirror;
  Array<Ref<GameObject>> HeadLights;
  Array<Ref<GameObject>> LeftIndicator;
  Array<Ref<GameObject>> RightIndicator;
  Array<Ref<GameObject>> BrakeLights;
  Array<Ref<GameObject>> WashingTruck;
  Array<Ref<GameObject>> SittingCompanions;  // children: the seats, in companion order
  // Switched all together, never by index.
  Array<Ref<GameObject>> Drivers;
  Array<Ref<GameObject>> Battiyan;  // truck and trailer lights
  // Per-truck again.
  Array<Ref<Animator>> Wipers;
  Array<CameraSettings> truckCameraSettings;

  // ---- Set-up (GamePlay.cpp, GamePlaySetup.cpp) ----
  void Awake() override;
  void Start() override;
  void Update() override;
  // Gives the vehicle camera the driven truck's third-person view.
  void AdjustCamera();

  // ---- Intros and skipping (GamePlayIntros.cpp) ----
  void SkipScene();
  void Skip_Interstitial();
  void Skip_infewSeconds();
  void Skip();

  // ---- Vehicle and HUD controls (GamePlayControls.cpp) ----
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

  // ---- End flows and advert breaks (GamePlayFlows.cpp) ----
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

  // ---- Roadside activities (GamePlayActivities.cpp) ----
  void parking();
  void parkEnd();
  void eat();
  void eatEnd();
  void fuelFilled();
  void Warning();

  // ---- Registration: each concern file binds its own operations ----
  static void RegisterSetup(ClassBuilder<GamePlay>& c);
  static void RegisterIntros(ClassBuilder<GamePlay>& c);
  static void RegisterControls(ClassBuilder<GamePlay>& c);
  static void RegisterFlows(ClassBuilder<GamePlay>& c);
  static void RegisterActivities(ClassBuilder<GamePlay>& c);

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
  // The common end of an intro: the vehicle camera takes over from the cutscene and the player
  // gets the start-engine button. Without `cutscenePanel` the overlay is left as it is.
  void HandOver(const Ref<GameObject>& timeline, const Ref<GameObject>& camera,
                const Ref<GameObject>& arrow, bool cutscenePanel);
  void SkipFirstLevel();
  void SkipFifthLevelCutscene();
  void SetSkipButtonsInteractable(bool on);

  // ---- Roadside activities ----
  Sequence eatMe();
  Sequence filling();
  Sequence warnMe();
  SequenceHandle eatMe_;  // the meal under way, stopped by eatEnd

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
