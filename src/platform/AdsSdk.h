#pragma once
// The advert SDK as the game sees it: start-up, request configuration, user consent, banner views
// and the full-screen formats (interstitial, rewarded, rewarded interstitial, app open) with
// their events. The runtime decides which advert network answers (a simulated one by default).
//
// Every completion and event is delivered on the main thread at a frame, never inside the call
// that caused it, so a handler may freely call back into the SDK.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Signal.h"

namespace truck::AdsSdk {

struct AdError {
  int code = 0;
  std::string domain = "simulated.ads";
  std::string message;
  std::string responseInfo;  // which network answered, for diagnostics
  // "Code: 3, Domain: simulated.ads, Message: No fill."
  std::string ToString() const;
};

// A paid impression: the value in micros (millionths) of the currency.
struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
  int precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

struct Reward {
  std::string type;
  double amount = 0;
};

// Targeting travels with each request; the game only ever sends the default one.
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
};

enum class AdapterState { NotReady = 0, Ready = 1 };
struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latencyMs = 0;
};
// Adapter name -> its state after start-up, in the order the network reports them.
struct InitializationStatus {
  std::vector<std::pair<std::string, AdapterStatus>> adapters;
};

enum class TagSetting { Unspecified = -1, False = 0, True = 1 };
struct RequestConfiguration {
  TagSetting tagForChildDirectedTreatment = TagSetting::Unspecified;
  TagSetting tagForUnderAgeOfConsent = TagSetting::Unspecified;
  bool publisherFirstPartyIdEnabled = true;
  std::vector<std::string> testDeviceIds;
};

namespace MobileAds {
// Kept for parity with mobile SDKs that deliver on a worker thread unless told otherwise.
void SetRaiseAdEventsOnMainThread(bool on);
bool RaiseAdEventsOnMainThread();
// `done` gets the adapters' states, or nullptr when start-up failed.
void Initialize(std::function<void(const InitializationStatus*)> done);
bool IsInitialized();
void SetRequestConfiguration(const RequestConfiguration& config);
RequestConfiguration GetRequestConfiguration();
}  // namespace MobileAds

// Screen anchor of a banner view.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4,
                        BottomRight = 5, Center = 6 };
const char* ToString(AdPosition p);

// Banner size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  bool adaptive = false;

  static constexpr int kFullWidth = -1;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  static AdSize IABBanner() { return {468, 60}; }
  static AdSize Leaderboard() { return {728, 90}; }
  // Anchored adaptive banner for the current orientation at `width` (kFullWidth: screen width).
  static AdSize AnchoredAdaptive(int width);
  bool operator==(const AdSize&) const = default;
};

class BannerView {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size,
                                            AdPosition position);
  virtual ~BannerView() = default;
  // A view is visible from creation until hidden; loading fills it.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Events stop; the view leaves the screen. Safe to call twice.
  virtual void Destroy() = 0;
  virtual const std::string& AdUnitId() const = 0;
  virtual std::string ResponseInfo() const = 0;
  virtual std::string ToString() const = 0;

  Signal<> OnBannerAdLoaded;
  Signal<const AdError&> OnBannerAdLoadFailed;
  Signal<const AdValue&> OnAdPaid;
};

// What the four full-screen formats share. An advert shows at most once.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  virtual const std::string& AdUnitId() const = 0;
  virtual std::string ResponseInfo() const = 0;

  Signal<> OnAdFullScreenContentOpened;
  Signal<> OnAdFullScreenContentClosed;
  Signal<const AdError&> OnAdFullScreenContentFailed;
  Signal<const AdValue&> OnAdPaid;
};

template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const AdError* error)>;

class InterstitialAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadCallback<InterstitialAd> done);
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadCallback<RewardedAd> done);
  // `earned` runs when the user has watched enough to earn the reward, before the close event.
  virtual void Show(std::function<void(const Reward&)> earned) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadCallback<RewardedInterstitialAd> done);
  virtual void Show(std::function<void(const Reward&)> earned) = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadCallback<AppOpenAd> done);
  virtual void Show() = 0;
};

// Application going to the background or returning to the foreground.
enum class AppState { Background, Foreground };
const char* ToString(AppState s);
namespace AppStateNotifier {
using Token = Signal<AppState>::Token;
Token Subscribe(std::function<void(AppState)> handler);
void Unsubscribe(Token token);
}  // namespace AppStateNotifier

// The user-consent module.
namespace Consent {
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ToString(ConsentStatus s);
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  std::optional<ConsentDebugSettings> debugSettings;
};
struct FormError {
  int errorCode = 0;
  std::string message;
};
// nullptr on success.
using FormCallback = std::function<void(const FormError* error)>;

namespace ConsentInformation {
bool CanRequestAds();
ConsentStatus Status();
bool PrivacyOptionsRequired();
void Update(const ConsentRequestParameters& parameters, FormCallback done);
void Reset();
}  // namespace ConsentInformation

namespace ConsentForm {
// Shows the form only when the status says consent is required; `done` runs either way.
void LoadAndShowConsentFormIfRequired(FormCallback done);
void ShowPrivacyOptionsForm(FormCallback done);
}  // namespace ConsentForm
}  // namespace Consent

}  // namespace truck::AdsSdk
