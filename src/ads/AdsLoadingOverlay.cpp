// The loading overlay in front of a full-screen advert: a whole-second countdown or a filling
// bar, optionally over an opaque background and with the game paused. The advert is requested
// while the overlay counts down and shown when it closes.
//
// Waits are in real time so that a countdown with the time scale at 0 still advances.
#include <algorithm>
#include <string>
#include <utility>

#include "ads/AdPlacements.h"
#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace truck {

// Picks one of the two views by ShowLoadingBar. The bar is only a picture of the wait: CountDown
// still runs and decides when the overlay closes, writing its digits whichever view is active.
void AdsController::LoadingType() {
  _loadingAdStuff& s = _LoadingAdStuff;
  if (s.ShowLoadingBar) {
    s.LoadingType_Integer->SetActive(false);
    s.LoadingType_Bar->SetActive(true);
    StartSequence(UpdateLoadingBar());
  } else {
    s.LoadingType_Integer->SetActive(true);
    s.LoadingType_Bar->SetActive(false);
  }
}

// Runs beside the countdown for the full length: ShowWhenLoaded does not shorten it.
Sequence AdsController::UpdateLoadingBar() {
  // Unscaled frame time keeps the bar filling while the overlay holds the time scale at 0.
  _loadingAdStuff& s = _LoadingAdStuff;
  double elapsed = 0;
  while (elapsed < s._CountdownTime) {
    elapsed += Time::unscaledDeltaTime();
    const double fraction = s._CountdownTime > 0 ? elapsed / s._CountdownTime : 1.0;
    // The last frame can overshoot: with 3 s and elapsed at 3.03 the fraction is 1.01, so it is
    // clamped to the slider's upper limit.
    s.Loading_Bar->SetValue(static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
    co_await NextFrame{};
  }
  // Also reached at once when _CountdownTime is 0, since the loop body is then skipped.
  s.Loading_Bar->SetValue(1.0f);
  s._FullScreenBackGround->SetActive(false);
  if (s.ShowBackground) s.BlackBackgroundImageForBanners->SetActive(false);
}

// Must run before the caller's first wait. The settings are read from the shared _LoadingAdStuff,
// so they have to be in place by then.
double AdsController::OpenOverlay() {
  _loadingAdStuff& s = _LoadingAdStuff;
  LoadingType();
  s._Timer_Panel->SetActive(true);
  s._FullScreenBackGround->SetActive(s.ShowBackground);
  // Read before the scale is overwritten; afterwards it would only give back the overlay's own 0
  // or 1.
  const double before = Time::timeScale();
  Time::SetTimeScale(s.PauseTimeScale ? 0.0 : 1.0);
  return before;
}

// With start 3 and no early end the display shows 3, 2, 1, then 0, after three waits of one
// second. A start of 0 skips the loop and returns without waiting.
Sequence AdsController::CountDown(int start, std::function<bool()> ready, bool sampleBeforeWait) {
  _loadingAdStuff& s = _LoadingAdStuff;
  int t = start;
  while (t > 0) {
    s._CountdownDisplay->SetText(std::to_string(t));
    // Sampling before the wait delays the early end by up to a second. If the advert loads 0.4 s
    // into the first wait, the default mode closes after 1 s, while this mode sees it on the next
    // pass and closes after 2 s.
    const bool readyBefore = sampleBeforeWait && ready();
    co_await WaitRealtime(1.0);
    const bool isReady = sampleBeforeWait ? readyBefore : ready();
    // Setting t to 0 ends the loop, so an early end falls on a whole second and not at the moment
    // of loading.
    t = s.ShowWhenLoaded && isReady ? 0 : t - 1;
  }
  s._CountdownDisplay->SetText("0");
}

// Requests the interstitial if the slot is empty, counts down, closes the overlay, then asks the
// manager to show it. The show call is made whether or not the advert arrived in time.
Sequence AdsController::Countdown_Admob(int index) {
  // Taken before the first wait and put back just before the show, so a label set during the
  // countdown does not replace this one.
  const std::string placement = AdPlacements::Pending();  // the show after the countdown
  _loadingAdStuff& s = _LoadingAdStuff;
  const double before = OpenOverlay();
  if (!HasInterstitial(index)) {
    _admobManager->RequestAndLoadInterstitialAd(index);
    PrintStatus("RequestAndLoadInterstitialAd in loading");
  }
  auto ready = [this, index] { return HasInterstitial(index); };
  // An advert that is already loaded skips the countdown, but only with ShowWhenLoaded; otherwise
  // the full time runs.
  const int start = s.ShowWhenLoaded && ready() ? 0 : s._CountdownTime;
  co_await CountDown(start, ready);
  s._Timer_Panel->SetActive(false);
  s._FullScreenBackGround->SetActive(false);
  if (s.ShowBackground) s.BlackBackgroundImageForBanners->SetActive(false);
  // A scale of 0 on entry means the game was already paused, so the scale is left as the overlay
  // set it. Any other value returns to 1, not to its earlier value: 0.5 becomes 1.
  if (before != 0) Time::SetTimeScale(1.0);
  AdPlacements::Label(placement);
  _admobManager->ShowInterstitialAd(index);
}

// Rewarded counterpart of the interstitial countdown. The callbacks are held in the sequence
// across the waits and handed on once, at the end.
Sequence AdsController::Countdown_Admob(int index, AdCallback reward, AdCallback failed) {
  const std::string placement = AdPlacements::Pending();  // the show after the countdown
  _loadingAdStuff& s = _LoadingAdStuff;
  const double before = OpenOverlay();
  // The index chooses the format to request. With 2 rewarded and 3 rewarded interstitial slots,
  // index 1 requests a rewarded advert, index 2 a rewarded interstitial, and index 3 requests
  // nothing.
  if (index < RewardedSlotCount()) {
    if (!HasRewarded(index)) _admobManager->RequestAndLoadRewardedAd(index);
  } else if (index < RewardedInterstitialSlotCount()) {
    if (!HasRewardedInterstitial(index)) _admobManager->RequestAndLoadRewarded_InterstitalAd(index);
  }
  // Either format ends the wait, because ShowRewarded_Admob can fall back to a loaded rewarded
  // interstitial.
  auto ready = [this, index] { return HasRewarded(index) || HasRewardedInterstitial(index); };
  const int start = s.ShowWhenLoaded && ready() ? 0 : s._CountdownTime;
  co_await CountDown(start, ready);
  s._Timer_Panel->SetActive(false);
  if (before != 0) Time::SetTimeScale(1.0);
  s._FullScreenBackGround->SetActive(false);
  AdPlacements::Label(placement);
  ShowRewarded_Admob(index, std::move(reward), std::move(failed));
}

Sequence AdsController::Countdown_Admob_RewardedInterstitial(int index, AdCallback reward,
                                                             AdCallback failed) {
  const std::string placement = AdPlacements::Pending();  // the show after the countdown
  _loadingAdStuff& s = _LoadingAdStuff;
  const double before = OpenOverlay();
  if (!HasRewardedInterstitial(index)) _admobManager->RequestAndLoadRewarded_InterstitalAd(index);
  // Starts from the full time even when the advert is loaded, so with ShowWhenLoaded and a time of
  // 3 it still waits one second before closing.
  co_await CountDown(s._CountdownTime, [this, index] { return HasRewardedInterstitial(index); });
  s._Timer_Panel->SetActive(false);
  if (before != 0) Time::SetTimeScale(1.0);
  s._FullScreenBackGround->SetActive(false);
  if (s.ShowBackground) s.BlackBackgroundImageForBanners->SetActive(false);
  // The rewarded path, which falls back to the rewarded interstitial.
  AdPlacements::Label(placement);
  ShowRewarded_Admob(index, std::move(reward), std::move(failed));
}

Sequence AdsController::CountdownInterstitial_All(int index) {
  const std::string placement = AdPlacements::Pending();  // the show after the countdown
  _loadingAdStuff& s = _LoadingAdStuff;
  // The earlier time scale is dropped here, so closing sets it to 1 even if the game was paused
  // before the overlay opened.
  OpenOverlay();
  // Loading goes straight to the AdMob manager; the priority list comes in only at the final show.
  if (!HasInterstitial(index)) _admobManager->RequestAndLoadInterstitialAd(index);
  auto ready = [this, index] { return HasInterstitial(index); };
  const int start = s.ShowWhenLoaded && ready() ? 0 : s._CountdownTime;
  co_await CountDown(start, ready, true);
  s._Timer_Panel->SetActive(false);
  Time::SetTimeScale(1.0);
  s._FullScreenBackGround->SetActive(false);
  if (s.ShowBackground) s.BlackBackgroundImageForBanners->SetActive(false);
  AdPlacements::Label(placement);
  ShowInterstitialAd_All(index);
}

Sequence AdsController::CountdownRewarded_All(int index, AdCallback reward, AdCallback failed) {
  const std::string placement = AdPlacements::Pending();  // the show after the countdown
  _loadingAdStuff& s = _LoadingAdStuff;
  OpenOverlay();
  // Both formats are requested, and tested below, in slot 0 to match ShowRewardedAd_All, which
  // tests rewarded slot 0 whatever the index. The caller's index matters only in that last call.
  if (!HasRewarded(0)) _admobManager->RequestAndLoadRewardedAd(0);
  if (!HasRewardedInterstitial(0)) _admobManager->RequestAndLoadRewarded_InterstitalAd(0);
  auto ready = [this] { return HasRewarded(0) || HasRewardedInterstitial(0); };
  const int start = s.ShowWhenLoaded && ready() ? 0 : s._CountdownTime;
  co_await CountDown(start, ready, true);
  s._Timer_Panel->SetActive(false);
  s._FullScreenBackGround->SetActive(false);
  Time::SetTimeScale(1.0);
  AdPlacements::Label(placement);
  ShowRewardedAd_All(index, std::move(reward), std::move(failed));
}

// The Tessel countdowns are kept for parity with the other networks; nothing starts them.
Sequence AdsController::Countdown_TesselAds(int) {
  _loadingAdStuff& s = _LoadingAdStuff;
  const double before = OpenOverlay();
  // The test is constantly false, so the full time runs even with ShowWhenLoaded.
  co_await CountDown(s._CountdownTime, [] { return false; });
  s._Timer_Panel->SetActive(false);
  s._FullScreenBackGround->SetActive(false);
  if (s.ShowBackground) s.BlackBackgroundImageForBanners->SetActive(false);
  if (before != 0) Time::SetTimeScale(1.0);
}

// Same full-length wait as the interstitial version, but it ends by passing both callbacks to the
// Tessel rewarded call.
Sequence AdsController::Countdown_TesselAds(int index, AdCallback reward, AdCallback failed) {
  _loadingAdStuff& s = _LoadingAdStuff;
  const double before = OpenOverlay();
  co_await CountDown(s._CountdownTime, [] { return false; });
  s._Timer_Panel->SetActive(false);
  if (before != 0) Time::SetTimeScale(1.0);
  s._FullScreenBackGround->SetActive(false);
  if (s.ShowBackground) s.BlackBackgroundImageForBanners->SetActive(false);
  ShowRewardedAd_TesselAds(index, std::move(reward), std::move(failed));
}

}  // namespace truck
