// The five trailer pick-ups. The coupling itself is the vehicle kit's: the script brings the
// truck and the trailer (kinematic since the intro) into their coupling poses, the kit's joint
// takes the truck once the hitch is at the kingpin, and the trailer is released afterwards.
#include "core/Session.h"
#include "level/CitySceneSlots.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "missions/TruckPlayer.h"
#include "missions/TruckPlayerSettings.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"

namespace truck {

using namespace missions;
using namespace cityscene;

namespace {
// Per level (index level - 1) of the second to fifth pick-ups: the arrows swapped and the
// traffic switched on at the trigger.
struct PickUpRow {
  // arrowOff is used without a test and must be a real slot; only arrowOn and traffic may be -1.
  int arrowOff, arrowOn;  // -1: none
  int traffic[2];         // -1: none
};
// Level 3 reads row 2: its trailer arrow gives way to the workshop arrow and two traffic groups
// start. Level 2 has no arrowOn because ReleaseTrailer switches its delivery arrow on later.
constexpr PickUpRow kPickUps[kLevelCount] = {
    {kL1TrailerArrow, -1, {kL1Traffic, -1}},  // the first level's is PickUpL1
    {kL2TrailerArrow, -1, {kL2Traffic, -1}},
    {kL3TrailerArrow, kWorkshopArrow, {kL3Traffic, kL3BreakdownTraffic}},
    {kL4TrailerArrow, kL4DeliveryArrow, {-1, -1}},
    {kL5TrailerArrow, kL5DeliveryArrow, {-1, -1}},
};

// Only the position is taken over; the marker keeps its own rotation and parent.
void MoveMarker(const Ref<GameObject>& marker, const Ref<GameObject>& to) {
  marker->transform().SetPosition(to->transform().position());
}
}  // namespace

// Differs from PickUp in that nothing is moved yet: TrailerL1 sets the coupling poses later, under
// the black cover. Until then the drag holds the truck, the controls are hidden and the engine is
// mute.
void TruckPlayer::PickUpL1(GameObject& trigger) {
  GamePlay& g = *TruckRef;
  trigger.SetActive(false);
  g.Arrows[kL1TrailerArrow]->SetActive(false);
  g.Traffic[kL1Traffic]->SetActive(true);
  StopSound(kDrivingSound);
  Body().interpolation = RigidbodyInterpolation::None;
  BrakeHold();
  g.Controls->SetActive(false);
  SetEngineVolumes(0);
  // Set while the truck is still held, so the laden values are in force from the first moment it
  // drives again.
  Kit().engineTorque = kLadenTorque;
  Kit().maxspeed = kMaxSpeed;
  StopSound(kAmbienceSound);
  StartSequence(TrailerL1());
}

// Takes levels 2 to 5. It poses the pair in plain view and at once, and leaves the release to the
// level's sequence, which waits first so the kit can couple them.
void TruckPlayer::PickUp(GameObject& trigger, int level) {
  GamePlay& g = *TruckRef;
  const PickUpRow& row = kPickUps[level - 1];
  trigger.SetActive(false);
  g.Arrows[row.arrowOff]->SetActive(false);
  if (row.arrowOn >= 0) g.Arrows[row.arrowOn]->SetActive(true);
  for (int t : row.traffic)
    if (t >= 0) g.Traffic[t]->SetActive(true);
  // Turned off before the pose is set, so the truck is not drawn gliding from its old place;
  // ReleaseTrailer turns it on again.
  Body().interpolation = RigidbodyInterpolation::None;
  // The truck is not made kinematic here, so this drag is what keeps it in the coupling pose until
  // the release.
  BrakeHold();
  Kit().engineTorque = kLadenTorque;
  Kit().maxspeed = kMaxSpeed;
  // Trailer and truck are placed in the same call, so the kit finds the hitch at the kingpin as
  // soon as it looks.
  level::Pose(g.Trailers[kTrailerOf[level - 1]], g.TrailerPosition[kTrailerPoseOf[level - 1]]);
  level::Pose(g.Players[session.truck], g.AttachmentPosition[kCouplingPoseOf[level - 1]]);
  switch (level) {
    case 2: StartSequence(TrailerL2()); break;
    case 3: StartSequence(TrailerL3()); break;
    case 4: StartSequence(TrailerL4()); break;
    // Level 5 lands here, and so would any other number that got past the tables above.
    default: StartSequence(TrailerL5()); break;
  }
}

Sequence TruckPlayer::TrailerL1() {
  GamePlay& g = *TruckRef;
  co_await Wait(kL1CouplingDelay);
  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  // The loose cargo is hidden for the coupling scene and comes back under the next cover;
  // L1Destination takes it away again.
  g.Items[kL1YardCargo]->SetActive(false);
  SetEngineVolumes(kCoupledVolume);
  level::Pose(g.Trailers[kL1Trailer], g.TrailerPosition[kL1TrailerPose]);
  level::Pose(g.Players[session.truck], g.AttachmentPosition[kL1CouplingPose]);
  g.AnimatedPersons[kL1YardWorkers]->SetActive(true);
  ListenerOn(false);
  g.RigCamera->SetActive(false);
  g.Timelines[kL1PickUpTimeline]->SetActive(true);
  g.LevelCamera[kL1PickUpCamera]->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(kL1CouplingScene);

  g.BlackPanel->SetActive(true);
  // The trailer turns dynamic under the cover, kCut before the picture returns, so its settling on
  // the coupling is not seen. The truck is still held by its drag.
  level::SetKinematic(g.Trailers[kL1Trailer], false);
  co_await Wait(kCut);

  g.Items[kL1YardCargo]->SetActive(true);
  g.AnimatedPersons[kL1YardWorkers]->SetActive(false);
  g.Animations[kL1YardDoor]->SetBool("Close", true);
  g.RigCamera->SetActive(true);
  g.Timelines[kL1PickUpTimeline]->SetActive(false);
  g.LevelCamera[kL1PickUpCamera]->SetActive(false);
  g.WalkingPopulation[kL1Walkers]->SetActive(true);
  g.Checkpoints[kL1Checkpoints]->SetActive(true);
  g.Arrows[kL1DeliveryArrow]->SetActive(true);
  g.BlackPanel->SetActive(false);
  ListenerOn(true);
  // The hold ends before the controls return, so the player never steers a truck that will not
  // move.
  Body().drag = kDrivingDrag;
  g.Controls->SetActive(true);
  g.GameSounds[kDrivingSound]->Play();
  Kit().highspeedsteerAngle = kHighSpeedSteer[0];
  Kit().highspeedsteerAngleAtspeed = kHighSpeedSteerAt;
  SetEngineVolumes(kFullVolume);
  // Done only now that the trailer hangs on the truck: the marker takes the place meant for the
  // coupled state.
  MoveMarker(g.TrailerCOMs[TrailerCom(1)], g.TrailerCOMs[CoupledTrailerCom(1)]);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

// The common release: the trailer dynamic and coupled, the leg's groups on, the truck free.
void TruckPlayer::ReleaseTrailer(int level, bool listener) {
  GamePlay& g = *TruckRef;
  // The trailer is let go first, while the truck still has its holding drag, so the pair does not
  // roll off before the coupling carries it.
  level::SetKinematic(g.Trailers[kTrailerOf[level - 1]], false);
  switch (level) {
    case 2:
      g.WalkingPopulation[kL2Walkers]->SetActive(true);
      g.Checkpoints[kL2Checkpoints]->SetActive(true);
      g.Arrows[kL2DeliveryArrow]->SetActive(true);
      break;
    case 3:
      g.WalkingPopulation[kL2Walkers]->SetActive(true);
      g.Checkpoints[kL3Checkpoints]->SetActive(true);
      g.WalkingPopulation[kL3Walkers]->SetActive(true);
      g.Arrows[kL2DeliveryArrow]->SetActive(true);
      break;
    case 4:
      g.WalkingPopulation[kL4Walkers]->SetActive(true);
      g.Checkpoints[kL4Checkpoints]->SetActive(true);
      g.Traffic[kL4Traffic]->SetActive(true);
      break;
    // Level 5: besides walkers, checkpoints and traffic it is the one case that also switches on a
    // warehouse group.
    default:
      g.WalkingPopulation[kL5Walkers]->SetActive(true);
      g.WarehousePopulation[kL5BayCrew]->SetActive(true);
      g.Checkpoints[kL5Checkpoints]->SetActive(true);
      g.Traffic[kL5Traffic]->SetActive(true);
      break;
  }
  if (listener) ListenerOn(true);
  Body().drag = kDrivingDrag;
  // Level 5 reads entry 4; the first level's entry 0 is used by TrailerL1.
  Kit().highspeedsteerAngle = kHighSpeedSteer[level - 1];
  Kit().highspeedsteerAngleAtspeed = kHighSpeedSteerAt;
  MoveMarker(g.TrailerCOMs[TrailerCom(level)], g.TrailerCOMs[CoupledTrailerCom(level)]);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

// The wait is the time the kit has to couple the pair in its poses; a release before that would
// let the trailer go uncoupled.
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
  // The truck is already free here: only the second group of walkers waits, and the player may be
  // driving by then.
  co_await Wait(kL4SecondWalkers);
  TruckRef->WalkingPopulation[kL4LateWalkers]->SetActive(true);
}

Sequence TruckPlayer::TrailerL5() {
  co_await Wait(kL5PickUpRelease);
  // The fifth level has a release delay of its own and leaves the listener as it is, where levels
  // 2 to 4 switch it on.
  ReleaseTrailer(5, false);
}

}  // namespace truck
