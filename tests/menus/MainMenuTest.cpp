// The main menu in the shipped scene: first run, the return from the city mode, the play flow,
// free coins, the panel history and the external pages.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/ProgressKeys.h"
#include "menus/MenuScenePaths.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

#include <climits>

namespace truck {
namespace {
using testing::MenuTest;
using A = AdsRemoteCheck;

// The preference store outlives a scene reload, so the second load finds the value written by the
// first and skips the notice although nobody accepted it.
TEST_F(MenuTest, TheFirstStartShowsThePrivacyNoticeAndStoresItBeforeAnyTapARestartGoesToTheMainPanel) {
  Open();
  EXPECT_TRUE(Active(menuscene::kPrivacyPolicy));
  EXPECT_FALSE(Active(menuscene::kMainMenu));
  // The -1 default tells a key that was never written from a stored value.
  EXPECT_EQ(PrefsStore::GetInt(keys::Privacy, -1), 1);

  Reopen();  // not accepted, the game started again
  EXPECT_FALSE(Active(menuscene::kPrivacyPolicy));
  EXPECT_TRUE(Active(menuscene::kMainMenu));
}

TEST_F(MenuTest, AcceptingTheNoticeOpensTheProfileAndShowsTheHandHintThreeSecondsLater) {
  Open();
  ASSERT_TRUE(Tap(menuscene::kPrivacyAccept));
  EXPECT_TRUE(Active(menuscene::kProfilePanel));
  EXPECT_FALSE(Active(menuscene::kPrivacyPolicy));
  // The hint's own flag is read here, and Run(3.1) below takes the clock just past the
  // three-second delay.
  EXPECT_FALSE(Obj(menuscene::kFirstHand).activeSelf());
  Run(3.1);
  EXPECT_TRUE(Obj(menuscene::kFirstHand).activeSelf());
  ASSERT_TRUE(Tap(menuscene::kProfileDone));
  EXPECT_TRUE(Active(menuscene::kMainMenu));
}

TEST_F(MenuTest, ReturningFromTheFifthCityLevelOpensTheModePanelOnceWithTheOffroadModeOpen) {
  // With the notice marked as shown, the menu starts on the main panel. The later tests set this
  // key for the same reason.
  PrefsStore::SetInt(keys::Privacy, 1);
  PrefsStore::SetInt(keys::OpenModesOnMenu, 1);
  PrefsStore::SetInt(keys::Modes, 1);
  Open();
  EXPECT_TRUE(Active(menuscene::kModePanel));
  // The mode panel opens over the main panel rather than replacing it, so both are active.
  EXPECT_TRUE(Active(menuscene::kMainMenu));
  // The request is used up on opening. If it stayed at 1, the reload below would open the mode
  // panel again.
  EXPECT_EQ(PrefsStore::GetInt(keys::OpenModesOnMenu, -1), 0);
  EXPECT_TRUE(Interactable(menuscene::kOffroadMode));
  EXPECT_TRUE(Active(menuscene::kOffroadModeNewBadge));
  EXPECT_FALSE(Active(menuscene::kOffroadModeLock));

  Reopen();
  EXPECT_FALSE(Active(menuscene::kModePanel));
}

TEST_F(MenuTest, PlayShowsTheGarageAfterItsWaitWithTheInterstitialOnlyWhenThePlaySwitchIsOn) {
  struct Case {
    bool playSwitch;
    bool indicator;
    double wait;  // s before the garage shows
    bool advert;
  } cases[] = {{true, true, 1.5, true}, {false, false, 0.1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playSwitch);
    PrefsStore::SetInt(keys::Privacy, 1);
    // The switch is set before the scene loads, so the menu is created with the value under test.
    A::interstitial_play_loading = c.playSwitch;
    // Open builds the facade, so the second case, which finds it already there, only loads the
    // scene again.
    if (!AdsController::Instance) Open(); else Reopen();
    Run(1.0);  // let the menu's preloads arrive
    ASSERT_TRUE(Tap(menuscene::kPlay));
    EXPECT_EQ(Active(menuscene::kPlayLoading), c.indicator);
    // The two runs bracket the wait. For 1.5 s the garage is still hidden at 1.45 s and shown at
    // 1.55 s; for 0.1 s the checks fall at 0.05 s and 0.15 s.
    Run(c.wait - 0.05);
    EXPECT_FALSE(Active(menuscene::kTruckSelectionPanel));
    Run(0.1);
    EXPECT_TRUE(Active(menuscene::kTruckSelectionPanel));
    EXPECT_FALSE(Active(menuscene::kMainMenu));
    // This reads the indicator's own flag, because Active would also be false if only a parent
    // were hidden, and the indicator could then reappear with that parent.
    EXPECT_FALSE(Obj(menuscene::kPlayLoading).activeSelf());
    EXPECT_EQ(AdvertUp(), c.advert);
    EXPECT_FLOAT_EQ(menu().UIcanvas->matchWidthOrHeight, 0.75f);
    // An advert left on screen would carry over into the next case.
    if (AdvertUp()) CloseAdvert();
  }
}

TEST_F(MenuTest, CustomisationLeadsToTheCompanionsAfterItsInterstitial) {
  PrefsStore::SetInt(keys::Privacy, 1);
  A::interstitial_ad_customization_unlock = true;
  Open();
  Run(1.0);
  // The panel is opened by name, which avoids walking through the garage first.
  menu().SetActivePanelNamed("CustomizationPanel");
  menu().CustomizationNext();
  EXPECT_TRUE(Obj(menuscene::kCustomizationNextLoading).activeSelf());
  // The button is off during the wait, so a second tap cannot start another one.
  EXPECT_FALSE(Interactable(menuscene::kCustomizationNext));
  // The checks fall at 2.9 s and 3.1 s, on either side of a three-second wait.
  Run(2.9);
  EXPECT_FALSE(Active(menuscene::kCompanionSelection));
  Run(0.2);
  EXPECT_TRUE(AdvertUp());
  EXPECT_TRUE(Obj(menuscene::kCompanionSelection).activeSelf());
  EXPECT_FALSE(Obj(menuscene::kCustomizationPanel).activeSelf());
  EXPECT_FALSE(Obj(menuscene::kCustomizationNextLoading).activeSelf());
  // The button has to come back on, or a later visit to the panel could not go forward.
  EXPECT_TRUE(Interactable(menuscene::kCustomizationNext));
}

TEST_F(MenuTest, PlayWithoutTheFacadeStillReachesTheGarage) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  ASSERT_TRUE(Tap(menuscene::kPlay));
  // 1.6 s outlasts both waits of the play flow, 1.5 s and 0.1 s, so the result does not depend on
  // the play switch.
  Run(1.6);
  EXPECT_TRUE(Active(menuscene::kTruckSelectionPanel));
}

TEST_F(MenuTest, FreeCoinsAreGrantedOnlyForAnEarnedRewardAtOnceBehindAnInterstitialAndNeverOffline) {
  PrefsStore::SetInt(keys::Privacy, 1);
  PrefsStore::SetInt(keys::TotalCash, 250);
  Open();
  Run(1.0);

  // Rewarded: nothing until the advert pays out.
  ASSERT_TRUE(Tap(menuscene::kFreeCoins));
  ASSERT_TRUE(AdvertUp());
  // The advert is up but has not paid out, so the balance is still 250. CloseAdvert then plays it
  // to its end and the reward adds 1000, giving 1250.
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 250);
  CloseAdvert();
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 1250);
  EXPECT_EQ(TextOf(menuscene::kCoinsAmount), "1250$");
  EXPECT_TRUE(Obj(menuscene::kCoins).GetComponent<AudioSource>()->isPlaying());

  // Rewarded off, interstitial on: granted at once, whatever the interstitial does.
  A::rewarded_ad_getfreeCoins = false;
  // Both switches change while the menu is open, and the next tap follows them without a reload.
  A::interstitial_ad_getfreeCoins = true;
  Run(1.0);
  ASSERT_TRUE(Tap(menuscene::kFreeCoins));
  // The balance is read before any advert is closed, which shows that the 1000 coins do not wait
  // for the interstitial: 1250 becomes 2250.
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 2250);
  if (AdvertUp()) CloseAdvert();

  // No connection: the panel, no coins.
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  ASSERT_TRUE(Tap(menuscene::kFreeCoins));
  EXPECT_TRUE(Active(menuscene::kNoInternet));
  // The balance stays at 2250 even though the interstitial switch is still on, so the connection
  // check comes before the grant.
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 2250);
  EXPECT_TRUE(Log::Contains("No internet connection!"));
  ASSERT_TRUE(Tap(menuscene::kNoInternetOk));
  EXPECT_FALSE(Active(menuscene::kNoInternet));
}

TEST_F(MenuTest, ABalanceAtTheTopOfTheRangeStaysThereInsteadOfWrapping) {
  PrefsStore::SetInt(keys::Privacy, 1);
  PrefsStore::SetInt(keys::TotalCash, INT_MAX - 10);
  Open(false);
  // The reward handler is called directly, so no facade is needed. Adding 1000 to INT_MAX - 10
  // would pass the top by 990, and the sum has to stop at INT_MAX.
  menu().OnRewardedAdCoinsComplete();
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), INT_MAX);
}

TEST_F(MenuTest, ThePanelHistorySwitchesBetweenTheLastTwoPanelsAndIgnoresRepeats) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  // With no previous panel the call must leave the main panel open rather than hide it and show
  // nothing.
  menu().ReturnToPreviousPanel();  // no history yet
  EXPECT_TRUE(Active(menuscene::kMainMenu));

  menu().SetActivePanelNamed("Settings");
  menu().SetActivePanelNamed("ModePanel");
  menu().SetActivePanelNamed("ModePanel");  // the same panel keeps the history
  // After Settings and then ModePanel, the previous panel is Settings. Had the repeated call been
  // recorded, ModePanel would be its own predecessor and there would be no way back.
  EXPECT_EQ(menu().previousPanel.get(), &Obj(menuscene::kSettings));
  menu().ReturnToPreviousPanel();
  EXPECT_TRUE(Active(menuscene::kSettings));
  EXPECT_FALSE(Active(menuscene::kModePanel));
  // Each return swaps the current and previous panels, so the second one leads forward to
  // ModePanel again. The main panel has dropped out of the history.
  menu().ReturnToPreviousPanel();
  EXPECT_TRUE(Active(menuscene::kModePanel));
  EXPECT_FALSE(Active(menuscene::kMainMenu));
}

TEST_F(MenuTest, TheSwitchesHideTheAdvertBoundControlsOnCreation) {
  PrefsStore::SetInt(keys::Privacy, 1);
  // The switches are set before Open because the controls are shown or hidden when the menu is
  // created.
  A::interstitial_play_loading = false;
  A::interstitial_create_profile = false;
  // The city control goes only when neither kind of advert can unlock the levels, so the rewarded
  // switch is enough to turn off here.
  A::rewarded_ad_levelsunlockall_unlock = false;  // the interstitial one is off by default
  A::rewarded_ad_offroadmode_unlock = false;
  Open();
  EXPECT_FALSE(Obj(menuscene::kPlayAdIcon).activeSelf());
  EXPECT_FALSE(Obj(menuscene::kProfileAdIcon).activeSelf());
  EXPECT_FALSE(Obj(menuscene::kCityUnlockAll).activeSelf());
  // The off-road control stays visible with the rewarded switch above off, so it does not follow
  // the city one.
  EXPECT_TRUE(Obj(menuscene::kOffroadUnlockAll).activeSelf());
  EXPECT_FALSE(Obj(menuscene::kOffroadModeUnlockByAd).activeSelf());
}

TEST_F(MenuTest, SettingsStoreTheControlTypeAndTheExternalPagesOpenTheirAddresses) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  ASSERT_TRUE(Tap(menuscene::kSettingsButton));
  ASSERT_TRUE(Tap(menuscene::kSettingsTouch));
  // The choice is stored by the tap itself, before Save: 1 for touch and 0 for the steering wheel.
  // The vehicle kit has to change with it, or the running game and the stored setting would
  // disagree.
  EXPECT_EQ(PrefsStore::GetInt(keys::Control, -1), 1);
  EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::TouchScreen);
  ASSERT_TRUE(Tap(menuscene::kSettingsSteering));
  EXPECT_EQ(PrefsStore::GetInt(keys::Control, -1), 0);
  EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::SteeringWheel);
  ASSERT_TRUE(Tap(menuscene::kSettingsSave));
  EXPECT_TRUE(Active(menuscene::kMainMenu));

  ASSERT_TRUE(Tap(menuscene::kPrivacyButton));
  // The device layer logs each address it opens, so the test compares that line with the menu's
  // own field.
  EXPECT_TRUE(Log::Contains("[Device] open URL " + menu().privacyPolicyURL));
  ASSERT_TRUE(Tap(menuscene::kRateUs));
  EXPECT_TRUE(Log::Contains("[Device] open URL " + menu().rateUsURL));
}

TEST_F(MenuTest, TheExitPromptAsksBeforeQuitting) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  ASSERT_TRUE(Tap(menuscene::kExit));
  EXPECT_TRUE(Active(menuscene::kExitPanel));
  ASSERT_TRUE(Tap(menuscene::kExitNo));
  EXPECT_TRUE(Active(menuscene::kMainMenu));
  EXPECT_FALSE(Application::IsQuitting());
  // Asking a second time shows that No left the prompt usable.
  ASSERT_TRUE(Tap(menuscene::kExit));
  ASSERT_TRUE(Tap(menuscene::kExitYes));
  // Quitting only raises a flag here, so the test process runs on and can read it.
  EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
}  // namespace truck
