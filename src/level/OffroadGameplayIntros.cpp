#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "core/Session.h"
#include "level/AdvertBreaks.h"
#include "level/OffroadGameplay.h"
#include "level/SceneSteps.h"
#include "platform/Device.h"

namespace truck {

// The intro cutscenes and their skipping, shaped as the city's (GamePlayIntros.cpp). Each
// timeline carries its own moving camera, so a hand-over only switches the timeline off. The
// set-up activates the first level's timeline; the later intros activate theirs as they start.

namespace {
// Intro timings, s of game time.
constexpr double kL1SkipShown = 8;  // the skip buttons appear
constexpr double kL1Cutscene = 50;  // then the cutscene runs on to the cut
constexpr double kL2Cutscene = 15;
constexpr double kL3Cutscene = 11.5;
constexpr double kL4Cutscene = 11.55;
constexpr double kL5Cutscene = 8.5;
constexpr double kBlackCut = 2;  // the screen stays black before the hand-over

constexpr double kSkipAdvertDelay = 3;  // s from the advert skip's tap to the skip
constexpr double kSkipWaitDelay = 2;    // s from the wait skip's tap to the skip

constexpr float kFirstLevelTorque = 280;  // N·m: the first track is climbed gently
// The third level's fixed truck is longer than the garage's: the camera stands further back.
constexpr float kFixedTruckDistance = 16;  // m
constexpr float kFixedTruckHeight = 6.5f;  // m
constexpr float kFixedTruckPitch = 0;      // degrees

constexpr int kFirstLevel = 0;
constexpr int kFullScreenSlot = 0;
const level::LevelSwitches kSkipSwitches = {&AdsRemoteCheck::CanShowInterstitialSkipOffroadLevel1,
                                            nullptr, nullptr, nullptr,
                                            &AdsRemoteCheck::CanShowInterstitialSkipOffroadLevel5};
}  // namespace

void OffroadGameplay::HandOver(const Ref<GameObject>& timeline, const Ref<GameObject>& arrow,
                               bool cutscenePanel) {
  RigCamera->SetActive(true);
  timeline->SetActive(false);
  if (cutscenePanel) Cutscenepanel->SetActive(false);
  level::EnableListener(TAudiolistener[Truck()]);
  BlackPanel->SetActive(false);
  Startengine->SetActive(true);
  arrow->SetActive(true);
}

Sequence OffroadGameplay::Level1() {
  co_await Wait(kL1SkipShown);
  skipBTNAd->SetActive(true);
  SkipinFewSeconds->SetActive(true);
  co_await Wait(kL1Cutscene);
  BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  skipBTNAd->SetActive(false);
  SkipinFewSeconds->SetActive(false);
  HandOver(Timelines[0], Arrows[0], true);
  Checkpoints[0]->SetActive(true);
  TruckPlayer->engineTorque = kFirstLevelTorque;
  Items[0]->SetActive(true);
  Traffic[0]->SetActive(true);
}

Sequence OffroadGameplay::Level2() {
  Timelines[2]->SetActive(true);
  co_await Wait(kL2Cutscene);
  BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  HandOver(Timelines[2], Arrows[1], true);
  level::SetKinematic(Trailers[1], true);
}

// The fixed truck's hand-over: its own listener and camera distance, and its kit controller
// only now, so it cannot be driven during the cutscene.
Sequence OffroadGameplay::Level3() {
  Timelines[5]->SetActive(true);
  co_await Wait(kL3Cutscene);
  BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  RigCamera->SetActive(true);
  VehicleCamera& camera = level::KitCamera(RigCamera);
  camera.TPSDistance = kFixedTruckDistance;
  camera.TPSHeight = kFixedTruckHeight;
  camera.TPSPitchAngle = kFixedTruckPitch;
  level::Require<VehicleController>(*TruckPlayer2, "VehicleController").SetEnabled(true);
  Timelines[5]->SetActive(false);
  Cutscenepanel->SetActive(false);
  level::EnableListener(T2Audiolistener);
  BlackPanel->SetActive(false);
  Startengine->SetActive(true);
  Arrows[3]->SetActive(true);
  Traffic[2]->SetActive(true);
}

Sequence OffroadGameplay::Level4() {
  Timelines[7]->SetActive(true);
  co_await Wait(kL4Cutscene);
  BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  RigCamera->SetActive(true);
  Items[2]->SetActive(true);
  HandOver(Timelines[7], Arrows[4], true);
  level::SetKinematic(Trailers[2], true);
  Traffic[3]->SetActive(true);
}

Sequence OffroadGameplay::Level5() {
  Timelines[9]->SetActive(true);
  co_await Wait(kL5Cutscene);
  BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  RigCamera->SetActive(true);
  Items[3]->SetActive(true);
  HandOver(Timelines[9], Arrows[6], false);
  Traffic[4]->SetActive(true);
  level::SetKinematic(Trailers[3], true);
}

void OffroadGameplay::SetSkipButtonsInteractable(bool on) {
  level::SetInteractable(skipBTNAd, on);
  level::SetInteractable(SkipinFewSeconds, on);
}

// Both buttons go dead at once, so the wait skip cannot run a second skip meanwhile.
void OffroadGameplay::SkipScene() {
  SetSkipButtonsInteractable(false);
  Invoke("Skip_Interstitial", kSkipAdvertDelay);
}

// The advert is asked for without waiting on it: a skip with a connection always happens.
void OffroadGameplay::Skip_Interstitial() {
  const int level = session.offroadLevel;
  if (Device::IsInternetReachable()) {
    level::AdvertGate(level, kSkipSwitches);
    Skip();
  }
  if (Device::InternetReachability() == NetworkReachability::NotReachable) {
    noInternetPanel->SetActive(true);
    SetSkipButtonsInteractable(true);
  }
}

void OffroadGameplay::Skip_infewSeconds() {
  level::SetInteractable(SkipinFewSeconds, false);
  StartSequence(SkipFewSeconds());
}

Sequence OffroadGameplay::SkipFewSeconds() {
  co_await Wait(kSkipWaitDelay);
  Skip();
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
    skipBTNAd->SetActive(false);
    SkipinFewSeconds->SetActive(false);
    level::Pose(Players[truck], LevelPosition[0]);
    level::Pose(Trailers[0], TrailerPosition[0]);
    Trailers[0]->SetActive(true);
    Timelines[0]->SetActive(false);
    AudioListener::SetVolume(1);
    BlackPanel->SetActive(false);
    RigCamera->SetActive(true);
    Cutscenepanel->SetActive(false);
    level::EnableListener(TAudiolistener[truck]);
    Startengine->SetActive(true);
    Arrows[0]->SetActive(true);
    Checkpoints[0]->SetActive(true);
    level::Require<VehicleController>(*Players[truck], "VehicleController").engineTorque =
        kFirstLevelTorque;
    Items[0]->SetActive(true);
    Traffic[0]->SetActive(true);
  });
}

void OffroadGameplay::RegisterIntros(ClassBuilder<OffroadGameplay>& c) {
  c.Op("SkipScene", &OffroadGameplay::SkipScene);
  c.Op("Skip_Interstitial", &OffroadGameplay::Skip_Interstitial);
  c.Op("Skip_infewSeconds", &OffroadGameplay::Skip_infewSeconds);
  c.Op("Skip", &OffroadGameplay::Skip);
  c.Op("skippi", &OffroadGameplay::skippi);
}

}  // namespace truck
