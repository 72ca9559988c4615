#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "level/AdvertBreaks.h"
#include "level/GamePlay.h"
#include "level/SceneSteps.h"
#include "platform/Audio.h"
#include "platform/PrefsStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace truck {

// The end flows and advert breaks. Each flow covers the screen with the loading panel, lets the
// facade load fresh adverts, waits, passes its advert gate and then loads a scene (or, for
// pause, opens the pause menu). Only one flow runs at a time: a second tap while one is under
// way (a double tap, pause during the next-level wait) is ignored, so there is never a second
// scene load or a level number counted twice.

using namespace level::flow;

namespace {
const level::LevelSwitches kNextSwitches = {&AdsRemoteCheck::CanShowInterstitialCompleteLevel1,
                                            &AdsRemoteCheck::CanShowInterstitialCompleteLevel2,
                                            &AdsRemoteCheck::CanShowInterstitialCompleteLevel3,
                                            &AdsRemoteCheck::CanShowInterstitialCompleteLevel4,
                                            &AdsRemoteCheck::CanShowInterstitialCompleteLevel5};
const level::LevelSwitches kHomeSwitches = {
    &AdsRemoteCheck::CanShowInterstitialHomeLevel1, &AdsRemoteCheck::CanShowInterstitialHomeLevel2,
    &AdsRemoteCheck::CanShowInterstitialHomeLevel3, &AdsRemoteCheck::CanShowInterstitialHomeLevel4,
    &AdsRemoteCheck::CanShowInterstitialHomeLevel5};
const level::LevelSwitches kRestartSwitches = {&AdsRemoteCheck::CanShowInterstitialRestartLevel1,
                                               &AdsRemoteCheck::CanShowInterstitialRestartLevel2,
                                               &AdsRemoteCheck::CanShowInterstitialRestartLevel3,
                                               &AdsRemoteCheck::CanShowInterstitialRestartLevel4,
                                               &AdsRemoteCheck::CanShowInterstitialRestartLevel5};
const level::LevelSwitches kPauseSwitches = {&AdsRemoteCheck::CanShowInterstitialPauseLevel1,
                                             &AdsRemoteCheck::CanShowInterstitialPauseLevel2,
                                             &AdsRemoteCheck::CanShowInterstitialPauseLevel3,
                                             &AdsRemoteCheck::CanShowInterstitialPauseLevel4,
                                             &AdsRemoteCheck::CanShowInterstitialPauseLevel5};
const level::LevelSwitches kFailSwitches = {
    &AdsRemoteCheck::CanShowInterstitialFailLevel1, &AdsRemoteCheck::CanShowInterstitialFailLevel2,
    &AdsRemoteCheck::CanShowInterstitialFailLevel3, &AdsRemoteCheck::CanShowInterstitialFailLevel4,
    &AdsRemoteCheck::CanShowInterstitialFailLevel5};
}  // namespace

void GamePlay::pause() {
  if (FlowUnderWay() || PausePanel->activeSelf()) return;
  level::Body(Players[Truck()]).drag = kHoldDrag;
  LoadingPanel->SetActive(true);
  volumeAtPause_ = AudioListener::volume();
  AudioListener::SetVolume(0);
  GameSounds[2]->SetEnabled(false);
  flow_ = StartSequence(PauseLevel());
}

Sequence GamePlay::PauseLevel() {
  co_await Wait(kPauseBeforeRequest);
  RequestInterstitials();
  co_await Wait(kPauseBeforeAdvert);
  PauseLevelInterstitials();
  LoadingPanel->SetActive(false);
  PausePanel->SetActive(true);
}

// The volume comes back to where the player had it when pausing (the volume bar still shows
// that level), not to one step above the pause's silence.
void GamePlay::Resume() {
  if (!PausePanel->activeSelf()) return;
  if (AdsController::Instance) AdsController::Instance->HideBannerAd_Admob(kPauseBanner);
  level::Body(Players[Truck()]).drag = kReleaseDrag;
  PausePanel->SetActive(false);
  AudioListener::SetVolume(volumeAtPause_);
  GameSounds[2]->SetEnabled(true);
}

void GamePlay::RestartLevel() {
  if (FlowUnderWay()) return;
  Time::SetTimeScale(1);
  PausePanel->SetActive(false);
  LevelCompletePanel->SetActive(false);
  LoadingPanel->SetActive(true);
  flow_ = StartSequence(RestartGame());
}

Sequence GamePlay::RestartGame() {
  co_await Wait(kLeaveBeforeRequest);
  RequestInterstitials();
  co_await Wait(kLeaveBeforeAdvert);
  RestartLevelInterstitials();
  co_await Wait(kLeaveBeforeLoad);
  level::ReloadActiveScene();
}

void GamePlay::home() {
  if (FlowUnderWay()) return;
  Time::SetTimeScale(1);
  LoadingPanel->SetActive(true);
  flow_ = StartSequence(Loadhome());
}

Sequence GamePlay::Loadhome() {
  co_await Wait(kLeaveBeforeRequest);
  RequestInterstitials();
  co_await Wait(kLeaveBeforeAdvert);
  HomeButtonInterstitials();
  co_await Wait(kLeaveBeforeLoad);
  SceneManager::LoadScene("MainMenu");
}

void GamePlay::NextLevel() {
  if (FlowUnderWay()) return;
  ++session.cityLevel;
  flow_ = StartSequence(session.cityLevel <= kLastLevel ? nextbutton() : main());
  LevelCompletePanel->SetActive(false);
}

Sequence GamePlay::nextbutton() {
  RequestInterstitials();
  LoadingPanel->SetActive(true);
  co_await Wait(kNextBeforeAdvert);
  NextInterstitialLevel();
  co_await Wait(kNextBeforeLoad);
  SceneManager::LoadScene("GamePlay");
}

// After the fifth level: the menu opens its mode panel once, with the offroad mode unlocked.
Sequence GamePlay::main() {
  RequestInterstitials();
  PrefsStore::SetInt(keys::OpenModesOnMenu, 1);
  PrefsStore::SetInt(keys::Modes, 1);
  LoadingPanel->SetActive(true);
  co_await Wait(kNextBeforeAdvert);
  NextInterstitialLevel();
  co_await Wait(kNextBeforeLoad);
  SceneManager::LoadScene("MainMenu");
}

void GamePlay::RequestInterstitials() { level::RequestAdverts(); }

// The gate runs after NextLevel has counted on, so it asks the switch of the level about to be
// played; after the fifth level there is none.
void GamePlay::NextInterstitialLevel() { level::AdvertGate(session.cityLevel, kNextSwitches); }
void GamePlay::HomeButtonInterstitials() { level::AdvertGate(session.cityLevel, kHomeSwitches); }
void GamePlay::RestartLevelInterstitials() {
  level::AdvertGate(session.cityLevel, kRestartSwitches);
}
void GamePlay::PauseLevelInterstitials() { level::AdvertGate(session.cityLevel, kPauseSwitches); }
void GamePlay::FailLevelInterstitials() { level::AdvertGate(session.cityLevel, kFailSwitches); }

void GamePlay::RegisterFlows(ClassBuilder<GamePlay>& c) {
  c.Op("pause", &GamePlay::pause);
  c.Op("Resume", &GamePlay::Resume);
  c.Op("RestartLevel", &GamePlay::RestartLevel);
  c.Op("home", &GamePlay::home);
  c.Op("NextLevel", &GamePlay::NextLevel);
  c.Op("RequestInterstitials", &GamePlay::RequestInterstitials);
  c.Op("NextInterstitialLevel", &GamePlay::NextInterstitialLevel);
  c.Op("HomeButtonInterstitials", &GamePlay::HomeButtonInterstitials);
  c.Op("RestartLevelInterstitials", &GamePlay::RestartLevelInterstitials);
  c.Op("PauseLevelInterstitials", &GamePlay::PauseLevelInterstitials);
  c.Op("FailLevelInterstitials", &GamePlay::FailLevelInterstitials);
}

}  // namespace truck
