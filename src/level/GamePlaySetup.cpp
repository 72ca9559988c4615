#include "core/Session.h"
#include "level/GamePlay.h"
#include "level/HudSteps.h"
#include "level/LevelSetup.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

namespace truck {

namespace {
// Draw distance by device memory: small devices see less far; large ones get a better quality
// level instead. Between the tiers the scene's own settings stay.
constexpr int kSmallMemoryMb = 2048;
constexpr int kMediumMemoryMb = 4096;
constexpr int kLargeMemoryMb = 6144;
constexpr float kSmallMemoryFar = 150;   // m
constexpr float kMediumMemoryFar = 180;  // m
constexpr int kLargeMemoryQuality = 2;   // quality level index
}  // namespace

// A failing step (a missing reference, an index outside its array) ends the set-up silently:
// the level stays as far as it got.
void GamePlay::SetUp() {
  // The stored control type (menu settings, pause menu) holds from the first frame of a run.
  level::ApplyStoredControlType();
  Guarded([&] {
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
    if (memory <= kSmallMemoryMb)
      level::RenderingCamera(RigCamera).farClipPlane = kSmallMemoryFar;
    else if (memory <= kMediumMemoryMb)
      level::RenderingCamera(RigCamera).farClipPlane = kMediumMemoryFar;
    else if (memory >= kLargeMemoryMb)
      QualitySettings::SetQualityLevel(kLargeMemoryQuality);
    SetUpLevel(session.cityLevel, truck);
  });
}

// The per-level table. Each row poses the truck from its start object, then restores the
// master volume, and ends by starting the level's intro.
void GamePlay::SetUpLevel(int level, int truck) {
  const Ref<GameObject>& player = Players[truck];
  switch (level) {
    case 0:
      EnvParts[2]->SetActive(false);
      Particles[2]->SetActive(true);
      level::Pose(player, LevelPosition[0]);
      LevelSliders[0]->SetActive(true);
      Trailers[0]->SetActive(true);
      Timelines[0]->SetActive(true);
      LevelCamera[0]->SetActive(true);
      Cutscenepanel->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level1());
      break;
    case 1:
      EnvParts[1]->SetActive(false);
      EnvParts[2]->SetActive(false);
      LevelSliders[1]->SetActive(true);
      level::Pose(player, LevelPosition[1]);
      Trailers[1]->SetActive(true);
      Timelines[3]->SetActive(true);
      WalkingPopulation[2]->SetActive(true);
      LevelCamera[3]->SetActive(true);
      Cutscenepanel->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level2());
      break;
    case 2:
      EnvParts[0]->SetActive(false);
      EnvParts[1]->SetActive(false);
      LevelSliders[2]->SetActive(true);
      level::Pose(player, LevelPosition[2]);
      Trailers[2]->SetActive(true);
      Timelines[5]->SetActive(true);
      LevelCamera[6]->SetActive(true);
      Cutscenepanel->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level3());
      break;
    case 3:  // no cutscene overlay
      EnvParts[0]->SetActive(false);
      EnvParts[1]->SetActive(false);
      LevelSliders[3]->SetActive(true);
      level::Pose(player, LevelPosition[4]);
      Trailers[3]->SetActive(true);
      Timelines[9]->SetActive(true);
      LevelCamera[10]->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level4());
      break;
    case 4:  // the trailer appears after the mid-level cutscene
      LevelSliders[4]->SetActive(true);
      level::Pose(player, LevelPosition[5]);
      Timelines[11]->SetActive(true);
      LevelCamera[12]->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level5());
      break;
    default:
      break;
  }
}

void GamePlay::AdjustCamera() {
  level::AdjustCamera(RigCamera, truckCameraSettings, Truck());
}

void GamePlay::ActivateSelectedCompanion() {
  level::SeatCompanion(SittingCompanions, Truck());
}

}  // namespace truck
