// Level and mode unlocks and the level start, in the shipped menu scene.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/ProgressKeys.h"
#include "menus/MenuScenePaths.h"
#include "platform/Log.h"

#include <climits>
#include <variant>

namespace truck {
namespace {
using testing::MenuTest;
using A = AdsRemoteCheck;

// Most tests open the city level panel, tap a lock or an offer, run the clock past the delay
// before the advert and close the advert to earn the reward. They then compare the stored keys
// with what the buttons show. The failure tests break one step of that path, such as the
// connection, the loaded adverts, a remote switch, the focus or a pause, and expect the tapped
// control back. Settings meant to be in force when the menu opens are written before OpenLevels.
class LevelUnlockTest : public MenuTest {
 protected:
  void OpenLevels(bool facade = true) {
    PrefsStore::SetInt(keys::Privacy, 1);
    Open(facade);
    Run(1.0);  // the menu's preloads arrive
    menu().SetActivePanelNamed("CityLevels");
  }
  // Level 1 has no lock, so stored position 0 belongs to button 2 and position 3 to button 5.
  std::string CityLevel(int position) { return menuscene::CityLevelButton(position + 2); }
  bool Spinning(const std::string& lock) { return Obj(lock + "/Loading").activeSelf(); }

  void ExpectEndedWithoutAnAdvert(bool noInternetPanel) {
    EXPECT_FALSE(AdvertUp());
    EXPECT_FALSE(Spinning(CityLock1()));
    EXPECT_TRUE(Interactable(CityLock1()));
    EXPECT_FALSE(levels().isRewardedAdShowing);
    EXPECT_EQ(Active(menuscene::kNoInternet), noInternetPanel);
    EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(0)), 0);
    // The pending flag is probed from outside: the log is emptied, focus is lost, and a reset
    // message would show that an attempt was still counted as running. Emptying comes first so
    // that an earlier message cannot be taken for this one.
    Log::ClearCapture();
    runtime.SendApplicationFocus(false);
    EXPECT_FALSE(Log::Contains("Lost focus during ad"));
  }
};

TEST_F(LevelUnlockTest, AFreshInstallationShowsEveryLockItsAdvertMarkAndBothOffers) {
  OpenLevels();
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(Interactable(CityLevel(k))) << k;
    EXPECT_TRUE(Active(CityLevel(k) + "/Lock/WatchAd")) << k;
    // The lock has to be the first child of its button, so reordering the scene's children breaks
    // this.
    EXPECT_EQ(Obj(CityLevel(k)).GetChild(0).name(), "Lock");
  }
  EXPECT_TRUE(Interactable(menuscene::CityLevelButton(1)));  // the first level is always open
  EXPECT_TRUE(Obj(menuscene::kCityUnlockAll).activeSelf());
  EXPECT_TRUE(Obj(menuscene::kOffroadUnlockAll).activeSelf());
  EXPECT_FALSE(Interactable(menuscene::kOffroadMode));
}

TEST_F(LevelUnlockTest, AnAdvertUnlocksOnePositionAndTheLastOneHidesTheUnlockAllOffer) {
  // Positions 1 to 3 are already open, which leaves position 0 as the one whose unlock completes
  // the set.
  for (int k = 1; k < 4; ++k) PrefsStore::SetInt(keys::CityLevel(k), 1);
  OpenLevels();
  EXPECT_TRUE(Obj(menuscene::kCityUnlockAll).activeSelf());
  ASSERT_TRUE(Tap(CityLock1()));
  EXPECT_TRUE(Spinning(CityLock1()));
  EXPECT_FALSE(Interactable(CityLock1()));
  // The advert comes after a delay that ends within 3.1 seconds. The tests use the same span to
  // reach the moment when an advert would be up.
  Run(3.1);
  ASSERT_TRUE(AdvertUp());
  CloseAdvert();
  EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(0)), 1);
  EXPECT_TRUE(Interactable(CityLevel(0)));
  EXPECT_FALSE(Obj(CityLock1()).activeSelf());
  EXPECT_FALSE(Spinning(CityLock1()));
  // The flag for the whole mode is written by this single unlock, though the unlock-all offer was
  // never used.
  EXPECT_EQ(PrefsStore::GetInt(LevelsManager::CityAllUnlockedKey), 1);
  EXPECT_FALSE(Obj(menuscene::kCityUnlockAll).activeSelf());
  EXPECT_FALSE(Obj(menuscene::kCityUnlockAllBadge).activeSelf());
  EXPECT_FALSE(levels().isRewardedAdShowing);
}

TEST_F(LevelUnlockTest, LockButtonsIgnoreTapsWithTheRewardedLevelUnlockSwitchOff) {
  // The switch is turned off before the menu opens, so the locks are built without their advert
  // mark and a tap on them is refused.
  A::rewarded_ad_level1_unlock = false;
  A::interstitial_ad_level1_unlock = true;  // not consulted for the buttons
  OpenLevels();
  EXPECT_TRUE(Obj(CityLock1()).activeSelf());
  EXPECT_FALSE(Active(std::string(CityLock1()) + "/WatchAd"));
  EXPECT_FALSE(Tap(CityLock1()));
  EXPECT_FALSE(Tap(menuscene::LockOf(menuscene::OffroadLevelButton(2))));
  EXPECT_FALSE(levels().isRewardedAdShowing);
}

TEST_F(LevelUnlockTest, LosingFocusDuringTheAdvertResetsTheIndicatorsAndTheLateRewardStillUnlocks) {
  OpenLevels();
  ASSERT_TRUE(Tap(CityLock1()));
  Run(3.1);
  ASSERT_TRUE(AdvertUp());
  // Focus goes while the advert is up. The spinner and the pending flag are reset at once, but the
  // reward that comes with closing the advert must still find the position it belongs to.
  runtime.SendApplicationFocus(false);
  EXPECT_FALSE(Spinning(CityLock1()));
  EXPECT_TRUE(Interactable(CityLock1()));
  EXPECT_FALSE(levels().isRewardedAdShowing);
  CloseAdvert();
  EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(0)), 1);
  EXPECT_TRUE(Interactable(CityLevel(0)));
}

TEST_F(LevelUnlockTest, LosingFocusWithNothingPendingChangesNothing) {
  OpenLevels();
  // Opening the menu may log as well, so the capture is emptied before the two events.
  Log::ClearCapture();
  runtime.SendApplicationFocus(false);
  runtime.SendApplicationPause(true);
  EXPECT_FALSE(Log::Contains("[LevelsManager]"));
}

// Every way an attempt ends without an advert gives its control back and clears the pending
// flag, so a later focus loss has nothing to reset.
TEST_F(LevelUnlockTest, AnOfflineAttemptRestoresItsControlAndClearsThePendingFlag) {
  OpenLevels();
  // The connection goes only after the menu has had its second to preload, so this attempt fails
  // for being offline. It is also the one ending of the three that opens the no-internet panel.
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  ASSERT_TRUE(Tap(CityLock1()));
  Run(3.1);
  ExpectEndedWithoutAnAdvert(true);
}

TEST_F(LevelUnlockTest, AnAttemptWithNothingLoadedRestoresItsControlAtOnce) {
  // Both rewarded formats are left unfilled before the menu opens, so the preloads bring neither.
  Unfilled(ads::Format::Rewarded);
  Unfilled(ads::Format::RewardedInterstitial);
  OpenLevels();
  ASSERT_TRUE(Tap(CityLock1()));
  Run(3.1);
  ExpectEndedWithoutAnAdvert(false);
}

TEST_F(LevelUnlockTest, AnAttemptWhoseSwitchesWentOffRestoresItsControl) {
  OpenLevels();
  ASSERT_TRUE(Tap(CityLock1()));
  // The switch goes off between the tap and the end of the delay, so it has to be read again when
  // the advert is due and not just at the tap.
  A::rewarded_ad_level1_unlock = false;
  Run(3.1);
  ExpectEndedWithoutAnAdvert(false);
}

TEST_F(LevelUnlockTest, TheUnlockAllOfferAndTheModeButtonComeBackAtOnceWhenNoAdvertCanShow) {
  Unfilled(ads::Format::Rewarded);
  Unfilled(ads::Format::RewardedInterstitial);
  OpenLevels();
  // Each control is paired with the panel that holds it, since the panel has to be on show before
  // the control can be tapped.
  const std::pair<const char*, const char*> controls[] = {
      {"CityLevels", menuscene::kCityUnlockAll},
      {"OffroadLevels", menuscene::kOffroadUnlockAll},
      {"ModePanel", menuscene::kOffroadModeUnlockByAd}};
  // The three attempts run in one open menu, so a pending flag left by one would carry over into
  // the next.
  for (const auto& [panel, control] : controls) {
    SCOPED_TRACE(control);
    menu().SetActivePanelNamed(panel);
    ASSERT_TRUE(Tap(control));
    EXPECT_TRUE(Obj(std::string(control) + "/Loading").activeSelf());
    Run(3.1);
    EXPECT_FALSE(Obj(std::string(control) + "/Loading").activeSelf());
    EXPECT_TRUE(Interactable(control));
    EXPECT_FALSE(levels().isRewardedAdShowing);
  }
  // Giving a control back must not count as a reward: neither the mode nor the city flag is
  // stored.
  EXPECT_EQ(PrefsStore::GetInt(keys::Modes), 0);
  EXPECT_EQ(PrefsStore::GetInt(LevelsManager::CityAllUnlockedKey), 0);
}

TEST_F(LevelUnlockTest, ASecondLockTappedDuringTheWaitReplacesTheFirstAttempt) {
  OpenLevels();
  const std::string second = CityLevel(1) + "/Lock";
  ASSERT_TRUE(Tap(CityLock1()));
  // The second tap falls inside the first lock's delay, so two attempts would be waiting if the
  // first were not dropped.
  Run(1.0);
  ASSERT_TRUE(Tap(second));
  EXPECT_FALSE(Spinning(CityLock1()));
  EXPECT_TRUE(Interactable(CityLock1()));
  // Counted from the second tap, which makes 4.1 seconds from the first.
  Run(3.1);
  ASSERT_TRUE(AdvertUp());
  CloseAdvert();
  Run(1.0);
  EXPECT_FALSE(AdvertUp());  // one advert for one attempt
  // The reward goes to the lock tapped last; the replaced one stays closed.
  EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(0)), 0);
  EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(1)), 1);
}

TEST_F(LevelUnlockTest, APauseBeforeTheAdvertCancelsTheDelayedAttempt) {
  OpenLevels();
  ASSERT_TRUE(Tap(CityLock1()));
  Run(1.0);
  runtime.SendApplicationPause(true);
  runtime.SendApplicationPause(false);
  EXPECT_FALSE(Spinning(CityLock1()));
  // Four seconds have now passed since the tap, more than the delay, so coming back from the pause
  // has not restarted the attempt.
  Run(3.0);
  EXPECT_FALSE(AdvertUp());
  EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(0)), 0);
}

TEST_F(LevelUnlockTest, UnlockAllOpensEveryPositionOfItsModeOnly) {
  OpenLevels();
  ASSERT_TRUE(Tap(menuscene::kCityUnlockAll));
  EXPECT_TRUE(Obj(menuscene::kCityUnlockAllLoading).activeSelf());
  Run(3.1);
  CloseAdvert();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(PrefsStore::GetInt(keys::CityLevel(k)), 1) << k;
    // The offroad keys must stay at 0 while the city ones are filled.
    EXPECT_EQ(PrefsStore::GetInt(keys::OffroadLevel(k)), 0) << k;
    EXPECT_TRUE(Interactable(CityLevel(k))) << k;
  }
  EXPECT_EQ(PrefsStore::GetInt(LevelsManager::CityAllUnlockedKey), 1);
  EXPECT_FALSE(Obj(menuscene::kCityUnlockAll).activeSelf());
  EXPECT_FALSE(levels().isRewardedAdShowing);
}

TEST_F(LevelUnlockTest, TheOffroadModeOpensForAnAdvert) {
  OpenLevels();
  menu().SetActivePanelNamed("ModePanel");
  ASSERT_TRUE(Tap(menuscene::kOffroadModeUnlockByAd));
  Run(3.1);
  CloseAdvert();
  EXPECT_EQ(PrefsStore::GetInt(keys::Modes), 1);
  EXPECT_FALSE(Active(menuscene::kOffroadModeLock));
  // The lock being gone is not enough: the mode button itself must respond and lead to the offroad
  // levels.
  ASSERT_TRUE(Tap(menuscene::kOffroadMode));
  EXPECT_TRUE(Active(menuscene::kOffroadLevels));
}

TEST_F(LevelUnlockTest, ALevelButtonLoadsItsPlaySceneWithItsLevelNumberAfterTheWaits) {
  struct Case {
    const char* panel;
    std::string button;
    const char* scene;
    // A pointer to the static that takes the level number, as city and offroad levels use separate
    // ones. The number counts from zero, so button 4 expects 3.
    int* number;
    int level;
  } cases[] = {
      {"CityLevels", menuscene::CityLevelButton(1), "GamePlay", &MainMenu::levelno, 0},
      {"CityLevels", menuscene::CityLevelButton(4), "GamePlay", &MainMenu::levelno, 3},
      {"OffroadLevels", menuscene::OffroadLevelButton(5), "OffRoadGamePlay", &MainMenu::OffroadLevelno, 4},
  };
  // Stored before the menu opens, so buttons 4 and 5 can be tapped.
  for (int k = 0; k < 4; ++k) {
    PrefsStore::SetInt(keys::CityLevel(k), 1);
    PrefsStore::SetInt(keys::OffroadLevel(k), 1);
  }
  // No interstitial may come in the way of loading, or the scene change could not be timed.
  A::interstitial_level_loading = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The first case opens the menu and later ones reopen it, because by then a play scene is
    // active and AdsController::Instance is set.
    if (!AdsController::Instance) OpenLevels(); else Reopen();
    menu().SetActivePanelNamed(c.panel);
    ASSERT_TRUE(Tap(c.button));
    EXPECT_EQ(*c.number, c.level);
    EXPECT_TRUE(Active(menuscene::kLoadingScreen));
    // 4.9 and then 0.2 seconds put the change of scene between 4.9 and 5.1 seconds after the tap.
    // The level number is already checked before that, as it is set by the tap.
    Run(4.9);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    Run(0.2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
  }
}

// Stored values the game never writes: the menu opens, only the exact unlocking value unlocks.
TEST_F(LevelUnlockTest, StoredValuesTheGameNeverWritesShowASaneMenu) {
  const std::string level = keys::CityLevel(0), modes(keys::Modes), privacy(keys::Privacy),
                    cash(keys::TotalCash), openModes(keys::OpenModesOnMenu);
  // The variant lets a case store text under a key that is normally read as a number. The open
  // field is used for the level and mode cases alone.
  struct Case {
    std::string key;
    std::variant<int, const char*> value;
    bool open;  // the level position or the offroad mode reads as open
  } cases[] = {
      {level, 1, true},       {level, 2, false},       {level, -1, false},    {level, INT_MAX, false},
      {level, "1", false},    {modes, 1, true},        {modes, 2, false},     {modes, "yes", false},
      {privacy, 5, false},    {privacy, -1, false},    {privacy, "1", false}, {cash, "lots", false},
      {cash, INT_MIN, false}, {openModes, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The cases share one store, so each starts from closed levels and modes, no coins and an
    // accepted notice, and then spoils a single key.
    for (const std::string& k : {level, modes, cash, openModes}) PrefsStore::SetInt(k, 0);
    PrefsStore::SetInt(privacy, 1);
    if (auto* i = std::get_if<int>(&c.value)) PrefsStore::SetInt(c.key, *i);
    else PrefsStore::SetString(c.key, std::get<const char*>(c.value));
    if (!AdsController::Instance) Open(); else Reopen();
    // Always one way forward: the notice or the main panel.
    EXPECT_NE(Active(menuscene::kPrivacyPolicy), Active(menuscene::kMainMenu));
    if (c.key == level) {
      EXPECT_EQ(Interactable(menuscene::CityLevelButton(2)), c.open);
    } else if (c.key == modes) {
      EXPECT_EQ(Interactable(menuscene::kOffroadMode), c.open);
    } else if (c.key == privacy) {
      // Only 1 counts as accepted: 5, -1 and the text "1" each bring the notice back.
      EXPECT_TRUE(Active(menuscene::kPrivacyPolicy));
    } else if (c.key == openModes) {
      EXPECT_FALSE(Active(menuscene::kModePanel));
    } else {
      // A negative balance is shown as it is stored, while text under the coin key reads as 0.
      EXPECT_EQ(TextOf(menuscene::kCoinsAmount),
                std::get_if<int>(&c.value) ? std::to_string(INT_MIN) : "0");
    }
  }
}

TEST_F(LevelUnlockTest, AKeyStoredAsTwoIsLockedForTheButtonsButOpenForTheAllUnlockedTest) {
  // The buttons want exactly 1, while the test for a complete set accepts 2, so the level stays
  // locked and the unlock-all offer is still hidden.
  PrefsStore::SetInt(keys::CityLevel(0), 2);
  for (int k = 1; k < 4; ++k) PrefsStore::SetInt(keys::CityLevel(k), 1);
  OpenLevels();
  EXPECT_FALSE(Interactable(CityLevel(0)));
  // The argument false asks about the city levels; the offroad keys were never stored here, so
  // that mode could not count as complete.
  EXPECT_TRUE(levels().AreAllLevelsUnlocked(false));
  EXPECT_FALSE(Obj(menuscene::kCityUnlockAll).activeSelf());
}

}  // namespace
}  // namespace truck
