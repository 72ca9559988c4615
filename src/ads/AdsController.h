#pragma once
// The ads facade: the one entry point through which game code shows adverts. Banners by slot,
// interstitials, rewarded adverts and rewarded interstitials, each at once or behind the loading
// overlay with its countdown. Every working operation forwards to the advert manager; the MAX and
// Tessel families stand for networks this build does not carry and show nothing.
//
// Placement decisions are not made here: callers ask the placement switches first.
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Signal.h"
#include "platform/UI.h"

namespace truck {

class AdmobManager;
class AdsFacadeFacts;

// A parameterless callback handed to the facade; may be empty.
using AdCallback = std::function<void()>;

enum class AdNetwork { AdMob = 0 };

// The loading overlay: its objects and the four settings of the next show.
struct _loadingAdStuff {
  bool ShowLoadingBar = false;   // true: filling bar; false: whole-second countdown
  bool ShowWhenLoaded = false;   // end the countdown as soon as the advert is loaded
  bool ShowBackground = true;    // opaque full-screen background behind the overlay
  bool PauseTimeScale = true;    // time scale 0 while the overlay is up (otherwise 1)
  int _CountdownTime = 3;        // s, length of the countdown and of the bar
  Ref<GameObject> _Timer_Panel;
  Ref<GameObject> _FullScreenBackGround;
  Ref<Text> _CountdownDisplay;
  Ref<GameObject> LoadingType_Integer;
  Ref<GameObject> LoadingType_Bar;
  Ref<Slider> Loading_Bar;  // [0, 1]
  // Black backdrop, also shown while banners are hidden for a full-screen advert.
  Ref<GameObject> BlackBackgroundImageForBanners;
};

class AdsController : public Component {
 public:
  // --- process-wide ---
  static Ref<AdsController> Instance;

  // --- scene data ---
  bool TestMode = true;    // copied to the manager on creation: test advert units
  bool DebugMode = false;  // diagnostics of the facade, the manager and the registry
  Ref<GameObject> AdnotAvailable;
  Ref<AdmobManager> _admobManager;
  Array<AdNetwork> adPriority;
  _loadingAdStuff _LoadingAdStuff;
  // Invoked by the manager at the moment it shows an advert of that format.
  UIEvent<> OnShowInterstitialAd;
  UIEvent<> OnShowRewardedAd;
  UIEvent<> OnShowRewardedInterstitialAd;
  UIEvent<> OnShowAppOpen;

  // --- overlay defaults, captured from _LoadingAdStuff on creation ---
  bool ShowLoadingBar_Defualt = false;
  bool ShowWhenLoaded_Defualt = false;
  bool ShowBackground_Defualt = true;
  bool PauseTimeScale_Defualt = true;

  // --- overlay settings ---
  void SetDefaultLoadingValues();
  void SetLoadingValues(bool showloadingbar, bool showwhenloaded, bool showbackground,
                        bool pausetimescale);

  // --- AdMob banners ---
  void ShowBannerAd_Admob(int index);
  void ShowBanner_Admob(int index);
  void HideBannerAd_Admob(int index);
  void HideBanner_Admob(int index);
  void HideAllBanners_Admob();
  void HideAllBanners_ALL();
  void DestroyBannerAd_Admob(int index);
  void DestroyBanner_Admob(int index);
  void HideActiveBanners_All();
  void ShowActiveBanners_All();

  // --- AdMob interstitials ---
  void ShowInterstitialAd_Admob(int index);
  void ShowInterstitial_Admob(int index);
  void ShowInterstitialAd_Loading_Admob(int index);
  void ShowInterstitial_Loading_Admob(int index);
  void ShowInterstitial_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                             bool showbackground, bool pausetimescale);
  // Always slot 0, whatever `index` says.
  void ShowInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                               bool showwhenloaded, bool showbackground,
                                               bool pausetimescale);

  // --- AdMob rewarded ---
  void ShowRewardedAd_Admob(int index, AdCallback reward);
  void ShowRewardedAd_Admob(int index, AdCallback reward, AdCallback failed);
  // The rewarded path of every rewarded operation; falls back to a loaded rewarded interstitial.
  void ShowRewarded_Admob(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_Admob(int index, AdCallback reward);
  void ShowRewardedAd_Loading_Admob(int index, AdCallback reward, AdCallback failed);
  void ShowRewarded_Loading_Admob(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                           bool showbackground, bool pausetimescale,
                                           AdCallback reward);
  void ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                           bool showbackground, bool pausetimescale,
                                           AdCallback reward, AdCallback failed);
  void ShowRewarded_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                         bool showbackground, bool pausetimescale,
                                         AdCallback reward, AdCallback failed);

  // --- AdMob rewarded interstitials ---
  void ShowRewardedInterstitialAd_Admob(int index, AdCallback reward);
  void ShowRewardedInterstitialAd_Admob(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitial_Admob(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitialAd_Loading_Admob(int index, AdCallback reward);
  void ShowRewardedInterstitialAd_Loading_Admob(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitial_Loading_Admob(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedInterstitial_Loading_Admob_Custom(int index, bool showloadingbar,
                                                     bool showwhenloaded, bool showbackground,
                                                     bool pausetimescale, AdCallback reward,
                                                     AdCallback failed);

  // --- priority list (adPriority) ---
  void ShowInterstitialAd_All(int index);
  // Always slot 0, whatever `index` says.
  void ShowInterstitialAd_Loading_All(int index);
  void ShowInterstitialAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                             bool showbackground, bool pausetimescale);
  void ShowRewardedAd_All(int index, AdCallback reward);
  // Tests rewarded slot 0 whatever `index` is, then shows `index`.
  void ShowRewardedAd_All(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_All(int index, AdCallback reward);
  void ShowRewardedAd_Loading_All(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                         bool showbackground, bool pausetimescale,
                                         AdCallback reward);
  void ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                         bool showbackground, bool pausetimescale,
                                         AdCallback reward, AdCallback failed);

  // --- MAX: absent from this build; each logs that and shows nothing ---
  void ShowBanner_Max(int index);
  void HideBanner_Max(int index);
  void DestroyBanner_Max(int index);
  void HideAllBanners_Max();
  void ShowInterstitial_Max(int index);
  void ShowInterstitial_Loading_Max(int index);
  void ShowInterstitialAd_Loading_Max_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                             bool showbackground, bool pausetimescale);
  void ShowRewarded_Max(int index, AdCallback reward, AdCallback failed);
  void ShowRewarded_Loading_Max(int index, AdCallback reward, AdCallback failed);
  void ShowRewarded_Loading_Max_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                       bool showbackground, bool pausetimescale,
                                       AdCallback reward, AdCallback failed);
  void ShowBannerAd_Max(int index);
  void HideBannerAd_Max(int index);
  void ShowInterstitialAd_Max(int index);
  void ShowInterstitialAd_Loading_Max(int index);
  void ShowRewardedAd_Max(int index, AdCallback reward);
  void ShowRewardedAd_Max(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_Max(int index, AdCallback reward);
  void ShowRewardedAd_Loading_Max(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_Max_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                         bool showbackground, bool pausetimescale,
                                         AdCallback reward);
  void ShowRewardedAd_Loading_Max_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                         bool showbackground, bool pausetimescale,
                                         AdCallback reward, AdCallback failed);
  void ShowDebugger_Max();

  // --- Tessel: absent from this build; only the overlay settings change ---
  void ShowBanner_TesselAds(int index);
  void HideBanner_TesselAds(int index);
  void DestroyBanner_TesselAds(int index);
  void ShowBannerAd_TesselAds(int index);
  void HideBannerAd_TesselAds(int index);
  void DestroyBannerAd_TesselAds(int index);
  void ShowInterstitial_TesselAds(int index);
  void ShowInterstitial_Loading_TesselAds(int index);
  void ShowRewarded_TesselAds(int index, AdCallback reward, AdCallback failed);
  void ShowRewarded_Loading_TesselAds(int index, AdCallback reward, AdCallback failed);
  void ShowInterstitialAd_TesselAds(int index);
  void ShowInterstitialAd_Loading_TesselAds(int index);
  void ShowRewardedAd_TesselAds(int index, AdCallback reward);
  void ShowRewardedAd_TesselAds(int index, AdCallback reward, AdCallback failed);
  void ShowRewardedAd_Loading_TesselAds(AdCallback reward, AdCallback failed);
  void ShowInterstitial_Loading_TesselAds_Custom(int index, bool showloadingbar,
                                                 bool showwhenloaded, bool showbackground,
                                                 bool pausetimescale);
  void ShowRewarded_Loading_TesselAds_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                             bool showbackground, bool pausetimescale,
                                             AdCallback reward, AdCallback failed);
  void ShowInterstitialAd_Loading_TesselAds_Custom(int index, bool showloadingbar,
                                                   bool showwhenloaded, bool showbackground,
                                                   bool pausetimescale);
  void ShowRewardedAd_Loading_TesselAds_Custom(int index, bool showloadingbar,
                                               bool showwhenloaded, bool showbackground,
                                               bool pausetimescale, AdCallback reward,
                                               AdCallback failed);

  // --- diagnostics and test operations ---
  void PrintStatus(const std::string& text, bool errorLog = false) const;
  void Test_ShowReward_Admob();
  void Test_ShowRewardLoading_Admob();
  void Test_ShowRewardInter_Admob();
  void Test_ShowRewardInterLoading_Admob();
  void Test_ShowReward_All(int index);
  void Test_ShowRewardedAd_Loading_All(int index);
  void Test_ShowReward_Max();
  void Test_ShowRewardedAd_Loading_Max();
  void Test_ShowReward_TesselAds();
  void Test_ShowRewardedAd_Loading_TesselAds();
  void Test_Reward();
  void Test_Reward_All();
  void Test_Reward_Max();
  void Test_Reward_TesselAds();
  void scenechange();

  // --- loading overlay ---
  void LoadingType();

  // --- callbacks ---
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Whether this copy is the live facade (a later copy destroys itself).
  bool IsLive() const { return live_; }

 private:
  Sequence UpdateLoadingBar();
  void NothingToShow(const char* format);
  Sequence Countdown_Admob(int index);
  Sequence Countdown_Admob(int index, AdCallback reward, AdCallback failed);
  Sequence Countdown_Admob_RewardedInterstitial(int index, AdCallback reward, AdCallback failed);
  Sequence CountdownInterstitial_All(int index);
  Sequence CountdownRewarded_All(int index, AdCallback reward, AdCallback failed);
  Sequence Countdown_TesselAds(int index);
  Sequence Countdown_TesselAds(int index, AdCallback reward, AdCallback failed);

  // The overlay's opening: view, panel, background and time scale. Returns the time scale that
  // was in force before.
  double OpenOverlay();
  // The countdown loop: shows t, waits a second of real time, ends early when `ready` passes
  // and ShowWhenLoaded is set (tested after the wait, or sampled just before it). Closes with
  // "0" on the display.
  Sequence CountDown(int start, std::function<bool()> ready, bool sampleBeforeWait = false);

  // What the facade reads of the manager's slots; an index outside a format's slots has no
  // advert.
  bool HasInterstitial(int index) const;
  bool HasRewarded(int index) const;
  bool HasRewardedInterstitial(int index) const;
  int RewardedSlotCount() const;
  int RewardedInterstitialSlotCount() const;
  int BannerSlotCount() const;

  void MaxRemoved() const;

  bool live_ = false;
  Signal<>::Token shownToken_ = 0;
  Signal<>::Token closedToken_ = 0;
  Ref<AdmobManager> subscribedTo_;
  std::shared_ptr<AdsFacadeFacts> facts_;
};

template <>
struct FieldTraits<_loadingAdStuff> {
  static void Read(FieldReader& r, _loadingAdStuff& v);
};

}  // namespace truck
