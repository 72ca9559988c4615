/*
 * Drives the advert manager against a simulated ad network by stepping frames, and checks what it
 * loads, shows, hides and reports. Most tests call the fixture's Start, with an optional callback
 * that adjusts the facade and the manager, then let time pass and read manager fields, network
 * counters and captured log lines. Tests whose cases need different settings, fetch results or
 * consent answers from the very first frame build a fresh Runtime per case instead. The log
 * capture is shared, so it is cleared wherever an earlier step could already have written the
 * expected line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "AdsFixture.h"
#include "runtime/remoteconfig/RemoteConfigService.h"

namespace truck {
namespace {
using testing::AdsTest;
using testing::QuickProfile;
using ads::Format;

// Compared as exact text. The paid-impression test below expects the rewarded one without touching
// TestMode, so it relies on the fixture starting in test mode.
const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
const char* kTestRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
const char* kTestAppOpen = "ca-app-pub-3940256099942544/9257395921";

TEST_F(AdsTest, TestModeGivesEverySlotThePublishedTestUnitOfItsFormat) {
  ads::NetworkProfile p = QuickProfile();
  p.formats.fill({0.0});  // only test units fill
  Start(p, [](AdsController& f, AdmobManager& m) {
    f.TestMode = true;
    m._TestMode = false;  // the facade's switch wins
    // Two units give two interstitial slots, so the test unit must appear twice below: the number
    // of slots follows the configuration and only the ids are replaced.
    m._InterstitialAdUnit = {{"real-i0", ""}, {"real-i1", ""}};
  });
  EXPECT_EQ(manager->_BannerAdId, (Array<std::string>{kTestBanner, kTestBanner, kTestBanner}));
  EXPECT_EQ(manager->InterstitialAdId, (Array<std::string>{kTestInterstitial, kTestInterstitial}));
  EXPECT_EQ(manager->RewardedAdId, (Array<std::string>{kTestRewarded}));
  EXPECT_EQ(manager->RewardedInterstitialAdId, (Array<std::string>{kTestRewardedInterstitial}));
  EXPECT_EQ(manager->_AppOpenAdId, (Array<std::string>{kTestAppOpen}));
  // The first-load sequence fills them although the network fills nothing else.
  RunFor(9);
  // Both slots carry the same unit id, yet each has to end up with an advert.
  EXPECT_TRUE(manager->_interstitialAd[0] && manager->_interstitialAd[1]);
  EXPECT_TRUE(manager->_rewardedAd[0]);
  EXPECT_TRUE(manager->_rewardedInterstitialAd[0]);
}

TEST_F(AdsTest, OutsideTestModeSlotsUseTheirTrimmedUnits) {
  Start(QuickProfile(), [](AdsController& f, AdmobManager& m) {
    f.TestMode = false;
    // A leading blank and a trailing tab, to show that trimming covers both ends and more than
    // spaces.
    m._InterstitialAdUnit = {{"  unit-i0\t", ""}};
  });
  EXPECT_EQ(manager->InterstitialAdId, (Array<std::string>{"unit-i0"}));
  EXPECT_EQ(manager->_BannerAdId, (Array<std::string>{"b0", "b1", "b2"}));
  // The console key set an operator enters for remote units.
  manager->_AppOpenAdUnit[0].IOS = " ios-a0 ";
  // The iOS unit was changed after start-up, so this call has to read the unit fields again and
  // trim them itself.
  manager->JsonDataUpdate();
  // Two platforms times seven slots: three banners and one each of interstitial, rewarded,
  // rewarded interstitial and app-open, 14 entries in all.
  EXPECT_EQ(manager->tempdict.size(), 2u * 7);
  // Here the slot index stands before the platform, while the defaults in the registry's dict put
  // it last, as in Admob_Interstitial_ANDROID_0. The two spellings are not interchangeable.
  EXPECT_EQ(manager->tempdict.at("Admob_Interstitial_0_ANDROID"), "unit-i0");
  EXPECT_EQ(manager->tempdict.at("Admob_AppOpen_0_IOS"), "ios-a0");
}

TEST_F(AdsTest, RemoteUnitsApplyFromTheNextLoadAndAFailedFetchStartsTheConsentStep) {
  const auto tmpl = WriteFile("remote.json", R"({"parameters": {
      "Admob_Interstitial_0_ANDROID": {"defaultValue": {"value": "delivered-i0"}, "valueType": "STRING"}}})");
  struct Case {
    RemoteConfigOptions::FetchFault fault;
    const char* unit;
    bool sdkStarted;
  };
  // A good fetch replaces the unit and leaves the SDK unstarted within the frames run here; a
  // failed one keeps the scene's unit and goes on to SDK start-up.
  for (Case c : {Case{RemoteConfigOptions::FetchFault::None, "delivered-i0", false},
                 Case{RemoteConfigOptions::FetchFault::Fail, "i0", true}}) {
    SCOPED_TRACE(c.unit);
    // The flag is static and outlives a Runtime; without the reset the second case would pass its
    // check on the first case's value.
    AdmobManager::DictUpdated = false;
    Log::ClearCapture();
    Runtime rt;
    RemoteConfigOptions options;
    options.source = tmpl.string();
    options.fetchFault = c.fault;
    rt.AddSystem<RemoteConfigService>(rt, options);
    auto& network = rt.AddSystem<ads::SimulatedAdNetwork>(rt, QuickProfile());
    AdmobManager* m = nullptr;
    FirebaseRemoteConfigHandler* registry = nullptr;
    rt.scenes().AddBuilt("S", [&] {
      auto root = GameObject::Create("Ads");
      auto& facade = root->AddComponent<AdsController>();
      facade.TestMode = false;
      facade.DebugMode = true;
      m = &GameObject::Create("M", root.get())->AddComponent<AdmobManager>();
      facade._admobManager =
          Ref<AdmobManager>(std::static_pointer_cast<AdmobManager>(m->shared_from_this()));
      // Set while the scene is being built, along with the unit and the registry reference, so
      // that they are in place when the manager's start callbacks run.
      m->_UseRemoteConfig = true;
      m->_InterstitialAdUnit = {{" i0 ", " ios-i0"}};
      registry = &GameObject::Create("Registry")->AddComponent<FirebaseRemoteConfigHandler>();
      m->_firebaseRemoteConfigHandler = Ref<FirebaseRemoteConfigHandler>(
          std::static_pointer_cast<FirebaseRemoteConfigHandler>(registry->shared_from_this()));
    });
    ASSERT_TRUE(rt.LoadNow("S"));
    // Checked before any frame is stepped by hand: the defaults must be in the registry's dict by
    // the end of the scene load, because the registry installs them before its first fetch.
    EXPECT_TRUE(AdmobManager::DictUpdated);
    // The scene holds " i0 " with blanks, so the defaults are registered already trimmed.
    EXPECT_EQ(RemoteConfig::DefaultText(registry->dict.at("Admob_Interstitial_ANDROID_0")), "i0");
    EXPECT_EQ(RemoteConfig::DefaultText(registry->dict.at("Admob_Interstitial_IOS_0")), "ios-i0");
    for (int i = 0; i < 60; ++i) rt.Frame();
    EXPECT_EQ(m->InterstitialAdId[0], c.unit);
    EXPECT_EQ(Log::Contains("Google Mobile Ads initialization complete."), c.sdkStarted);
    if (!c.sdkStarted) {
      // The new id alone starts no load; the request below is the first one, and its advert must
      // carry the delivered unit.
      EXPECT_EQ(network.LoadsStarted(Format::Interstitial), 0);
      m->RequestAndLoadInterstitialAd(0);
      for (int i = 0; i < 30; ++i) rt.Frame();
      ASSERT_TRUE(m->_interstitialAd[0]);
      EXPECT_EQ(m->_interstitialAd[0]->AdUnitId(), "delivered-i0");
    }
  }
}

TEST_F(AdsTest, LowMemoryCutOffStartsBelowTheBoundaryOnly) {
  struct Case {
    const char* memoryMB;
    bool cutOff;
  };
  // The limit of 2 GB is compared as 2048 MB: 2047 falls below it and is cut off, while exactly
  // 2048 still gets adverts.
  for (Case c : {Case{"2047", true}, Case{"2048", false}}) {
    SCOPED_TRACE(c.memoryMB);
    // Has to be set before the scene loads, since deviceRam is checked straight after the load.
    Settings::Set("device.memory_mb", c.memoryMB);
    Runtime rt;
    auto& network = rt.AddSystem<ads::SimulatedAdNetwork>(rt, QuickProfile());
    AdmobManager* m = nullptr;
    rt.scenes().AddBuilt("S", [&] {
      auto o = GameObject::Create("M");
      m = &o->AddComponent<AdmobManager>();
      m->StopShowingAdsOnLowEndDevices = true;
      m->minRamSize_GB = 2;
      m->_InterstitialAdUnit = {{"i0", ""}};
      m->_BannerAdUnit = {testing::BannerSlot("b0")};
    });
    ASSERT_TRUE(rt.LoadNow("S"));
    EXPECT_EQ(m->deviceRam, std::atoi(c.memoryMB));
    EXPECT_EQ(m->lowRam, c.cutOff);
    // Both shows are asked for in each case; under the cut-off they must create no banner and
    // start no interstitial load.
    m->Show_BannerAd(0);
    m->ShowInterstitialAd(0);
    for (int i = 0; i < 300; ++i) rt.Frame();
    // An Unknown status after 300 frames means that the consent step was not completed either, so
    // the cut-off acts ahead of consent and not just on loads.
    EXPECT_EQ(network.ConsentStatus() != AdsSdk::Consent::ConsentStatus::Unknown, !c.cutOff);
    EXPECT_EQ(network.LoadsStarted(Format::Interstitial) > 0, !c.cutOff);
    EXPECT_EQ(network.Banners().empty(), c.cutOff);
  }
}

TEST_F(AdsTest, EveryConsentPathEndsInSdkStartUp) {
  struct Case {
    const char* name;
    bool required;
    std::string form;
    bool updateFails;
    // Message texts without the ###ADMOB### frame, which the check adds. They are looked up one by
    // one, so their order is not tested.
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"required, obtained", true, "obtained", false,
       {"InitializeGoogleMobileAdsConsent  Called", "Gathering consent.",
        "Consent CanRequestAds is False", "Consent information updated successfully.",
        "Consent form handled successfully.", "Consent obtained. Initializing ads..."}},
      {"not required", false, "obtained", false,
       {"Consent information updated successfully.", "Consent form handled successfully.",
        "Consent obtained. Initializing ads..."}},
      {"required, dismissed", true, "dismissed", false,
       {"Consent form handled successfully.", "Consent not obtained. Ads cannot be requested."}},
      {"form error", true, "error", false,
       {"Consent form handling failed:  The consent form could not be shown."}},
      {"update error", true, "obtained", true,
       {"Consent information update failed: offline"}},
  };
  // Each case gets its own runtime and an empty log, so consent state and messages do not carry
  // over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCapture();
    Runtime rt;
    ads::NetworkProfile p = QuickProfile();
    p.consent.required = c.required;
    p.consent.formResult = c.form;
    // Makes the consent update itself fail, a step earlier than the "error" form result, which
    // fails only when the form is handled.
    if (c.updateFails) p.consent.updateError = AdsSdk::Consent::FormError{2, "offline"};
    rt.AddSystem<ads::SimulatedAdNetwork>(rt, p);
    AdmobManager* m = nullptr;
    rt.scenes().AddBuilt("S", [&] {
      auto o = GameObject::Create("Ads");
      auto& facade = o->AddComponent<AdsController>();
      facade.DebugMode = true;
      auto mo = GameObject::Create("M", o.get());
      m = &mo->AddComponent<AdmobManager>();
      facade._admobManager =
          Ref<AdmobManager>(std::static_pointer_cast<AdmobManager>(m->shared_from_this()));
      m->_InterstitialAdUnit = {{"i0", ""}};
    });
    ASSERT_TRUE(rt.LoadNow("S"));
    for (int i = 0; i < 120; ++i) rt.Frame();
    for (const auto& line : c.lines)
      EXPECT_TRUE(Log::Contains("###ADMOB### " + line + " ###ADMOB###")) << line;
    // Exactly one, not at least one: several consent steps can lead to start-up, and a path on
    // which two of them did so would start the SDK twice.
    EXPECT_EQ(Log::Count("Google Mobile Ads initialization complete."), 1u);
    EXPECT_TRUE(m->_interstitialAd[0]) << "the first loads run on every path";
  }
}

TEST_F(AdsTest, PrivacyOptionsAndAConsentResetGoThroughTheConsentModule) {
  ads::NetworkProfile p = QuickProfile();
  p.consent.required = true;
  Start(p);
  RunFor(1);
  ASSERT_TRUE(Logged(AdmobLine("Consent obtained. Initializing ads...")));
  // Consent was required and obtained above, so this opens the form for a user who has already
  // answered.
  manager->OpenPrivacyOptions();
  RunFor(0.5);
  EXPECT_TRUE(Logged(AdmobLine("Privacy form opened successfully.")));
  manager->ResetConsentInformation();
  // Read before another frame runs, so the reset takes effect within the call. The gathering that
  // follows brings the status back to Obtained.
  EXPECT_EQ(net->ConsentStatus(), AdsSdk::Consent::ConsentStatus::Unknown);
  RunFor(1);
  // One from start-up and one set off by the reset.
  EXPECT_EQ(Log::Count(AdmobLine("Gathering consent.")), 2u);
  EXPECT_EQ(net->ConsentStatus(), AdsSdk::Consent::ConsentStatus::Obtained);
}

TEST_F(AdsTest, RewardedClosedBeforeTheRewardCallsNeitherCallback) {
  Start(QuickProfile());
  RunFor(3);
  ASSERT_TRUE(manager->_rewardedAd[0] && manager->_rewardedAd[0]->CanShowAd());
  int rewards = 0, failures = 0;
  manager->ShowRewardedAd(0, [&] { ++rewards; }, [&] { ++failures; });
  runtime.Frame();
  ASSERT_TRUE(net->OnScreen());
  // Closes the advert before the reward is earned. That is neither a reward nor a failure to show,
  // so a caller waiting for one of the two callbacks hears nothing.
  EXPECT_TRUE(net->SkipShownAd());
  RunFor(0.1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(Logged(AdmobLine("Rewarded ad full screen content Closed.")));
  // App-open adverts are held back while a rewarded one shows; closing early must lift that as
  // well, or they would stay blocked.
  EXPECT_TRUE(manager->CanShowAppOpen);
}

TEST_F(AdsTest, LoadedRewardedRefusesASecondLoadAndReloadsItselfAfterClosing) {
  Start(QuickProfile());
  RunFor(3);
  auto first = manager->_rewardedAd[0];
  ASSERT_TRUE(first);
  // Baseline for the counts below: the refused request must leave it unchanged, and closing the
  // advert must raise it by exactly one.
  const int loads = net->LoadsStarted(Format::Rewarded);
  manager->RequestAndLoadRewardedAd(0);
  EXPECT_TRUE(Logged(AdmobLine("_RewardedAdUnit Already Loading")));
  EXPECT_EQ(net->LoadsStarted(Format::Rewarded), loads);
  EXPECT_EQ(manager->_rewardedAd[0], first);

  int rewards = 0, failures = 0;
  manager->ShowRewardedAd(0, [&] { ++rewards; }, [&] { ++failures; });
  EXPECT_FALSE(manager->CanShowAppOpen);  // no app-open advert over it
  RunFor(1.5);  // watched to the end and closed
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(net->LoadsStarted(Format::Rewarded), loads + 1);
  RunFor(0.5);
  ASSERT_TRUE(manager->_rewardedAd[0]);
  // A shown advert is not reused: the slot must hold a new object after the reload, not the one
  // just watched.
  EXPECT_NE(manager->_rewardedAd[0], first);
  EXPECT_TRUE(manager->_rewardedAd[0]->CanShowAd());
}

TEST_F(AdsTest, ShowingAnUnloadedRewardedAdvertFailsAtOnceAndStartsALoad) {
  ads::NetworkProfile p = QuickProfile();
  Start(p);
  RunFor(1);  // before the rewarded slot's first load
  int failures = 0;
  manager->ShowRewardedAd(0, nullptr, [&] { ++failures; });
  // No frame runs between the show and this check, so the failure callback has to be called inside
  // ShowRewardedAd, not after the load it starts.
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(manager->isLoadingRewardedAd[0]);
  EXPECT_TRUE(Logged(AdmobLine("Rewarded ad at index 0 is not ready yet so Loading it")));
}

TEST_F(AdsTest, BannerHiddenWhileLoadingIsHiddenWhenItLoads) {
  Start(QuickProfile());
  manager->Show_BannerAd(2);
  // No frame passes after the show, so the banner is still loading. The hide has to be remembered
  // and applied when the load completes.
  manager->Hide_BannerAd(2);
  RunFor(0.5);
  ASSERT_EQ(net->Banners().size(), 1u);
  // The load is not cancelled: the view exists and is loaded, just not visible.
  EXPECT_TRUE(net->Banners()[0].loaded);
  EXPECT_FALSE(net->Banners()[0].visible);
  EXPECT_TRUE(manager->_bannerLoaded[2]);
  EXPECT_TRUE(Logged(AdmobLine("OnBannerAdLoaded Called Hide Because _bannerShowing[index] == false")));

  // A second show of a showing slot only says so.
  manager->Show_BannerAd(1);
  // Cleared so that the line checked next can only come from the second show.
  Log::ClearCapture();
  manager->Show_BannerAd(1);
  EXPECT_TRUE(Logged(AdmobLine("Already bannerShowing [1] because _bannerShowing[1]==true")));
  // One view for slot 2 and one for slot 1; the repeated show adds none.
  EXPECT_EQ(net->Banners().size(), 2u);
}

TEST_F(AdsTest, BothBannerLoadOperationsSayTheyRanAndRespectTheCutOff) {
  struct Case {
    const char* name;
    bool updated;  // the variant without the destroy step
    bool lowRam;
    bool replacesView;  // the view already there is destroyed first
  };
  const Case cases[] = {
      {"load and show", false, false, true},
      {"updated", true, false, false},
      {"load and show, low memory", false, true, false},
      {"updated, low memory", true, true, false},
  };
  Start(QuickProfile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a newly loaded view with the cut-off lifted, whatever the previous
    // case left behind.
    manager->Destroy_BannerAd(0);
    manager->lowRam = false;
    manager->LoadAndShow_BannerAd(0);
    RunFor(0.5);
    auto before = manager->_bannerViews[0];
    ASSERT_TRUE(before);
    manager->lowRam = c.lowRam;
    // The preparation above uses the same operations and may log the same lines, so the capture is
    // emptied just before the call under test.
    Log::ClearCapture();
    if (c.updated) manager->LoadAndShow_BannerAd_UPDATED(0);
    else manager->LoadAndShow_BannerAd(0);
    // Expected under the cut-off too, so this line shows that the operation was entered, not that
    // a banner was loaded.
    EXPECT_TRUE(Logged(AdmobLine("_Banner LoadAndShow called ")));
    EXPECT_EQ(Logged(AdmobLine("LowRAM")), c.lowRam);
    EXPECT_EQ(Logged(AdmobLine("Destroy_BannerAd [0] Called")), c.replacesView);
    EXPECT_EQ(Logged(AdmobLine("returning Because _bannerViews[index] is not null")),
              c.replacesView);
    // The old view survives only under the cut-off. The updated variant also puts a new view in
    // the slot, although it logs no destroy step.
    EXPECT_EQ(manager->_bannerViews[0] == before, c.lowRam);
  }
  manager->lowRam = false;
}

TEST_F(AdsTest, OnlyTopBannersGiveWayToAnAppOpenAdvert) {
  Start(QuickProfile(), [](AdsController&, AdmobManager& m) {
    m.Advanced = {false, true};
    m.CanShowAppOpen = true;
  });
  // Slot 1 is the bottom banner, slots 0 and 2 the top and top-left ones. Shown in this order,
  // they appear in the same order in the network's list.
  for (int i = 0; i < 3; ++i) manager->Show_BannerAd(i);
  RunFor(2);
  auto visible = [&] {
    std::vector<bool> v;
    for (const auto& b : net->Banners()) v.push_back(b.visible);
    return v;
  };
  ASSERT_EQ(visible(), (std::vector<bool>{true, true, true}));

  // An interstitial is the contrast case: it covers the screen as well but leaves all three
  // banners visible.
  manager->ShowInterstitialAd(0);
  runtime.Frame();
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
  RunFor(1.5);  // closed

  // Without a loaded advert the show below could not start, and the banner checks would test
  // nothing.
  ASSERT_TRUE(manager->_appOpenAd[0]);
  manager->ShowAppOpenAdIfAvailable(0);
  EXPECT_TRUE(manager->isShowingAppopen);
  // Top and top-left go, the bottom one stays.
  EXPECT_EQ(visible(), (std::vector<bool>{false, true, false}));
  // These flags mark the slots hidden for the advert, 0 and 2, which are visible again once it has
  // closed.
  EXPECT_TRUE(manager->_bannerShowingForAllADs[0] && manager->_bannerShowingForAllADs[2]);
  RunFor(1.5);
  EXPECT_FALSE(manager->isShowingAppopen);
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
}

TEST_F(AdsTest, AppOpenShowsAreDebouncedAndExpiredAdvertsReplaced) {
  Start(QuickProfile(), [](AdsController&, AdmobManager& m) { m.CanShowAppOpen = true; });
  RunFor(1);
  auto loaded = manager->_appOpenAd[0];
  ASSERT_TRUE(loaded);

  // Two requests 1.5 s apart: the second does nothing.
  manager->CanShowAppOpen = false;  // the first attempt is spent on a refusal
  manager->ShowAppOpenAdIfAvailable(0);
  EXPECT_TRUE(Logged(AdmobLine("CanShowAppOpen = false so returning")));
  manager->CanShowAppOpen = true;
  RunFor(1.5);
  manager->ShowAppOpenAdIfAvailable(0);
  // The refused attempt showed nothing, yet it still starts the debounce interval, which is
  // therefore longer than 1.5 s and counts from the attempt, not from a show.
  EXPECT_TRUE(Logged(AdmobLine("AppOpenAd call debounced")));
  EXPECT_FALSE(manager->isShowingAppopen);

  // More than four hours after the load: the advert is replaced and nothing shows.
  const int loads = net->LoadsStarted(Format::AppOpen);
  // Jumps 14,405 s at once instead of stepping frames: past the four-hour life of the advert and
  // well past the debounce interval, which would otherwise stop the call first.
  clock().Skip(4 * 3600.0 + 5);
  runtime.Frame();
  manager->ShowAppOpenAdIfAvailable(0);
  EXPECT_TRUE(Logged(AdmobLine("DateTime.Now > _expireTime ")));
  EXPECT_FALSE(manager->isShowingAppopen);
  EXPECT_FALSE(net->OnScreen());
  // Exactly one replacement load; the expired request itself is dropped, so the caller has to ask
  // again once the new advert is there.
  EXPECT_EQ(net->LoadsStarted(Format::AppOpen), loads + 1);
  RunFor(0.5);
  ASSERT_TRUE(manager->_appOpenAd[0]);
  EXPECT_NE(manager->_appOpenAd[0], loaded);
}

TEST_F(AdsTest, ReturningToTheForegroundUnderAnInterstitialShowsNoAppOpen) {
  Start(QuickProfile(), [](AdsController&, AdmobManager& m) { m.CanShowAppOpen = true; });
  RunFor(3);
  ASSERT_TRUE(manager->_appOpenAd[0]);
  // Showing the interstitial clears CanShowAppOpen, and the return to the foreground below is
  // refused because of it.
  manager->ShowInterstitialAd(0);
  // False means resumed; the manager answers it by trying to show an app-open advert.
  runtime.SendApplicationPause(false);
  runtime.Frame();
  EXPECT_TRUE(Logged(AdmobLine("CanShowAppOpen = false so returning")));
  EXPECT_TRUE(Logged(AdmobLine("App State changed to : Foreground")));
  ASSERT_TRUE(net->OnScreen());
  EXPECT_EQ(net->OnScreen()->format, Format::Interstitial);
}

TEST_F(AdsTest, StartUpAppOpenIsSpentByTheFirstLoadedAdvertOutsideTheBootScene) {
  // The test scene is at build position 0 only when it is the first; put another before it.
  runtime.scenes().AddBuilt("Boot", [] {});
  Start(QuickProfile(), [](AdsController&, AdmobManager& m) {
    m.CanShowAppOpen = true;
    m.CanShowAppOpenAtStartup = true;
  });
  // Guards the setup: at build position 0 the scene would count as the boot scene and the checks
  // below would cover another path.
  ASSERT_NE(runtime.activeSceneBuildIndex(), 0);
  RunFor(2.5);
  // The permission is good for one advert: it is withdrawn after the first load, and by 2.5 s
  // nothing is on the screen.
  EXPECT_FALSE(manager->CanShowAppOpenAtStartup);
  EXPECT_FALSE(manager->isShowingAppopen);
  EXPECT_FALSE(net->OnScreen());
}

TEST_F(AdsTest, PaidRewardedImpressionIsReportedToAnalyticsAndAttribution) {
  ads::NetworkProfile p = QuickProfile();
  auto& rewarded = p.formats[static_cast<int>(Format::Rewarded)];
  // Equal bounds fix the price. It is per thousand impressions, so one impression is worth 2.5 /
  // 1000 = 0.0025.
  rewarded.ecpmMin = rewarded.ecpmMax = 2.5;  // 2,500 micros per impression
  p.currency = "USD";
  Start(p, [](AdsController&, AdmobManager& m) { m.Android_AppId = "app-1"; });
  RunFor(3);
  manager->ShowRewardedAd(0, nullptr, nullptr);
  RunFor(0.1);

  std::vector<std::string> raw = RawAnalyticsLines();
  std::vector<nlohmann::ordered_json> events;
  // The ordered JSON type keeps the members as written, which is what allows the parameter order
  // to be compared below.
  for (const auto& j : AnalyticsLines())
    if (j["type"] == "event" && j["name"] == "ad_impression") events.push_back(j);
  ASSERT_EQ(events.size(), 1u);
  const auto& params = events[0]["params"];
  std::vector<std::string> order;
  for (auto it = params.begin(); it != params.end(); ++it) order.push_back(it.key());
  EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                             "ad_format", "value", "currency"}));
  EXPECT_EQ(params["ad_format"], "Rewarded Ad");
  EXPECT_EQ(params["ad_unit_name"], kTestRewarded);
  EXPECT_EQ(params["currency"], "USD");
  EXPECT_DOUBLE_EQ(params["value"].get<double>(), 0.0025);
  bool rawHasValue = false;
  // Searches the unparsed text, because a parsed number would look the same if it had been written
  // as 2.5e-3.
  for (const auto& l : raw) rawHasValue |= l.find("\"value\":0.0025") != std::string::npos;
  EXPECT_TRUE(rawHasValue);

  std::vector<nlohmann::ordered_json> records;
  for (const auto& j : AttributionLines())
    if (j["type"] == "ad_impression") records.push_back(j["record"]);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["adType"], 3);
  // Attribution gets the price per thousand, 2.5, whereas analytics gets the 0.0025 of this single
  // impression. Compared exactly, so converting between the two must not leave a rounding error.
  EXPECT_EQ(records[0]["ecpm"].get<double>(), 2.5);
  EXPECT_EQ(records[0]["adNetworkPlatform"], "ADMOB");
  EXPECT_EQ(records[0]["mediationPlatform"], "ADMOB NoN Mediation");
  EXPECT_EQ(records[0]["adNetworkAppID"], "app-1");
  EXPECT_EQ(records[0]["customProperties"]["Ad_Type_Format"], "Rewarded");
}

}  // namespace
}  // namespace truck
