// The delivery cutscenes of the five levels with the completion payment, and the failure.
#include <string>

#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "level/LevelSetup.h"
#include "level/OffroadGameplay.h"
#include "level/OffroadSceneSlots.h"
#include "missions/OffRoadTruckPlayer.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/PrefsStore.h"

namespace truck {

using namespace offroadscene;

namespace {
constexpr int kLevelPay = 500;  // coins for every delivered level

// s of game time.
constexpr double kBlackCut = 2;       // the screen stays black before and after each cutscene
constexpr double kLoadingCover = 5;   // the loading cover before the level-complete panel
// With the black cuts and the loading cover, the first delivery takes 2 + 6 + 2 + 5 = 15 s from
// the trigger to the level-complete panel.
constexpr double kL1Cutscene = 6;
constexpr double kL2Cutscene = 6.5;
constexpr double kL2PaidToCover = 2.5;  // from the payment to the second loading step
// The two parts of the third cutscene add up to 8.3 + 8 = 16.3 s between the black cuts.
constexpr double kL3TipAt = 8.3;        // the fixed truck tips its body this far in
constexpr double kL3AfterTip = 8;
constexpr double kL4Cutscene = 8.5;
constexpr double kL5Cutscene = 9;
constexpr double kFailCover = 5;
}  // namespace

// Each delivery sequence calls this before the level-complete panel opens, so the panel's texts
// are already filled. Nothing here stops a second payment; the once-only rule is kept by
// deliveryStarted_ in EnterDelivery.
void OffRoadTruckPlayer::CompletionPayment() {
  // The completed mark follows session.offroadLevel, the level being played, not the number
  // EnterDelivery took from the trigger's tag.
  PrefsStore::SetInt(keys::OffroadLevel(session.offroadLevel), 1);
  PrefsStore::SetInt(keys::LevelCash, kLevelPay);
  // LevelCash is overwritten with this level's 500 coins, while TotalCash is carried on from the
  // stored balance, or from 0 when there is none. Both texts are then read back from the store, so
  // they show what was written.
  PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(PrefsStore::GetInt(keys::TotalCash, 0), kLevelPay));
  TotalScore->SetText(std::to_string(PrefsStore::GetInt(keys::TotalCash, 0)));
  // The reward line shows what this level paid; the total line the new balance.
  LevelScore->SetText(std::to_string(PrefsStore::GetInt(keys::LevelCash, 0)));
}

Sequence OffRoadTruckPlayer::DestinationL1() { co_await Delivery(kL1DeliveryArrow, kL1DeliveryTimeline, kL1Cutscene, false); }
Sequence OffRoadTruckPlayer::DestinationL4() { co_await Delivery(kL4DeliveryArrow, kL4DeliveryTimeline, kL4Cutscene, true); }
Sequence OffRoadTruckPlayer::DestinationL5() { co_await Delivery(kL5DeliveryArrow, kL5DeliveryTimeline, kL5Cutscene, true); }

// Runs in stages: black screen, cutscene, black screen, payment under the loading panel,
// level-complete panel. The arrow and timeline are scene slots and cutscene is the shot's length
// in seconds, which has to match the timeline because nothing here asks whether it has finished.
Sequence OffRoadTruckPlayer::Delivery(int arrow, int timeline, double cutscene,
                                      bool loadingBeforeListener) {
  {
    // Each stage looks the gameplay object up again, so no reference obtained before a wait is
    // used after it.
    OffroadGameplay& game = Game();
    game.Controls->SetActive(false);
    game.GameSounds[kLevelMusic]->Stop();
    game.Arrows[arrow]->SetActive(false);
    game.BlackPanel->SetActive(true);
  }
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    // Lights, listener, timeline and camera are all switched before the black panel lifts, so the
    // change of view stays hidden.
    game.trucktrailerLightsoff();
    Listener(false);
    game.Timelines[timeline]->SetActive(true);
    game.RigCamera->SetActive(false);
    game.BlackPanel->SetActive(false);
  }
  co_await Wait(cutscene);
  Game().BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    game.BlackPanel->SetActive(false);
    game.Timelines[timeline]->SetActive(false);
    // The flag only decides whether the loading panel comes up before or after the listener and
    // the payment. No wait lies between, so either way the stage ends with the panel shown.
    if (loadingBeforeListener) game.LoadingPanel->SetActive(true);
    Listener(true);
    CompletionPayment();
    game.LoadingPanel->SetActive(true);
  }
  co_await Wait(kLoadingCover);
  OffroadGameplay& game = Game();
  game.LoadingPanel->SetActive(false);
  game.LevelCompletePanel->SetActive(true);
  // Body() is the truck carrying this script, whereas Listener acts on the truck selected in the
  // session.
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

// Follows the stages of Delivery but has its own ending: the loading panel comes up first, the
// payment precedes the listener, and one more wait is added before the usual cover.
Sequence OffRoadTruckPlayer::DestinationL2() {
  {
    OffroadGameplay& game = Game();
    game.Controls->SetActive(false);
    game.GameSounds[kLevelMusic]->Stop();
    game.Arrows[kL2DeliveryArrow]->SetActive(false);
    game.BlackPanel->SetActive(true);
  }
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    game.trucktrailerLightsoff();
    Listener(false);
    game.Timelines[kL2DeliveryTimeline]->SetActive(true);
    game.RigCamera->SetActive(false);
    game.BlackPanel->SetActive(false);
  }
  co_await Wait(kL2Cutscene);
  Game().BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    game.BlackPanel->SetActive(false);
    game.Timelines[kL2DeliveryTimeline]->SetActive(false);
    game.LoadingPanel->SetActive(true);
    CompletionPayment();
    Listener(true);
  }
  co_await Wait(kL2PaidToCover);
  // The panel has been up since the payment, so the cover lasts 2.5 + 5 = 7.5 s in all before the
  // level-complete panel.
  Game().LoadingPanel->SetActive(true);
  co_await Wait(kLoadingCover);
  OffroadGameplay& game = Game();
  game.LoadingPanel->SetActive(false);
  game.LevelCompletePanel->SetActive(true);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

// Driven with the fixed truck: its own music and listener, and its dump body tips mid-shot.
Sequence OffRoadTruckPlayer::DestinationL3() {
  {
    OffroadGameplay& game = Game();
    game.Controls->SetActive(false);
    game.GameSounds[kL3Music]->Stop();
    game.Arrows[kL3DeliveryArrow]->SetActive(false);
    game.BlackPanel->SetActive(true);
  }
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    game.trucktrailerLightsoff();
    game.T2Audiolistener->SetEnabled(false);
    game.Timelines[kL3DeliveryTimeline]->SetActive(true);
    game.RigCamera->SetActive(false);
    game.BlackPanel->SetActive(false);
  }
  co_await Wait(kL3TipAt);
  // Enabling the animator is what starts the tipping. It has to fall between the two waits, since
  // the timeline is already running and the move must meet its shot.
  Truck2->SetEnabled(true);
  co_await Wait(kL3AfterTip);
  Game().BlackPanel->SetActive(true);
  co_await Wait(kBlackCut);
  {
    OffroadGameplay& game = Game();
    game.BlackPanel->SetActive(false);
    game.Timelines[kL3DeliveryTimeline]->SetActive(false);
    game.T2Audiolistener->SetEnabled(true);
    game.LoadingPanel->SetActive(true);
    // The selected truck's listener is switched on along with the fixed truck's; only the latter
    // was switched off for this cutscene.
    Listener(true);
    CompletionPayment();
  }
  co_await Wait(kLoadingCover);
  OffroadGameplay& game = Game();
  game.LoadingPanel->SetActive(false);
  game.LevelCompletePanel->SetActive(true);
  Body().interpolation = RigidbodyInterpolation::Interpolate;
}

// No advert break here: the level-failed break of the controller stays for whoever calls it.
Sequence OffRoadTruckPlayer::fail() {
  {
    OffroadGameplay& game = Game();
    // Mutes the sound for the whole loading cover; this sequence does not raise the volume again
    // before the level-failed panel opens.
    AudioListener::SetVolume(0);
    game.Controls->SetActive(false);
    game.LoadingPanel->SetActive(true);
  }
  co_await Wait(kFailCover);
  OffroadGameplay& game = Game();
  // The panels are exchanged in one step after the 5 s cover. No payment or completed mark is
  // written on this path, so the stored progress stays as it was.
  game.LoadingPanel->SetActive(false);
  game.levelFail->SetActive(true);
}

}  // namespace truck
