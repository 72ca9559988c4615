#pragma once
// The component that talks to the advert SDK: unit identifiers per slot, the low-memory cut-off,
// user consent, SDK start-up and first loads, banners, the three full-screen formats and the
// app-open advert, each with its lifecycle, events and reloads. Reached through the facade's
// `_admobManager`.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/AdsSdk.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ref.h"
#include "platform/Signal.h"
#include "platform/Time.h"

namespace truck {

enum class AdImpressionFormat;  // services/AdImpressionReport.h

class FirebaseRemoteConfigHandler;
template <class Ad>
struct FullScreenAdFormat;  // what tells one full-screen format apart (AdmobManager.cpp)

// A per-slot flag (a plain bool array cannot hand out references to its elements).
struct SlotFlag {
  bool value = false;
  SlotFlag() = default;
  SlotFlag(bool v) : value(v) {}
  operator bool() const { return value; }
};

enum class BannerAdSize {
  Banner = 0,
  MediumRectangle = 1,
  IABBanner = 2,
  Leaderboard = 3,
  adaptiveSize = 4,
  adaptiveCustomSize_500 = 5,
  collapsible = 6,
};

struct _bannerAd {
  std::string ANDROID;
  std::string IOS;
  AdsSdk::AdPosition _AdPosition = AdsSdk::AdPosition::Bottom;
  BannerAdSize adSize = BannerAdSize::Banner;
  AdsSdk::AdSize _adsize;
  // The SDK size for `adSize`, resolved on each read.
  AdsSdk::AdSize _AdSize();
};
struct _InterstitialAd {
  std::string ANDROID;
  std::string IOS;
};
struct _RewardedAd {
  std::string ANDROID;
  std::string IOS;
};
struct _RewardedInterstitalAd {
  std::string ANDROID;
  std::string IOS;
};
struct _appOpen {
  std::string ANDROID;
  std::string IOS;
};

// Banner behaviour around full-screen adverts.
struct advanced {
  bool HideAllBannersWhenFullScreenAdShown = false;
  bool OnlyHideTopBannersWhenAppOpenShown = false;
};

class AdmobManager : public Component {
 public:
  // --- scene data ---
  Ref<FirebaseRemoteConfigHandler> _firebaseRemoteConfigHandler;
  bool _UseMediation = false;
  bool _ExtraErrorLogs = false;
  bool _UseRemoteConfig = false;
  std::string Android_AppId;
  std::string IOS_AppId;
  bool _TestMode = true;
  bool StopShowingAdsOnLowEndDevices = false;
  int minRamSize_GB = 1;  // GB
  advanced Advanced;
  Array<_bannerAd> _BannerAdUnit;
  Array<_InterstitialAd> _InterstitialAdUnit;
  Array<_RewardedAd> _RewardedAdUnit;
  Array<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;
  Array<_appOpen> _AppOpenAdUnit;
  bool CanShowAppOpen = false;
  bool CanShowAppOpenAtStartup = false;

  // --- run-time state ---
  int deviceRam = 0;  // MB
  bool lowRam = false;
  Array<std::string> _BannerAdId;
  Array<std::string> InterstitialAdId;
  Array<std::string> RewardedAdId;
  Array<std::string> RewardedInterstitialAdId;
  Array<std::string> _AppOpenAdId;
  std::map<std::string, std::string> tempdict;
  bool startStuffLoaded = false;
  static bool DictUpdated;

  Array<std::shared_ptr<AdsSdk::BannerView>> _bannerViews;
  Array<SlotFlag> _bannerLoaded;
  Array<SlotFlag> _bannerShowing;
  Array<SlotFlag> _bannerShowingForAllADs;

  Array<std::shared_ptr<AdsSdk::InterstitialAd>> _interstitialAd;
  Array<SlotFlag> isLoadingInterstitialAd;
  Array<std::shared_ptr<AdsSdk::RewardedAd>> _rewardedAd;
  Array<SlotFlag> isLoadingRewardedAd;
  Array<std::shared_ptr<AdsSdk::RewardedInterstitialAd>> _rewardedInterstitialAd;
  Array<SlotFlag> isLoadingRewardedInterstitialAd;

  Array<std::shared_ptr<AdsSdk::AppOpenAd>> _appOpenAd;
  Array<SlotFlag> isLoadingAppopenAd;
  bool isShowingAppopen = false;
  double TIMEOUT = 4 * 3600.0;           // s, lifetime of a loaded app-open advert
  DateTime _expireTime = DateTime::MinValue();
  DateTime _lastAppOpenAdShownTime = DateTime::MinValue();
  double _appOpenDebounceTime = 2.0;     // s between app-open show attempts

  // Raised just before any full-screen advert shows, and when one closes or fails to show.
  Signal<> FullScreenAd_Shown;
  Signal<> FullScreenAd_Closed;

  // --- set-up, consent ---
  void StartFunctions();
  void InitiliazeStuff();
  void RemoteConfigUpdate();
  void OpenPrivacyOptions();
  void ResetConsentInformation();
  void JsonDataUpdate();
  void PrintStatus(const std::string& text, bool errorLog = false) const;
  Sequence RequestTrackingAuthorization();

  // --- banners ---
  void Show_BannerAd(int index);
  void Hide_BannerAd(int index);
  void Destroy_BannerAd(int index);
  void LoadAndShow_BannerAd(int index);
  void LoadAndShow_BannerAd_UPDATED(int index);
  void HideActiveBanners();
  void ShowActiveBanners();
  void HideActiveBannersForAppOpen();

  // --- full-screen formats ---
  void RequestAndLoadInterstitialAd(int index);
  void ShowInterstitialAd(int index);
  void DestroyInterstitialAd(int index);
  void RequestAndLoadRewardedAd(int index);
  void ShowRewardedAd(int index, std::function<void()> reward, std::function<void()> failed);
  void DestroyRewardedAd(int index);
  void RequestAndLoadRewarded_InterstitalAd(int index);
  void ShowRewardedInterstitalAd(int index, std::function<void()> reward,
                                 std::function<void()> failed);
  void DestroyRewarded_InterstitalAd(int index);

  // --- app open ---
  void LoadAppOpenAd(int index);
  void ShowAppOpenAdIfAvailable(int index);
  void DestroyAppOpenAd(int index);
  void OnAppStateChanged(AdsSdk::AppState state);

  // --- callbacks ---
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  // Per-format set-up: identifiers and empty state arrays.
  void SetupBanners();
  void SetupInterstitials();
  void SetupRewarded();
  void SetupRewardedInterstitials();
  void SetupAppOpen();
  void RegisterUnitKeys();
  // A new view for the slot with its events, loading with a default request.
  void CreateAndLoadBanner(int index);

  void Start_UserConsent();
  void InitializeGoogleMobileAdsConsent();
  void GatherConsent();
  void InitializeGoogleMobileAds();
  Sequence InitiliazeAdUnits();
  Sequence ShowAppOpenAtStart();

  void RegisterBannerEvents(int index, AdsSdk::BannerView& view);
  void RegisterAppOpenEvents(int index, AdsSdk::AppOpenAd& ad);
  void LogLoadErrorDetails(const AdsSdk::AdError& error);

  // The lifecycle the interstitial, rewarded and rewarded interstitial formats share.
  template <class Ad>
  void RequestAndLoadFullScreen(const FullScreenAdFormat<Ad>& format, int index);
  template <class Ad>
  void ShowFullScreen(const FullScreenAdFormat<Ad>& format, int index,
                      std::function<void()> reward, std::function<void()> failed);
  template <class Ad>
  void RegisterFullScreenEvents(const FullScreenAdFormat<Ad>& format, int index, Ad& ad);
  template <class Ad>
  void DestroyFullScreen(const FullScreenAdFormat<Ad>& format, int index);

  // Impression report to analytics and attribution (paid events of every format).
  void ReportImpression(const AdsSdk::AdValue* value, const std::string& unit,
                        AdImpressionFormat format);

  // Runs `fn` on this manager if it still exists when an SDK callback arrives.
  template <class F>
  auto Guard(F fn);

  AdsSdk::AppStateNotifier::Token appStateToken_ = 0;
  std::uint64_t updatedSubscription_ = 0;
  std::uint64_t failedSubscription_ = 0;
  double lastAppOpenAttemptRealtime_ = -1e18;
  // The placement of the advert each slot shows ("interstitial 0"), credited with its payment.
  std::map<std::string, std::string> placementOnSlot_;
  std::set<int> bannerAwaitingFill_;  // banner slots shown before their advert loaded
};

// Scene data readers of the unit records.
template <>
struct FieldTraits<_bannerAd> {
  static void Read(FieldReader& r, _bannerAd& v);
};
template <>
struct FieldTraits<_InterstitialAd> {
  static void Read(FieldReader& r, _InterstitialAd& v);
};
template <>
struct FieldTraits<_RewardedAd> {
  static void Read(FieldReader& r, _RewardedAd& v);
};
template <>
struct FieldTraits<_RewardedInterstitalAd> {
  static void Read(FieldReader& r, _RewardedInterstitalAd& v);
};
template <>
struct FieldTraits<_appOpen> {
  static void Read(FieldReader& r, _appOpen& v);
};
template <>
struct FieldTraits<advanced> {
  static void Read(FieldReader& r, advanced& v);
};

}  // namespace truck
