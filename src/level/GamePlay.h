#pragma once
// The city level controller. The city scene holds all five levels at once; on creation this
// turns it into the one level `MainMenu::levelno` names, with the garage's truck. It is also the
// hub of the level: HUD buttons call its operations and the mission script on the truck reaches
// the scene objects through its arrays (slots: CitySceneSlots.h).
//
// What it shares with the offroad controller (end flows, skipping, HUD controls, activities)
// is PlayLevel's. Here: set-up and per-frame work in GamePlay.cpp and GamePlaySetup.cpp, the
// intros and what a skip leaves in GamePlayIntros.cpp, the engine in GamePlayControls.cpp.
#include "level/PlayLevel.h"

namespace truck {

class GamePlay : public PlayLevel {
 public:
  using CameraSettings = ::truck::CameraSettings;

  GamePlay();

  // The controller of the loaded city scene; empty once that scene is unloaded.
  static inline Ref<GamePlay> gamePlayInstance;

  // ---- The city's own fields (the shared ones are PlayLevel's) ----

  // Single scene objects.
  Ref<GameObject> l5CutSceneTrigger;
  Ref<GameObject> l1Trigger;
  Ref<GameObject> Player;  // kept for the scene data; nothing reads it
  Ref<GameObject> Firstperson;
  Ref<GameObject> Pressurewasher;
  Ref<GameObject> ENV;

  // Per-level arrays.
  Array<Ref<GameObject>> l5;
  Array<Ref<GameObject>> TrailerCOMs;
  Array<Ref<GameObject>> LevelCamera;
  Array<Ref<GameObject>> WalkingPopulation;
  Array<Ref<GameObject>> Instructions;
  Array<Ref<GameObject>> DestPositions;
  Array<Ref<GameObject>> Vehicles;
  Array<Ref<GameObject>> Buttons;
  Array<Ref<GameObject>> Particles;
  Array<Ref<GameObject>> LevelSliders;
  Array<Ref<GameObject>> EnvParts;

  // Light and animation.
  Ref<GameObject> PointLight;
  Array<Ref<Animator>> Animations;  // gates and doors

  // Per-truck arrays, indexed by the driven truck.
  Array<Ref<GameObject>> Smoke;
  Array<Ref<GameObject>> DriverSceneL3;
  Array<Ref<GameObject>> WashingTruck;

  // ---- Set-up (GamePlay.cpp, GamePlaySetup.cpp) ----
  void Awake() override;
  void Update() override;

  // ---- Skipping and the engine ----
  void Skip() override;
  void KillEngine() override;
  void StartEngine() override;

  static void Register(ClassBuilder<GamePlay>& c);

 protected:
  void SetUp() override;
  void EndOfMode() override;

 private:
  void SetUpLevel(int level, int truck);

  // ---- Intro sequences ----
  Sequence Level1();
  Sequence Level2();
  Sequence Level3();
  Sequence Level4();
  Sequence Level5();
  void SkipFirstLevel();
  void SkipFifthLevelCutscene();
};

}  // namespace truck
