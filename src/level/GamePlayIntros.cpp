#include "ads/AdsRemoteCheck.h"
#include "core/Session.h"
#include "level/AdvertBreaks.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "missions/TruckPlayer.h"
#include "platform/Device.h"
#include "platform/Rendering.h"
#include "platform/VehicleKit.h"

namespace truck {

// The intro cutscenes and their skipping. Each intro lets its timeline play in front of its
// cutscene camera while the truck stands at its start pose, cuts to black, and hands the truck
// to the player, who starts the engine. The first level and the fifth level's mid-level
// cutscene can be skipped: with an advert, or after a short wait.

namespace {
// Intro timings, s of game time from the start of the level.
constexpr double kL1SkipShown = 5;   // the skip buttons appear
constexpr double kL1Cutscene = 13;   // then the cutscene runs on to the cut
constexpr double kL2FarClip = 3.8;   // the second shot begins
constexpr double kL2Cutscene = 7.5;  // then on to the cut
constexpr double kL3Cutscene = 9.5;
constexpr double kL4Cutscene = 12;
constexpr double kL5Cutscene = 7.5;
constexpr double kBlackCut = 2;    // the screen stays black before the hand-over
constexpr float kL2ShotFar = 100;  // m, far clipping of the second level's closing shot

constexpr double kSkipAdvertDelay = 3;  // s from the advert skip's tap to the skip
constexpr double kSkipWaitDelay = 2;    // s from the wait skip's tap to the skip

// What skipping the first level leaves the truck with: the pick-up's settings.
constexpr float kSkipTorque = 400;            // N·m
constexpr float kSkipMaxSpeed = 100;          // km/h
constexpr float kSkipHighSpeedSteer = 45;     // degrees
constexpr float kSkipHighSpeedSteerAt = 100;  // km/h
constexpr float kFullEngineSound = 1;         // [0, 1]
constexpr float kDrivingDrag = 0;             // 1/s

constexpr int kFirstLevel = 0;
constexpr int kFifthLevel = 4;
const level::LevelSwitches kSkipSwitches = {&AdsRemoteCheck::CanShowInterstitialSkipLevel1, nullptr,
                                            nullptr, nullptr,
                                            &AdsRemoteCheck::CanShowInterstitialSkipLevel5};

VehicleController& Kit(const Ref<GameObject>& truck) {
  return level::Require<VehicleController>(*truck, "VehicleController");
}
}  // namespace

void GamePlay::HandOver(const Ref<GameObject>& timeline, const Ref<GameObject>& camera,
                        const Ref<GameObject>& arrow, bool cutscenePanel) {
  RigCamera->SetActive(true);
  timeline->SetActive(false);
  camera->SetActive(false);
  if (cutscenePanel) Cutscenepanel->SetActive(false);
  level::EnableListener(TAudiolistener[Truck()]);
  BlackPanel->SetActive(false);
  Startengine->SetActive(true);
  arrow->SetActive(true);
}

Sequence GamePlay::Level1() {
  co_await Wait(kL1SkipShown);
  skipBTNAd->SetActive(true);
  SkipinFewSeconds->SetActive(true);
  co_await Wait(kL1Cutscene);
  BlackPanel->SetActive(true);
  level::SetKinematic(Trailers[0], true);
  co_await Wait(kBlackCut);
  skipBTNAd->SetActive(false);
  SkipinFewSeconds->SetActive(false);
  HandOver(Timelines[0], LevelCamera[0], Arrows[0], true);
}

Sequence GamePlay::Level2() {
  co_await Wait(kL2FarClip);
  level::Require<Camera>(*LevelCamera[3], "Camera").farClipPlane = kL2ShotFar;
  WalkingPopulation[2]->SetActive(false);
  co_await Wait(kL2Cutscene);
  BlackPanel->SetActive(true);
  level::SetKinematic(Trailers[1], true);
  co_await Wait(kBlackCut);
  HandOver(Timelines[3], LevelCamera[3], Arrows[2], true);
}

Sequence GamePlay::Level3() {
  co_await Wait(kL3Cutscene);
  BlackPanel->SetActive(true);
  level::SetKinematic(Trailers[2], true);
  co_await Wait(kBlackCut);
  HandOver(Timelines[5], LevelCamera[6], Arrows[5], true);
}

Sequence GamePlay::Level4() {
  co_await Wait(kL4Cutscene);
  BlackPanel->SetActive(true);
  level::SetKinematic(Trailers[3], true);
  co_await Wait(kBlackCut);
  HandOver(Timelines[9], LevelCamera[10], Arrows[8], false);
}

Sequence GamePlay::Level5() {
  co_await Wait(kL5Cutscene);
  BlackPanel->SetActive(true);
  level::SetKinematic(Trailers[4], true);
  co_await Wait(kBlackCut);
  HandOver(Timelines[11], LevelCamera[12], Arrows[10], false);
  Checkpoints[4]->SetActive(true);
}

void GamePlay::SetSkipButtonsInteractable(bool on) {
  level::SetInteractable(skipBTNAd, on);
  level::SetInteractable(SkipinFewSeconds, on);
}

// Both buttons go dead at once, so the wait skip cannot run a second skip meanwhile.
void GamePlay::SkipScene() {
  SetSkipButtonsInteractable(false);
  Invoke("Skip_Interstitial", kSkipAdvertDelay);
}

// The advert is asked for without waiting on it: a skip with a connection always happens.
void GamePlay::Skip_Interstitial() {
  const int level = session.cityLevel;
  if (Device::IsInternetReachable()) {
    level::AdvertGate(level, kSkipSwitches);
    Skip();
  }
  if (Device::InternetReachability() == NetworkReachability::NotReachable) {
    noInternetPanel->SetActive(true);
    SetSkipButtonsInteractable(true);
  }
}

void GamePlay::Skip_infewSeconds() {
  level::SetInteractable(SkipinFewSeconds, false);
  StartSequence(SkipFewSeconds());
}

Sequence GamePlay::SkipFewSeconds() {
  co_await Wait(kSkipWaitDelay);
  Skip();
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
  skipBTNAd->SetActive(false);
  SkipinFewSeconds->SetActive(false);
  EnvParts[2]->SetActive(true);
  Particles[2]->SetActive(false);
  LevelSliders[0]->SetActive(false);
  AudioListener::SetVolume(1);

  Trailers[0]->SetActive(true);
  level::Pose(Trailers[0], TrailerPosition[0]);
  level::SetKinematic(Trailers[0], false);
  TrailerCOMs[0]->transform().SetPosition(TrailerCOMs[1]->transform().position());

  level::Pose(Players[truck], AttachmentPosition[0]);
  level::Body(Players[truck]).drag = kDrivingDrag;
  VehicleController& kit = Kit(Players[truck]);
  kit.engineTorque = kSkipTorque;
  kit.maxspeed = kSkipMaxSpeed;
  kit.highspeedsteerAngle = kSkipHighSpeedSteer;
  kit.highspeedsteerAngleAtspeed = kSkipHighSpeedSteerAt;
  kit.maxEngineSoundVolume = kFullEngineSound;
  kit.idleEngineSoundVolume = kFullEngineSound;

  for (const auto* off : {&Timelines[0], &Timelines[1], &LevelCamera[0], &LevelCamera[1],
                          &Cutscenepanel, &BlackPanel})
    (*off)->SetActive(false);
  RigCamera->SetActive(true);
  level::EnableListener(TAudiolistener[truck]);

  l1Trigger->SetActive(false);
  Items[0]->SetActive(false);
  AnimatedPersons[0]->SetActive(false);
  Animations[3]->SetBool("Close", true);

  Traffic[0]->SetActive(true);
  WalkingPopulation[0]->SetActive(true);
  Checkpoints[0]->SetActive(true);
  Arrows[0]->SetActive(false);
  Arrows[1]->SetActive(true);

  GameSounds[4]->Stop();
  GameSounds[2]->Play();

  Controls->SetActive(false);
  Startengine->SetActive(true);
}

// The fifth level's mid-level cutscene belongs to the mission script, so its sequences stop too.
void GamePlay::SkipFifthLevelCutscene() {
  const int truck = session.truck;
  StopAllSequences();
  if (TruckPlayer* missions = TruckPlayer::instance.get()) missions->StopAllSequences();
  skipBTNAd->SetActive(false);
  SkipinFewSeconds->SetActive(false);
  l5CutSceneTrigger->SetActive(false);

  WarehousePopulation[1]->SetActive(true);
  for (int i = 1; i <= 5; ++i) Vehicles[i]->SetActive(false);
  for (const auto* off : {&Timelines[12], &LevelCamera[13], &LevelCamera[14], &LevelCamera[15],
                          &Instructions[1], &BlackPanel})
    (*off)->SetActive(false);
  Traffic[5]->SetActive(true);

  RigCamera->SetActive(true);
  level::EnableListener(TAudiolistener[truck]);

  level::Body(Players[truck]).drag = kDrivingDrag;
  VehicleController& kit = Kit(Players[truck]);
  kit.maxEngineSoundVolume = kFullEngineSound;
  kit.idleEngineSoundVolume = kFullEngineSound;
  Controls->SetActive(true);
  if (!GameSounds[2]->isPlaying()) GameSounds[2]->Play();

  Trailers[4]->SetActive(true);
  Arrows[10]->SetActive(true);
  for (int i = 0; i <= 3; ++i) l5[i]->SetActive(true);
}

void GamePlay::RegisterIntros(ClassBuilder<GamePlay>& c) {
  c.Op("SkipScene", &GamePlay::SkipScene);
  c.Op("Skip_Interstitial", &GamePlay::Skip_Interstitial);
  c.Op("Skip_infewSeconds", &GamePlay::Skip_infewSeconds);
  c.Op("Skip", &GamePlay::Skip);
}

}  // namespace truck
