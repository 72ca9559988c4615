/*
 * Drives adverts from three small scene components, all through the shared AdsController. Two of
 * them react to being enabled or disabled, showing and hiding banners around a loading screen, and
 * skip their calls when there is no controller. The third is a manual test panel whose operations
 * each forward to the controller, with rewarded requests reporting back through one logging
 * callback. The panel uses the controller directly, so one must exist before any of its operations
 * run.
 */
#include "ads/BannerHelpers.h"

#include <exception>

#include "ads/AdsController.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace truck {

namespace {
// Gives null when there is no controller. Callers look it up again for each use instead of keeping
// the pointer, so a controller that has gone away in the meantime is noticed.
AdsController* Facade() { return AdsController::Instance.get(); }
}  // namespace

// ------------------------------------------------------------------ loadingAds

void loadingAds::OnEnable() { StartSequence(ShowBanners()); }

Sequence loadingAds::ShowBanners() {
  co_await Wait(0.1);
  if (AdsController* f = Facade()) {
    f->ShowBannerAd_Admob(0);
    f->ShowBannerAd_Admob(1);
    f->ShowBannerAd_Admob(2);
  }
  co_await Wait(3.0);
  // Looked up afresh, because the controller may have gone during the wait and the earlier pointer
  // would then dangle.
  if (AdsController* f = Facade()) f->ShowInterstitialAd_Admob(0);
}

// Leaving a loading screen must never break the scene switch, so any failure is dropped.
void loadingAds::OnDisable() {
  // Order matters: everything is hidden first, then banners 0 and 1 are shown again, so the next
  // scene starts with those two and without banner 2. One try covers all four calls, so an
  // exception in one skips the rest. The catch takes std::exception and types derived from it.
  try {
    if (AdsController* f = Facade()) f->HideAllBanners_Admob();
    if (AdsController* f = Facade()) f->ShowBannerAd_Admob(0);
    if (AdsController* f = Facade()) f->ShowBannerAd_Admob(1);
    if (AdsController* f = Facade()) f->HideBannerAd_Admob(2);
  } catch (const std::exception&) {
  }
}

// ------------------------------------------------------------------ loadingAds2

void loadingAds2::OnEnable() {
  // Unlike loadingAds, this asks for its banner at once, with no wait. A std::exception is dropped
  // so that enabling the object carries on.
  try {
    if (AdsController* f = Facade()) f->ShowBannerAd_Admob(1);
  } catch (const std::exception&) {
  }
}

// ------------------------------------------------------------------ Testingads

void Testingads::Awake() { StartSequence(WriteTestMode()); }

// Reads TestMode once, two seconds after Awake; a later change is not shown. Both the controller
// and adstext must be there by then.
Sequence Testingads::WriteTestMode() {
  co_await Wait(2.0);
  adstext->SetText(AdsController::Instance->TestMode ? "TestMode is ON" : "TestMode is OFF");
}

// The index goes to the controller unchanged, with no range check here.
void Testingads::ShowBanner_Admob(int index) { AdsController::Instance->ShowBannerAd_Admob(index); }
void Testingads::HideBanner_Admob(int index) { AdsController::Instance->HideBannerAd_Admob(index); }
// AdMob and MAX banners are hidden by separate calls, so both are needed to clear the screen.
void Testingads::HideBanner_All() {
  AdsController::Instance->HideAllBanners_Admob();
  AdsController::Instance->HideAllBanners_Max();
}
void Testingads::DestroyBanner_Admob(int index) {
  AdsController::Instance->DestroyBannerAd_Admob(index);
}
// From here on the operations take no index and always use slot 0.
void Testingads::ShowInterStitial_Admob() { AdsController::Instance->ShowInterstitialAd_Admob(0); }
void Testingads::ShowInterStitialLoading_Admob() {
  AdsController::Instance->ShowInterstitialAd_Loading_Admob(0);
}
// The callback holds a plain this pointer, so the component must still exist when the controller
// calls it. The same holds for every rewarded operation below.
void Testingads::ShowRewarded_Admob() {
  AdsController::Instance->ShowRewardedAd_Admob(0, [this] { REWARD(); });
}
void Testingads::ShowRewardedLoading_Admob() {
  AdsController::Instance->ShowRewardedAd_Loading_Admob(0, [this] { REWARD(); });
}
void Testingads::ShowRewardedInterstitial_Admob() {
  AdsController::Instance->ShowRewardedInterstitialAd_Admob(0, [this] { REWARD(); });
}
void Testingads::ShowRewardedInterstitialLoading_Admob() {
  AdsController::Instance->ShowRewardedInterstitialAd_Loading_Admob(0, [this] { REWARD(); });
}
// The _All operations leave the choice of network to the controller, where the _Admob and _MAX
// ones name it.
void Testingads::ShowInterStitial_All() { AdsController::Instance->ShowInterstitialAd_All(0); }
void Testingads::ShowInterStitial_Loading_All() {
  AdsController::Instance->ShowInterstitialAd_Loading_All(0);
}
void Testingads::ShowRewarded_All() {
  AdsController::Instance->ShowRewardedAd_All(0, [this] { REWARD(); });
}
void Testingads::ShowRewardedAd_Loading_All() {
  AdsController::Instance->ShowRewardedAd_Loading_All(0, [this] { REWARD(); });
}
void Testingads::ShowBanner_MAX() { AdsController::Instance->ShowBannerAd_Max(0); }
void Testingads::HideBanner_MAX() { AdsController::Instance->HideBannerAd_Max(0); }
void Testingads::ShowInterStitial_MAX() { AdsController::Instance->ShowInterstitialAd_Max(0); }
void Testingads::ShowInterStitial_Loading_MAX() {
  AdsController::Instance->ShowInterstitialAd_Loading_Max(0);
}
void Testingads::ShowRewarded_MAX() {
  AdsController::Instance->ShowRewardedAd_Max(0, [this] { REWARD(); });
}
void Testingads::ShowRewardedLoading_Max() {
  AdsController::Instance->ShowRewardedAd_Loading_Max(0, [this] { REWARD(); });
}
void Testingads::ShowDebugger_Max() { AdsController::Instance->ShowDebugger_Max(); }
// Only writes a log line and grants nothing, so a tester can see that the reward callback arrived.
// It is also registered as an operation and can be fired without an advert.
void Testingads::REWARD() { Log::Info("REWARDED"); }

// Nothing to register by name: both loading helpers work purely through OnEnable and OnDisable and
// have no scene fields.
TRUCK_REGISTER_COMPONENT(loadingAds, [](auto&) {});
TRUCK_REGISTER_COMPONENT(loadingAds2, [](auto&) {});
// Callers by name depend on these exact strings, including the mixed spellings such as
// ShowRewarded_MAX beside ShowRewardedLoading_Max. Renaming a method is harmless to them as long
// as its string stays.
TRUCK_REGISTER_COMPONENT(Testingads, [](auto& c) {
  c.Field("adstext", &Testingads::adstext);
  c.Op("ShowBanner_Admob", &Testingads::ShowBanner_Admob);
  c.Op("HideBanner_Admob", &Testingads::HideBanner_Admob);
  c.Op("HideBanner_All", &Testingads::HideBanner_All);
  c.Op("DestroyBanner_Admob", &Testingads::DestroyBanner_Admob);
  c.Op("ShowInterStitial_Admob", &Testingads::ShowInterStitial_Admob);
  c.Op("ShowInterStitialLoading_Admob", &Testingads::ShowInterStitialLoading_Admob);
  c.Op("ShowRewarded_Admob", &Testingads::ShowRewarded_Admob);
  c.Op("ShowRewardedLoading_Admob", &Testingads::ShowRewardedLoading_Admob);
  c.Op("ShowRewardedInterstitial_Admob", &Testingads::ShowRewardedInterstitial_Admob);
  c.Op("ShowRewardedInterstitialLoading_Admob", &Testingads::ShowRewardedInterstitialLoading_Admob);
  c.Op("ShowInterStitial_All", &Testingads::ShowInterStitial_All);
  c.Op("ShowInterStitial_Loading_All", &Testingads::ShowInterStitial_Loading_All);
  c.Op("ShowRewarded_All", &Testingads::ShowRewarded_All);
  c.Op("ShowRewardedAd_Loading_All", &Testingads::ShowRewardedAd_Loading_All);
  c.Op("ShowBanner_MAX", &Testingads::ShowBanner_MAX);
  c.Op("HideBanner_MAX", &Testingads::HideBanner_MAX);
  c.Op("ShowInterStitial_MAX", &Testingads::ShowInterStitial_MAX);
  c.Op("ShowInterStitial_Loading_MAX", &Testingads::ShowInterStitial_Loading_MAX);
  c.Op("ShowRewarded_MAX", &Testingads::ShowRewarded_MAX);
  c.Op("ShowRewardedLoading_Max", &Testingads::ShowRewardedLoading_Max);
  c.Op("ShowDebugger_Max", &Testingads::ShowDebugger_Max);
  c.Op("REWARD", &Testingads::REWARD);
});

}  // namespace truck
