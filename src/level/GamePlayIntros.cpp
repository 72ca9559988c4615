#include "core/Session.h"
#include "level/CitySceneSlots.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "missions/TruckPlayer.h"
#include "platform/Rendering.h"
#include "platform/VehicleKit.h"

namespace truck {

// The city's intro cutscenes (PlayLevelIntros.cpp has their common steps) and what a skip
// leaves behind. Each timeline plays in front of its own cutscene camera. The first level and
// the fifth level's mid-level cutscene can be skipped: with an advert, or after a short wait.

using namespace cityscene;

namespace {
// Intro timings, s of game time from the start of the level.
constexpr double kL1SkipShown = 5;   // the skip buttons appear
constexpr double kL1Cutscene = 13;   // then the cutscene runs on to the cut
constexpr double kL2FarClip = 3.8;   // the second shot begins
constexpr double kL2Cutscene = 7.5;  // then on to the cut
constexpr double kL3Cutscene = 9.5;
constexpr double kL4Cutscene = 12;
constexpr double kL5Cutscene = 7.5;
constexpr float kL2ShotFar = 100;  // m, far clipping of the second level's closing shot

// What skipping the first level leaves the truck with: the pick-up's settings.
constexpr float kSkipTorque = 400;            // N·m
constexpr float kSkipMaxSpeed = 100;          // km/h
constexpr float kSkipHighSpeedSteer = 45;     // degrees
constexpr float kSkipHighSpeedSteerAt = 100;  // km/h
constexpr float kFullEngineSound = 1;         // [0, 1]
constexpr float kDrivingDrag = 0;             // 1/s

constexpr int kFirstLevel = 0;
constexpr int kFifthLevel = 4;

VehicleController& Kit(const Ref<GameObject>& truck) {
  return level::Require<VehicleController>(*truck, "VehicleController");
}
}  // namespace

Sequence GamePlay::Level1() {
  co_await SkippableIntro(kL1SkipShown, kL1Cutscene, kL1Trailer);
  HandOver(Timelines[kL1IntroTimeline], LevelCamera[kL1IntroCamera], Arrows[kL1TrailerArrow], true);
}

Sequence GamePlay::Level2() {
  co_await Wait(kL2FarClip);
  level::Require<Camera>(*LevelCamera[kL2IntroCamera], "Camera").farClipPlane = kL2ShotFar;
  WalkingPopulation[kL2CrossingWalkers]->SetActive(false);
  co_await CutToBlack(kL2Cutscene, kL2Trailer);
  HandOver(Timelines[kL2IntroTimeline], LevelCamera[kL2IntroCamera], Arrows[kL2TrailerArrow], true);
}

Sequence GamePlay::Level3() {
  co_await CutToBlack(kL3Cutscene, kL3Trailer);
  HandOver(Timelines[kL3IntroTimeline], LevelCamera[kL3IntroCamera], Arrows[kL3TrailerArrow], true);
}

Sequence GamePlay::Level4() {
  co_await CutToBlack(kL4Cutscene, kL4Trailer);
  HandOver(Timelines[kL4IntroTimeline], LevelCamera[kL4IntroCamera], Arrows[kL4TrailerArrow],
           false);
}

Sequence GamePlay::Level5() {
  co_await CutToBlack(kL5Cutscene, kL5Trailer);
  HandOver(Timelines[kL5IntroTimeline], LevelCamera[kL5IntroCamera], Arrows[kL5TrailerArrow],
           false);
  Checkpoints[kL5IntroCheckpoints]->SetActive(true);
}

void GamePlay::Skip() {
  if (session.cityLevel == kFirstLevel)
    SkipFirstLevel();
  else if (session.cityLevel == kFifthLevel)
    SkipFifthLevelCutscene();
}

// The intro and the trailer pick-up that follows it, in one step: the truck stands coupled at
// the yard with the engine off, the next arrow shown.
void GamePlay::SkipFirstLevel() {
  const int truck = session.truck;
  StopAllSequences();
  ShowSkipButtons(false);
  EnvParts[kEnvEast]->SetActive(true);
  Particles[kL1ExhaustPuffs]->SetActive(false);
  LevelSliders[kL1Banner]->SetActive(false);
  AudioListener::SetVolume(1);

  Trailers[kL1Trailer]->SetActive(true);
  level::Pose(Trailers[kL1Trailer], TrailerPosition[kL1TrailerPose]);
  level::SetKinematic(Trailers[kL1Trailer], false);
  TrailerCOMs[TrailerCom(1)]->transform().SetPosition(
      TrailerCOMs[CoupledTrailerCom(1)]->transform().position());

  level::Pose(Players[truck], AttachmentPosition[kL1CouplingPose]);
  level::Body(Players[truck]).drag = kDrivingDrag;
  VehicleController& kit = Kit(Players[truck]);
  kit.engineTorque = kSkipTorque;
  kit.maxspeed = kSkipMaxSpeed;
  kit.highspeedsteerAngle = kSkipHighSpeedSteer;
  kit.highspeedsteerAngleAtspeed = kSkipHighSpeedSteerAt;
  kit.maxEngineSoundVolume = kFullEngineSound;
  kit.idleEngineSoundVolume = kFullEngineSound;

  for (const auto* off :
       {&Timelines[kL1IntroTimeline], &Timelines[kL1PickUpTimeline], &LevelCamera[kL1IntroCamera],
        &LevelCamera[kL1PickUpCamera], &Cutscenepanel, &BlackPanel})
    (*off)->SetActive(false);
  RigCamera->SetActive(true);
  level::EnableListener(TAudiolistener[truck]);

  l1Trigger->SetActive(false);
  Items[kL1YardCargo]->SetActive(false);
  AnimatedPersons[kL1YardWorkers]->SetActive(false);
  Animations[kL1YardDoor]->SetBool("Close", true);

  Traffic[kL1Traffic]->SetActive(true);
  WalkingPopulation[kL1Walkers]->SetActive(true);
  Checkpoints[kL1Checkpoints]->SetActive(true);
  Arrows[kL1TrailerArrow]->SetActive(false);
  Arrows[kL1DeliveryArrow]->SetActive(true);

  GameSounds[kAmbienceSound]->Stop();
  GameSounds[kDrivingSound]->Play();

  Controls->SetActive(false);
  Startengine->SetActive(true);
}

// The fifth level's mid-level cutscene belongs to the mission script, so its sequences stop too.
void GamePlay::SkipFifthLevelCutscene() {
  const int truck = session.truck;
  StopAllSequences();
  if (TruckPlayer* missions = TruckPlayer::instance.get()) missions->StopAllSequences();
  ShowSkipButtons(false);
  l5CutSceneTrigger->SetActive(false);

  WarehousePopulation[kL5WarehouseWorkers]->SetActive(true);
  for (int i = kL5CutsceneVehicleFirst; i <= kL5CutsceneVehicleLast; ++i)
    Vehicles[i]->SetActive(false);
  for (const auto* off :
       {&Timelines[kL5CutsceneTimeline], &LevelCamera[kL5CutsceneCamera],
        &LevelCamera[kL5CutsceneShot2Camera], &LevelCamera[kL5CutsceneShot3Camera],
        &Instructions[kL5Billboard], &BlackPanel})
    (*off)->SetActive(false);
  Traffic[kL5Traffic]->SetActive(true);

  RigCamera->SetActive(true);
  level::EnableListener(TAudiolistener[truck]);

  level::Body(Players[truck]).drag = kDrivingDrag;
  VehicleController& kit = Kit(Players[truck]);
  kit.maxEngineSoundVolume = kFullEngineSound;
  kit.idleEngineSoundVolume = kFullEngineSound;
  Controls->SetActive(true);
  if (!GameSounds[kDrivingSound]->isPlaying()) GameSounds[kDrivingSound]->Play();

  Trailers[kL5Trailer]->SetActive(true);
  Arrows[kL5TrailerArrow]->SetActive(true);
  for (int i = 0; i < kL5YardSetCount; ++i) l5[i]->SetActive(true);
}

}  // namespace truck
