// The main menu in the shipped scene: first run, the return from the city mode, the play flow,
// free coins, the panel history and the external pages.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

#include <climits>

namespace truck {
namespace {
using testing::MenuTest;
using A = AdsRemoteCheck;

TEST_F(MenuTest, TheFirstStartShowsThePrivacyNoticeAndStoresItBeforeAnyTapARestartGoesToTheMainPanel) {
  Open();
  EXPECT_TRUE(Active("Canvas/PrivacyPolicy"));
  EXPECT_FALSE(Active("Canvas/MainMenu"));
  // The fallback of -1 tells a key that was never written from a stored 0. The value must already
  // be 1 here, although nothing has been tapped.
  EXPECT_EQ(PrefsStore::GetInt(keys::Privacy, -1), 1);

  // Reopen only loads the scene again and leaves the stored prefs alone, so the 1 written during
  // the first start is what now leads to the main panel.
  Reopen();  // not accepted, the game started again
  EXPECT_FALSE(Active("Canvas/PrivacyPolicy"));
  EXPECT_TRUE(Active("Canvas/MainMenu"));
}

TEST_F(MenuTest, AcceptingTheNoticeOpensTheProfileAndShowsTheHandHintThreeSecondsLater) {
  Open();
  ASSERT_TRUE(Tap("Canvas/PrivacyPolicy/Accept"));
  EXPECT_TRUE(Active("Canvas/ProfilePanel"));
  EXPECT_FALSE(Active("Canvas/PrivacyPolicy"));
  // Active also needs every parent to be on, so under a hidden main menu it would be false
  // whatever the hand's state. activeSelf reads the hand's own flag.
  EXPECT_FALSE(Obj("Canvas/MainMenu/FirstHand").activeSelf());
  Run(3.1);
  EXPECT_TRUE(Obj("Canvas/MainMenu/FirstHand").activeSelf());
  ASSERT_TRUE(Tap("Canvas/ProfilePanel/Done"));
  EXPECT_TRUE(Active("Canvas/MainMenu"));
}

TEST_F(MenuTest, ReturningFromTheFifthCityLevelOpensTheModePanelOnceWithTheOffroadModeOpen) {
  // With the notice already stored as seen, the menu does not stop at the privacy panel.
  PrefsStore::SetInt(keys::Privacy, 1);
  // A one-shot request: the menu sets it back to 0 while opening, which is why the second load
  // below shows no mode panel.
  PrefsStore::SetInt(keys::OpenModesOnMenu, 1);
  PrefsStore::SetInt(keys::Modes, 1);
  Open();
  EXPECT_TRUE(Active("Canvas/ModePanel"));
  EXPECT_TRUE(Active("Canvas/MainMenu"));
  EXPECT_EQ(PrefsStore::GetInt(keys::OpenModesOnMenu, -1), 0);
  EXPECT_TRUE(Interactable("Canvas/ModePanel/Offroad"));
  EXPECT_TRUE(Active("Canvas/ModePanel/Offroad/NewBadge"));
  EXPECT_FALSE(Active("Canvas/ModePanel/Offroad/LockImage"));

  Reopen();
  EXPECT_FALSE(Active("Canvas/ModePanel"));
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
    A::interstitial_play_loading = c.playSwitch;
    // The first case starts the ads facade. The second finds it still there and only reloads the
    // scene, because Open would build the facade again.
    if (!AdsController::Instance) Open(); else Reopen();
    Run(1.0);  // let the menu's preloads arrive
    ASSERT_TRUE(Tap("Canvas/MainMenu/Play"));
    EXPECT_EQ(Active("Canvas/MainMenu/Play/Loading"), c.indicator);
    // The two runs bracket the wait. For 1.5 s the garage must be closed at 1.45 s and open at
    // 1.55 s; for 0.1 s the checks fall at 0.05 s and 0.15 s.
    Run(c.wait - 0.05);
    EXPECT_FALSE(Active("Canvas/TruckSelectionPanel"));
    Run(0.1);
    EXPECT_TRUE(Active("Canvas/TruckSelectionPanel"));
    EXPECT_FALSE(Active("Canvas/MainMenu"));
    // The main menu is hidden by now, so Active would pass even with the indicator left on. Its
    // own flag shows that it was really switched off for the next visit.
    EXPECT_FALSE(Obj("Canvas/MainMenu/Play/Loading").activeSelf());
    EXPECT_EQ(AdvertUp(), c.advert);
    EXPECT_FLOAT_EQ(menu().UIcanvas->matchWidthOrHeight, 0.75f);
    // An advert stays on screen until the test closes it, and it must not reach into the next
    // case.
    if (AdvertUp()) CloseAdvert();
  }
}

TEST_F(MenuTest, CustomisationLeadsToTheCompanionsAfterItsInterstitial) {
  PrefsStore::SetInt(keys::Privacy, 1);
  A::interstitial_ad_customization_unlock = true;
  Open();
  Run(1.0);
  menu().SetActivePanelNamed("CustomizationPanel");
  menu().CustomizationNext();
  EXPECT_TRUE(Obj("Canvas/CustomizationPanel/Next/Loading").activeSelf());
  EXPECT_FALSE(Interactable("Canvas/CustomizationPanel/Next"));
  // Together with the 0.2 s below this brackets a wait of three seconds: still closed at 2.9 s,
  // open at 3.1 s.
  Run(2.9);
  EXPECT_FALSE(Active("Canvas/CompanionSelection"));
  Run(0.2);
  EXPECT_TRUE(AdvertUp());
  // The panels have already changed places while the advert is still up; the change does not wait
  // for it to be closed.
  EXPECT_TRUE(Obj("Canvas/CompanionSelection").activeSelf());
  EXPECT_FALSE(Obj("Canvas/CustomizationPanel").activeSelf());
  EXPECT_FALSE(Obj("Canvas/CustomizationPanel/Next/Loading").activeSelf());
  EXPECT_TRUE(Interactable("Canvas/CustomizationPanel/Next"));
}

TEST_F(MenuTest, PlayWithoutTheFacadeStillReachesTheGarage) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  ASSERT_TRUE(Tap("Canvas/MainMenu/Play"));
  // Long enough for the longer of the two play waits, 1.5 s, so the result does not depend on
  // which one applies without the facade.
  Run(1.6);
  EXPECT_TRUE(Active("Canvas/TruckSelectionPanel"));
}

TEST_F(MenuTest, FreeCoinsAreGrantedOnlyForAnEarnedRewardAtOnceBehindAnInterstitialAndNeverOffline) {
  PrefsStore::SetInt(keys::Privacy, 1);
  PrefsStore::SetInt(keys::TotalCash, 250);
  Open();
  Run(1.0);

  // Rewarded: nothing until the advert pays out.
  ASSERT_TRUE(Tap("Canvas/MainMenu/FreeCoins"));
  ASSERT_TRUE(AdvertUp());
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 250);
  // The reward arrives in the frames CloseAdvert runs after closing, so the total may be read
  // straight afterwards: 250 + 1000 = 1250.
  CloseAdvert();
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 1250);
  EXPECT_EQ(TextOf("Canvas/MainMenu/Coins/Amount"), "1250$");
  EXPECT_TRUE(Obj("Canvas/MainMenu/Coins").GetComponent<AudioSource>()->isPlaying());

  // Rewarded off, interstitial on: granted at once, whatever the interstitial does.
  A::rewarded_ad_getfreeCoins = false;
  // The menu is not reloaded after this change, so the switches have to be read at the tap and not
  // just at creation.
  A::interstitial_ad_getfreeCoins = true;
  Run(1.0);
  ASSERT_TRUE(Tap("Canvas/MainMenu/FreeCoins"));
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 2250);
  if (AdvertUp()) CloseAdvert();

  // No connection: the panel, no coins.
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  // The interstitial switch is still on and would grant another 1000, so an unchanged 2250 shows
  // that the connection is checked before the coins are given.
  ASSERT_TRUE(Tap("Canvas/MainMenu/FreeCoins"));
  EXPECT_TRUE(Active("Canvas/NoInternet"));
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 2250);
  EXPECT_TRUE(Log::Contains("No internet connection!"));
  ASSERT_TRUE(Tap("Canvas/NoInternet/Ok"));
  EXPECT_FALSE(Active("Canvas/NoInternet"));
}

TEST_F(MenuTest, ABalanceAtTheTopOfTheRangeStaysThereInsteadOfWrapping) {
  PrefsStore::SetInt(keys::Privacy, 1);
  PrefsStore::SetInt(keys::TotalCash, INT_MAX - 10);
  Open(false);
  // Called directly, so no advert is needed. INT_MAX - 10 plus the 1000 coins would pass the top
  // of int by 990; the total has to stop at INT_MAX.
  menu().OnRewardedAdCoinsComplete();
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), INT_MAX);
}

TEST_F(MenuTest, ThePanelHistorySwitchesBetweenTheLastTwoPanelsAndIgnoresRepeats) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  menu().ReturnToPreviousPanel();  // no history yet
  EXPECT_TRUE(Active("Canvas/MainMenu"));

  menu().SetActivePanelNamed("Settings");
  menu().SetActivePanelNamed("ModePanel");
  menu().SetActivePanelNamed("ModePanel");  // the same panel keeps the history
  // If the repeated call counted, ModePanel would be its own predecessor here and the way back to
  // Settings would be lost.
  EXPECT_EQ(menu().previousPanel.get(), &Obj("Canvas/Settings"));
  menu().ReturnToPreviousPanel();
  EXPECT_TRUE(Active("Canvas/Settings"));
  EXPECT_FALSE(Active("Canvas/ModePanel"));
  // Returning swaps the current and previous panels, so the second return leads forward to
  // ModePanel again. A full stack of panels would have reached MainMenu instead.
  menu().ReturnToPreviousPanel();
  EXPECT_TRUE(Active("Canvas/ModePanel"));
  EXPECT_FALSE(Active("Canvas/MainMenu"));
}

TEST_F(MenuTest, TheSwitchesHideTheAdvertBoundControlsOnCreation) {
  PrefsStore::SetInt(keys::Privacy, 1);
  // The switches are set before Open because the controls are hidden while the menu is being
  // created.
  A::interstitial_play_loading = false;
  A::interstitial_create_profile = false;
  A::rewarded_ad_levelsunlockall_unlock = false;  // the interstitial one is off by default
  A::rewarded_ad_offroadmode_unlock = false;
  Open();
  EXPECT_FALSE(Obj("Canvas/MainMenu/Play/AdIcon").activeSelf());
  EXPECT_FALSE(Obj("Canvas/MainMenu/Profile/AdIcon").activeSelf());
  EXPECT_FALSE(Obj("Canvas/CityLevels/UnlockAll").activeSelf());
  // The city switch must not touch the offroad button, which stays on.
  EXPECT_TRUE(Obj("Canvas/OffroadLevels/UnlockAll").activeSelf());
  EXPECT_FALSE(Obj("Canvas/ModePanel/Offroad/LockImage/UnlockByAd").activeSelf());
}

TEST_F(MenuTest, SettingsStoreTheControlTypeAndTheExternalPagesOpenTheirAddresses) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  ASSERT_TRUE(Tap("Canvas/MainMenu/Settings"));
  ASSERT_TRUE(Tap("Canvas/Settings/Touch"));
  // The tap itself stores the choice and passes it to the vehicle kit; Save has not been pressed
  // yet. Touch is stored as 1 and steering as 0.
  EXPECT_EQ(PrefsStore::GetInt(keys::Control, -1), 1);
  EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::TouchScreen);
  ASSERT_TRUE(Tap("Canvas/Settings/Steering"));
  EXPECT_EQ(PrefsStore::GetInt(keys::Control, -1), 0);
  EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::SteeringWheel);
  ASSERT_TRUE(Tap("Canvas/Settings/Save"));
  EXPECT_TRUE(Active("Canvas/MainMenu"));

  ASSERT_TRUE(Tap("Canvas/MainMenu/Privacy"));
  // The expected address comes from the menu's own field, so the scene can change it without
  // breaking this test.
  EXPECT_TRUE(Log::Contains("[Device] open URL " + menu().privacyPolicyURL));
  ASSERT_TRUE(Tap("Canvas/MainMenu/RateUs"));
  EXPECT_TRUE(Log::Contains("[Device] open URL " + menu().rateUsURL));
}

TEST_F(MenuTest, TheExitPromptAsksBeforeQuitting) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  ASSERT_TRUE(Tap("Canvas/MainMenu/Exit"));
  EXPECT_TRUE(Active("Canvas/ExitPanel"));
  ASSERT_TRUE(Tap("Canvas/ExitPanel/No"));
  EXPECT_TRUE(Active("Canvas/MainMenu"));
  EXPECT_FALSE(Application::IsQuitting());
  ASSERT_TRUE(Tap("Canvas/MainMenu/Exit"));
  ASSERT_TRUE(Tap("Canvas/ExitPanel/Yes"));
  // Quitting shows as a flag here and does not end the process, so the test can still read it
  // after the tap.
  EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
}  // namespace truck
