/*
 * Prepares the offroad scene for the level in `session.offroadLevel` and starts that level's
 * intro. SetUp does the work common to the levels: sound, the garage's truck, the level's objects
 * and the draw distances. It then calls SetUpLevel, which poses truck and trailer and starts the
 * intro sequence, so the cameras are ready before an intro begins.
 */
#include "core/Session.h"
#include "level/HudSteps.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "level/OffroadSceneSlots.h"
#include "platform/Device.h"
#include "platform/Time.h"

namespace truck {

namespace {
constexpr int kTargetFrameRate = 60;  // frames/s
// The third level drives the fixed truck, not the garage's.
constexpr int kFixedTruckLevel = 2;
// Draw distance by device memory (level::k*MemoryMb); the intro cameras see less far on small
// devices.
constexpr float kMediumMemoryFar = 170;   // m
constexpr float kLargeMemoryFar = 280;    // m
constexpr float kHugeMemoryFar = 320;     // m
constexpr float kSmallCutsceneFar = 120;  // m, up to level::kMediumMemoryMb
}  // namespace

using namespace offroadscene;

void OffroadGameplay::SetUp() {
  Application::SetTargetFrameRate(kTargetFrameRate);
  // A restart from the pause panel leaves the volume at the 0 that pause set; this makes the new
  // scene audible.
  AudioListener::SetVolume(1);
  Device::SetScreenNeverSleeps(true);
  const int truck = level::DrivenTruck(Players.Length(), "OffroadGameplay");
  ActivateSelectedCompanion();
  level::ShowGameplayBanner();
  const int levelno = session.offroadLevel;
  // Level number 2 is left out because its camera follows the fixed truck, which SetUpLevel
  // arranges.
  if (levelno == 0 || levelno == 1 || levelno == 3 || levelno == 4) {
    Players[truck]->SetActive(true);
    DressTruck(truck);  // the look chosen in the garage
    level::FollowTruck(RigCamera, Players[truck]);
  }
  Levels[levelno]->SetActive(true);
  AdjustCamera();
  const int memory = Device::SystemMemorySize();
  float far = kHugeMemoryFar;
  // The limits are inclusive and tested from the smallest up: exactly `kMediumMemoryMb` gives 170
  // m, one megabyte more gives 280 m, and above `kLargeMemoryMb` the 320 m stays.
  if (memory <= level::kSmallMemoryMb)
    far = level::kSmallMemoryFar;
  else if (memory <= level::kMediumMemoryMb)
    far = kMediumMemoryFar;
  else if (memory <= level::kLargeMemoryMb)
    far = kLargeMemoryFar;
  level::RenderingCamera(RigCamera).farClipPlane = far;
  // Covers small and medium devices alike, but only camera slots 0 to 3: both cutscenes of the
  // first level, and the intro and ford of the second. The other cameras keep their own far plane.
  if (memory <= level::kMediumMemoryMb)
    for (int i = 0; i < kShortSightCameras; ++i)
      CutsceneCamera[i]->farClipPlane = kSmallCutsceneFar;
  SetUpLevel(levelno, truck);
}

// The per-level table. The first level poses its trailer before activating it; the others
// activate it first.
void OffroadGameplay::SetUpLevel(int level, int truck) {
  const Ref<GameObject>& player = Players[truck];
  switch (level) {
    case 0:
      level::Pose(player, LevelPosition[kL1StartPose]);
      level::Pose(Trailers[kL1Trailer], TrailerPosition[kL1TrailerStart]);
      Trailers[kL1Trailer]->SetActive(true);
      Timelines[kL1IntroTimeline]->SetActive(true);
      AudioListener::SetVolume(1);
      StartSequence(Level1());
      break;
    case 1:
      Trailers[kL2Trailer]->SetActive(true);
      level::Pose(player, LevelPosition[kL2StartPose]);
      level::Pose(Trailers[kL2Trailer], TrailerPosition[kL2TrailerStart]);
      StartSequence(Level2());
      break;
    case kFixedTruckLevel:
      level::Pose(TruckPlayer2, LevelPosition[kL3StartPose]);
      TruckPlayer2->SetActive(true);
      player->SetActive(false);
      level::Require<VehicleController>(*TruckPlayer2, "VehicleController").SetEnabled(false);
      // SetUp pointed no camera at a truck for this level, so it happens here.
      level::FollowTruck(RigCamera, TruckPlayer2);
      StartSequence(Level3());
      break;
    // Trailer slots skip the third level, which has none: this level takes start pose 3 but
    // trailer slot 2.
    case 3:
      Trailers[kL4Trailer]->SetActive(true);
      level::Pose(player, LevelPosition[kL4StartPose]);
      level::Pose(Trailers[kL4Trailer], TrailerPosition[kL4TrailerStart]);
      StartSequence(Level4());
      break;
    case 4:
      Trailers[kL5Trailer]->SetActive(true);
      level::Pose(player, LevelPosition[kL5StartPose]);
      level::Pose(Trailers[kL5Trailer], TrailerPosition[kL5TrailerStart]);
      StartSequence(Level5());
      break;
    default:
      break;
  }
}

}  // namespace truck
