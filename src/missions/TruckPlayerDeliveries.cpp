// The five deliveries and the payment they make. Each cuts under the black cover to its
// cutscene, pays, and (but for the second level, which goes on to the wash) opens the
// level-complete panel behind the loading cover.
#include <string>

#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "level/CitySceneSlots.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "missions/TruckPlayer.h"
#include "missions/TruckPlayerSettings.h"
#include "platform/Physics.h"
#include "platform/PrefsStore.h"
#include "platform/VehicleKit.h"

namespace truck {

using namespace missions;
using namespace cityscene;

// No save here: the store is saved when the level is left or the application pauses.
void TruckPlayer::CompletionPayment() {
  // Each call pays once more, so a delivery must call this exactly once. LevelCash is overwritten
  // with the reward, while TotalCash is read, counting as 0 when absent, and moved by it. The
  // texts are read back from the store afterwards, so they show what was stored.
  PrefsStore::SetInt(keys::CityLevel(session.cityLevel), 1);
  PrefsStore::SetInt(keys::LevelCash, kCompletionReward);
  PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(PrefsStore::GetInt(keys::TotalCash, 0), kCompletionReward));
  TotalScore->SetText(std::to_string(PrefsStore::GetInt(keys::TotalCash, 0)));
  // The reward line shows what this level paid; the total line the new balance.
  LevelScore->SetText(std::to_string(PrefsStore::GetInt(keys::LevelCash, 0)));
}

Sequence TruckPlayer::L1Destination() {
  // The reference is kept across all the waits, so the sequence must not outlive the level
  // controller.
  GamePlay& g = *TruckRef;
  g.BlackPanel->SetActive(true);
  co_await Wait(kStep);

  g.trucktrailerLightsoff();
  // Interpolation would go on drawing the body between its physics poses, and a dynamic body could
  // be pulled by the joint. Both are turned off for truck and trailer before the two are moved to
  // the dock.
  Body().interpolation = RigidbodyInterpolation::None;
  Body().isKinematic = true;
  level::Body(g.Trailers[kL1Trailer]).interpolation = RigidbodyInterpolation::None;
  level::SetKinematic(g.Trailers[kL1Trailer], true);
  co_await Wait(kStep);

  g.Animations[kL1YardDoor]->SetBool("Open", true);
  // Both poses are set in one go under the black cover, so the jump is not seen and the coupled
  // pair never stands apart for a step.
  level::Pose(g.Trailers[kL1Trailer], g.DestPositions[kL1DeliveryTrailerPose]);
  level::Pose(g.Players[session.truck], g.DestPositions[kL1DeliveryTruckPose]);
  ListenerOn(false);
  g.RigCamera->SetActive(false);
  g.Timelines[kL1DeliveryTimeline]->SetActive(true);
  g.LevelCamera[kL1DeliveryCamera]->SetActive(true);
  g.Vehicles[kL1DockVehicle]->SetActive(true);
  g.BlackPanel->SetActive(false);
  // The cargo goes kCut after the cover lifts, the workers appear kStep later, and the cover
  // returns after kL1DockWorkers more.
  co_await Wait(kCut);

  g.Items[kL1YardCargo]->SetActive(false);
  co_await Wait(kStep);

  g.AnimatedPersons[kL1DeliveryWorkers]->SetActive(true);
  co_await Wait(kL1DockWorkers);

  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  // Paid under the cover, before the panel with the coin texts opens, so the texts are already
  // right when it shows.
  CompletionPayment();
  g.RigCamera->SetActive(false);
  g.WalkingPopulation[kL1Walkers]->SetActive(false);
  g.Checkpoints[kL1Checkpoints]->SetActive(false);
  g.Timelines[kL1DeliveryTimeline]->SetActive(false);
  g.LevelCamera[kL1DeliveryCamera]->SetActive(false);
  g.BlackPanel->SetActive(false);
  ListenerOn(true);
  g.LoadingPanel->SetActive(true);
  co_await Wait(kLoadingCover);

  g.LoadingPanel->SetActive(false);
  g.LevelCompletePanel->SetActive(true);
}

// The trailer is dropped in the yard and the truck, dusty now, drives on alone to the wash.
Sequence TruckPlayer::L2Destination() {
  // The cover hides three changes made in order: both bodies are frozen, the trailer is detached,
  // and the two are set apart in their drop poses. The controls stay hidden from EnterL2Delivery
  // on; this sequence brings up Startengine instead.
  GamePlay& g = *TruckRef;
  g.BlackPanel->SetActive(true);
  co_await Wait(kStep);

  Body().interpolation = RigidbodyInterpolation::None;
  Body().isKinematic = true;
  level::SetKinematic(g.Trailers[kL2Trailer], true);
  level::Body(g.Trailers[kL2Trailer]).interpolation = RigidbodyInterpolation::None;
  co_await Wait(kStep);

  g.trucktrailerLightsoff();
  // Detached while both bodies are kinematic, so neither is thrown or rolls off when the coupling
  // ends.
  level::Require<VehicleTrailer>(*g.Trailers[kL2Trailer], "VehicleTrailer").Detach();
  // The paint must be kept before the swap: afterwards the renderer would hand back the dusty
  // material and WashBody could not restore the old one.
  bodyPaint_ = TruckCleantexture->sharedMaterial();
  level::SwapBodyMaterial(*TruckCleantexture, TruckDustyMat);
  VehicleCamera* camera = VehicleKit::Camera();
  const VehicleController* followed = camera ? camera->playerCar.get() : nullptr;
  // Asked after Detach, so a followed truck that has let go of its trailer gets the closer solo
  // view before the cover lifts. The same values are set again at the end without this test.
  if (camera && followed && !followed->HasTrailer()) {
    camera->TPSDistance = kSoloCameraDistance;
    camera->TPSHeight = kSoloCameraHeight;
  }
  level::Pose(g.Trailers[kL2Trailer], g.DestPositions[kL2DropTrailerPose]);
  level::Pose(g.Players[session.truck], g.DestPositions[kL2DropTruckPose]);
  g.RigCamera->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(kStep);

  g.GameSounds[kDropChime]->Play();
  // The drag is put back while the body is still kinematic and cannot move; the truck is freed
  // only after the chime's wait.
  Body().drag = kDrivingDrag;
  g.Startengine->SetActive(true);
  co_await Wait(kL2DropChime);

  Body().isKinematic = false;
  g.Arrows[kWashBayArrow]->SetActive(true);
  CompletionPayment();
  g.WalkingPopulation[kL2DropWalkers]->SetActive(true);
  if (VehicleCamera* c = VehicleKit::Camera()) {
    c->TPSHeight = kSoloCameraHeight;
    c->TPSDistance = kSoloCameraDistance;
  }
}

void TruckPlayer::WashBody() {
  // Does nothing when the body never turned dusty. Clearing bodyPaint_ below makes a second call
  // do nothing as well.
  if (!bodyPaint_ || !TruckCleantexture) return;
  level::SwapBodyMaterial(*TruckCleantexture, bodyPaint_);
  bodyPaint_.reset();
}

Sequence TruckPlayer::L3Destination() { return Delivery(3); }
Sequence TruckPlayer::L4Destination() { return Delivery(4); }
Sequence TruckPlayer::L5Destination() { return Delivery(5); }

namespace {
// The shared delivery of the third to fifth levels (index level - 3).
struct DeliveryRow {
  int trafficOff;  // before the cutscene, -1: none
  int timeline, camera;
  double cutscene;  // s
  // Two slots because the third level has two traffic groups to switch off; the loop in Delivery
  // skips each -1.
  int trafficAtEnd[2];  // -1: none
  int walkersAtEnd;
  bool rigCameraOff;
};
// Level 4 reads row 1: kL4Traffic goes off before a cutscene of 9 s and kL1Traffic after it. Level
// 3 has nothing to switch off beforehand, and its cutscene lasts 5.5 s.
constexpr DeliveryRow kDeliveries[3] = {
    {-1, kL3DeliveryTimeline, kL3DeliveryCamera, 5.5, {kL3Traffic, kL3BreakdownTraffic}, kL3Walkers, true},
    {kL4Traffic, kL4DeliveryTimeline, kL4DeliveryCamera, 9, {kL1Traffic, -1}, kL4Walkers, true},
    {kL5Traffic, kL5DeliveryTimeline, kL5DeliveryCamera, 9, {-1, -1}, kL5Walkers, false},
};
}  // namespace

// Unlike the first two deliveries, this one neither moves the truck nor makes it kinematic: the
// drag set by EnterDelivery holds it through the cutscene. The level must be 3 to 5, as the row is
// level - 3.
Sequence TruckPlayer::Delivery(int level) {
  GamePlay& g = *TruckRef;
  const DeliveryRow& row = kDeliveries[level - 3];
  g.BlackPanel->SetActive(true);
  co_await Wait(kStep);

  Body().interpolation = RigidbodyInterpolation::None;
  co_await Wait(kStep);

  g.trucktrailerLightsoff();
  if (row.trafficOff >= 0) g.Traffic[row.trafficOff]->SetActive(false);
  ListenerOn(false);
  g.RigCamera->SetActive(false);
  g.Timelines[row.timeline]->SetActive(true);
  g.LevelCamera[row.camera]->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(row.cutscene);

  // The cover returns before the groups and cameras are switched, so neither the change nor the
  // payment's wait is seen.
  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  CompletionPayment();
  if (row.rigCameraOff) g.RigCamera->SetActive(false);
  for (int t : row.trafficAtEnd)
    if (t >= 0) g.Traffic[t]->SetActive(false);
  g.WalkingPopulation[row.walkersAtEnd]->SetActive(false);
  g.Timelines[row.timeline]->SetActive(false);
  g.LevelCamera[row.camera]->SetActive(false);
  g.BlackPanel->SetActive(false);
  ListenerOn(true);
  // The loading cover goes up in the same step as the black one goes down, so the level does not
  // show between them.
  g.LoadingPanel->SetActive(true);
  co_await Wait(kLoadingCover);

  g.LoadingPanel->SetActive(false);
  g.LevelCompletePanel->SetActive(true);
}

}  // namespace truck
