#include "core/Session.h"
#include "level/AdvertBreaks.h"
#include "level/PlayLevel.h"
#include "level/SceneSteps.h"
#include "platform/Device.h"

namespace truck {

// The intros' common steps and their skipping. Each intro lets its timeline play while the
// truck stands at its start pose, cuts to black, and hands the truck to the player, who starts
// the engine. The first level's intro can be skipped, with an advert or after a short wait;
// what a skip leaves behind is each controller's Skip.

namespace {
constexpr double kBlackCut = 2;         // s the screen stays black before the hand-over
constexpr double kSkipAdvertDelay = 3;  // s from the advert skip's tap to the skip
constexpr double kSkipWaitDelay = 2;    // s from the wait skip's tap to the skip
}  // namespace

void PlayLevel::HandOver(const Ref<GameObject>& timeline, const Ref<GameObject>& camera,
                         const Ref<GameObject>& arrow, bool cutscenePanel) {
  RigCamera->SetActive(true);
  timeline->SetActive(false);
  if (camera) camera->SetActive(false);
  if (cutscenePanel) Cutscenepanel->SetActive(false);
  level::EnableListener(TAudiolistener[Truck()]);
  BlackPanel->SetActive(false);
  Startengine->SetActive(true);
  arrow->SetActive(true);
}

Sequence PlayLevel::CutToBlack(double cutscene, int trailerToHold) {
  co_await Wait(cutscene);
  BlackPanel->SetActive(true);
  if (trailerToHold != kNoTrailer) level::SetKinematic(Trailers[trailerToHold], true);
  co_await Wait(kBlackCut);
}

Sequence PlayLevel::SkippableIntro(double skipShown, double cutscene, int trailerToHold) {
  co_await Wait(skipShown);
  ShowSkipButtons(true);
  co_await CutToBlack(cutscene, trailerToHold);
  ShowSkipButtons(false);
}

void PlayLevel::ShowSkipButtons(bool on) {
  skipBTNAd->SetActive(on);
  SkipinFewSeconds->SetActive(on);
}

void PlayLevel::SetSkipButtonsInteractable(bool on) {
  level::SetInteractable(skipBTNAd, on);
  level::SetInteractable(SkipinFewSeconds, on);
}

// Both buttons go dead at once, so the wait skip cannot run a second skip meanwhile.
void PlayLevel::SkipScene() {
  SetSkipButtonsInteractable(false);
  Invoke("Skip_Interstitial", kSkipAdvertDelay);
}

// The advert is asked for without waiting on it: a skip with a connection always happens.
void PlayLevel::Skip_Interstitial() {
  const int level = LevelNumber();
  if (Device::IsInternetReachable()) {
    level::AdvertGate(level, mode_.skip);
    Skip();
  }
  if (Device::InternetReachability() == NetworkReachability::NotReachable) {
    noInternetPanel->SetActive(true);
    SetSkipButtonsInteractable(true);
  }
}

void PlayLevel::Skip_infewSeconds() {
  level::SetInteractable(SkipinFewSeconds, false);
  StartSequence(SkipFewSeconds());
}

Sequence PlayLevel::SkipFewSeconds() {
  co_await Wait(kSkipWaitDelay);
  Skip();
}

}  // namespace truck
