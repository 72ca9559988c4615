/*
 * Drives the advert facade end to end on a simulated network and checks what a player would see:
 * adverts, countdown overlay, backdrop, banners and game time. Each test first sets fill rates or
 * the customise hook if it needs them, then calls Build(), which uses both, and only then calls
 * the facade and steps frames. A request passes from the facade to the advert manager and the
 * network. Results are read back from OnScreen(), the overlay objects, load counters, callback
 * counters and the captured log. Many checks follow at least one extra frame, because an advert
 * appears on a later frame than the call that asked for it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "AdsFacadeFixture.h"
#include "ads/BannerHelpers.h"
#include "platform/Errors.h"
#include "platform/Log.h"

namespace truck {
namespace {
using testing::AdsFacadeTest;
using ads::Format;

TEST_F(AdsFacadeTest, CreationCopiesTestModeCapturesDefaultsAndASecondCopyGivesWay) {
  // The two test mode flags start out opposite, so a true value in the manager can only have come
  // from the facade. The bar and pause settings are flipped from their usual values, so the
  // captured defaults are seen to come from the scene data.
  customise = [](AdsController& f, AdmobManager& m) {
    f.TestMode = true;
    m._TestMode = false;
    f._LoadingAdStuff.ShowLoadingBar = true;
    f._LoadingAdStuff.PauseTimeScale = false;
  };
  Build();
  EXPECT_TRUE(manager()._TestMode);
  EXPECT_TRUE(facade().ShowLoadingBar_Defualt);
  EXPECT_FALSE(facade().ShowWhenLoaded_Defualt);
  EXPECT_TRUE(facade().ShowBackground_Defualt);
  EXPECT_FALSE(facade().PauseTimeScale_Defualt);
  // The fixture creates this panel active, so finding it inactive shows that start-up closed it.
  EXPECT_FALSE(overlay()._Timer_Panel->activeSelf());
  EXPECT_TRUE(facade().gameObject().IsPersistent());

  AdsController* first = &facade();
  auto second = GameObject::Create("Ads2");
  second->AddComponent<AdsController>();
  // The frame gives a deferred destruction time to happen before the handle is checked.
  runtime.Frame();
  EXPECT_EQ(AdsController::Instance.get(), first);
  EXPECT_FALSE(second.IsSet());  // destroyed
}

TEST_F(AdsFacadeTest, RewardedWithNothingLoadedFailsAtOnceShowsTheNoticeAndLoadsBothFormats) {
  Unfilled(Format::Rewarded);
  Unfilled(Format::RewardedInterstitial);
  Build();
  // The baselines are taken after Build(), whose own load attempts are already counted, so the +1
  // below measures just the loads started by the failed show.
  const int rewardedLoads = network->LoadsStarted(Format::Rewarded);
  const int riLoads = network->LoadsStarted(Format::RewardedInterstitial);
  int rewards = 0, failures = 0;
  facade().ShowRewardedAd_Admob(0, [&] { ++rewards; }, [&] { ++failures; });
  EXPECT_EQ(failures, 1);  // before the call returned
  EXPECT_TRUE(facade().AdnotAvailable->activeSelf());
  EXPECT_EQ(network->LoadsStarted(Format::Rewarded), rewardedLoads + 1);
  EXPECT_EQ(network->LoadsStarted(Format::RewardedInterstitial), riLoads + 1);
  // Running on for 3 s would expose a reward that arrives late, or an advert that pops up once the
  // new loads finish.
  RunRealSeconds(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(OnScreen());
}

TEST_F(AdsFacadeTest, ALoadedRewardedInterstitialStandsInForTheRewardedAdvert) {
  Unfilled(Format::Rewarded);
  Build();
  // Both preconditions are asserted because with a rewarded advert present the fallback would not
  // be exercised at all.
  ASSERT_TRUE(manager()._rewardedInterstitialAd[0]);
  ASSERT_FALSE(manager()._rewardedAd[0]);
  int rewards = 0, failures = 0;
  facade().ShowRewardedAd_Admob(0, [&] { ++rewards; }, [&] { ++failures; });
  runtime.Frame();
  EXPECT_EQ(OnScreen(), Format::RewardedInterstitial);
  EXPECT_TRUE(overlay().BlackBackgroundImageForBanners->activeSelf());
  // The reward is counted after the close; the fixture sets watchedToEnd to 1, so it is certain to
  // be earned.
  ASSERT_TRUE(network->CloseShownAd());
  RunRealSeconds(0.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(facade().AdnotAvailable->activeSelf());
}

// Unlike the rewarded call above, which reports an empty slot through its callback, this entry
// point leaves only a log line. A caller cannot rely on the failure callback to resume its flow.
TEST_F(AdsFacadeTest, RewardedInterstitialPathNeverCallsFailedWhenNothingIsLoaded) {
  Unfilled(Format::RewardedInterstitial);
  Build();
  Log::ClearCapture();
  int failures = 0;
  facade().ShowRewardedInterstitialAd_Admob(0, [] {}, [&] { ++failures; });
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(Log::Contains("###AdsController### _rewardedInterstitialAd[0] is Null "));
}

TEST_F(AdsFacadeTest, DefaultCountdownReadsThreeTwoOneZeroInRealTimeWithGameTimeFrozen) {
  Build();
  ASSERT_TRUE(manager()._interstitialAd[0]);
  // Two clocks are sampled because the countdown runs on real time while game time must stand
  // still.
  const double gameStart = Time::time();
  const double realStart = Time::realtimeSinceStartup();
  facade().ShowInterstitialAd_Loading_Admob(0);
  EXPECT_TRUE(overlay()._Timer_Panel->activeSelf());
  EXPECT_TRUE(overlay()._FullScreenBackGround->activeSelf());
  EXPECT_TRUE(overlay().LoadingType_Integer->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0);

  // Seeding the list with the text present right after the call records the opening "3"; later
  // entries are added only when the text changes.
  std::vector<std::string> seen{display()};
  double closedAt = -1;
  // The 5 s limit ends the loop if the panel never closes; closedAt then stays -1 and the 3.0
  // check fails instead of the test hanging.
  while (Time::realtimeSinceStartup() - realStart < 5) {
    runtime.Frame();
    // The text is read before the panel is checked, so a "0" written in the very frame that closes
    // the overlay is still recorded.
    if (display() != seen.back()) seen.push_back(display());
    if (closedAt < 0 && !overlay()._Timer_Panel->activeSelf()) closedAt = Time::realtimeSinceStartup();
    if (closedAt >= 0) break;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_NEAR(closedAt - realStart, 3.0, 0.05);
  EXPECT_NEAR(Time::time(), gameStart, 0.05);  // frozen while the overlay was up
  EXPECT_EQ(Time::timeScale(), 1.0);
  EXPECT_FALSE(overlay()._FullScreenBackGround->activeSelf());
  runtime.Frame();
  EXPECT_EQ(OnScreen(), Format::Interstitial);
}

TEST_F(AdsFacadeTest, ACustomInterstitialCountdownAskedForSlotTwoShowsSlotZero) {
  Build();
  // The flags after the slot are loading bar, show when loaded, background and pause. Show when
  // loaded is on and slot 0 is already filled, so 0.1 s is enough for the countdown to end and the
  // advert to appear.
  facade().ShowInterstitialAd_Loading_Admob_Custom(2, false, true, true, true);
  RunRealSeconds(0.1);
  // Only one interstitial slot exists: a countdown for slot 2 would fail on its first lookup.
  EXPECT_EQ(display(), "0");
  EXPECT_EQ(OnScreen(), Format::Interstitial);
}

TEST_F(AdsFacadeTest, ShowWhenLoadedWithALoadedAdvertClosesAtOnceWhileTheBarStillFills) {
  Build();
  facade().ShowInterstitial_Loading_Admob_Custom(0, true, true, true, true);
  EXPECT_EQ(display(), "0");
  EXPECT_FALSE(overlay()._Timer_Panel->activeSelf());
  EXPECT_TRUE(overlay().LoadingType_Bar->activeSelf());
  runtime.Frame();
  EXPECT_EQ(OnScreen(), Format::Interstitial);
  // The bar fills over about 3 s whether or not the panel is still open: 1.5 / 3 gives 0.5, inside
  // the 0.4 to 0.6 window. After 2 s more it has passed the end and must rest at exactly 1.
  RunRealSeconds(1.5);
  const float halfway = overlay().Loading_Bar->value();
  EXPECT_GT(halfway, 0.4f);
  EXPECT_LT(halfway, 0.6f);
  RunRealSeconds(2);
  EXPECT_EQ(overlay().Loading_Bar->value(), 1.0f);
}

TEST_F(AdsFacadeTest, AnAdvertThatNeverLoadsRunsTheFullCountdownAndShowsNothing) {
  Unfilled(Format::Interstitial);
  Build();
  const int loads = network->LoadsStarted(Format::Interstitial);
  facade().ShowInterstitial_Loading_Admob_Custom(0, false, true, true, true);
  EXPECT_EQ(display(), "3");
  EXPECT_EQ(network->LoadsStarted(Format::Interstitial), loads + 1);  // the preload
  // The two checks bracket the 3 s countdown: still open at 2.9 s, closed at 3.1 s. Show when
  // loaded is off, so nothing could shorten it.
  RunRealSeconds(2.9);
  EXPECT_TRUE(overlay()._Timer_Panel->activeSelf());
  RunRealSeconds(0.2);
  EXPECT_FALSE(overlay()._Timer_Panel->activeSelf());
  EXPECT_FALSE(OnScreen());
}

// One row of the time scale table: the state before opening, the pause flag passed in, and the
// scale expected right after opening and again after closing.
struct TimeScaleCase {
  const char* name;
  bool pausedBefore;
  bool pauseTimeScale;
  bool priorityList;  // the _All countdown instead of the AdMob one
  double during, after;
};
// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TimeScaleCase& c, std::ostream* os) { *os << c.name; }

class OverlayTimeScale : public AdsFacadeTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(OverlayTimeScale, RunningGamesResumeAndPausedGamesStayAsTheOpeningSetThem) {
  const TimeScaleCase& c = GetParam();
  Build();
  // The scale is set after Build() and just before the opening, so the overlay meets exactly this
  // state.
  Time::SetTimeScale(c.pausedBefore ? 0.0 : 1.0);
  if (c.priorityList)
    facade().ShowInterstitialAd_Loading_All_Custom(0, false, false, true, c.pauseTimeScale);
  else
    facade().ShowInterstitial_Loading_Admob_Custom(0, false, false, true, c.pauseTimeScale);
  EXPECT_EQ(Time::timeScale(), c.during);
  // 3.2 s is just past the 3 s countdown, so the second reading is taken after the overlay has
  // closed.
  RunRealSeconds(3.2);
  EXPECT_FALSE(overlay()._Timer_Panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), c.after);
}

// PausedNotPaused starts at 0, is raised to 1 by the opening and stays there. PausedPaused and
// PriorityListPausedGame have the same inputs, yet the first ends at 0 and the second at 1,
// because the _All countdown sets the game running when it closes. The names become test name
// suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayTimeScale,
    ::testing::Values(TimeScaleCase{"RunningPaused", false, true, false, 0, 1},
                      TimeScaleCase{"RunningNotPaused", false, false, false, 1, 1},
                      TimeScaleCase{"PausedPaused", true, true, false, 0, 0},
                      TimeScaleCase{"PausedNotPaused", true, false, false, 1, 1},
                      TimeScaleCase{"PriorityListPausedGame", true, true, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFacadeTest, ANonCustomShowRestoresTheCapturedDefaultsAfterACustomOne) {
  Build();
  // All four flags are the opposite of the captured defaults, so any setting that leaked into the
  // next show would be caught below.
  facade().ShowInterstitial_Loading_Admob_Custom(0, true, true, false, false);
  EXPECT_EQ(Time::timeScale(), 1.0);
  RunRealSeconds(3.5);
  network->CloseShownAd();
  RunRealSeconds(2.5);  // the next interstitial loads
  facade().ShowInterstitialAd_Loading_Admob(0);
  EXPECT_FALSE(overlay().ShowLoadingBar);
  EXPECT_FALSE(overlay().ShowWhenLoaded);
  EXPECT_TRUE(overlay().ShowBackground);
  EXPECT_TRUE(overlay().PauseTimeScale);
  EXPECT_EQ(Time::timeScale(), 0.0);
  // The advert is loaded again, so a leftover show-when-loaded flag would give "0" at once, as in
  // the tests above; "3" proves the reset happens before the countdown starts.
  EXPECT_EQ(display(), "3");
}

TEST_F(AdsFacadeTest, RewardedCountdownClosesIntoTheRewardedPath) {
  Build();
  int rewards = 0;
  facade().ShowRewardedAd_Loading_Admob(0, [&] { ++rewards; });
  // Just over the 3 s countdown, so the overlay has closed and handed over to the rewarded show.
  RunRealSeconds(3.1);
  EXPECT_EQ(OnScreen(), Format::Rewarded);
  network->CloseShownAd();
  RunRealSeconds(0.5);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsFacadeTest, PriorityListWalksAdMobAndReportsWhenNothingIsAvailable) {
  Build();
  int failures = 0;
  // Rewarded slot 0 is loaded, so the three-argument form goes on with slot 3, which has no
  // advert of its own: the rewarded path fails it and shows the notice.
  Guarded([&] { facade().ShowRewardedAd_All(3, [] {}, [&] { ++failures; }); });
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(facade().AdnotAvailable->activeSelf());
  EXPECT_FALSE(Log::Contains("No Rewarded Ad Available"));

  // With an empty list the interstitial call logs one line and each rewarded call another. Only
  // the three-argument form has a failure callback, so the running count goes from 1 to 2.
  facade().adPriority.clear();
  Log::ClearCapture();
  facade().ShowInterstitialAd_All(0);
  facade().ShowRewardedAd_All(0, [] {});
  facade().ShowRewardedAd_All(0, [] {}, [&] { ++failures; });
  EXPECT_EQ(Log::Count("###AdsController### No Ad Network is available"), 1u);
  EXPECT_EQ(Log::Count("###AdsController### No Rewarded Ad Available"), 2u);
  EXPECT_EQ(failures, 2);
  runtime.Frame();
  EXPECT_FALSE(OnScreen());

  facade().adPriority = {AdNetwork::AdMob};
  facade().ShowInterstitialAd_All(0);
  runtime.Frame();
  EXPECT_EQ(OnScreen(), Format::Interstitial);
}

TEST_F(AdsFacadeTest, FullScreenAdvertsHideTheBannersBehindTheBackdropAndCloseBringsThemBack) {
  customise = [](AdsController&, AdmobManager& m) { m.Advanced.HideAllBannersWhenFullScreenAdShown = true; };
  Build();
  facade().ShowBannerAd_Admob(0);
  RunRealSeconds(0.5);
  ASSERT_EQ(network->Banners().size(), 1u);
  EXPECT_TRUE(network->Banners()[0].visible);
  facade().ShowInterstitialAd_Admob(0);
  runtime.Frame();
  EXPECT_TRUE(overlay().BlackBackgroundImageForBanners->activeSelf());
  EXPECT_FALSE(network->Banners()[0].visible);
  network->CloseShownAd();
  RunRealSeconds(0.2);
  EXPECT_FALSE(overlay().BlackBackgroundImageForBanners->activeSelf());
  EXPECT_TRUE(network->Banners()[0].visible);

  // Disabling the facade ends the subscriptions.
  facade().SetEnabled(false);
  facade().ShowInterstitialAd_Admob(0);  // shows nothing: the used advert is still reloading
  RunRealSeconds(1);
  facade().ShowInterstitialAd_Admob(0);
  runtime.Frame();
  // Asserted, because the backdrop would also be inactive if no advert had come up, and the last
  // check would then prove nothing.
  ASSERT_EQ(OnScreen(), Format::Interstitial);
  EXPECT_FALSE(overlay().BlackBackgroundImageForBanners->activeSelf());
}

TEST_F(AdsFacadeTest, ABannerHiddenWhileAFullScreenAdvertIsUpStaysHiddenWhenItCloses) {
  customise = [](AdsController&, AdmobManager& m) { m.Advanced.HideAllBannersWhenFullScreenAdShown = true; };
  Build();
  facade().ShowBannerAd_Admob(0);
  facade().ShowBannerAd_Admob(1);
  RunRealSeconds(0.5);
  facade().ShowInterstitialAd_Admob(0);
  runtime.Frame();
  facade().HideBannerAd_Admob(1);  // the next scene sets up its own banners under the advert
  network->CloseShownAd();
  RunRealSeconds(0.2);
  // Both banners still exist, so hiding keeps the object and only changes its visibility. The
  // close must bring back slot 0 without undoing the hide requested for slot 1.
  ASSERT_EQ(network->Banners().size(), 2u);
  EXPECT_TRUE(network->Banners()[0].visible);
  EXPECT_FALSE(network->Banners()[1].visible);
  EXPECT_FALSE(manager()._bannerShowing[1]);
}

TEST_F(AdsFacadeTest, HideAllBannersHidesEverySlot) {
  Build();
  for (int i = 0; i < 3; ++i) facade().ShowBannerAd_Admob(i);
  RunRealSeconds(0.5);
  facade().HideAllBanners_ALL();
  // The count is asserted first, since the loop over banners would pass trivially on an empty
  // list.
  ASSERT_EQ(network->Banners().size(), 3u);
  for (const auto& b : network->Banners()) EXPECT_FALSE(b.visible);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(manager()._bannerShowing[i]);
}

TEST_F(AdsFacadeTest, TheAbsentNetworksLogTheirLineOrNothingAndOnlyTouchTheSettings) {
  Build();
  Log::ClearCapture();
  facade().ShowInterstitialAd_Loading_Max_Custom(0, true, true, false, false);
  EXPECT_TRUE(overlay().ShowLoadingBar);
  facade().ShowRewardedAd_Max(0, [] {});
  EXPECT_FALSE(overlay().ShowLoadingBar);  // reset to the defaults
  facade().ShowBannerAd_Max(0);
  facade().HideAllBanners_Max();
  facade().ShowRewardedAd_Loading_Max_Custom(0, true, true, true, true, [] {});  // does nothing
  facade().ShowDebugger_Max();
  // Six Max calls give four lines, so not every entry point logs. The custom rewarded countdown
  // was passed true for the bar, and the flag staying false shows that it left the settings alone.
  EXPECT_EQ(Log::Count("###AdsController### Max SDK is removed from project, Please Add"), 4u);
  EXPECT_FALSE(overlay().ShowLoadingBar);

  Log::ClearCapture();
  // This network's calls also accept empty callbacks; they update the overlay settings but write
  // no log line.
  facade().ShowRewardedAd_Loading_TesselAds_Custom(0, true, false, false, false, {}, {});
  EXPECT_TRUE(overlay().ShowLoadingBar);
  facade().ShowInterstitialAd_TesselAds(0);
  EXPECT_FALSE(overlay().ShowLoadingBar);
  facade().ShowBannerAd_TesselAds(0);
  EXPECT_TRUE(Log::Captured().empty());
  runtime.Frame();
  EXPECT_FALSE(OnScreen());
  EXPECT_TRUE(network->Banners().empty());
}

TEST_F(AdsFacadeTest, DiagnosticsPrintOnlyInDebugMode) {
  Build();
  Log::ClearCapture();
  facade().Test_Reward_All();
  EXPECT_TRUE(Log::Contains("###AdsController### Reward Given All"));
  // The fixture turns debug mode on, so it is switched off here; the capture must then be
  // completely empty, not just free of one message.
  facade().DebugMode = false;
  Log::ClearCapture();
  facade().Test_Reward();
  facade().ShowInterstitialAd_All(5);
  EXPECT_TRUE(Log::Captured().empty());
}

// ------------------------------------------------------------------ banner helpers and panel

TEST_F(AdsFacadeTest, LoadingScreensShowAllBannersThenAnInterstitialAndRestoreTheMenuBanners) {
  Build();
  auto screen = GameObject::Create("LoadingScreen");
  // Adding the component to an inactive object puts off its enable step until SetActive(true), so
  // the timing below starts at a known moment.
  screen->SetActive(false);
  screen->AddComponent<loadingAds>();
  screen->SetActive(true);
  // The helper's delay falls between the two checks: no advert after 0.5 s of game time, one on
  // screen by 3.5 s.
  RunUntilTime(Time::time() + 0.5);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager()._bannerShowing[i]) << i;
  EXPECT_FALSE(OnScreen());
  RunUntilTime(Time::time() + 3);
  EXPECT_EQ(OnScreen(), Format::Interstitial);
  network->CloseShownAd();
  RunRealSeconds(0.2);
  screen->SetActive(false);
  EXPECT_TRUE(manager()._bannerShowing[0]);
  EXPECT_TRUE(manager()._bannerShowing[1]);
  EXPECT_FALSE(manager()._bannerShowing[2]);
}

TEST_F(AdsFacadeTest, BannerHelpersSwallowFailuresOfAMisconfiguredManager) {
  Build(1);  // one banner slot only: slots 1 and 2 are outside it
  auto screen = GameObject::Create("LoadingScreen");
  screen->SetActive(false);
  screen->AddComponent<loadingAds2>();
  screen->AddComponent<loadingAds>();
  Log::ClearCapture();
  screen->SetActive(true);   // loadingAds2: slot 1 fails
  screen->SetActive(false);  // loadingAds: hide all, slot 0 shown, then slot 1 fails
  // Slot 0 was shown before slot 1 failed, so the steps completed before a failure keep their
  // effect.
  EXPECT_TRUE(manager()._bannerShowing[0]);
  for (const auto& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(AdsFacadeTest, TestPanelWritesTheModeAndRewardsThroughItsCallback) {
  Build();
  auto panel = GameObject::Create("Panel");
  auto label = GameObject::Create("Label", panel.get());
  auto& text = label->AddComponent<Text>();
  auto& testing = panel->AddComponent<Testingads>();
  // shared_from_this() yields a pointer to a base type, so it is cast back to Text before being
  // wrapped in a Ref.
  testing.adstext = Ref<Text>(std::static_pointer_cast<Text>(text.shared_from_this()));
  // The checks at 1.9 s and 2.1 s bracket a 2 s delay before the label is written. It reads OFF
  // because the fixture leaves TestMode false.
  RunUntilTime(Time::time() + 1.9);
  EXPECT_EQ(text.text, "");
  RunUntilTime(Time::time() + 0.2);
  EXPECT_EQ(text.text, "TestMode is OFF");

  testing.ShowRewarded_Admob();
  runtime.Frame();
  network->CloseShownAd();
  RunRealSeconds(0.3);
  EXPECT_TRUE(Log::Contains("REWARDED"));
}

}  // namespace
}  // namespace truck
