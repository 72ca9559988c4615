/*
 * Runs what happens when the player pauses, resumes, restarts, goes home or moves on to the next
 * offroad level. Each button method except Resume first tests for a flow under way, sets the
 * panels, then starts a timed sequence kept in `flow_`. The sequence requests adverts, waits,
 * passes the advert gate for that button and ends by opening the pause panel or loading a scene.
 * `session.offroadLevel`, zero-based, links it all: it picks the advert switch, and the loaded
 * play scene reads it to choose the level.
 */
#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "core/Session.h"
#include "level/AdvertBreaks.h"
#include "level/OffroadGameplay.h"
#include "level/SceneSteps.h"
#include "platform/Audio.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace truck {

// The end flows and advert breaks, shaped as the city's (GamePlayFlows.cpp, which tells the
// common rules). Offroad differences: pause holds the third level's fixed truck too, and the end
// of the fifth level stores nothing.

using namespace level::flow;

namespace {
// The order of the entries matters in all five tables: the gate gets the table together with the
// zero-based `session.offroadLevel`, so level number 2 belongs with the Level3 switch.
const level::LevelSwitches kNextSwitches = {&AdsRemoteCheck::CanShowInterstitialNextOffroadLevel1,
                                            &AdsRemoteCheck::CanShowInterstitialNextOffroadLevel2,
                                            &AdsRemoteCheck::CanShowInterstitialNextOffroadLevel3,
                                            &AdsRemoteCheck::CanShowInterstitialNextOffroadLevel4,
                                            &AdsRemoteCheck::CanShowInterstitialNextOffroadLevel5};
const level::LevelSwitches kHomeSwitches = {&AdsRemoteCheck::CanShowInterstitialHomeOffroadLevel1,
                                            &AdsRemoteCheck::CanShowInterstitialHomeOffroadLevel2,
                                            &AdsRemoteCheck::CanShowInterstitialHomeOffroadLevel3,
                                            &AdsRemoteCheck::CanShowInterstitialHomeOffroadLevel4,
                                            &AdsRemoteCheck::CanShowInterstitialHomeOffroadLevel5};
const level::LevelSwitches kRestartSwitches = {
    &AdsRemoteCheck::CanShowInterstitialRestartOffroadLevel1,
    &AdsRemoteCheck::CanShowInterstitialRestartOffroadLevel2,
    &AdsRemoteCheck::CanShowInterstitialRestartOffroadLevel3,
    &AdsRemoteCheck::CanShowInterstitialRestartOffroadLevel4,
    &AdsRemoteCheck::CanShowInterstitialRestartOffroadLevel5};
const level::LevelSwitches kPauseSwitches = {
    &AdsRemoteCheck::CanShowInterstitialPauseOffroadLevel1,
    &AdsRemoteCheck::CanShowInterstitialPauseOffroadLevel2,
    &AdsRemoteCheck::CanShowInterstitialPauseOffroadLevel3,
    &AdsRemoteCheck::CanShowInterstitialPauseOffroadLevel4,
    &AdsRemoteCheck::CanShowInterstitialPauseOffroadLevel5};
const level::LevelSwitches kFailSwitches = {&AdsRemoteCheck::CanShowInterstitialFailOffroadLevel1,
                                            &AdsRemoteCheck::CanShowInterstitialFailOffroadLevel2,
                                            &AdsRemoteCheck::CanShowInterstitialFailOffroadLevel3,
                                            &AdsRemoteCheck::CanShowInterstitialFailOffroadLevel4,
                                            &AdsRemoteCheck::CanShowInterstitialFailOffroadLevel5};
}  // namespace

void OffroadGameplay::pause() {
  // Two tests are needed: the first covers the wait behind the loading panel, the second the time
  // after the pause panel has opened. A second pause in either would save the muted volume 0 as
  // the one to restore.
  if (FlowUnderWay() || PausePanel->activeSelf()) return;
  level::Body(Players[Truck()]).drag = kHoldDrag;
  level::Body(TruckPlayer2).drag = kHoldDrag;
  LoadingPanel->SetActive(true);
  // Read before the mute on the next line, or Resume would bring back silence.
  volumeAtPause_ = AudioListener::volume();
  AudioListener::SetVolume(0);
  // Resume must enable this same slot again; both places write the index out as a number.
  GameSounds[2]->SetEnabled(false);
  flow_ = StartSequence(PauseLevel());
}

Sequence OffroadGameplay::PauseLevel() {
  co_await Wait(kPauseBeforeRequest);
  RequestInterstitials();
  co_await Wait(kPauseBeforeAdvert);
  // The gate runs while the loading panel still covers the game. Resume does nothing until the
  // pause panel opens two steps later.
  PauseLevelInterstitials();
  LoadingPanel->SetActive(false);
  PausePanel->SetActive(true);
}

// The volume comes back to where the player had it when pausing, as the volume bar shows it.
void OffroadGameplay::Resume() {
  // Without an open pause panel, `volumeAtPause_` need not hold a current value, so nothing may be
  // restored from it.
  if (!PausePanel->activeSelf()) return;
  level::Body(Players[Truck()]).drag = kReleaseDrag;
  level::Body(TruckPlayer2).drag = kReleaseDrag;
  if (AdsController::Instance) AdsController::Instance->HideBannerAd_Admob(kPauseBanner);
  PausePanel->SetActive(false);
  AudioListener::SetVolume(volumeAtPause_);
  GameSounds[2]->SetEnabled(true);
}

// Closes both panels, so it serves a restart from the pause panel and from the level-complete
// panel alike. The volume is not restored here; the set-up of the reloaded scene sets it to 1.
void OffroadGameplay::RestartLevel() {
  if (FlowUnderWay()) return;
  Time::SetTimeScale(1);
  PausePanel->SetActive(false);
  LevelCompletePanel->SetActive(false);
  LoadingPanel->SetActive(true);
  flow_ = StartSequence(RestartGame());
}

Sequence OffroadGameplay::RestartGame() {
  co_await Wait(kLeaveBeforeRequest);
  // Requested one wait ahead of the gate, which gives an advert time to load.
  RequestInterstitials();
  co_await Wait(kLeaveBeforeAdvert);
  RestartLevelInterstitials();
  co_await Wait(kLeaveBeforeLoad);
  // `session.offroadLevel` has not changed, so the reloaded scene sets up the same level again.
  level::ReloadActiveScene();
}

void OffroadGameplay::home() {
  if (FlowUnderWay()) return;
  Time::SetTimeScale(1);
  LoadingPanel->SetActive(true);
  flow_ = StartSequence(Loadhome());
}

Sequence OffroadGameplay::Loadhome() {
  co_await Wait(kLeaveBeforeRequest);
  RequestInterstitials();
  co_await Wait(kLeaveBeforeAdvert);
  HomeButtonInterstitials();
  co_await Wait(kLeaveBeforeLoad);
  SceneManager::LoadScene("MainMenu");
}

void OffroadGameplay::NextLevel() {
  // The test must come before the count: a second press during the flow would otherwise skip a
  // level.
  if (FlowUnderWay()) return;
  ++session.offroadLevel;
  // Counted first, then compared. Finishing the fourth level turns 3 into 4 and starts
  // `nextbutton`; finishing the fifth turns 4 into 5, which has no level, and starts `main`.
  flow_ = StartSequence(session.offroadLevel <= kLastLevel ? nextbutton() : main());
  LevelCompletePanel->SetActive(false);
}

// The request goes out at once here, without the leading wait that the restart and home sequences
// have. The scene loaded at the end is the same one for every offroad level; the number already
// raised by NextLevel tells it which to set up.
Sequence OffroadGameplay::nextbutton() {
  RequestInterstitials();
  LoadingPanel->SetActive(true);
  co_await Wait(kNextBeforeAdvert);
  NextInterstitialLevel();
  co_await Wait(kNextBeforeLoad);
  SceneManager::LoadScene("OffRoadGamePlay");
}

// After the fifth level: back to the menu (the mode is already open; nothing is stored).
Sequence OffroadGameplay::main() {
  RequestInterstitials();
  LoadingPanel->SetActive(true);
  co_await Wait(kNextBeforeAdvert);
  NextInterstitialLevel();
  co_await Wait(kNextBeforeLoad);
  SceneManager::LoadScene("MainMenu");
}

void OffroadGameplay::RequestInterstitials() { level::RequestAdverts(); }

// The gate runs after NextLevel has counted on, so it asks the switch of the level about to be
// played; after the fifth level there is none.
void OffroadGameplay::NextInterstitialLevel() {
  level::AdvertGate(session.offroadLevel, kNextSwitches);
}
void OffroadGameplay::HomeButtonInterstitials() {
  level::AdvertGate(session.offroadLevel, kHomeSwitches);
}
void OffroadGameplay::RestartLevelInterstitials() {
  level::AdvertGate(session.offroadLevel, kRestartSwitches);
}
void OffroadGameplay::PauseLevelInterstitials() {
  level::AdvertGate(session.offroadLevel, kPauseSwitches);
}
// None of the sequences above runs this gate; it is registered below so that it can be called by
// name.
void OffroadGameplay::FailLevelInterstitials() {
  level::AdvertGate(session.offroadLevel, kFailSwitches);
}

// The strings are the names callers use, so renaming a method must leave its string alone. The
// sequences are not registered: by name they start only through pause, RestartLevel, home and
// NextLevel, which keep two flows from overlapping.
void OffroadGameplay::RegisterFlows(ClassBuilder<OffroadGameplay>& c) {
  c.Op("pause", &OffroadGameplay::pause);
  c.Op("Resume", &OffroadGameplay::Resume);
  c.Op("RestartLevel", &OffroadGameplay::RestartLevel);
  c.Op("home", &OffroadGameplay::home);
  c.Op("NextLevel", &OffroadGameplay::NextLevel);
  c.Op("RequestInterstitials", &OffroadGameplay::RequestInterstitials);
  c.Op("NextInterstitialLevel", &OffroadGameplay::NextInterstitialLevel);
  c.Op("HomeButtonInterstitials", &OffroadGameplay::HomeButtonInterstitials);
  c.Op("RestartLevelInterstitials", &OffroadGameplay::RestartLevelInterstitials);
  c.Op("PauseLevelInterstitials", &OffroadGameplay::PauseLevelInterstitials);
  c.Op("FailLevelInterstitials", &OffroadGameplay::FailLevelInterstitials);
}

}  // namespace truck
