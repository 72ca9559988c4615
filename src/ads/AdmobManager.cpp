/*
 * Runs banner, interstitial, rewarded, rewarded interstitial and app open adverts for one
 * component on top of the Google Mobile Ads SDK. Start sizes parallel arrays indexed by slot;
 * InitiliazeStuff then checks memory, handles consent and initialises the SDK, whose completion
 * starts the staggered loads. Interstitial and rewarded formats share one load, show, close and
 * reload cycle driven by FullScreenAdFormat tables, while banners and app open adverts have their
 * own paths. CanShowAppOpen keeps app open adverts away while another full-screen advert is up,
 * and placementOnSlot_ carries the placement name from a show to its paid impression.
 */
#include "ads/AdmobManager.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "ads/AdPlacements.h"
#include "ads/AdsController.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "services/AdImpressionReport.h"

#include "platform/Device.h"

#include "services/FirebaseRemoteConfigHandler.h"

namespace truck {

using namespace AdsSdk;

// Static, so the flag is shared by all instances; StartFunctions sets it once the unit ids are in
// the registry's dict.
bool AdmobManager::DictUpdated = false;

namespace {
// Google's public sample ad units. In test mode ChooseIds puts the matching one in every slot of
// its format, so no configured id is requested.
const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
const char* kTestRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
const char* kTestAppOpen = "ca-app-pub-3940256099942544/9257395921";

// For a string of only whitespace the forward search ends at end() and the backward one at
// begin(), so b < e fails and the result is empty. The character is taken as unsigned char because
// std::isspace is undefined for negative values.
std::string Trim(const std::string& s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  auto b = std::find_if(s.begin(), s.end(), notSpace);
  auto e = std::find_if(s.rbegin(), s.rend(), notSpace).base();
  return b < e ? std::string(b, e) : std::string();
}

std::string I(int i) { return std::to_string(i); }
// "interstitial 0": the slot whose shown advert a placement is remembered for.
std::string SlotName(const char* format, int i) { return std::string(format) + " " + I(i); }
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// "{0}" replaced by the slot number.
std::string SlotKey(const char* pattern, int slot) {
  // The pattern must contain "{0}": with none, find gives npos and replace throws. Only the first
  // marker is replaced, so "Admob_Banner_{0}_ANDROID" with slot 2 gives "Admob_Banner_2_ANDROID".
  std::string s = pattern;
  auto at = s.find("{0}");
  return s.replace(at, 3, I(slot));
}

// Rebuilds the id list in slot order, one entry per unit even when the unit's text is blank, so
// ids[i] belongs to units[i].
template <class Unit>
void ChooseIds(const Array<Unit>& units, bool testMode, const char* testUnit,
               Array<std::string>& ids) {
  ids.clear();
  for (const auto& u : units) ids.push_back(testMode ? testUnit : Trim(u.ANDROID));
}

// Every slot starts with no advert and a cleared flag. Adverts held before are dropped without
// Destroy, which is why the set-up methods that use this run behind startStuffLoaded.
template <class Ad>
void Resize(int n, Array<std::shared_ptr<Ad>>& ads, Array<SlotFlag>& flags) {
  ads.assign(static_cast<std::size_t>(n), nullptr);
  flags.assign(static_cast<std::size_t>(n), SlotFlag{});
}
}  // namespace

// A collapsible banner and any unlisted value take the standard banner size. The result is also
// kept in _adsize, so each call overwrites the last one.
AdSize _bannerAd::_AdSize() {
  switch (adSize) {
    case BannerAdSize::MediumRectangle: _adsize = AdSize::MediumRectangle(); break;
    case BannerAdSize::IABBanner: _adsize = AdSize::IABBanner(); break;
    case BannerAdSize::Leaderboard: _adsize = AdSize::Leaderboard(); break;
    case BannerAdSize::adaptiveSize: _adsize = AdSize::AnchoredAdaptive(AdSize::kFullWidth); break;
    case BannerAdSize::adaptiveCustomSize_500: _adsize = AdSize::AnchoredAdaptive(500); break;
    case BannerAdSize::Banner:
    case BannerAdSize::collapsible:
    default: _adsize = AdSize::Banner(); break;
  }
  return _adsize;
}

// Wraps a callback so that it does nothing once this component is gone or marked destroyed. The
// locked pointer keeps the component alive until the callback returns. The wrapper's call operator
// is const, so fn must be callable as const, and the deduced return type means this definition has
// to stay above its uses in the file.
template <class F>
auto AdmobManager::Guard(F fn) {
  // Needs the component to be owned by a shared_ptr already; before that weak_from_this is empty
  // and the wrapped callback would never run.
  std::weak_ptr<Component> weak = weak_from_this();
  return [weak, fn = std::move(fn)](auto&&... args) {
    auto self = weak.lock();
    if (!self || self->IsDestroyed()) return;
    fn(std::forward<decltype(args)>(args)...);
  };
}

// Writes nothing unless the facade exists and has DebugMode on, so these lines can't be relied on
// as a record. The second parameter is ignored.
void AdmobManager::PrintStatus(const std::string& text, bool) const {
  auto* facade = AdsController::Instance.get();
  if (facade && facade->DebugMode) Log::Info("###ADMOB### " + text + " ###ADMOB###");
}

// ============================================================================ set-up

void AdmobManager::Start() {
  // StartFunctions has to come first: it sizes _appOpenAd, which ShowAppOpenAtStart then indexes
  // at slot 0.
  StartFunctions();
  StartSequence(ShowAppOpenAtStart());
}

// A registry update only changes ids, while a registry failure goes on to the memory check and
// consent. The returned tokens are kept because OnDisable needs them to remove exactly these
// handlers.
void AdmobManager::OnEnable() {
  updatedSubscription_ = FirebaseRemoteConfigHandler::RemoteConfigUpdated.Add(
      Guard([this] { RemoteConfigUpdate(); }));
  failedSubscription_ = FirebaseRemoteConfigHandler::RemoteConfigureFailed.Add(
      Guard([this] { InitiliazeStuff(); }));
}

// The tokens go back to 0 so that a later OnEnable starts from a clean pair.
void AdmobManager::OnDisable() {
  FirebaseRemoteConfigHandler::RemoteConfigUpdated.Remove(updatedSubscription_);
  FirebaseRemoteConfigHandler::RemoteConfigureFailed.Remove(failedSubscription_);
  updatedSubscription_ = failedSubscription_ = 0;
}

// A zero token means there is no app state subscription, so it is tested before unsubscribing and
// cleared after.
void AdmobManager::OnDestroy() {
  if (appStateToken_) AppStateNotifier::Unsubscribe(appStateToken_);
  appStateToken_ = 0;
  // Views would otherwise stay on screen with nobody to hide them.
  for (auto& v : _bannerViews)
    if (v) v->Destroy();
}

// Main-thread delivery is requested before the first load, since the ad callbacks change the slot
// arrays and flags without a lock. With remote config in use and test mode off, this method stops
// after registering keys and does not call InitiliazeStuff itself.
void AdmobManager::StartFunctions() {
  MobileAds::SetRaiseAdEventsOnMainThread(true);
  // Sizing the arrays again would drop live adverts and clear their loading flags, so the set-up
  // runs once, either here or in RequestTrackingAuthorization, whichever comes first.
  if (!startStuffLoaded) {
    SetupBanners();
    SetupInterstitials();
    SetupRewarded();
    SetupRewardedInterstitials();
    SetupAppOpen();
    startStuffLoaded = true;
  }
  if (!_UseRemoteConfig || _TestMode) {
    InitiliazeStuff();
  } else {
    // The consent step waits for the registry's failure event.
    RegisterUnitKeys();
    DictUpdated = true;
  }
}

// The ids, views and three flag arrays all get one entry per banner unit, and every banner method
// indexes them with the same slot number. No banner is requested here; the load waits for a show
// or an explicit load call.
void AdmobManager::SetupBanners() {
  ChooseIds(_BannerAdUnit, _TestMode, kTestBanner, _BannerAdId);
  const int n = _BannerAdUnit.Length();
  Resize(n, _bannerViews, _bannerLoaded);
  _bannerShowing.assign(static_cast<std::size_t>(n), SlotFlag{});
  _bannerShowingForAllADs.assign(static_cast<std::size_t>(n), SlotFlag{});
}

void AdmobManager::SetupInterstitials() {
  ChooseIds(_InterstitialAdUnit, _TestMode, kTestInterstitial, InterstitialAdId);
  Resize(_InterstitialAdUnit.Length(), _interstitialAd, isLoadingInterstitialAd);
}

void AdmobManager::SetupRewarded() {
  ChooseIds(_RewardedAdUnit, _TestMode, kTestRewarded, RewardedAdId);
  Resize(_RewardedAdUnit.Length(), _rewardedAd, isLoadingRewardedAd);
}

void AdmobManager::SetupRewardedInterstitials() {
  ChooseIds(_RewardedInterstitalAdUnit, _TestMode, kTestRewardedInterstitial,
            RewardedInterstitialAdId);
  Resize(_RewardedInterstitalAdUnit.Length(), _rewardedInterstitialAd,
         isLoadingRewardedInterstitialAd);
}

// Unlike the other full-screen formats, app open adverts are requested during set-up, because
// ShowAppOpenAtStart waits for slot 0 to fill.
void AdmobManager::SetupAppOpen() {
  ChooseIds(_AppOpenAdUnit, _TestMode, kTestAppOpen, _AppOpenAdId);
  Resize(_AppOpenAdUnit.Length(), _appOpenAd, isLoadingAppopenAd);
  // Tested so that running the set-up again can't add a second handler, which would handle each
  // app state change twice.
  if (!appStateToken_)
    appStateToken_ = AppStateNotifier::Subscribe(
        Guard([this](AppState s) { OnAppStateChanged(s); }));
  for (int i = 0; i < _AppOpenAdUnit.Length(); ++i) LoadAppOpenAd(i);
}

// Writes the configured ids straight into the registry's dict, replacing entries with the same
// key. Banner slot 0 goes under "Admob_Banner_ANDROID_0" and "Admob_Banner_IOS_0". The handler is
// dereferenced unchecked, so _firebaseRemoteConfigHandler must be set whenever remote config is
// on.
void AdmobManager::RegisterUnitKeys() {
  auto& dict = _firebaseRemoteConfigHandler->dict;
  auto add = [&](const auto& units, const std::string& android, const std::string& ios) {
    for (int i = 0; i < units.Length(); ++i) {
      dict[android + I(i)] = Trim(units[i].ANDROID);
      dict[ios + I(i)] = Trim(units[i].IOS);
    }
  };
  add(_BannerAdUnit, "Admob_Banner_ANDROID_", "Admob_Banner_IOS_");
  add(_InterstitialAdUnit, "Admob_Interstitial_ANDROID_", "Admob_Interstitial_IOS_");
  add(_RewardedAdUnit, "Admob_Rewarded_ANDROID_", "Admob_Rewarded_IOS_");
  add(_RewardedInterstitalAdUnit, "Admob_RewardedInterstital_ANDROID_",
      "Admob_RewardedInterstital_IOS_");
  add(_AppOpenAdUnit, "Admob_AppOpen_ANDROID", "Admob_AppOpen_IOS");
}

// Does nothing in test mode, which keeps the sample ids in place. The id lists must already be
// sized by the set-up methods, because ids[j] is read and written for every unit.
void AdmobManager::RemoteConfigUpdate() {
  if (!_UseRemoteConfig || _TestMode) return;
  FirebaseRemoteConfigHandler& registry = *_firebaseRemoteConfigHandler;
  auto assign = [&](auto& units, Array<std::string>& ids, const char* pattern) {
    for (int j = 0; j < units.Length(); ++j) {
      const std::string key = SlotKey(pattern, j);
      // Both lookups pass the same trimmed default, since the unit's own text is overwritten only
      // by the second one. Loads read the id list when they start, so a new id takes effect at the
      // slot's next load.
      ids[j] = registry.AddOrUpdateKey(key, ids[j], Trim(units[j].ANDROID));
      units[j].ANDROID = registry.AddOrUpdateKey(key, units[j].ANDROID, Trim(units[j].ANDROID));
    }
  };
  assign(_BannerAdUnit, _BannerAdId, "Admob_Banner_{0}_ANDROID");
  assign(_InterstitialAdUnit, InterstitialAdId, "Admob_Interstitial_{0}_ANDROID");
  assign(_RewardedAdUnit, RewardedAdId, "Admob_Rewarded_{0}_ANDROID");
  assign(_RewardedInterstitalAdUnit, RewardedInterstitialAdId,
         "Admob_RewardedInterstital_{0}_ANDROID");
  assign(_AppOpenAdUnit, _AppOpenAdId, "Admob_AppOpen_{0}_ANDROID");
  PrintStatus("Remote Config AssignRemoteConfigValues assigned");
}

// Builds a fresh map and moves it into tempdict at the end, so entries from an earlier call don't
// linger. Keys put the slot in the middle, as in "Admob_Rewarded_0_IOS".
void AdmobManager::JsonDataUpdate() {
  std::map<std::string, std::string> d;
  auto add = [&](const auto& units, const char* android, const char* ios) {
    for (int j = 0; j < units.Length(); ++j) {
      d[SlotKey(android, j)] = Trim(units[j].ANDROID);
      d[SlotKey(ios, j)] = Trim(units[j].IOS);
    }
  };
  add(_BannerAdUnit, "Admob_Banner_{0}_ANDROID", "Admob_Banner_{0}_IOS");
  add(_InterstitialAdUnit, "Admob_Interstitial_{0}_ANDROID", "Admob_Interstitial_{0}_IOS");
  add(_RewardedAdUnit, "Admob_Rewarded_{0}_ANDROID", "Admob_Rewarded_{0}_IOS");
  add(_RewardedInterstitalAdUnit, "Admob_RewardedInterstital_{0}_ANDROID",
      "Admob_RewardedInterstital_{0}_IOS");
  add(_AppOpenAdUnit, "Admob_AppOpen_{0}_ANDROID", "Admob_AppOpen_{0}_IOS");
  tempdict = std::move(d);
}

void AdmobManager::InitiliazeStuff() {
  deviceRam = Device::SystemMemorySize();
  // The limit is in gigabytes and the reading is compared in megabytes: a minimum of 2 gives 2048,
  // so a reading of 1900 counts as low and 2048 passes. Returning here skips consent and SDK
  // initialisation, and lowRam then makes the load and show methods return early.
  if (StopShowingAdsOnLowEndDevices && deviceRam < minRamSize_GB * 1024) {
    lowRam = true;
    return;
  }
  Start_UserConsent();
}

// ============================================================================ consent

void AdmobManager::Start_UserConsent() {
  // When the consent state already allows requests, the update and form steps are skipped and
  // initialisation starts at once.
  if (Consent::ConsentInformation::CanRequestAds()) InitializeGoogleMobileAds();
  else InitializeGoogleMobileAdsConsent();
  PrintStatus(std::string("Consent CanRequestAds is ") +
              TrueFalse(Consent::ConsentInformation::CanRequestAds()));
}

void AdmobManager::InitializeGoogleMobileAdsConsent() {
  PrintStatus("InitializeGoogleMobileAdsConsent  Called");
  GatherConsent();
}

// Two asynchronous steps in sequence: refresh the consent information, then load and show the form
// if one is required. The form step starts only after a successful refresh, and its handler is
// guarded separately because the component may be destroyed while the form is on screen.
void AdmobManager::GatherConsent() {
  PrintStatus("Gathering consent.");
  Consent::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  // Test mode makes the consent library act as if the device were in the EEA, so the form can be
  // exercised from any region.
  if (_TestMode) request.debugSettings = Consent::ConsentDebugSettings{Consent::DebugGeography::EEA, {}};
  Consent::ConsentInformation::Update(request, Guard([this](const Consent::FormError* error) {
    if (error) {
      InitializeGoogleMobileAds();
      PrintStatus("Consent information update failed: " + error->message);
      return;
    }
    PrintStatus("Consent information updated successfully.");
    Consent::ConsentForm::LoadAndShowConsentFormIfRequired(
        Guard([this](const Consent::FormError* formError) {
          if (formError) {
            InitializeGoogleMobileAds();
            PrintStatus("Consent form handling failed:  " + formError->message);
            return;
          }
          PrintStatus("Consent form handled successfully.");
          InitializeGoogleMobileAds();
          PrintStatus(Consent::ConsentInformation::CanRequestAds()
                          ? "Consent obtained. Initializing ads..."
                          : "Consent not obtained. Ads cannot be requested.");
        }));
  }));
}

void AdmobManager::OpenPrivacyOptions() {
  Consent::ConsentForm::ShowPrivacyOptionsForm(Guard([this](const Consent::FormError* error) {
    if (error) PrintStatus("Failed to show consent privacy form with error: " + error->message);
    else PrintStatus("Privacy form opened successfully.");
  }));
}

// GatherConsent is called directly, without the CanRequestAds shortcut of Start_UserConsent, so
// the update request is sent every time.
void AdmobManager::ResetConsentInformation() {
  Consent::ConsentInformation::Reset();
  GatherConsent();
}

// Can run more than once, for instance after ResetConsentInformation. InitiliazeAdUnits then runs
// again too, but a slot whose loading flag is still set refuses the repeated request.
void AdmobManager::InitializeGoogleMobileAds() {
  MobileAds::Initialize(Guard([this](const InitializationStatus* status) {
    // A null status stands for a failed initialisation, so it is tested before the adapters are
    // read. The ad units are requested in either case.
    if (_UseMediation && status)
      for (const auto& [name, adapter] : status->adapters)
        PrintStatus("Adapter: " + name +
                    (adapter.state == AdapterState::NotReady ? " not ready." : " is initialized."));
    PrintStatus(status ? "Google Mobile Ads initialization complete."
                       : "Google Mobile Ads initialization failed.");
    StartSequence(InitiliazeAdUnits());
  }));
  if (!_TestMode) {
    RequestConfiguration config;
    config.tagForChildDirectedTreatment = TagSetting::False;
    config.tagForUnderAgeOfConsent = TagSetting::False;
    config.publisherFirstPartyIdEnabled = false;
    MobileAds::SetRequestConfiguration(config);
  }
}

// Spreads the first requests two seconds apart instead of sending them together. With two
// interstitial units, one rewarded and no rewarded interstitial, the loads start at about 0, 2 and
// 4 seconds and the sequence ends at 6. Banner and app open slots are not part of it.
Sequence AdmobManager::InitiliazeAdUnits() {
  for (int i = 0; i < _InterstitialAdUnit.Length(); ++i) {
    RequestAndLoadInterstitialAd(i);
    co_await WaitRealtime(2.0);
  }
  for (int i = 0; i < _RewardedAdUnit.Length(); ++i) {
    RequestAndLoadRewardedAd(i);
    co_await WaitRealtime(2.0);
  }
  for (int i = 0; i < _RewardedInterstitalAdUnit.Length(); ++i) {
    RequestAndLoadRewarded_InterstitalAd(i);
    co_await WaitRealtime(2.0);
  }
}

// Performs the same one-time set-up as StartFunctions if that has not happened yet; otherwise it
// only waits a frame.
Sequence AdmobManager::RequestTrackingAuthorization() {
  if (!startStuffLoaded) {
    SetupBanners();
    SetupInterstitials();
    SetupRewarded();
    SetupRewardedInterstitials();
    SetupAppOpen();
    startStuffLoaded = true;
  }
  co_await NextFrame();
}

// Covers the full-screen formats only; banner views are destroyed in OnDestroy.
void AdmobManager::OnApplicationQuit() {
  for (int i = 0; i < _interstitialAd.Length(); ++i) DestroyInterstitialAd(i);
  for (int i = 0; i < _rewardedAd.Length(); ++i) DestroyRewardedAd(i);
  for (int i = 0; i < _rewardedInterstitialAd.Length(); ++i) DestroyRewarded_InterstitalAd(i);
  for (int i = 0; i < _appOpenAd.Length(); ++i) DestroyAppOpenAd(i);
  PrintStatus("OnApplicationQuit");
}

// Extra detail on top of the one-line failure message the callers print themselves; off unless
// _ExtraErrorLogs is set.
void AdmobManager::LogLoadErrorDetails(const AdError& error) {
  if (!_ExtraErrorLogs) return;
  PrintStatus("Load error string: " + error.ToString());
  PrintStatus("Response info: " + error.responseInfo);
}

void AdmobManager::ReportImpression(const AdValue* value, const std::string& unit,
                                   AdImpressionFormat format) {
  ReportAdImpression(value, format,
                     {unit, _UseMediation, Android_AppId});
}

// ============================================================================ banners

void AdmobManager::Show_BannerAd(int index) {
  PrintStatus("Show_BannerAd [" + I(index) + "] Called");
  if (lowRam) return;
  // _bannerShowing records that the banner is wanted, not that it is visible: it is set before the
  // advert has loaded. A second show is refused here before a placement is taken, so it adds
  // nothing to the requested count.
  if (_bannerShowing[index]) {
    PrintStatus("Already bannerShowing [" + I(index) + "] because _bannerShowing[" + I(index) +
                "]==true");
    return;
  }
  // Set before any load starts, because the loaded handler hides a banner whose flag is false.
  _bannerShowing[index] = true;
  {
    const std::string placement = AdPlacements::Take("banner slot " + I(index));
    placementOnSlot_[SlotName("banner", index)] = placement;
    AdPlacements::Requested(placement);
    // A banner that is not loaded yet is remembered in bannerAwaitingFill_, and the loaded handler
    // counts the fill when it arrives.
    if (_bannerLoaded[index]) AdPlacements::Filled(placement);
    else bannerAwaitingFill_.insert(index);
  }
  PrintStatus("_bannerLoaded[index] at index " + I(index) + " is " +
              TrueFalse(_bannerLoaded[index]));
  // An existing view is simply shown again, even if its advert is still loading. A new view is
  // created only when the slot has none.
  if (_bannerViews[index]) {
    _bannerViews[index]->Show();
    PrintStatus("Banner showb at index " + I(index));
    return;
  }
  if (_bannerLoaded[index]) return;
  LoadAndShow_BannerAd(index);
  PrintStatus("Banner Not Loaded at index " + I(index) + " so loading to Show");
}

// Replaces any view in the slot. Destroy_BannerAd also clears the slot's loaded and showing flags,
// so the new view starts from a clean state.
void AdmobManager::LoadAndShow_BannerAd(int index) {
  PrintStatus("_Banner LoadAndShow called ");
  if (lowRam) {
    PrintStatus("LowRAM");
    return;
  }
  if (_bannerViews[index]) {
    Destroy_BannerAd(index);
    // The view is gone by now, so its text is empty.
    PrintStatus("returning Because _bannerViews[index] is not null");
  }
  CreateAndLoadBanner(index);
}

void AdmobManager::LoadAndShow_BannerAd_UPDATED(int index) {
  PrintStatus("_Banner LoadAndShow called ");
  if (lowRam) {
    PrintStatus("LowRAM");
    return;
  }
  CreateAndLoadBanner(index);
}

// The view is stored and its handlers attached before LoadAd, so a load event can't arrive unheard
// or find the slot empty.
void AdmobManager::CreateAndLoadBanner(int index) {
  auto view = BannerView::Create(_BannerAdId[index], _BannerAdUnit[index]._AdSize(),
                                 _BannerAdUnit[index]._AdPosition);
  _bannerViews[index] = view;
  RegisterBannerEvents(index, *view);
  view->LoadAd(AdRequest{});
}

// The handlers capture the slot number rather than the view, and look the view up when they run,
// so they act on whatever the slot holds at that moment.
void AdmobManager::RegisterBannerEvents(int index, BannerView& view) {
  view.OnBannerAdLoaded.Subscribe(Guard([this, index] {
    _bannerLoaded[index] = true;
    // erase returns 1 only for the first load after an unfilled show. Later load events on the
    // same slot, such as a refresh, return 0 and are not counted as fills.
    if (bannerAwaitingFill_.erase(index)) AdPlacements::Filled(placementOnSlot_[SlotName("banner", index)]);
    // Hide_BannerAd may have been called while the advert was loading; the view must then stay off
    // screen once it arrives.
    if (!_bannerShowing[index]) {
      if (_bannerViews[index]) _bannerViews[index]->Hide();
      PrintStatus("OnBannerAdLoaded Called Hide Because _bannerShowing[index] == false");
    }
    PrintStatus("OnBannerAdLoaded");
  }));
  view.OnBannerAdLoadFailed.Subscribe(Guard([this, index](const AdError& error) {
    _bannerLoaded[index] = false;
    PrintStatus("_bannerViews " + I(index) + " Banner ad failed to load with error: " +
                error.ToString());
    LogLoadErrorDetails(error);
  }));
  // A banner can be paid many times during one show. Each payment goes to the placement stored by
  // the slot's latest show.
  view.OnAdPaid.Subscribe(Guard([this, index](const AdValue& value) {
    AdPlacements::Paid(placementOnSlot_[SlotName("banner", index)], value.valueMicros);
    ReportImpression(&value, _BannerAdId[index], AdImpressionFormat::Banner);
  }));
}

// Keeps the view and its loaded advert, so a later Show_BannerAd can bring it back without a new
// load.
void AdmobManager::Hide_BannerAd(int index) {
  PrintStatus("Hide_BannerAd [" + I(index) + "] Called");
  _bannerShowing[index] = false;
  // Hidden while a full-screen advert is up, it stays hidden when that advert closes.
  _bannerShowingForAllADs[index] = false;
  if (_bannerViews[index]) {
    _bannerViews[index]->Hide();
    PrintStatus("Banner Hidden at index " + I(index));
  }
}

// Clears all three flags even when there is no view, so the next show isn't refused as already
// showing and ShowActiveBanners doesn't try to restore the slot.
void AdmobManager::Destroy_BannerAd(int index) {
  PrintStatus("Destroy_BannerAd [" + I(index) + "] Called");
  if (_bannerViews[index]) {
    _bannerViews[index]->Destroy();
    _bannerViews[index] = nullptr;
    PrintStatus("Destroying Banner at " + I(index));
  }
  _bannerLoaded[index] = false;
  _bannerShowing[index] = false;
  _bannerShowingForAllADs[index] = false;
}

// Moves each visible banner from _bannerShowing to _bannerShowingForAllADs, so ShowActiveBanners
// restores just those that were up. A second call before the restore changes nothing: the slots no
// longer count as showing and their restore mark stays. Hiding all banners takes precedence over
// hiding only the top ones.
void AdmobManager::HideActiveBanners() {
  PrintStatus("HideActiveBanners Called");
  if (Advanced.HideAllBannersWhenFullScreenAdShown) {
    for (int i = 0; i < _bannerViews.Length(); ++i)
      if (_bannerViews[i] && _bannerShowing[i]) {
        _bannerViews[i]->Hide();
        _bannerShowing[i] = false;
        _bannerShowingForAllADs[i] = true;
      }
  } else if (Advanced.OnlyHideTopBannersWhenAppOpenShown && isShowingAppopen) {
    HideActiveBannersForAppOpen();
  }
}

// Handles only banners at one of the three top positions, and leaves everything alone when the
// option to hide all banners is on, since HideActiveBanners covers that case.
void AdmobManager::HideActiveBannersForAppOpen() {
  if (Advanced.HideAllBannersWhenFullScreenAdShown) return;
  for (int i = 0; i < _bannerViews.Length(); ++i) {
    const AdPosition p = _BannerAdUnit[i]._AdPosition;
    const bool top = p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight;
    if (_bannerViews[i] && _bannerShowing[i] && top) {
      _bannerViews[i]->Hide();
      _bannerShowing[i] = false;
      _bannerShowingForAllADs[i] = true;
    }
  }
}

// Restores by the mark alone. Hide_BannerAd and Destroy_BannerAd clear the mark, so a banner taken
// down during the full-screen advert does not come back.
void AdmobManager::ShowActiveBanners() {
  PrintStatus("ShowActiveBanners Called");
  for (int i = 0; i < _bannerViews.Length(); ++i)
    if (_bannerViews[i] && _bannerShowingForAllADs[i]) {
      _bannerViews[i]->Show();
      _bannerShowing[i] = true;
      _bannerShowingForAllADs[i] = false;
    }
}

// ============================================================================ full-screen formats

// What tells the interstitial, rewarded and rewarded interstitial formats apart; their lifecycle
// is one set of steps below. In the lines "{0}" stands for the slot; error lines end with the
// error's text.
template <class Ad>
struct FullScreenAdFormat {
  // Pointers to members rather than to arrays, so one constant table serves any AdmobManager
  // instance through this->*.
  Array<std::shared_ptr<Ad>> AdmobManager::*ads;
  Array<SlotFlag> AdmobManager::*loading;  // loading or loaded and not yet used
  Array<std::string> AdmobManager::*ids;
  UIEvent<> AdsController::*onShow;        // the facade's event list
  bool onShowBeforeShow;                   // the facade hears of it before the advert shows
  AdImpressionFormat impressionType;
  const char* name;                        // the placement of a show no switch named

  const char* alreadyLoading;
  const char* destroyingHeld;              // nullptr: the held advert goes silently
  const char* loadedNothing;               // completion with neither advert nor error
  const char* loadFailed;
  // Chooses how much of a load error is logged: the whole text or only its message.
  std::string (*loadErrorText)(const AdError&);
  const char* notReady;
  const char* showing;
  const char* opened;
  const char* closed;
  const char* failedToOpen;
};

namespace {
constexpr const char* kLowRamLine = "LowRAM so returning without destroy banner";

// Replaces every "{0}", and returns a line without the marker unchanged, so a table entry may
// leave the slot out. The search resumes at the replaced spot, which is enough because a number
// never contains the marker.
std::string WithSlot(const char* line, int slot) {
  std::string s = line;
  for (auto at = s.find("{0}"); at != std::string::npos; at = s.find("{0}", at))
    s.replace(at, 3, I(slot));
  return s;
}

std::string WholeError(const AdError& e) { return e.ToString(); }
std::string ErrorMessage(const AdError& e) { return e.message; }

// Designated initialisers must follow the order in which FullScreenAdFormat declares its fields.
// The tables have static lifetime, and the SDK callbacks depend on that: they capture the table by
// reference and run long after the call that registered them.
constexpr FullScreenAdFormat<InterstitialAd> kInterstitial{
    .ads = &AdmobManager::_interstitialAd,
    .loading = &AdmobManager::isLoadingInterstitialAd,
    .ids = &AdmobManager::InterstitialAdId,
    .onShow = &AdsController::OnShowInterstitialAd,
    .onShowBeforeShow = false,
    .impressionType = AdImpressionFormat::Interstitial,
    .name = "interstitial",
    .alreadyLoading = "_Already Loading Interstitial",
    .destroyingHeld = nullptr,
    .loadedNothing = "Unexpected error: Interstitial ad  {0} load event fired with null ad and "
                     "null error.",
    .loadFailed = "Interstitial ad {0} failed to load an ad with error : ",
    .loadErrorText = WholeError,
    .notReady = "Interstitial ad at index {0} is not ready yet so Loading it",
    .showing = "Showing Interstitial Ad index {0}",
    .opened = "Interstitial ad {0} full screen content Opened. ",
    .closed = "Interstitial ad {0} full screen content Closed. ",
    .failedToOpen = "Interstitial ad {0} failed to open full screen content with error : ",
};

// Most of its event lines have no slot marker, so with several rewarded units only the not-ready
// and showing lines tell which slot is meant.
constexpr FullScreenAdFormat<RewardedAd> kRewarded{
    .ads = &AdmobManager::_rewardedAd,
    .loading = &AdmobManager::isLoadingRewardedAd,
    .ids = &AdmobManager::RewardedAdId,
    .onShow = &AdsController::OnShowRewardedAd,
    .onShowBeforeShow = false,
    .impressionType = AdImpressionFormat::Rewarded,
    .name = "rewarded",
    .alreadyLoading = "_RewardedAdUnit Already Loading",
    .destroyingHeld = nullptr,
    .loadedNothing = "Unexpected error: Rewarded load event fired with null ad and null error.",
    .loadFailed = "Rewarded ad failed to load an ad with error : ",
    .loadErrorText = WholeError,
    .notReady = "Rewarded ad at index {0} is not ready yet so Loading it",
    .showing = "Showing Rewarded Ad index {0}",
    .opened = "Rewarded ad full screen content Opened.",
    .closed = "Rewarded ad full screen content Closed.",
    .failedToOpen = "Rewarded ad failed to open full screen content with error : ",
};

// Differs from the other two in behaviour as well as text: the facade is told before the advert
// shows, destroying a held advert is logged, and load errors are logged by message only.
constexpr FullScreenAdFormat<RewardedInterstitialAd> kRewardedInterstitial{
    .ads = &AdmobManager::_rewardedInterstitialAd,
    .loading = &AdmobManager::isLoadingRewardedInterstitialAd,
    .ids = &AdmobManager::RewardedInterstitialAdId,
    .onShow = &AdsController::OnShowRewardedInterstitialAd,
    .onShowBeforeShow = true,
    .impressionType = AdImpressionFormat::RewardedInterstitial,
    .name = "rewarded interstitial",
    .alreadyLoading = "_RewardedInterstitalAdUnit is loading",
    .destroyingHeld = "Destroying rewardedInterstitial Ad at {0}",
    .loadedNothing = "RewardedInterstital ad failed to load.",
    .loadFailed = "RewardedInterstital ad failed to load with error: ",
    .loadErrorText = ErrorMessage,
    .notReady = "Rewarded Interstitial ad at index{0} is not ready yet so Loading it",
    .showing = "Showing Rewarded Interstitial Ad index {0}",
    .opened = "Rewarded interstitial ad full screen content Opened.",
    .closed = "Rewarded interstitial ad full screen content closed.",
    .failedToOpen = "Rewarded interstitial ad failed to open full screen content with error : ",
};
}  // namespace

// Starts a load unless the slot is already loading or holds an unused advert. The loading flag
// stays set after a successful load and is cleared by a failed load or when the advert closes, so
// repeated requests can't throw away an advert that is ready.
template <class Ad>
void AdmobManager::RequestAndLoadFullScreen(const FullScreenAdFormat<Ad>& format, int index) {
  if (lowRam) {
    PrintStatus(kLowRamLine);
    return;
  }
  auto& loading = this->*format.loading;
  if (loading[index]) {
    PrintStatus(format.alreadyLoading);
    return;
  }
  // Set before Ad::Load, so another request made while this one is pending is refused.
  loading[index] = true;
  auto& ads = this->*format.ads;
  // Reached with an advert still held mostly on the reload after a close: the used advert is
  // destroyed before its replacement is requested.
  if (ads[index]) {
    ads[index]->Destroy();
    ads[index] = nullptr;
    if (format.destroyingHeld) PrintStatus(WithSlot(format.destroyingHeld, index));
  }
  Ad::Load((this->*format.ids)[index], AdRequest{},
           Guard([this, &format, index](std::shared_ptr<Ad> ad, const AdError* error) {
             if (error) {
               (this->*format.loading)[index] = false;
               PrintStatus(WithSlot(format.loadFailed, index) + format.loadErrorText(*error));
               LogLoadErrorDetails(*error);
               return;
             }
             // A completion with neither advert nor error is treated as a failure. Without
             // clearing the flag the slot would refuse every later request.
             if (!ad) {
               (this->*format.loading)[index] = false;
               PrintStatus(WithSlot(format.loadedNothing, index));
               return;
             }
             (this->*format.ads)[index] = ad;
             RegisterFullScreenEvents(format, index, *ad);
           }));
}

// Shows the slot's advert, or reports failure and asks for a new one. The failed callback runs
// only when nothing is ready to show; on low memory neither callback runs, and an advert that
// fails to open is handled by the closing steps in RegisterFullScreenEvents.
template <class Ad>
void AdmobManager::ShowFullScreen(const FullScreenAdFormat<Ad>& format, int index,
                                  std::function<void()> reward, std::function<void()> failed) {
  if (lowRam) {
    PrintStatus(kLowRamLine);
    return;
  }
  // Taken before the readiness check, so a show with no advert still counts as requested and uses
  // up the frame's label.
  const std::string placement = AdPlacements::Take(format.name);
  AdPlacements::Requested(placement);
  // A copy of the shared pointer, so the advert outlives this call even if a handler raised below
  // replaces the slot.
  auto ad = (this->*format.ads)[index];
  if (!ad || !ad->CanShowAd()) {
    if (failed) failed();
    RequestAndLoadFullScreen(format, index);
    PrintStatus(WithSlot(format.notReady, index));
    return;
  }
  AdPlacements::Filled(placement);
  // Stored before Show, because the paid event arrives later and looks the placement up by format
  // and slot, for example "interstitial 0".
  placementOnSlot_[SlotName(format.name, index)] = placement;
  // Full-screen adverts can send the app to the background and back. With this false,
  // OnAppStateChanged neither loads nor shows an app open advert in the meantime; the closing
  // steps set it to true again.
  CanShowAppOpen = false;
  FullScreenAd_Shown.Raise();
  auto tellFacade = [&format] {
    if (auto* facade = AdsController::Instance.get()) (facade->*format.onShow).Invoke();
  };
  if (format.onShowBeforeShow) tellFacade();
  // Decided at compile time because the interstitial's Show is called without a reward handler,
  // while the rewarded types need one.
  if constexpr (std::is_same_v<Ad, InterstitialAd>) {
    ad->Show();
  } else {
    // The reward runs only if this component still exists when the SDK reports it. An empty
    // function is allowed and skipped.
    ad->Show(Guard([reward](const Reward&) {
      if (reward) reward();
    }));
  }
  if (!format.onShowBeforeShow) tellFacade();
  PrintStatus(WithSlot(format.showing, index));
}

// Attached once for each loaded advert. The handlers keep the slot number and the table, and use
// them to find the array entries when the event fires.
template <class Ad>
void AdmobManager::RegisterFullScreenEvents(const FullScreenAdFormat<Ad>& format, int index,
                                            Ad& ad) {
  ad.OnAdFullScreenContentOpened.Subscribe(
      Guard([this, &format, index] { PrintStatus(WithSlot(format.opened, index)); }));
  // A failure to open ends the advert just as a close does.
  auto closed = [this, &format, index](const std::string& line) {
    (this->*format.loading)[index] = false;
    // The loading flag has just been cleared, which the reload below needs, as
    // RequestAndLoadFullScreen refuses a slot whose flag is set. App open adverts are allowed
    // again before FullScreenAd_Closed is raised, so its listeners see the finished state.
    CanShowAppOpen = true;
    RequestAndLoadFullScreen(format, index);
    FullScreenAd_Closed.Raise();
    PrintStatus(line);
  };
  ad.OnAdFullScreenContentClosed.Subscribe(
      Guard([closed, &format, index] { closed(WithSlot(format.closed, index)); }));
  ad.OnAdFullScreenContentFailed.Subscribe(
      Guard([closed, &format, index](const AdError& error) {
        closed(WithSlot(format.failedToOpen, index) + error.ToString());
      }));
  // The format name and slot here must build the same key that ShowFullScreen stored; otherwise
  // operator[] would add an empty placement and the payment would be counted under it.
  ad.OnAdPaid.Subscribe(Guard([this, &format, index](const AdValue& value) {
    AdPlacements::Paid(placementOnSlot_[SlotName(format.name, index)], value.valueMicros);
    ReportImpression(&value, (this->*format.ids)[index], format.impressionType);
  }));
}

// Safe to repeat, since an empty slot is skipped.
template <class Ad>
void AdmobManager::DestroyFullScreen(const FullScreenAdFormat<Ad>& format, int index) {
  auto& ads = this->*format.ads;
  if (ads[index]) {
    ads[index]->Destroy();
    ads[index] = nullptr;
  }
}

void AdmobManager::RequestAndLoadInterstitialAd(int index) {
  RequestAndLoadFullScreen(kInterstitial, index);
}
// Passes empty functions for reward and failure; ShowFullScreen tests each before calling it.
void AdmobManager::ShowInterstitialAd(int index) { ShowFullScreen(kInterstitial, index, {}, {}); }
void AdmobManager::DestroyInterstitialAd(int index) { DestroyFullScreen(kInterstitial, index); }

void AdmobManager::RequestAndLoadRewardedAd(int index) {
  RequestAndLoadFullScreen(kRewarded, index);
}
void AdmobManager::ShowRewardedAd(int index, std::function<void()> reward,
                                  std::function<void()> failed) {
  ShowFullScreen(kRewarded, index, std::move(reward), std::move(failed));
}
void AdmobManager::DestroyRewardedAd(int index) { DestroyFullScreen(kRewarded, index); }

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
  RequestAndLoadFullScreen(kRewardedInterstitial, index);
}
// With no units configured the slot arrays are empty, so this returns before anything is indexed.
// Neither callback runs and the frame's placement label is left unused.
void AdmobManager::ShowRewardedInterstitalAd(int index, std::function<void()> reward,
                                             std::function<void()> failed) {
  if (_RewardedInterstitalAdUnit.empty()) {
    PrintStatus("_RewardedInterstitalAdUnit is Null");
    return;
  }
  ShowFullScreen(kRewardedInterstitial, index, std::move(reward), std::move(failed));
}
void AdmobManager::DestroyRewarded_InterstitalAd(int index) {
  DestroyFullScreen(kRewardedInterstitial, index);
}

// ============================================================================ app open

void AdmobManager::LoadAppOpenAd(int index) {
  PrintStatus("LoadAppOpenAd Called");
  // A slot with a blank id is treated as switched off. The index itself must be valid, as it is
  // not checked.
  if (_AppOpenAdId[index].empty()) {
    PrintStatus("ADMOB _AppOpenAdId " + I(index) + " is Empty, Returning");
    return;
  }
  if (lowRam) {
    PrintStatus("LowRAM so returning without destroy banner");
    return;
  }
  // False while any full-screen advert is up, including an app open one. This keeps a move to the
  // background from destroying the advert that is on screen.
  if (!CanShowAppOpen) {
    PrintStatus("CanShowAppOpen =false");
    return;
  }
  if (isLoadingAppopenAd[index]) {
    PrintStatus("isLoadingAppopenAd = true");
    return;
  }
  // Stays set while a loaded advert waits to be shown, so going to the background repeatedly
  // doesn't request a new one each time.
  isLoadingAppopenAd[index] = true;
  if (_appOpenAd[index]) {
    _appOpenAd[index]->Destroy();
    _appOpenAd[index] = nullptr;
    PrintStatus("_appOpenAd is Not Null and you are Loading again, Destroying");
  }
  AppOpenAd::Load(_AppOpenAdId[index], AdRequest{},
                  Guard([this, index](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
                    if (error) {
                      isLoadingAppopenAd[index] = false;
                      PrintStatus("App open ad failed to load an ad with error : " +
                                  error->ToString());
                      LogLoadErrorDetails(*error);
                      return;
                    }
                    if (!ad) {
                      isLoadingAppopenAd[index] = false;
                      PrintStatus(
                          "Unexpected error: App open ad load event fired with  null ad and null "
                          "error.");
                      return;
                    }
                    _appOpenAd[index] = ad;
                    // TIMEOUT is in seconds, counted from the moment the load completes. There is
                    // one expiry time for all slots, set by the latest load.
                    _expireTime = Time::Now().AddSeconds(TIMEOUT);
                    RegisterAppOpenEvents(index, *ad);
                    PrintStatus("App open ad loaded ");
                  }));
}

// Passes through a chain of checks in a fixed order: configuration, spacing between calls, memory,
// other full-screen adverts, then expiry and readiness. Only calls that pass the first four count
// as requested.
void AdmobManager::ShowAppOpenAdIfAvailable(int index) {
  if (_AppOpenAdUnit.empty()) {
    PrintStatus("ADMOB _AppOpenAdUnit is Empty, Returning");
    return;
  }
  if (_AppOpenAdId[index].empty()) {
    PrintStatus("ADMOB _AppOpenAdId at index " + I(index) + " is Empty, Returning");
    return;
  }
  // Spacing is measured on the monotonic clock: a wall clock that only counts whole seconds
  // (or is set back) would let two calls 1.5 s apart through.
  const std::string placement = AdPlacements::Take("app open");
  const double nowReal = Time::realtimeSinceStartup();
  // A refused call does not move the time stamp. With a spacing of 2 seconds and a call accepted
  // at 10.0, one at 11.5 is refused and one at 12.0 passes, because both are measured from 10.0.
  if (nowReal - lastAppOpenAttemptRealtime_ < _appOpenDebounceTime) {
    PrintStatus("AppOpenAd call debounced");
    return;
  }
  // Marks the attempt, not a display: the calls that return below for low memory, expiry or a
  // missing advert also start a new spacing period.
  lastAppOpenAttemptRealtime_ = nowReal;
  _lastAppOpenAdShownTime = Time::Now();
  if (lowRam) {
    PrintStatus("LowRAM so returning without destroy banner");
    return;
  }
  if (!CanShowAppOpen) {
    PrintStatus("CanShowAppOpen = false so returning");
    return;
  }
  AdPlacements::Requested(placement);
  // An expired advert is replaced instead of shown, so this call only starts a load. If the slot
  // is empty the loading flag is left alone, and a load already in progress is not doubled.
  if (Time::Now() > _expireTime) {
    if (_appOpenAd[index]) {
      _appOpenAd[index]->Destroy();
      _appOpenAd[index] = nullptr;
      // The expired advert no longer counts as loaded; without this the new load is refused.
      isLoadingAppopenAd[index] = false;
    }
    LoadAppOpenAd(index);
    PrintStatus("DateTime.Now > _expireTime ");
    return;
  }
  auto ad = _appOpenAd[index];
  if (ad && ad->CanShowAd()) {
    AdPlacements::Filled(placement);
    placementOnSlot_[SlotName("app open", index)] = placement;
    // The advert is now used, so its slot no longer counts as loaded. No new load can start while
    // it is up, because CanShowAppOpen goes false two lines below.
    isLoadingAppopenAd[index] = false;
    // Set before FullScreenAd_Shown is raised, because HideActiveBanners reads it to decide
    // whether the top banners must go.
    isShowingAppopen = true;
    CanShowAppOpen = false;
    FullScreenAd_Shown.Raise();
    if (auto* facade = AdsController::Instance.get()) facade->OnShowAppOpen.Invoke();
    ad->Show();
    PrintStatus("Showing AppOpen Ad.");
    return;
  }
  PrintStatus("Cant Showing AppOpen Ad.");
  // Nothing ready: ask for an advert for the next opportunity. LoadAppOpenAd refuses if one is
  // already on its way.
  LoadAppOpenAd(index);
}

void AdmobManager::RegisterAppOpenEvents(int index, AppOpenAd& ad) {
  ad.OnAdFullScreenContentOpened.Subscribe(
      Guard([this] { PrintStatus("App open ad full screen content Opened."); }));
  // Shared by a close and a failure to open, so both release the flags that block the next app
  // open advert. Unlike the other formats there is no reload here; the next load comes when the
  // app goes to the background or a show finds the slot empty.
  auto closed = [this, index](const std::string& line) {
    isLoadingAppopenAd[index] = false;
    isShowingAppopen = false;
    CanShowAppOpen = true;
    FullScreenAd_Closed.Raise();
    // Dropped, not destroyed: the next load replaces it.
    _appOpenAd[index] = nullptr;
    PrintStatus(line);
  };
  ad.OnAdFullScreenContentClosed.Subscribe(
      Guard([closed] { closed("App open ad full screen content Closed."); }));
  ad.OnAdFullScreenContentFailed.Subscribe(Guard([closed](const AdError& error) {
    closed("App open ad failed to open full screen content with error : " + error.ToString());
  }));
  ad.OnAdPaid.Subscribe(Guard([this, index](const AdValue& value) {
    AdPlacements::Paid(placementOnSlot_[SlotName("app open", index)], value.valueMicros);
    ReportImpression(&value, _AppOpenAdId[index], AdImpressionFormat::AppOpen);
  }));
}

// Does nothing for a slot with a blank id, which LoadAppOpenAd never fills.
void AdmobManager::DestroyAppOpenAd(int index) {
  PrintStatus("DestroyAppOpenAd CAlled.");
  if (_AppOpenAdId[index].empty()) {
    PrintStatus("ADMOB _AppOpenAdId is Empty, Returning");
    return;
  }
  if (_appOpenAd[index]) {
    _appOpenAd[index]->Destroy();
    _appOpenAd[index] = nullptr;
    PrintStatus("Destroying app open ad.");
  }
}

// Loads when the app leaves and shows when it returns, so the advert has the time in the
// background to arrive. Only slot 0 takes part.
void AdmobManager::OnAppStateChanged(AppState state) {
  if (lowRam) {
    PrintStatus("LowRAM so returning without destroy banner");
    return;
  }
  if (state == AppState::Background) {
    LoadAppOpenAd(0);
  } else if (!isShowingAppopen) {
    // Label and Take must fall on the same frame, so the name is set right before the show.
    // Returning from the app open advert itself is ruled out by isShowingAppopen.
    AdPlacements::Label("app open on return");
    ShowAppOpenAdIfAvailable(0);
  }
  PrintStatus(std::string("App State changed to : ") + ToString(state));
}

// Checks once a second until slot 0 holds an advert, then ends whether or not it was shown. The
// advert is shown only if startup display is still allowed and the active scene is build index 0;
// if the player has moved on, it stays loaded for a later return to the app.
Sequence AdmobManager::ShowAppOpenAtStart() {
  if (_AppOpenAdUnit.empty()) {
    PrintStatus("ADMOB _AppOpenAdUnit is Empty, Returning");
    co_return;
  }
  while (true) {
    co_await Wait(1.0);
    if (_appOpenAd[0]) {
      if (CanShowAppOpenAtStartup && SceneManager::ActiveSceneBuildIndex() == 0) {
        AdPlacements::Label("app open at start");
        ShowAppOpenAdIfAvailable(0);
      }
      // Cleared on both outcomes, so the startup chance is used up by the first advert that loads.
      CanShowAppOpenAtStartup = false;
      co_return;
    }
  }
}

// ============================================================================ scene data

void FieldTraits<_bannerAd>::Read(FieldReader& r, _bannerAd& v) {
  // A member missing from the data leaves the field at its default, so older or partial scene data
  // still reads.
  if (auto* m = r.Member("ANDROID")) ReadField(*m, v.ANDROID);
  if (auto* m = r.Member("IOS")) ReadField(*m, v.IOS);
  if (auto* m = r.Member("_AdPosition")) ReadField(*m, v._AdPosition);
  if (auto* m = r.Member("adSize")) ReadField(*m, v.adSize);
}

namespace {
// Shared by the unit types that hold nothing but the two ids; the banner has its own reader for
// position and size.
template <class T>
void ReadUnit(FieldReader& r, T& v) {
  if (auto* m = r.Member("ANDROID")) ReadField(*m, v.ANDROID);
  if (auto* m = r.Member("IOS")) ReadField(*m, v.IOS);
}
}  // namespace

void FieldTraits<_InterstitialAd>::Read(FieldReader& r, _InterstitialAd& v) { ReadUnit(r, v); }
void FieldTraits<_RewardedAd>::Read(FieldReader& r, _RewardedAd& v) { ReadUnit(r, v); }
void FieldTraits<_RewardedInterstitalAd>::Read(FieldReader& r, _RewardedInterstitalAd& v) {
  ReadUnit(r, v);
}
void FieldTraits<_appOpen>::Read(FieldReader& r, _appOpen& v) { ReadUnit(r, v); }
// The two options are read independently, and when both are on HideActiveBanners lets the first
// one win.
void FieldTraits<advanced>::Read(FieldReader& r, advanced& v) {
  if (auto* m = r.Member("HideAllBannersWhenFullScreenAdShown"))
    ReadField(*m, v.HideAllBannersWhenFullScreenAdShown);
  if (auto* m = r.Member("OnlyHideTopBannersWhenAppOpenShown"))
    ReadField(*m, v.OnlyHideTopBannersWhenAppOpenShown);
}

// The strings are the names that scene data and by-name calls use, so a renamed C++ member must
// keep its old string here or the saved values and calls lose their target.
TRUCK_REGISTER_COMPONENT(AdmobManager, [](auto& c) {
  c.Field("_firebaseRemoteConfigHandler", &AdmobManager::_firebaseRemoteConfigHandler);
  c.Field("_UseMediation", &AdmobManager::_UseMediation);
  c.Field("_ExtraErrorLogs", &AdmobManager::_ExtraErrorLogs);
  c.Field("_UseRemoteConfig", &AdmobManager::_UseRemoteConfig);
  c.Field("Android_AppId", &AdmobManager::Android_AppId);
  c.Field("IOS_AppId", &AdmobManager::IOS_AppId);
  c.Field("_TestMode", &AdmobManager::_TestMode);
  c.Field("StopShowingAdsOnLowEndDevices", &AdmobManager::StopShowingAdsOnLowEndDevices);
  c.Field("minRamSize_GB", &AdmobManager::minRamSize_GB);
  c.Field("Advanced", &AdmobManager::Advanced);
  c.Field("_BannerAdUnit", &AdmobManager::_BannerAdUnit);
  c.Field("_InterstitialAdUnit", &AdmobManager::_InterstitialAdUnit);
  c.Field("_RewardedAdUnit", &AdmobManager::_RewardedAdUnit);
  c.Field("_RewardedInterstitalAdUnit", &AdmobManager::_RewardedInterstitalAdUnit);
  c.Field("_AppOpenAdUnit", &AdmobManager::_AppOpenAdUnit);
  c.Field("CanShowAppOpen", &AdmobManager::CanShowAppOpen);
  c.Field("CanShowAppOpenAtStartup", &AdmobManager::CanShowAppOpenAtStartup);
  // Operations that can be called by name. ShowRewardedAd and ShowRewardedInterstitalAd are not
  // among them; they take callbacks and are called from code.
  c.Op("InitiliazeStuff", &AdmobManager::InitiliazeStuff);
  c.Op("RemoteConfigUpdate", &AdmobManager::RemoteConfigUpdate);
  c.Op("OpenPrivacyOptions", &AdmobManager::OpenPrivacyOptions);
  c.Op("ResetConsentInformation", &AdmobManager::ResetConsentInformation);
  c.Op("JsonDataUpdate", &AdmobManager::JsonDataUpdate);
  c.Op("Show_BannerAd", &AdmobManager::Show_BannerAd);
  c.Op("Hide_BannerAd", &AdmobManager::Hide_BannerAd);
  c.Op("Destroy_BannerAd", &AdmobManager::Destroy_BannerAd);
  c.Op("LoadAndShow_BannerAd", &AdmobManager::LoadAndShow_BannerAd);
  c.Op("HideActiveBanners", &AdmobManager::HideActiveBanners);
  c.Op("ShowActiveBanners", &AdmobManager::ShowActiveBanners);
  c.Op("RequestAndLoadInterstitialAd", &AdmobManager::RequestAndLoadInterstitialAd);
  c.Op("ShowInterstitialAd", &AdmobManager::ShowInterstitialAd);
  c.Op("DestroyInterstitialAd", &AdmobManager::DestroyInterstitialAd);
  c.Op("RequestAndLoadRewardedAd", &AdmobManager::RequestAndLoadRewardedAd);
  c.Op("DestroyRewardedAd", &AdmobManager::DestroyRewardedAd);
  c.Op("RequestAndLoadRewarded_InterstitalAd", &AdmobManager::RequestAndLoadRewarded_InterstitalAd);
  c.Op("DestroyRewarded_InterstitalAd", &AdmobManager::DestroyRewarded_InterstitalAd);
  c.Op("LoadAppOpenAd", &AdmobManager::LoadAppOpenAd);
  c.Op("ShowAppOpenAdIfAvailable", &AdmobManager::ShowAppOpenAdIfAvailable);
  c.Op("DestroyAppOpenAd", &AdmobManager::DestroyAppOpenAd);
});

}  // namespace truck
