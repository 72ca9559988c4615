// The five deliveries and the payment they make. Each cuts under the black cover to its
// cutscene, pays, and (but for the second level, which goes on to the wash) opens the
// level-complete panel behind the loading cover.
#include <string>

#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "missions/TruckPlayer.h"
#include "missions/TruckPlayerSettings.h"
#include "platform/Physics.h"
#include "platform/PrefsStore.h"
#include "platform/VehicleKit.h"

namespace truck {

using namespace missions;

// No save here: the store is saved when the level is left or the application pauses.
void TruckPlayer::CompletionPayment() {
  PrefsStore::SetInt(keys::CityLevel(session.cityLevel), 1);
  PrefsStore::SetInt(keys::LevelCash, kCompletionReward);
  PrefsStore::SetInt(keys::TotalCash, PrefsStore::GetInt(keys::TotalCash, 0) + kCompletionReward);
  TotalScore->SetText(std::to_string(PrefsStore::GetInt(keys::TotalCash, 0)));
  LevelScore->SetText(std::to_string(PrefsStore::GetInt(keys::TotalCash, 0)));
}

Sequence TruckPlayer::L1Destination() {
  GamePlay& g = *TruckRef;
  g.BlackPanel->SetActive(true);
  co_await Wait(kStep);

  g.trucktrailerLightsoff();
  Body().interpolation = RigidbodyInterpolation::None;
  Body().isKinematic = true;
  level::Body(g.Trailers[0]).interpolation = RigidbodyInterpolation::None;
  level::SetKinematic(g.Trailers[0], true);
  co_await Wait(kStep);

  g.Animations[3]->SetBool("Open", true);
  level::Pose(g.Trailers[0], g.DestPositions[1]);
  level::Pose(g.Players[session.truck], g.DestPositions[0]);
  ListenerOn(false);
  g.RigCamera->SetActive(false);
  g.Timelines[2]->SetActive(true);
  g.LevelCamera[2]->SetActive(true);
  g.Vehicles[0]->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(kCut);

  g.Items[0]->SetActive(false);
  co_await Wait(kStep);

  g.AnimatedPersons[1]->SetActive(true);
  co_await Wait(kL1DockWorkers);

  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  CompletionPayment();
  g.RigCamera->SetActive(false);
  g.WalkingPopulation[0]->SetActive(false);
  g.Checkpoints[0]->SetActive(false);
  g.Timelines[2]->SetActive(false);
  g.LevelCamera[2]->SetActive(false);
  g.BlackPanel->SetActive(false);
  ListenerOn(true);
  g.LoadingPanel->SetActive(true);
  co_await Wait(kLoadingCover);

  g.LoadingPanel->SetActive(false);
  g.LevelCompletePanel->SetActive(true);
}

// The trailer is dropped in the yard and the truck, dusty now, drives on alone to the wash.
Sequence TruckPlayer::L2Destination() {
  GamePlay& g = *TruckRef;
  g.BlackPanel->SetActive(true);
  co_await Wait(kStep);

  Body().interpolation = RigidbodyInterpolation::None;
  Body().isKinematic = true;
  level::SetKinematic(g.Trailers[1], true);
  level::Body(g.Trailers[1]).interpolation = RigidbodyInterpolation::None;
  co_await Wait(kStep);

  g.trucktrailerLightsoff();
  level::Require<VehicleTrailer>(*g.Trailers[1], "VehicleTrailer").Detach();
  bodyPaint_ = TruckCleantexture->sharedMaterial();
  level::SwapBodyMaterial(*TruckCleantexture, TruckDustyMat);
  VehicleCamera* camera = VehicleKit::Camera();
  const VehicleController* followed = camera ? camera->playerCar.get() : nullptr;
  if (camera && followed && !followed->HasTrailer()) {
    camera->TPSDistance = kSoloCameraDistance;
    camera->TPSHeight = kSoloCameraHeight;
  }
  level::Pose(g.Trailers[1], g.DestPositions[3]);
  level::Pose(g.Players[session.truck], g.DestPositions[4]);
  g.RigCamera->SetActive(true);
  g.BlackPanel->SetActive(false);
  co_await Wait(kStep);

  g.GameSounds[0]->Play();
  Body().drag = kDrivingDrag;
  g.Startengine->SetActive(true);
  co_await Wait(kL2DropChime);

  Body().isKinematic = false;
  g.Arrows[4]->SetActive(true);
  CompletionPayment();
  g.WalkingPopulation[3]->SetActive(true);
  if (VehicleCamera* c = VehicleKit::Camera()) {
    c->TPSHeight = kSoloCameraHeight;
    c->TPSDistance = kSoloCameraDistance;
  }
}

void TruckPlayer::WashBody() {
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
  int groupsOff[3]; // Traffic, Traffic, WalkingPopulation at the end; -1: none
  bool rigCameraOff;
};
constexpr DeliveryRow kDeliveries[3] = {
    {-1, 8, 9, 5.5, {2, 3, 4}, true},
    {4, 10, 11, 9, {0, -1, 5}, true},
    {5, 13, 16, 9, {-1, -1, 7}, false},
};
}  // namespace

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

  g.BlackPanel->SetActive(true);
  co_await Wait(kCut);

  CompletionPayment();
  if (row.rigCameraOff) g.RigCamera->SetActive(false);
  for (int i = 0; i < 2; ++i)
    if (row.groupsOff[i] >= 0) g.Traffic[row.groupsOff[i]]->SetActive(false);
  if (row.groupsOff[2] >= 0) g.WalkingPopulation[row.groupsOff[2]]->SetActive(false);
  g.Timelines[row.timeline]->SetActive(false);
  g.LevelCamera[row.camera]->SetActive(false);
  g.BlackPanel->SetActive(false);
  ListenerOn(true);
  g.LoadingPanel->SetActive(true);
  co_await Wait(kLoadingCover);

  g.LoadingPanel->SetActive(false);
  g.LevelCompletePanel->SetActive(true);
}

}  // namespace truck
