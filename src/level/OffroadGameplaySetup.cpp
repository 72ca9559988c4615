#include "core/Session.h"
#include "level/HudSteps.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "platform/Device.h"
#include "platform/Time.h"

namespace truck {

namespace {
constexpr int kTargetFrameRate = 60;  // frames/s
// The third level drives the fixed truck, not the garage's.
constexpr int kFixedTruckLevel = 2;
// Draw distance by device memory; the intro cameras see less far on small devices.
constexpr int kSmallMemoryMb = 2048;
constexpr int kMediumMemoryMb = 4096;
constexpr int kLargeMemoryMb = 6144;
constexpr float kSmallMemoryFar = 150;    // m
constexpr float kMediumMemoryFar = 170;   // m
constexpr float kLargeMemoryFar = 280;    // m
constexpr float kHugeMemoryFar = 320;     // m
constexpr float kSmallCutsceneFar = 120;  // m, up to kMediumMemoryMb
constexpr int kLimitedCutsceneCameras = 4;
}  // namespace

// A failing step (a missing reference, an index outside its array) ends the set-up silently:
// the level stays as far as it got.
void OffroadGameplay::SetUp() {
  // The stored control type (menu settings, pause menu) holds from the first frame of a run.
  level::ApplyStoredControlType();
  Guarded([&] {
    Application::SetTargetFrameRate(kTargetFrameRate);
    AudioListener::SetVolume(1);
    Device::SetScreenNeverSleeps(true);
    const int truck = level::DrivenTruck(Players.Length(), "OffroadGameplay");
    ActivateSelectedCompanion();
    level::ShowGameplayBanner();
    const int levelno = session.offroadLevel;
    if (levelno == 0 || levelno == 1 || levelno == 3 || levelno == 4) {
      Players[truck]->SetActive(true);
    DressTruck(truck);  // the look chosen in the garage
      level::FollowTruck(RigCamera, Players[truck]);
    }
    Levels[levelno]->SetActive(true);
    AdjustCamera();
    const int memory = Device::SystemMemorySize();
    float far = kHugeMemoryFar;
    if (memory <= kSmallMemoryMb)
      far = kSmallMemoryFar;
    else if (memory <= kMediumMemoryMb)
      far = kMediumMemoryFar;
    else if (memory <= kLargeMemoryMb)
      far = kLargeMemoryFar;
    level::RenderingCamera(RigCamera).farClipPlane = far;
    if (memory <= kMediumMemoryMb)
      for (int i = 0; i < kLimitedCutsceneCameras; ++i)
        CutsceneCamera[i]->farClipPlane = kSmallCutsceneFar;
    SetUpLevel(levelno, truck);
  });
}

// The per-level table. The first level poses its trailer before activating it; the others
// activate it first.
void OffroadGameplay::SetUpLevel(int level, int truck) {
  const Ref<GameObject>& player = Players[truck];
  switch (level) {
    case 0:
      level::Pose(player, LevelPosition[0]);
      level::Pose(Trailers[0], TrailerPosition[0]);
      Trailers[0]->SetActive(true);
      Timelines[0]->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level1());
      break;
    case 1:
      Trailers[1]->SetActive(true);
      level::Pose(player, LevelPosition[1]);
      level::Pose(Trailers[1], TrailerPosition[1]);
      StartSequence(Level2());
      break;
    case kFixedTruckLevel:
      level::Pose(TruckPlayer2, LevelPosition[2]);
      TruckPlayer2->SetActive(true);
      player->SetActive(false);
      level::Require<VehicleController>(*TruckPlayer2, "VehicleController").SetEnabled(false);
      level::FollowTruck(RigCamera, TruckPlayer2);
      StartSequence(Level3());
      break;
    case 3:
      Trailers[2]->SetActive(true);
      level::Pose(player, LevelPosition[3]);
      level::Pose(Trailers[2], TrailerPosition[2]);
      StartSequence(Level4());
      break;
    case 4:
      Trailers[3]->SetActive(true);
      level::Pose(player, LevelPosition[4]);
      level::Pose(Trailers[3], TrailerPosition[3]);
      StartSequence(Level5());
      break;
    default:
      break;
  }
}

void OffroadGameplay::AdjustCamera() {
  level::AdjustCamera(RigCamera, truckCameraSettings, Truck());
}

void OffroadGameplay::ActivateSelectedCompanion() {
  level::SeatCompanion(SittingCompanions, Truck());
}

}  // namespace truck
