/*
 * Builds one table that ties each advert switch's remote key to its static field, built-in default
 * and query, and runs the bulk operations from it. The reset and the remote update walk the whole
 * table and write through its pointers, so the fields the queries read change directly. The
 * summary reads the same fields, using two smaller pointer tables for the per-level groups. The
 * boot flow calls the update after activating a fetched configuration, and the flags it sets open
 * the queries and stop further connection probes.
 */
#include "ads/AdsRemoteCheck.h"

#include <utility>

#include "platform/Log.h"
#include "platform/RemoteConfig.h"

// Two steps, so that an argument is fully macro-expanded before # turns it into text.
#define TRUCK_ADS_STR2(x) #x
#define TRUCK_ADS_STR(x) TRUCK_ADS_STR2(x)

namespace truck {
namespace {
using A = AdsRemoteCheck;

// Row order is base switches, level events, then unlock pairs. Level and pair rows use the field
// name as key, and their defaults are literals here as well as in the header's field initialisers.
// Change both together, or ResetToDefaults no longer restores the start state.
const A::SwitchInfo kSwitches[] = {
#define TRUCK_ADS_ROW(key, name, query, def) {key, #name, #query, def, &A::name, &A::query},
#define TRUCK_ADS_ROW_N(key, name, def) {key, #name, nullptr, def, &A::name, nullptr},
    TRUCK_ADS_BASE_SWITCHES(TRUCK_ADS_ROW, TRUCK_ADS_ROW_N)
#define TRUCK_ADS_LEVEL_ROW(e, E, mode, Mode, n)                                 \
  {TRUCK_ADS_STR(interstitial_##e##_##mode##_##n), TRUCK_ADS_STR(interstitial_##e##_##mode##_##n), \
   TRUCK_ADS_STR(CanShowInterstitial##E##Mode##n), true, &A::interstitial_##e##_##mode##_##n,     \
   &A::CanShowInterstitial##E##Mode##n},
#define TRUCK_ADS_LEVEL_ROWS(mode, Mode, n) TRUCK_ADS_LEVEL_EVENTS(TRUCK_ADS_LEVEL_ROW, mode, Mode, n)
    TRUCK_ADS_LEVELS(TRUCK_ADS_LEVEL_ROWS)
#define TRUCK_ADS_PAIR_ROWS(place, rq, iq)                                              \
  {TRUCK_ADS_STR(rewarded_ad_##place), TRUCK_ADS_STR(rewarded_ad_##place), #rq, true,   \
   &A::rewarded_ad_##place, &A::rq},                                                    \
  {TRUCK_ADS_STR(interstitial_ad_##place), TRUCK_ADS_STR(interstitial_ad_##place), #iq, \
   false, &A::interstitial_ad_##place, &A::iq},
    TRUCK_ADS_UNLOCK_PAIRS(TRUCK_ADS_PAIR_ROWS)
};
constexpr int kSwitchCount = static_cast<int>(sizeof kSwitches / sizeof kSwitches[0]);
// 14 base switches + 10 levels × 7 events + 19 unlock places × 2 = 122. Adding or removing a
// switch in the header tables means updating this number.
static_assert(kSwitchCount == 122);

// The seven per-level switches of each level, city 1 to 5 then offroad 1 to 5.
bool* const kLevelSwitches[10][7] = {
#define TRUCK_ADS_LEVEL_PTR(e, E, mode, Mode, n) &A::interstitial_##e##_##mode##_##n,
#define TRUCK_ADS_LEVEL_PTRS(mode, Mode, n) {TRUCK_ADS_LEVEL_EVENTS(TRUCK_ADS_LEVEL_PTR, mode, Mode, n)},
    TRUCK_ADS_LEVELS(TRUCK_ADS_LEVEL_PTRS)
};

// The rewarded and interstitial unlock switches of each level.
#define TRUCK_ADS_UNLOCK_PTRS(place, rq, iq) {&A::rewarded_ad_##place, &A::interstitial_ad_##place},
// Index n holds level n + 1; first is the rewarded switch, second the interstitial one.
const std::pair<bool*, bool*> kCityUnlocks[5] = {TRUCK_ADS_LEVEL_UNLOCKS(TRUCK_ADS_UNLOCK_PTRS, level, Level)};
const std::pair<bool*, bool*> kOffroadUnlocks[5] = {
    TRUCK_ADS_LEVEL_UNLOCKS(TRUCK_ADS_UNLOCK_PTRS, offroadlevel, OffroadLevel)};

const char* B(bool v) { return v ? "True" : "False"; }

// The caller chooses the line ending: Pair("Trucks", true, false, "\n") gives "Trucks:
// Rewarded=True, Interstitial=False" and a newline.
std::string Pair(const char* label, bool rewarded, bool interstitial, const char* end) {
  return std::string(label) + ": Rewarded=" + B(rewarded) + ", Interstitial=" + B(interstitial) + end;
}
}  // namespace

const A::SwitchInfo* AdsRemoteCheck::Switches(int& count) {
  count = kSwitchCount;
  return kSwitches;
}

// Clearing isRemoteConfigReady makes every query answer false, even for switches whose default is
// true. Timers and sequences of a live boot object are not touched.
void AdsRemoteCheck::ResetToDefaults() {
  for (const auto& s : kSwitches) *s.value = s.defaultValue;
  isRemoteConfigReady = false;
  hasInternetConnection = false;
  configFetchedSuccessfully = false;
}

// Has no guard of its own against a second run; FetchComplete checks configFetchedSuccessfully
// first. The flags are set only after the loop, so readiness never covers a half-written set.
void AdsRemoteCheck::UpdateSwitchesFromRemoteConfig() {
  for (const auto& s : kSwitches) *s.value = RemoteConfig::GetValue(s.key).BooleanValue();
  isRemoteConfigReady = true;
  configFetchedSuccessfully = true;
  Log::Info(SummaryLog());
}

// Reads the fields rather than the queries, because a query needs readiness and also reports its
// answer to AdPlacements, which a log entry must not do.
std::string AdsRemoteCheck::SummaryLog() {
  std::string s = "✅ Remote Config fetched successfully:\n";
  s += std::string("Base Ads: AdsEnabled=") + B(ads_enabled) + ", AppOpen=" + B(appOpenEnabled) +
       ", SmallBanner=" + B(smallbannerEnabled) + ", ";
  s += std::string("AdaptiveBanner=") + B(adaptivebannerEnabled) + ", RectBanner=" + B(rectmediumbannerEnabled) + ", ";
  s += std::string("GameplayBanner=") + B(banner_ad_gameplay) + ", ";
  s += std::string("Interstitial=") + B(interstitialEnabled) + ", RewardedVideo=" + B(rewardedvideoEnabled) + ", ";
  s += std::string("RewardedInterstitial=") + B(rewardedInterstitialEnabled) + "\n\n";
  s += std::string("General: Splash=") + B(interstitial_splash) + ", CreateProfile=" +
       B(interstitial_create_profile) + ", PlayButton=" + B(interstitial_play_loading) + ", ";
  s += std::string("Customization=") + B(interstitial_customization) + ",, LevelLoading=" +
       B(interstitial_level_loading) + "\n\n";
  // Rows 0 to 4 are city levels and 5 to 9 offroad: row 7 prints as "Offroad Level 3", since 7 % 5
  // + 1 = 3.
  for (int level = 0; level < 10; ++level) {
    // The labels below rely on the order of TRUCK_ADS_LEVEL_EVENTS: skip, pause, restart, home,
    // complete, next, fail. Reordering that macro would put values under the wrong labels.
    bool* const* v = kLevelSwitches[level];
    s += (level < 5 ? "Level " : "Offroad Level ") + std::to_string(level % 5 + 1) + ": Skip=" + B(*v[0]) +
         ", Pause=" + B(*v[1]) + ", ";
    s += std::string("Restart=") + B(*v[2]) + ", Home=" + B(*v[3]) + ", ";
    s += std::string("Complete=") + B(*v[4]) + ", Next=" + B(*v[5]) + ", ";
    s += std::string("Fail=") + B(*v[6]) + "\n\n";
  }
  s += Pair("Unlockables - Daily", rewarded_ad_dailyrewards, interstitial_ad_dailyrewards, "\n");
  s += Pair("FreeCoins", rewarded_ad_getfreeCoins, interstitial_ad_getfreeCoins, "\n");
  s += Pair("Trucks", rewarded_ad_trucks_unlock, interstitial_ad_trucks_unlock, "\n");
  s += Pair("Customization", rewarded_ad_customization_unlock, interstitial_ad_customization_unlock, "\n");
  s += Pair("Companion", rewarded_ad_companion_unlock, interstitial_ad_companion_unlock, "\n");
  s += Pair("OffroadMode", rewarded_ad_offroadmode_unlock, interstitial_ad_offroadmode_unlock, "\n");
  s += Pair("AllLevels", rewarded_ad_levelsunlockall_unlock, interstitial_ad_levelsunlockall_unlock, "\n\n");
  s += Pair("OffroadAllLevels", rewarded_ad_offroadlevelsunlockall_unlock,
            interstitial_ad_offroadlevelsunlockall_unlock, "\n\n");
  s += Pair("WeatherChange", rewarded_ad_weatherchange, interstitial_ad_weatherchange, "\n\n");
  s += "Level Unlocks - Regular:\n";
  // The temporary label string lives until the whole statement ends, so its c_str() stays valid
  // while Pair copies it.
  for (int n = 0; n < 5; ++n)
    s += Pair(("Level" + std::to_string(n + 1)).c_str(), *kCityUnlocks[n].first, *kCityUnlocks[n].second,
              n < 4 ? "\n" : "\n\n");
  s += "Level Unlocks - Offroad:\n";
  // The last pair gets an empty ending, so the entry closes without a newline.
  for (int n = 0; n < 5; ++n)
    s += Pair(("OffroadLevel" + std::to_string(n + 1)).c_str(), *kOffroadUnlocks[n].first,
              *kOffroadUnlocks[n].second, n < 4 ? "\n" : "");
  return s;
}

TRUCK_REGISTER_COMPONENT(AdsRemoteCheck, [](auto& c) {
  c.Field("connectionCheckInterval", &AdsRemoteCheck::connectionCheckInterval);
  c.Field("lastConnectionCheckTime", &AdsRemoteCheck::lastConnectionCheckTime);
  // The loadingAds sequence uses Logo, particles and BlackPanel without testing them, so the scene
  // has to supply all three.
  c.Field("Logo", &AdsRemoteCheck::Logo);
  c.Field("particles", &AdsRemoteCheck::particles);
  c.Field("BlackPanel", &AdsRemoteCheck::BlackPanel);
  // By name, so that a successful fetch can cancel the repeating probe.
  c.Op("CheckInternetConnection", &AdsRemoteCheck::CheckInternetConnection);
  // The boot code calls these three as ordinary methods; their strings matter only to callers that
  // go by name.
  c.Op("InitializeFirebase", &AdsRemoteCheck::InitializeFirebase);
  c.Op("FetchRemoteConfig", &AdsRemoteCheck::FetchRemoteConfig);
  c.Op("StartPeriodicConnectionChecks", &AdsRemoteCheck::StartPeriodicConnectionChecks);
});

}  // namespace truck
