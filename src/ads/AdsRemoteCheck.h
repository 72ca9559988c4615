#pragma once
// The boot object and the advert placement switches: one process-wide boolean per placement,
// each with a built-in default and a remote-config key, overwritten all at once by the switch
// update after the boot fetch. Callers ask the query of a placement, which also requires the set
// to be ready; nobody reads the fields directly.
//
// The switches are generated from the tables below so that every name is written once. For a
// per-level switch the key is the switch's own name ("interstitial_pause_level_3").
#include <string>

#include "ads/AdPlacements.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Task.h"

// Switches that are not per level: S(key, switch, query, default); N(key, switch, default) has
// no query.
#define TRUCK_ADS_BASE_SWITCHES(S, N)                                                        \
  S("ads_enabled", ads_enabled, CanShowAds, true)                                            \
  S("app_open_enabled", appOpenEnabled, CanShowAppOpen, true)                                \
  S("small_banner_enabled", smallbannerEnabled, CanShowSmallBanner, true)                    \
  S("banner_ad_gameplay", banner_ad_gameplay, CanshowBannerGamePlay, true)                   \
  S("adaptive_banner_enabled", adaptivebannerEnabled, CanShowAdaptiveBanner, true)           \
  S("rect_banner_enabled", rectmediumbannerEnabled, CanShowRectMediumBanner, true)           \
  S("interstitial_enabled", interstitialEnabled, CanShowInterstitial, true)                  \
  S("rewarded_video_enabled", rewardedvideoEnabled, CanShowRewardedVideo, true)              \
  N("rewarded_interstitial_enabled", rewardedInterstitialEnabled, true)                      \
  S("interstitial_splash", interstitial_splash, CanShowInterstitialSplash, true)             \
  S("interstitial_create_profile", interstitial_create_profile, CanShowInterstitialCreateProfile, true) \
  S("interstitial_customization", interstitial_customization, CanShowInterstitialCustomization, true)   \
  S("interstitial_level_loading", interstitial_level_loading, CanShowInterstitialLevelLoading, true)    \
  S("interstitial_play_loading", interstitial_play_loading, CanShowInterstitialplayBtn, true)

// The seven interstitial events of a level, in declaration order: E(event, Event, mode, Mode, n).
#define TRUCK_ADS_LEVEL_EVENTS(E, mode, Mode, n) \
  E(skip, Skip, mode, Mode, n)                   \
  E(pause, Pause, mode, Mode, n)                 \
  E(restart, Restart, mode, Mode, n)             \
  E(home, Home, mode, Mode, n)                   \
  E(complete, Complete, mode, Mode, n)           \
  E(next, Next, mode, Mode, n)                   \
  E(fail, Fail, mode, Mode, n)

// Levels of both modes in declaration order: L(mode, Mode, n); the switch of event e is
// interstitial_<e>_<mode>_<n>, its query CanShowInterstitial<E><Mode><n>.
#define TRUCK_ADS_LEVELS(L)                                                          \
  L(level, Level, 1) L(level, Level, 2) L(level, Level, 3) L(level, Level, 4)        \
  L(level, Level, 5) L(offroadlevel, OffroadLevel, 1) L(offroadlevel, OffroadLevel, 2) \
  L(offroadlevel, OffroadLevel, 3) L(offroadlevel, OffroadLevel, 4)                  \
  L(offroadlevel, OffroadLevel, 5)

// Unlock pairs in declaration order: P(place, rewardedQuery, interstitialQuery); the switches
// are rewarded_ad_<place> (default true) and interstitial_ad_<place> (default false).
#define TRUCK_ADS_UNLOCK_PAIRS(P)                                                                   \
  P(dailyrewards, CanShowRewardedDailyRewards, CanShowInterstitialDailyRewards)                     \
  P(getfreeCoins, CanShowRewardedGetFreeCoins, CanShowInterstitialGetFreeCoins)                     \
  P(trucks_unlock, CanShowRewardedTrucksUnlock, CanShowInterstitialTrucksUnlock)                    \
  P(customization_unlock, CanShowRewardedCustomizationUnlock, CanShowInterstitialCustomizationUnlock) \
  P(companion_unlock, CanShowRewardedCompanionUnlock, CanShowInterstitialCompanionUnlock)           \
  P(offroadmode_unlock, CanShowRewardedOffroadModeUnlock, CanShowInterstitialOffroadModeUnlock)     \
  P(levelsunlockall_unlock, CanShowRewardedLevelsUnlockAll, CanShowInterstitialLevelsUnlockAll)     \
  P(offroadlevelsunlockall_unlock, CanShowRewardedoffroadLevelsUnlockAll,                           \
    CanShowInterstitialoffroadLevelsUnlockAll)                                                      \
  TRUCK_ADS_LEVEL_UNLOCKS(P, level, Level)                                                          \
  TRUCK_ADS_LEVEL_UNLOCKS(P, offroadlevel, OffroadLevel)                                            \
  P(weatherchange, canshowRewardedWeatherChange, canshowInterstitialWeatherChange)

#define TRUCK_ADS_LEVEL_UNLOCK(P, mode, Mode, n) \
  P(mode##n##_unlock, CanShowRewarded##Mode##n##Unlock, CanShowInterstitial##Mode##n##Unlock)
#define TRUCK_ADS_LEVEL_UNLOCKS(P, mode, Mode)                                      \
  TRUCK_ADS_LEVEL_UNLOCK(P, mode, Mode, 1) TRUCK_ADS_LEVEL_UNLOCK(P, mode, Mode, 2) \
  TRUCK_ADS_LEVEL_UNLOCK(P, mode, Mode, 3) TRUCK_ADS_LEVEL_UNLOCK(P, mode, Mode, 4) \
  TRUCK_ADS_LEVEL_UNLOCK(P, mode, Mode, 5)

namespace truck {

class AdsRemoteCheck : public Component {
 public:
  // --- switches, in declaration order ---
#define TRUCK_ADS_FIELD(key, name, query, def) static inline bool name = def;
#define TRUCK_ADS_FIELD_N(key, name, def) static inline bool name = def;
  TRUCK_ADS_BASE_SWITCHES(TRUCK_ADS_FIELD, TRUCK_ADS_FIELD_N)
#define TRUCK_ADS_LEVEL_FIELD(e, E, mode, Mode, n) static inline bool interstitial_##e##_##mode##_##n = true;
#define TRUCK_ADS_LEVEL_FIELDS(mode, Mode, n) TRUCK_ADS_LEVEL_EVENTS(TRUCK_ADS_LEVEL_FIELD, mode, Mode, n)
  TRUCK_ADS_LEVELS(TRUCK_ADS_LEVEL_FIELDS)
#define TRUCK_ADS_PAIR_FIELDS(place, rq, iq)          \
  static inline bool rewarded_ad_##place = true;      \
  static inline bool interstitial_ad_##place = false;
  TRUCK_ADS_UNLOCK_PAIRS(TRUCK_ADS_PAIR_FIELDS)

  // --- readiness ---
  // The switch values may be trusted.
  static inline bool isRemoteConfigReady = false;
  // Result of the last connection probe.
  static inline bool hasInternetConnection = false;
  // A fetch and activation has succeeded in this run.
  static inline bool configFetchedSuccessfully = false;

  // --- queries: true exactly when the set is ready and the switch is on ---
  // Every answer goes to the debug log, so a script can check the order of a flow's adverts,
  // and a yes names the placement of the advert shown next (AdPlacements.h).
  static bool Asked(const char* query, bool answer) {
    AdPlacements::Answered(query, answer);
    if (Log::DebugEnabled())
      Log::Debug(std::string("[AdsRemoteCheck] ") + query + "() = " + (answer ? "true" : "false"));
    return answer;
  }
#define TRUCK_ADS_QUERY(key, name, query, def) \
  static bool query() { return Asked(#query, isRemoteConfigReady && name); }
#define TRUCK_ADS_NO_QUERY(key, name, def)
  TRUCK_ADS_BASE_SWITCHES(TRUCK_ADS_QUERY, TRUCK_ADS_NO_QUERY)
#define TRUCK_ADS_LEVEL_QUERY(e, E, mode, Mode, n) \
  static bool CanShowInterstitial##E##Mode##n() {                                     \
    return Asked("CanShowInterstitial" #E #Mode #n, isRemoteConfigReady && interstitial_##e##_##mode##_##n); \
  }
#define TRUCK_ADS_LEVEL_QUERIES(mode, Mode, n) TRUCK_ADS_LEVEL_EVENTS(TRUCK_ADS_LEVEL_QUERY, mode, Mode, n)
  TRUCK_ADS_LEVELS(TRUCK_ADS_LEVEL_QUERIES)
#define TRUCK_ADS_PAIR_QUERIES(place, rq, iq)                                   \
  static bool rq() { return Asked(#rq, isRemoteConfigReady && rewarded_ad_##place); } \
  static bool iq() { return Asked(#iq, isRemoteConfigReady && interstitial_ad_##place); }
  TRUCK_ADS_UNLOCK_PAIRS(TRUCK_ADS_PAIR_QUERIES)

  // --- the switch update ---
  // After the fetched configuration has been activated: reads every switch's key as a boolean
  // (a key the server does not define reads false), sets the set ready and fetched, and writes
  // the summary log.
  static void UpdateSwitchesFromRemoteConfig();
  // The summary log entry for the current switch values.
  static std::string SummaryLog();

  // One switch of the table, for tools and tests.
  struct SwitchInfo {
    const char* key;
    const char* name;   // the field
    const char* query;  // nullptr when the switch has none
    bool defaultValue;
    bool* value;
    bool (*ask)();  // the query, or nullptr
  };
  static const SwitchInfo* Switches(int& count);
  // Back to the state at process start: built-in defaults, not ready, not fetched.
  static void ResetToDefaults();

  // ------------------------------------------------------------------ boot flow
  // Logo, dependency check, fetch and switch update, then "Splash"; while no fetch has
  // succeeded, a connection probe restarts the chain. The object persists for the run.

  // --- scene data ---
  float connectionCheckInterval = 30;  // s, period of the connection probe
  float lastConnectionCheckTime = 0;   // s of game time, when the per-frame check last fired
  Ref<GameObject> Logo;
  Ref<GameObject> particles;
  Ref<GameObject> BlackPanel;

  // The probe's address: a plain http page that is always up. The app sets it from the setting
  // `boot.probe_url`.
  static constexpr const char* kDefaultProbeAddress = "http://example.com/";
  static inline std::string probeAddress = kDefaultProbeAddress;
  static constexpr double kProbeTimeout = 5.0;  // s

  void InitializeFirebase();
  void FetchRemoteConfig();
  void FetchComplete(const Task<>& fetch);
  void StartPeriodicConnectionChecks();
  void CheckInternetConnection();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Sequence LoadSplashAfterDelay();
  Sequence loadingAds();
  Sequence Probe();
  // Starts LoadSplashAfterDelay, but only while the boot scene is still the active one and no
  // earlier run of it is pending: an outcome that arrives later (a probe's retry while the
  // player is in the menu or a level) updates the switches and leaves the player where they are.
  void LoadSplashIfStillBooting();

  static inline Ref<AdsRemoteCheck> instance_;
  int bootSceneIndex_ = -1;
  SequenceHandle splashSequence_;
};

}  // namespace truck
