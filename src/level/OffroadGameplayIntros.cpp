#include "ads/AdPlacements.h"
#include "ads/AdsController.h"
#include "core/Session.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "level/OffroadSceneSlots.h"
#include "level/SceneSteps.h"
#include "platform/Device.h"

namespace truck {

// Offroad's intro cutscenes (PlayLevelIntros.cpp has their common steps) and what a skip
// leaves behind. Each timeline carries its own moving camera, so a hand-over only switches the
// timeline off. The set-up activates the first level's timeline; the later intros activate
// theirs as they start.

using namespace offroadscene;

namespace {
// Intro timings, s of game time.
constexpr double kL1SkipShown = 8;  // the skip buttons appear
constexpr double kL1Cutscene = 50;  // then the cutscene runs on to the cut
constexpr double kL2Cutscene = 15;
constexpr double kL3Cutscene = 11.5;
constexpr double kL4Cutscene = 11.55;
constexpr double kL5Cutscene = 8.5;

constexpr float kFirstLevelTorque = 280;  // N·m: the first track is climbed gently
// The third level's fixed truck is longer than the garage's: the camera stands further back.
constexpr float kFixedTruckDistance = 16;  // m
constexpr float kFixedTruckHeight = 6.5f;  // m
constexpr float kFixedTruckPitch = 0;      // degrees

constexpr int kFirstLevel = 0;
constexpr int kFullScreenSlot = 0;
}  // namespace

Sequence OffroadGameplay::Level1() {
  co_await SkippableIntro(kL1SkipShown, kL1Cutscene);
  HandOver(Timelines[kL1IntroTimeline], nullptr, Arrows[kL1DeliveryArrow], true);
  Checkpoints[kL1Checkpoints]->SetActive(true);
  TruckPlayer->engineTorque = kFirstLevelTorque;
  Items[kL1Load]->SetActive(true);
  Traffic[kL1Traffic]->SetActive(true);
}

Sequence OffroadGameplay::Level2() {
  Timelines[kL2IntroTimeline]->SetActive(true);
  co_await CutToBlack(kL2Cutscene);
  HandOver(Timelines[kL2IntroTimeline], nullptr, Arrows[kL2TrailerArrow], true);
  level::SetKinematic(Trailers[kL2Trailer], true);
}

// The fixed truck's hand-over: its own listener and camera distance, and its kit controller
// only now, so it cannot be driven during the cutscene.
Sequence OffroadGameplay::Level3() {
  Timelines[kL3IntroTimeline]->SetActive(true);
  co_await CutToBlack(kL3Cutscene);
  RigCamera->SetActive(true);
  VehicleCamera& camera = level::KitCamera(RigCamera);
  camera.TPSDistance = kFixedTruckDistance;
  camera.TPSHeight = kFixedTruckHeight;
  camera.TPSPitchAngle = kFixedTruckPitch;
  level::Require<VehicleController>(*TruckPlayer2, "VehicleController").SetEnabled(true);
  Timelines[kL3IntroTimeline]->SetActive(false);
  Cutscenepanel->SetActive(false);
  level::EnableListener(T2Audiolistener);
  BlackPanel->SetActive(false);
  Startengine->SetActive(true);
  Arrows[kL3DeliveryArrow]->SetActive(true);
  Traffic[kL3Traffic]->SetActive(true);
}

Sequence OffroadGameplay::Level4() {
  Timelines[kL4IntroTimeline]->SetActive(true);
  co_await CutToBlack(kL4Cutscene);
  RigCamera->SetActive(true);
  Items[kL4Load]->SetActive(true);
  HandOver(Timelines[kL4IntroTimeline], nullptr, Arrows[kL4TrailerArrow], true);
  level::SetKinematic(Trailers[kL4Trailer], true);
  Traffic[kL4Traffic]->SetActive(true);
}

Sequence OffroadGameplay::Level5() {
  Timelines[kL5IntroTimeline]->SetActive(true);
  co_await CutToBlack(kL5Cutscene);
  RigCamera->SetActive(true);
  Items[kL5Load]->SetActive(true);
  HandOver(Timelines[kL5IntroTimeline], nullptr, Arrows[kL5TrailerArrow], false);
  Traffic[kL5Traffic]->SetActive(true);
  level::SetKinematic(Trailers[kL5Trailer], true);
}

// An advert and the skip, without a placement switch.
void OffroadGameplay::skippi() {
  if (Device::IsInternetReachable() && AdsController::Instance) {
    AdPlacements::Label("offroad skip without a switch");
    AdsController::Instance->ShowInterstitialAd_Admob(kFullScreenSlot);
    Skip();
  }
  if (Device::InternetReachability() == NetworkReachability::NotReachable)
    noInternetPanel->SetActive(true);
}

// Only the first level's intro can be skipped; a missing object ends the skip where it got to.
void OffroadGameplay::Skip() {
  if (session.offroadLevel != kFirstLevel) return;
  Guarded([&] {
    const int truck = session.truck;
    StopAllSequences();
    ShowSkipButtons(false);
    level::Pose(Players[truck], LevelPosition[kL1StartPose]);
    level::Pose(Trailers[kL1Trailer], TrailerPosition[kL1TrailerStart]);
    Trailers[kL1Trailer]->SetActive(true);
    Timelines[kL1IntroTimeline]->SetActive(false);
    AudioListener::SetVolume(1);
    BlackPanel->SetActive(false);
    RigCamera->SetActive(true);
    Cutscenepanel->SetActive(false);
    level::EnableListener(TAudiolistener[truck]);
    Startengine->SetActive(true);
    Arrows[kL1DeliveryArrow]->SetActive(true);
    Checkpoints[kL1Checkpoints]->SetActive(true);
    level::Require<VehicleController>(*Players[truck], "VehicleController").engineTorque =
        kFirstLevelTorque;
    Items[kL1Load]->SetActive(true);
    Traffic[kL1Traffic]->SetActive(true);
  });
}

}  // namespace truck
