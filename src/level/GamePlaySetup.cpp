#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "level/CitySceneSlots.h"
#include "level/GamePlay.h"
#include "level/HudSteps.h"
#include "level/LevelSetup.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

namespace truck {

namespace {
// Draw distance by device memory (level::k*MemoryMb): small devices see less far; large ones
// get a better quality level instead. Between the tiers the scene's own settings stay.
constexpr float kMediumMemoryFar = 180;  // m
constexpr int kLargeMemoryQuality = 2;   // quality level index
}  // namespace

using namespace cityscene;

void GamePlay::SetUp() {
  Device::SetScreenNeverSleeps(true);
  const int truck = level::DrivenTruck(Players.Length(), "GamePlay");
  Players[truck]->SetActive(true);
  DressTruck(truck);  // the look chosen in the garage
  level::FollowTruck(RigCamera, Players[truck]);
  Levels[session.cityLevel]->SetActive(true);
  AdjustCamera();
  AudioListener::SetVolume(1);
  ActivateSelectedCompanion();
  level::ShowGameplayBanner();
  const int memory = Device::SystemMemorySize();
  if (memory <= level::kSmallMemoryMb)
    level::RenderingCamera(RigCamera).farClipPlane = level::kSmallMemoryFar;
  else if (memory <= level::kMediumMemoryMb)
    level::RenderingCamera(RigCamera).farClipPlane = kMediumMemoryFar;
  else if (memory >= level::kLargeMemoryMb)
    QualitySettings::SetQualityLevel(kLargeMemoryQuality);
  SetUpLevel(session.cityLevel, truck);
}

// The per-level table. Each row poses the truck from its start object, then restores the
// master volume, and ends by starting the level's intro.
void GamePlay::SetUpLevel(int level, int truck) {
  const Ref<GameObject>& player = Players[truck];
  switch (level) {
    case 0:
      EnvParts[kEnvEast]->SetActive(false);
      Particles[kL1ExhaustPuffs]->SetActive(true);
      level::Pose(player, LevelPosition[kL1StartPose]);
      LevelSliders[kL1Banner]->SetActive(true);
      Trailers[kL1Trailer]->SetActive(true);
      Timelines[kL1IntroTimeline]->SetActive(true);
      LevelCamera[kL1IntroCamera]->SetActive(true);
      Cutscenepanel->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level1());
      break;
    case 1:
      EnvParts[kEnvCentral]->SetActive(false);
      EnvParts[kEnvEast]->SetActive(false);
      LevelSliders[kL2Banner]->SetActive(true);
      level::Pose(player, LevelPosition[kL2StartPose]);
      Trailers[kL2Trailer]->SetActive(true);
      Timelines[kL2IntroTimeline]->SetActive(true);
      WalkingPopulation[kL2CrossingWalkers]->SetActive(true);
      LevelCamera[kL2IntroCamera]->SetActive(true);
      Cutscenepanel->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level2());
      break;
    case 2:
      EnvParts[kEnvWest]->SetActive(false);
      EnvParts[kEnvCentral]->SetActive(false);
      LevelSliders[kL3Banner]->SetActive(true);
      level::Pose(player, LevelPosition[kL3StartPose]);
      Trailers[kL3Trailer]->SetActive(true);
      Timelines[kL3IntroTimeline]->SetActive(true);
      LevelCamera[kL3IntroCamera]->SetActive(true);
      Cutscenepanel->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level3());
      break;
    case 3:  // no cutscene overlay
      EnvParts[kEnvWest]->SetActive(false);
      EnvParts[kEnvCentral]->SetActive(false);
      LevelSliders[kL4Banner]->SetActive(true);
      level::Pose(player, LevelPosition[kL4StartPose]);
      Trailers[kL4Trailer]->SetActive(true);
      Timelines[kL4IntroTimeline]->SetActive(true);
      LevelCamera[kL4IntroCamera]->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level4());
      break;
    case 4:  // the trailer appears after the mid-level cutscene
      LevelSliders[kL5Banner]->SetActive(true);
      level::Pose(player, LevelPosition[kL5StartPose]);
      Timelines[kL5IntroTimeline]->SetActive(true);
      LevelCamera[kL5IntroCamera]->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level5());
      break;
    default:
      break;
  }
}

// After the fifth level the menu opens its mode panel once, with the offroad mode unlocked.
void GamePlay::EndOfMode() {
  PrefsStore::SetInt(keys::OpenModesOnMenu, 1);
  PrefsStore::SetInt(keys::Modes, 1);
}

}  // namespace truck
