/*
 * Checks the advert switch class from its table outward: the table against a second, hand-written
 * copy, then the queries, then the values a remote template gives them. The switches,
 * isRemoteConfigReady and configFetchedSuccessfully are static, so they outlive a test, and cases
 * that read defaults need them restored before they start. A query answers true only when its own
 * switch is on and readiness is set. The template cases install a server file, call LoadEmpty, and
 * then fetch, activate and update in that order before looking at a switch.
 */
#include <gtest/gtest.h>

#include <set>

#include "RemoteConfigFixture.h"
#include "ads/AdsRemoteCheck.h"
#include "platform/RemoteConfig.h"

namespace truck {
namespace {
using A = AdsRemoteCheck;

class AdsRemoteCheckTest : public testing::RemoteConfigTest {};

// One expected row. The key is what the server sends, the name is the one the table reports for
// the field, and the query is the name of the method that asks for it. Key and name may differ, as
// with app_open_enabled and appOpenEnabled, so they are checked separately.
struct Expected {
  std::string key, name, query;
  bool def;
};

// The switch table as the placement rules give it, written out independently of the class.
std::vector<Expected> ExpectedSwitches() {
  // Order matters here, because the table is compared with this list index by index. These 14 rows
  // come first, the 70 level events follow, and the 38 placement rows end the list, which makes
  // 122.
  std::vector<Expected> e = {
      {"ads_enabled", "ads_enabled", "CanShowAds", true},
      {"app_open_enabled", "appOpenEnabled", "CanShowAppOpen", true},
      {"small_banner_enabled", "smallbannerEnabled", "CanShowSmallBanner", true},
      {"banner_ad_gameplay", "banner_ad_gameplay", "CanshowBannerGamePlay", true},
      {"adaptive_banner_enabled", "adaptivebannerEnabled", "CanShowAdaptiveBanner", true},
      {"rect_banner_enabled", "rectmediumbannerEnabled", "CanShowRectMediumBanner", true},
      {"interstitial_enabled", "interstitialEnabled", "CanShowInterstitial", true},
      {"rewarded_video_enabled", "rewardedvideoEnabled", "CanShowRewardedVideo", true},
      {"rewarded_interstitial_enabled", "rewardedInterstitialEnabled", "", true},
      {"interstitial_splash", "interstitial_splash", "CanShowInterstitialSplash", true},
      {"interstitial_create_profile", "interstitial_create_profile", "CanShowInterstitialCreateProfile", true},
      {"interstitial_customization", "interstitial_customization", "CanShowInterstitialCustomization", true},
      {"interstitial_level_loading", "interstitial_level_loading", "CanShowInterstitialLevelLoading", true},
      {"interstitial_play_loading", "interstitial_play_loading", "CanShowInterstitialplayBtn", true},
  };
  // Spelled with a capital because the query name needs it; the key uses a lower-case copy. Seven
  // events, five levels and two modes give 70 rows.
  const char* events[] = {"Skip", "Pause", "Restart", "Home", "Complete", "Next", "Fail"};
  for (auto [mode, Mode] : {std::pair{"level", "Level"}, {"offroadlevel", "OffroadLevel"}})
    for (int n = 1; n <= 5; ++n)
      for (std::string E : events) {
        std::string ev = E;
        for (char& c : ev) c = static_cast<char>(std::tolower(c));
        const std::string key = "interstitial_" + ev + "_" + mode + "_" + std::to_string(n);
        // With Pause, level and 3 this gives the key interstitial_pause_level_3 and the query
        // CanShowInterstitialPauseLevel3. Field name and key are the same for these rows.
        e.push_back({key, key, "CanShowInterstitial" + E + Mode + std::to_string(n), true});
      }
  // Each entry holds a placement, its rewarded query and its interstitial query. The irregular
  // capitals, as in CanShowRewardedoffroadLevelsUnlockAll, must stay as they are, since the names
  // are compared exactly.
  std::vector<std::tuple<std::string, std::string, std::string>> pairs = {
      {"dailyrewards", "CanShowRewardedDailyRewards", "CanShowInterstitialDailyRewards"},
      {"getfreeCoins", "CanShowRewardedGetFreeCoins", "CanShowInterstitialGetFreeCoins"},
      {"trucks_unlock", "CanShowRewardedTrucksUnlock", "CanShowInterstitialTrucksUnlock"},
      {"customization_unlock", "CanShowRewardedCustomizationUnlock", "CanShowInterstitialCustomizationUnlock"},
      {"companion_unlock", "CanShowRewardedCompanionUnlock", "CanShowInterstitialCompanionUnlock"},
      {"offroadmode_unlock", "CanShowRewardedOffroadModeUnlock", "CanShowInterstitialOffroadModeUnlock"},
      {"levelsunlockall_unlock", "CanShowRewardedLevelsUnlockAll", "CanShowInterstitialLevelsUnlockAll"},
      {"offroadlevelsunlockall_unlock", "CanShowRewardedoffroadLevelsUnlockAll",
       "CanShowInterstitialoffroadLevelsUnlockAll"},
  };
  for (int n = 1; n <= 5; ++n) {
    const std::string d = std::to_string(n);
    pairs.push_back({"level" + d + "_unlock", "CanShowRewardedLevel" + d + "Unlock", "CanShowInterstitialLevel" + d + "Unlock"});
  }
  // A loop of its own, not merged with the one above: the table lists all five regular levels
  // before the first offroad one.
  for (int n = 1; n <= 5; ++n) {
    const std::string d = std::to_string(n);
    pairs.push_back({"offroadlevel" + d + "_unlock", "CanShowRewardedOffroadLevel" + d + "Unlock",
                     "CanShowInterstitialOffroadLevel" + d + "Unlock"});
  }
  pairs.push_back({"weatherchange", "canshowRewardedWeatherChange", "canshowInterstitialWeatherChange"});
  // Each of the 19 placements becomes two neighbouring rows, rewarded first. The rewarded switch
  // defaults to on and the interstitial one to off; these are the only rows in the list with a
  // false default.
  for (const auto& [place, rq, iq] : pairs) {
    e.push_back({"rewarded_ad_" + place, "rewarded_ad_" + place, rq, true});
    e.push_back({"interstitial_ad_" + place, "interstitial_ad_" + place, iq, false});
  }
  return e;
}

TEST_F(AdsRemoteCheckTest, SwitchTableMatchesThePlacementRules) {
  int count = 0;
  const A::SwitchInfo* table = A::Switches(count);
  const auto expected = ExpectedSwitches();
  // Both sizes are asserted before the loop, because it indexes the two lists with the same
  // counter and would run past the end of the shorter one.
  ASSERT_EQ(count, 122);
  ASSERT_EQ(expected.size(), 122u);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(table[i].key, expected[i].key);
    EXPECT_EQ(table[i].name, expected[i].name);
    // A switch may have no query, and then the pointer is null. The conditional keeps null out of
    // the string comparison, which needs a valid C string.
    EXPECT_EQ(table[i].query ? table[i].query : "", expected[i].query);
    EXPECT_EQ(table[i].defaultValue, expected[i].def);
    EXPECT_EQ(*table[i].value, expected[i].def);  // the field starts at its default
  }
}

// Turns on one switch at a time and asks every query, so a query wired to a neighbour's field
// fails twice: once for staying false on its own switch and once for answering true on another's.
TEST_F(AdsRemoteCheckTest, EachQueryAsksExactlyItsOwnSwitchAndReadiness) {
  int count = 0;
  const A::SwitchInfo* table = A::Switches(count);
  // Most switches default to on, so all are cleared first; otherwise each query would already
  // answer true and show nothing about which field it reads.
  for (int i = 0; i < count; ++i) *table[i].value = false;
  for (int i = 0; i < count; ++i) {
    if (!table[i].ask) continue;
    SCOPED_TRACE(table[i].key);
    *table[i].value = true;
    // The switch is on at this point, so a false answer can only come from the missing readiness.
    A::isRemoteConfigReady = false;
    EXPECT_FALSE(table[i].ask());
    A::isRemoteConfigReady = true;
    for (int j = 0; j < count; ++j)
      if (table[j].ask) {
        EXPECT_EQ(table[j].ask(), i == j) << table[j].query;
      }
    *table[i].value = false;
  }
  // A few by their generated names.
  A::interstitial_pause_level_3 = true;
  // Readiness is still true from the last round of the loop, and the loop has put back every
  // switch it turned on. Only these two fields are on now, so the Pause query for offroad level 3
  // must stay false although the regular one is true.
  A::interstitial_skip_offroadlevel_5 = true;
  EXPECT_TRUE(A::CanShowInterstitialPauseLevel3());
  EXPECT_TRUE(A::CanShowInterstitialSkipOffroadLevel5());
  EXPECT_FALSE(A::CanShowInterstitialPauseOffroadLevel3());
}

TEST_F(AdsRemoteCheckTest, BeforeAnyUpdateEveryQueryIsFalse) {
  // The field already holds its default of true, so the false answers below show that a query also
  // waits for readiness.
  EXPECT_TRUE(A::ads_enabled);
  EXPECT_FALSE(A::CanShowAds());
  EXPECT_FALSE(A::CanShowInterstitialPauseLevel3());
}

TEST_F(AdsRemoteCheckTest, DependenciesUnavailableWithReadinessGivesTheDefaults) {
  A::isRemoteConfigReady = true;  // as the boot sequence does when dependencies are missing
  EXPECT_TRUE(A::CanShowAds());
  EXPECT_TRUE(A::CanShowInterstitialPauseLevel3());
  // The two trucks queries differ because the interstitial default is false and the rewarded one
  // true. No template value takes part in this case.
  EXPECT_FALSE(A::CanShowInterstitialTrucksUnlock());
  EXPECT_TRUE(A::CanShowRewardedTrucksUnlock());
  // Readiness and a successful fetch are separate flags: the first opens the queries, the second
  // stays false because no update has run.
  EXPECT_FALSE(A::configFetchedSuccessfully);
}

// Fetches the installed server configuration, activates it and runs the switch update.
void FetchAndUpdate(Runtime& rt, bool& done) {
  // The continuations write through a reference to the caller's flag, so that flag must live until
  // they have run. A failed assertion inside a lambda leaves only that lambda, which is why each
  // caller asserts the flag afterwards.
  RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([&](Task<> f) {
    ASSERT_TRUE(f.IsCompletedSuccessfully()) << f.Exception();
    RemoteConfig::ActivateAsync().ContinueWithOnMainThread([&](Task<bool>) {
      // Runs in the activation's continuation, not the fetch's, so that the switches are read from
      // the activated values.
      A::UpdateSwitchesFromRemoteConfig();
      done = true;
    });
  });
  // The continuations are delivered on the main thread, so the frames have to be run here before
  // the caller may look at the flag.
  rt.RunFrames(3);
}

// The update does not fall back to the built-in defaults. interstitial_pause_level_3 starts true,
// for example, but the template leaves it out, so its query must answer false even though the
// fetch succeeded and readiness is set.
TEST_F(AdsRemoteCheckTest, MissingKeysReadFalseWhateverTheirDefault) {
  Install(WriteTemplate({{"ads_enabled", "true"}}));
  LoadEmpty();
  bool done = false;
  FetchAndUpdate(runtime, done);
  ASSERT_TRUE(done);
  EXPECT_TRUE(A::isRemoteConfigReady);
  EXPECT_TRUE(A::configFetchedSuccessfully);
  int count = 0;
  const A::SwitchInfo* table = A::Switches(count);
  for (int i = 0; i < count; ++i)
    if (table[i].ask) {
      EXPECT_EQ(table[i].ask(), std::string(table[i].key) == "ads_enabled") << table[i].key;
    }
}

TEST_F(AdsRemoteCheckTest, OffroadAllLevelsIsItsOwnSwitch) {
  // The two keys differ only by the word offroad, so they get opposite values; if one query read
  // the other's switch, both checks would fail.
  Install(WriteTemplate({{"rewarded_ad_offroadlevelsunlockall_unlock", "true"},
                         {"rewarded_ad_levelsunlockall_unlock", "false"}}));
  LoadEmpty();
  bool done = false;
  FetchAndUpdate(runtime, done);
  ASSERT_TRUE(done);
  EXPECT_TRUE(A::CanShowRewardedoffroadLevelsUnlockAll());
  EXPECT_FALSE(A::CanShowRewardedLevelsUnlockAll());
}

TEST_F(AdsRemoteCheckTest, BundledTemplateKeepsEveryBuiltInDefault) {
  Install(BundledTemplatePath());
  LoadEmpty();
  bool done = false;
  FetchAndUpdate(runtime, done);
  ASSERT_TRUE(done);
  EXPECT_FALSE(Log::Contains("[RemoteConfig]"));  // no fault in the template
  const auto expected = ExpectedSwitches();
  int count = 0;
  const A::SwitchInfo* table = A::Switches(count);
  for (int i = 0; i < count; ++i) {
    // The value alone is not enough. A missing key reads false, which would pass unnoticed for the
    // 19 interstitial placement switches whose default is false, so the source is checked as well.
    EXPECT_EQ(*table[i].value, expected[i].def) << table[i].key;
    // Served by the template itself, not by a missing key.
    EXPECT_EQ(RemoteConfig::GetValue(table[i].key).Source(), RemoteConfig::ValueSource::Remote) << table[i].key;
  }
}

// The template also covers the spellings of true: yes, 1, on, TRUE, t, y and true all count, while
// nope does not, which gives Customization=False. Keys left out of the template print False.
TEST_F(AdsRemoteCheckTest, SummaryLogIsWrittenExactly) {
  // Chosen so that neighbouring pieces differ and a swapped field shows.
  Install(WriteTemplate({
      {"app_open_enabled", "true"},
      {"rect_banner_enabled", "yes"},
      {"rewarded_interstitial_enabled", "1"},
      {"interstitial_create_profile", "on"},
      {"interstitial_level_loading", "TRUE"},
      {"interstitial_customization", "nope"},
      {"interstitial_pause_level_1", "t"},
      {"interstitial_home_level_2", "y"},
      {"interstitial_fail_level_5", "true"},
      {"interstitial_skip_offroadlevel_1", "true"},
      {"interstitial_next_offroadlevel_4", "true"},
      {"interstitial_complete_offroadlevel_5", "true"},
      {"rewarded_ad_getfreeCoins", "true"},
      {"interstitial_ad_companion_unlock", "true"},
      {"interstitial_ad_offroadlevelsunlockall_unlock", "true"},
      {"rewarded_ad_weatherchange", "true"},
      {"interstitial_ad_level3_unlock", "true"},
      {"rewarded_ad_offroadlevel5_unlock", "true"},
  }));
  LoadEmpty();
  bool done = false;
  FetchAndUpdate(runtime, done);
  ASSERT_TRUE(done);
  // Seventeen of the eighteen keys above hold a true spelling, and each accounts for one True
  // below. The text is compared whole, so a change to a label, a comma or a blank line in the log
  // needs the same change here.
  const std::string golden =
      "✅ Remote Config fetched successfully:\n"
      "Base Ads: AdsEnabled=False, AppOpen=True, SmallBanner=False, "
      "AdaptiveBanner=False, RectBanner=True, "
      "GameplayBanner=False, "
      "Interstitial=False, RewardedVideo=False, "
      "RewardedInterstitial=True\n\n"
      "General: Splash=False, CreateProfile=True, PlayButton=False, "
      "Customization=False,, LevelLoading=True\n\n"
      "Level 1: Skip=False, Pause=True, Restart=False, Home=False, Complete=False, Next=False, Fail=False\n\n"
      "Level 2: Skip=False, Pause=False, Restart=False, Home=True, Complete=False, Next=False, Fail=False\n\n"
      "Level 3: Skip=False, Pause=False, Restart=False, Home=False, Complete=False, Next=False, Fail=False\n\n"
      "Level 4: Skip=False, Pause=False, Restart=False, Home=False, Complete=False, Next=False, Fail=False\n\n"
      "Level 5: Skip=False, Pause=False, Restart=False, Home=False, Complete=False, Next=False, Fail=True\n\n"
      "Offroad Level 1: Skip=True, Pause=False, Restart=False, Home=False, Complete=False, Next=False, Fail=False\n\n"
      "Offroad Level 2: Skip=False, Pause=False, Restart=False, Home=False, Complete=False, Next=False, Fail=False\n\n"
      "Offroad Level 3: Skip=False, Pause=False, Restart=False, Home=False, Complete=False, Next=False, Fail=False\n\n"
      "Offroad Level 4: Skip=False, Pause=False, Restart=False, Home=False, Complete=False, Next=True, Fail=False\n\n"
      "Offroad Level 5: Skip=False, Pause=False, Restart=False, Home=False, Complete=True, Next=False, Fail=False\n\n"
      "Unlockables - Daily: Rewarded=False, Interstitial=False\n"
      "FreeCoins: Rewarded=True, Interstitial=False\n"
      "Trucks: Rewarded=False, Interstitial=False\n"
      "Customization: Rewarded=False, Interstitial=False\n"
      "Companion: Rewarded=False, Interstitial=True\n"
      "OffroadMode: Rewarded=False, Interstitial=False\n"
      "AllLevels: Rewarded=False, Interstitial=False\n\n"
      "OffroadAllLevels: Rewarded=False, Interstitial=True\n\n"
      "WeatherChange: Rewarded=True, Interstitial=False\n\n"
      "Level Unlocks - Regular:\n"
      "Level1: Rewarded=False, Interstitial=False\n"
      "Level2: Rewarded=False, Interstitial=False\n"
      "Level3: Rewarded=False, Interstitial=True\n"
      "Level4: Rewarded=False, Interstitial=False\n"
      "Level5: Rewarded=False, Interstitial=False\n\n"
      "Level Unlocks - Offroad:\n"
      "OffroadLevel1: Rewarded=False, Interstitial=False\n"
      "OffroadLevel2: Rewarded=False, Interstitial=False\n"
      "OffroadLevel3: Rewarded=False, Interstitial=False\n"
      "OffroadLevel4: Rewarded=False, Interstitial=False\n"
      "OffroadLevel5: Rewarded=True, Interstitial=False";
  ASSERT_EQ(Log::Count("✅ Remote Config fetched successfully:"), 1u);
  const LogLine* summary = nullptr;
  // rfind with position 0 matches only at the start of the text, so a line that merely quotes the
  // heading is not taken for the summary.
  for (const auto& l : Log::Captured())
    if (l.text.rfind("✅ Remote Config fetched successfully:", 0) == 0) summary = &l;
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->level, LogLevel::Info);
  EXPECT_EQ(summary->text, golden);
}

TEST_F(AdsRemoteCheckTest, AFetchFailureLeavesEveryQueryFalse) {
  Install(WriteFile("{ not json"));
  LoadEmpty();
  bool updated = false;
  RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([&](Task<> f) {
    // The update is the step that sets readiness after a fetch, and it is skipped on failure. The
    // queries therefore answer false even for switches whose field still holds a default of true.
    if (f.IsCompletedSuccessfully()) {
      A::UpdateSwitchesFromRemoteConfig();
      updated = true;
    }
  });
  Frames(3);
  EXPECT_FALSE(updated);
  EXPECT_FALSE(A::isRemoteConfigReady);
  int count = 0;
  const A::SwitchInfo* table = A::Switches(count);
  for (int i = 0; i < count; ++i)
    if (table[i].ask) {
      EXPECT_FALSE(table[i].ask()) << table[i].key;
    }
}

}  // namespace
}  // namespace truck
