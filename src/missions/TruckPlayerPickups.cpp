// The five trailer pick-ups. The coupling itself is the vehicle kit's: the script brings the
// truck and the trailer (kinematic since the intro) into their coupling poses, the kit's joint
// takes the truck once the hitch is at the kingpin, and the trailer is released afterwards.
#include "core/Session.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "missions/TruckPlayer.h"
#include "missions/TruckPlayerSettings.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck {

using namespace missions;

namespace {
// Per level (index level - 1) of the second to fifth pick-ups.
struct PickUpRow {
  int arrowOff, arrowOn;  // -1: none
  int traffic[2];         // switched on at the pick-up, -1: none
  int trailerPose;        // TrailerPosition index
};
constexpr PickUpRow kPickUps[5] = {
    {0, -1, {0, -1}, 0},    // the first level's is PickUpL1
    {2, -1, {1, -1}, 1},
    {5, 6, {2, 3}, 2},
    {8, 9, {-1, -1}, 4},
    {10, 11, {-1, -1}, 5},
};

void MoveMarker(const Ref<GameObject>& marker, const Ref<GameObject>& to) {
  marker->transform().SetPosition(to->transform().position());
}
}  // namespace

void TruckPlayer::PickUpL1(GameObject& trigger) {
  GamePlay& g = *TruckRef;
  trigger.SetActive(false);
  g.Arrows[0]->SetActive(false);
  g.Traffic[0]->SetActive(true);
  StopSound(2);
  Body().interpolation = RigidbodyInterpolation::None;
  BrakeHold();
  g.Controls->SetActive(false);
  SetEngineVolumes(0);
  Kit().engineTorque = kLadenTorque;
  Kit().maxspeed = kMaxSpeed;
  StopSound(4);
  StartSequence(TrailerL1());
}

void TruckPlayer::PickUp(GameObject& trigger, int level) {
  GamePlay& g = *TruckRef;
  const PickUpRow& row = kPickUps[level - 1];
  trigger.SetActive(false);
  g.Arrows[row.arrowOff]->SetActive(false);
  if (row.arrowOn >= 0) g.Arrows[row.arrowOn]->SetActive(true);
  for (int t : row.traffic)
    if (t >= 0) g.Traffic[t]->SetActive(true);
  Body().interpolation = RigidbodyInterpolation::None;
  BrakeHold();
  Kit().engineTorque = kLadenTorque;
  Kit().maxspeed = kMaxSpeed;
  level::Pose(g.Trailers[level - 1], g.TrailerPosition[row.trailerPose]);
  level::Pose(g.Players[session.truck], g.AttachmentPosition[level - 1]);
  switch (level) {
    case 2: StartSequence(TrailerL2()); break;
    case 3: StartSequence(TrailerL3()); break;
    case 4: StartSequence(TrailerL4()); break;
    default: StartSequence(TrailerL5()); break;
  }
}

Sequence TruckPlayer::TrailerL1() {
  GamePlay& g = *TruckRef;
  co_await Wait(kL1CouplingDelay);
  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  g.Items[0]->SetActive(false);
  SetEngineVolumes(kCoupledVolume);
  level::Pose(g.Trailers[0], g.TrailerPosition[0]);
  level::Pose(g.Players[session.truck], g.AttachmentPosition[0]);
  g.AnimatedPersons[0]->SetActive(true);
  ListenerOn(false);
  g.RigCamera->SetActive(false);
  g.Timelines[1]->SetActive(true);
  g.LevelCamera[1]->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(kL1CouplingScene);

  g.BlackPanel->SetActive(true);
  level::SetKinematic(g.Trailers[0], false);
  co_await Wait(kCut);

  g.Items[0]->SetActive(true);
  g.AnimatedPersons[0]->SetActive(false);
  g.Animations[3]->SetBool("Close", true);
  g.RigCamera->SetActive(true);
  g.Timelines[1]->SetActive(false);
  g.LevelCamera[1]->SetActive(false);
  g.WalkingPopulation[0]->SetActive(true);
  g.Checkpoints[0]->SetActive(true);
  g.Arrows[1]->SetActive(true);
  g.BlackPanel->SetActive(false);
  ListenerOn(true);
  Body().drag = kDrivingDrag;
  g.Controls->SetActive(true);
  g.GameSounds[2]->Play();
  Kit().highspeedsteerAngle = kHighSpeedSteer[0];
  Kit().highspeedsteerAngleAtspeed = kHighSpeedSteerAt;
  SetEngineVolumes(kFullVolume);
  MoveMarker(g.TrailerCOMs[0], g.TrailerCOMs[1]);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

// The common release: the trailer dynamic and coupled, the leg's groups on, the truck free.
void TruckPlayer::ReleaseTrailer(int level, bool listener) {
  GamePlay& g = *TruckRef;
  level::SetKinematic(g.Trailers[level - 1], false);
  switch (level) {
    case 2:
      g.WalkingPopulation[1]->SetActive(true);
      g.Checkpoints[1]->SetActive(true);
      g.Arrows[3]->SetActive(true);
      break;
    case 3:
      g.WalkingPopulation[1]->SetActive(true);
      g.Checkpoints[2]->SetActive(true);
      g.WalkingPopulation[4]->SetActive(true);
      g.Arrows[3]->SetActive(true);
      break;
    case 4:
      g.WalkingPopulation[5]->SetActive(true);
      g.Checkpoints[3]->SetActive(true);
      g.Traffic[4]->SetActive(true);
      break;
    default:
      g.WalkingPopulation[7]->SetActive(true);
      g.WarehousePopulation[2]->SetActive(true);
      g.Checkpoints[5]->SetActive(true);
      g.Traffic[5]->SetActive(true);
      break;
  }
  if (listener) ListenerOn(true);
  Body().drag = kDrivingDrag;
  Kit().highspeedsteerAngle = kHighSpeedSteer[level - 1];
  Kit().highspeedsteerAngleAtspeed = kHighSpeedSteerAt;
  MoveMarker(g.TrailerCOMs[2 * (level - 1)], g.TrailerCOMs[2 * (level - 1) + 1]);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

Sequence TruckPlayer::TrailerL2() {
  co_await Wait(kPickUpRelease);
  ReleaseTrailer(2, true);
}

Sequence TruckPlayer::TrailerL3() {
  co_await Wait(kPickUpRelease);
  ReleaseTrailer(3, true);
}

Sequence TruckPlayer::TrailerL4() {
  co_await Wait(kPickUpRelease);
  ReleaseTrailer(4, true);
  co_await Wait(kL4SecondWalkers);
  TruckRef->WalkingPopulation[6]->SetActive(true);
}

Sequence TruckPlayer::TrailerL5() {
  co_await Wait(kL5PickUpRelease);
  ReleaseTrailer(5, false);
}

}  // namespace truck
