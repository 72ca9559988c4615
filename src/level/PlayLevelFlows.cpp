#include "ads/AdsController.h"
#include "core/Session.h"
#include "level/AdvertBreaks.h"
#include "level/PlayLevel.h"
#include "level/PlayScenePaths.h"
#include "level/SceneSteps.h"
#include "platform/Audio.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace truck {

// The end flows and advert breaks. Each flow covers the screen with the loading panel, lets the
// facade load fresh adverts, waits, passes its advert gate and then loads a scene (or, for
// pause, opens the pause menu). Only one flow runs at a time: a second tap while one is under
// way (a double tap, pause during the next-level wait) is ignored, so there is never a second
// scene load or a level number counted twice.

using namespace level::flow;

void PlayLevel::HoldTrucks(float drag) { level::Body(Players[Truck()]).drag = drag; }

void PlayLevel::pause() {
  if (FlowUnderWay() || PausePanel->activeSelf()) return;
  HoldTrucks(kHoldDrag);
  LoadingPanel->SetActive(true);
  volumeAtPause_ = AudioListener::volume();
  AudioListener::SetVolume(0);
  GameSounds[playscene::kPauseSilencedSound]->SetEnabled(false);
  flow_ = StartSequence(PauseLevel());
}

Sequence PlayLevel::PauseLevel() {
  co_await Wait(kPauseBeforeRequest);
  RequestInterstitials();
  co_await Wait(kPauseBeforeAdvert);
  PauseLevelInterstitials();
  LoadingPanel->SetActive(false);
  PausePanel->SetActive(true);
}

// The volume comes back to where the player had it when pausing (the volume bar still shows
// that level), not to one step above the pause's silence.
void PlayLevel::Resume() {
  if (!PausePanel->activeSelf()) return;
  if (AdsController::Instance) AdsController::Instance->HideBannerAd_Admob(kPauseBanner);
  HoldTrucks(kReleaseDrag);
  PausePanel->SetActive(false);
  AudioListener::SetVolume(volumeAtPause_);
  GameSounds[playscene::kPauseSilencedSound]->SetEnabled(true);
}

void PlayLevel::RestartLevel() {
  if (FlowUnderWay()) return;
  Time::SetTimeScale(1);
  PausePanel->SetActive(false);
  LevelCompletePanel->SetActive(false);
  LoadingPanel->SetActive(true);
  flow_ = StartSequence(RestartGame());
}

Sequence PlayLevel::RestartGame() {
  co_await Wait(kLeaveBeforeRequest);
  RequestInterstitials();
  co_await Wait(kLeaveBeforeAdvert);
  RestartLevelInterstitials();
  co_await Wait(kLeaveBeforeLoad);
  level::ReloadActiveScene();
}

void PlayLevel::home() {
  if (FlowUnderWay()) return;
  Time::SetTimeScale(1);
  LoadingPanel->SetActive(true);
  flow_ = StartSequence(Loadhome());
}

Sequence PlayLevel::Loadhome() {
  co_await Wait(kLeaveBeforeRequest);
  RequestInterstitials();
  co_await Wait(kLeaveBeforeAdvert);
  HomeButtonInterstitials();
  co_await Wait(kLeaveBeforeLoad);
  SceneManager::LoadScene("MainMenu");
}

void PlayLevel::NextLevel() {
  if (FlowUnderWay()) return;
  ++*mode_.level;
  flow_ = StartSequence(LevelNumber() <= kLastLevel ? nextbutton() : main());
  LevelCompletePanel->SetActive(false);
}

Sequence PlayLevel::nextbutton() {
  RequestInterstitials();
  LoadingPanel->SetActive(true);
  co_await Wait(kNextBeforeAdvert);
  NextInterstitialLevel();
  co_await Wait(kNextBeforeLoad);
  SceneManager::LoadScene(mode_.scene);
}

// After the fifth level: back to the menu.
Sequence PlayLevel::main() {
  RequestInterstitials();
  EndOfMode();
  LoadingPanel->SetActive(true);
  co_await Wait(kNextBeforeAdvert);
  NextInterstitialLevel();
  co_await Wait(kNextBeforeLoad);
  SceneManager::LoadScene("MainMenu");
}

void PlayLevel::RequestInterstitials() { level::RequestAdverts(); }

// The gate runs after NextLevel has counted on, so it asks the switch of the level about to be
// played; after the fifth level there is none.
void PlayLevel::NextInterstitialLevel() { level::AdvertGate(LevelNumber(), mode_.next); }
void PlayLevel::HomeButtonInterstitials() { level::AdvertGate(LevelNumber(), mode_.home); }
void PlayLevel::RestartLevelInterstitials() { level::AdvertGate(LevelNumber(), mode_.restart); }
void PlayLevel::PauseLevelInterstitials() { level::AdvertGate(LevelNumber(), mode_.pause); }
void PlayLevel::FailLevelInterstitials() { level::AdvertGate(LevelNumber(), mode_.fail); }

}  // namespace truck
