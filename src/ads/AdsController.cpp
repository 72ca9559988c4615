/*
 * Gives game code and scene bindings one place to ask for adverts, and forwards the AdMob requests
 * to the AdmobManager it points to. A plain show call goes straight to the manager, while a
 * "Loading" call writes the overlay flags into the shared _LoadingAdStuff and then starts a
 * countdown sequence. The Max and TesselAds calls hand no advert request on; at most they set
 * those flags and log a line. Awake has to run first, because it sets live_, without which the
 * later lifecycle callbacks do nothing. While enabled, the facade also listens to the manager's
 * two full-screen signals to hide banners and bring them back.
 */
#include "ads/AdsController.h"

#include <utility>

#include "ads/AdPlacements.h"
#include "ads/AdmobManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "services/AdsRegistryFacts.h"

namespace truck {

// Awake hands this reference to KeepFirstInstance, and OnDestroy clears it only if it still points
// to the object being destroyed, so the end of a rejected copy can't wipe out the live facade.
Ref<AdsController> AdsController::Instance;

// What the remote-config registry reads of the facade, installed while the facade is live.
// (A separate object, because the facade's DebugMode is a field, not a function.)
class AdsFacadeFacts : public AdsRegistryFacts {
 public:
  // Holds a plain pointer, not a Ref, so the object must not be asked anything after the facade is
  // gone. OnDestroy keeps to this by removing it from the registry before the facade's memory
  // goes.
  explicit AdsFacadeFacts(const AdsController& facade) : facade_(&facade) {}
  bool DebugMode() const override { return facade_->DebugMode; }
  // With no manager the answer is false, so the registry can ask at any time while the facade is
  // live.
  bool UseRemoteConfig() const override {
    const AdmobManager* m = facade_->_admobManager.get();
    return m && m->_UseRemoteConfig;
  }
  // Reads a static flag of AdmobManager, so it needs neither the facade pointer nor a manager
  // instance.
  bool DictUpdated() const override { return AdmobManager::DictUpdated; }

 private:
  const AdsController* facade_;
};

// ------------------------------------------------------------------ creation

void AdsController::Awake() {
  const bool root = gameObject().parent() == nullptr;
  // A copy that is not kept returns here with live_ still false. Start, OnEnable and OnDestroy
  // then leave at their first test, and OnDisable finds subscribedTo_ empty, so the copy never
  // touches the signals or the registered facts.
  if (!KeepFirstInstance(*this, Instance, root)) return;
  live_ = true;
  // The same shared pointer is kept in facts_ and given to the registry, which lets OnDestroy tell
  // whether the registered object is still its own.
  facts_ = std::make_shared<AdsFacadeFacts>(*this);
  AdsRegistryFacts::Install(facts_);
  // Copies the flag once, so the facade's value replaces whatever the manager had in its scene
  // data. A change to TestMode after Awake does not reach the manager. This needs _admobManager to
  // be assigned already.
  _admobManager->_TestMode = TestMode;
  // Remembers the four overlay flags as the scene set them, because the custom calls overwrite the
  // live ones. If ShowBackground is true here and a custom call sets it to false, the next call
  // that runs SetDefaultLoadingValues makes it true again. The scene data must therefore be read
  // before Awake, or the wrong values are remembered.
  ShowLoadingBar_Defualt = _LoadingAdStuff.ShowLoadingBar;
  ShowWhenLoaded_Defualt = _LoadingAdStuff.ShowWhenLoaded;
  ShowBackground_Defualt = _LoadingAdStuff.ShowBackground;
  PauseTimeScale_Defualt = _LoadingAdStuff.PauseTimeScale;
}

// A scene without the overlay (a manager test, a bare boot scene) still gets a working facade;
// only the loading operations need the panel.
void AdsController::Start() {
  if (!live_) return;
  if (GameObject* panel = _LoadingAdStuff._Timer_Panel.get()) panel->SetActive(false);
}

void AdsController::OnEnable() {
  // live_ is set in Awake, so a facade enabled before its Awake would subscribe to nothing.
  if (!live_) return;
  AdmobManager* m = _admobManager.get();
  if (!m) return;
  // Both handlers capture this, so the subscriptions must end before the facade does. The tokens
  // are stored for OnDisable, and each later enable replaces them with new ones.
  shownToken_ = m->FullScreenAd_Shown.Subscribe([this] { HideActiveBanners_All(); });
  closedToken_ = m->FullScreenAd_Closed.Subscribe([this] { ShowActiveBanners_All(); });
  // Set only after both subscriptions are made, so a non-empty subscribedTo_ means that both
  // tokens are valid for that manager.
  subscribedTo_ = _admobManager;
}

// Unsubscribes from the manager it subscribed to, even if the field has changed since.
void AdsController::OnDisable() {
  if (AdmobManager* m = subscribedTo_.get()) {
    m->FullScreenAd_Shown.Unsubscribe(shownToken_);
    m->FullScreenAd_Closed.Unsubscribe(closedToken_);
  }
  // Clearing the reference and the tokens makes a second OnDisable harmless and leaves a clean
  // state for the next OnEnable, which may find a different manager in the field.
  subscribedTo_.Reset();
  shownToken_ = closedToken_ = 0;
}

void AdsController::OnDestroy() {
  if (!live_) return;
  if (Instance.get() == this) Instance.Reset();
  // Compares before removing, so facts installed later by another facade stay in place. Installing
  // an empty pointer is how the registry is told that no facade is live.
  if (AdsRegistryFacts::Current() == facts_) AdsRegistryFacts::Install({});
  facts_.reset();
  live_ = false;
}

// ------------------------------------------------------------------ overlay settings

void AdsController::SetDefaultLoadingValues() {
  // Undoes what an earlier custom call left in the shared settings. Only the four flags come back;
  // the countdown time, the panel and the other overlay references are never changed by these two
  // setters.
  _LoadingAdStuff.ShowLoadingBar = ShowLoadingBar_Defualt;
  _LoadingAdStuff.ShowWhenLoaded = ShowWhenLoaded_Defualt;
  _LoadingAdStuff.ShowBackground = ShowBackground_Defualt;
  _LoadingAdStuff.PauseTimeScale = PauseTimeScale_Defualt;
}

// The values are not tied to one advert. They stay in _LoadingAdStuff until the next call of this
// method or of SetDefaultLoadingValues, so each entry point has to call one of the two if it cares
// about the overlay.
void AdsController::SetLoadingValues(bool showloadingbar, bool showwhenloaded,
                                     bool showbackground, bool pausetimescale) {
  _LoadingAdStuff.ShowLoadingBar = showloadingbar;
  _LoadingAdStuff.ShowWhenLoaded = showwhenloaded;
  _LoadingAdStuff.ShowBackground = showbackground;
  _LoadingAdStuff.PauseTimeScale = pausetimescale;
}

// ------------------------------------------------------------------ manager slots

// A show asked for with no advert to give it: counted for its placement all the same.
void AdsController::NothingToShow(const char* format) { AdPlacements::Requested(AdPlacements::Take(format)); }

// True when the slot exists and holds an advert object. The range test comes first because the
// state array may be shorter than the caller expects, or empty: with two slots, index 2 fails on 2
// < 2 and the array is never read. Whether the SDK would still agree to show that advert is not
// tested. Needs _admobManager to be set.
bool AdsController::HasInterstitial(int index) const {
  const AdmobManager& m = *_admobManager;
  return index >= 0 && index < static_cast<int>(m._interstitialAd.size()) &&
         m._interstitialAd[index] != nullptr;
}

bool AdsController::HasRewarded(int index) const {
  const AdmobManager& m = *_admobManager;
  return index >= 0 && index < static_cast<int>(m._rewardedAd.size()) &&
         m._rewardedAd[index] != nullptr;
}

// Same test on the rewarded interstitial slots. A true result also lets this format replace a
// missing rewarded advert of the same index.
bool AdsController::HasRewardedInterstitial(int index) const {
  const AdmobManager& m = *_admobManager;
  return index >= 0 && index < static_cast<int>(m._rewardedInterstitialAd.size()) &&
         m._rewardedInterstitialAd[index] != nullptr;
}

// Counts the unit records from the scene data, not the loaded adverts. With one record and nothing
// loaded yet this is 1 while HasRewarded(0) is false.
int AdsController::RewardedSlotCount() const { return _admobManager->_RewardedAdUnit.Length(); }

int AdsController::RewardedInterstitialSlotCount() const {
  return _admobManager->_RewardedInterstitalAdUnit.Length();
}

int AdsController::BannerSlotCount() const { return _admobManager->_BannerAdUnit.Length(); }

// ------------------------------------------------------------------ banners

void AdsController::ShowBannerAd_Admob(int index) { _admobManager->Show_BannerAd(index); }
// Same operation as ShowBannerAd_Admob. Both names are registered at the end of the file, so scene
// bindings may use either and both have to stay.
void AdsController::ShowBanner_Admob(int index) { _admobManager->Show_BannerAd(index); }
void AdsController::HideBannerAd_Admob(int index) { _admobManager->Hide_BannerAd(index); }
void AdsController::HideBanner_Admob(int index) { _admobManager->Hide_BannerAd(index); }

// Goes through every configured slot, shown or not, so Hide_BannerAd is also called for slots
// without a visible banner. With three unit records it gets 0, 1 and 2; with none the loop does
// not run.
void AdsController::HideAllBanners_Admob() {
  const int n = BannerSlotCount();
  for (int i = 0; i < n; ++i) _admobManager->Hide_BannerAd(i);
}

// Tests the manager first because HideAllBanners_Admob dereferences it to count the slots.
void AdsController::HideAllBanners_ALL() {
  if (_admobManager) HideAllBanners_Admob();
}

void AdsController::DestroyBannerAd_Admob(int index) { _admobManager->Destroy_BannerAd(index); }
void AdsController::DestroyBanner_Admob(int index) { _admobManager->Destroy_BannerAd(index); }

// Runs on the manager's FullScreenAd_Shown signal and can also be bound directly. The image and
// the manager are tested separately, so a scene that has only one of them still gets that half of
// the work.
void AdsController::HideActiveBanners_All() {
  PrintStatus("HideActiveBanners_All CALLED");
  if (GameObject* black = _LoadingAdStuff.BlackBackgroundImageForBanners.get())
    black->SetActive(true);
  if (AdmobManager* m = _admobManager.get()) m->HideActiveBanners();
}

// The counterpart for FullScreenAd_Closed. It also takes down the black image that
// ShowRewarded_Admob and ShowRewardedInterstitial_Admob may have raised, so those methods have no
// clean-up of their own and rely on this signal.
void AdsController::ShowActiveBanners_All() {
  PrintStatus("ShowActiveBanners_All CALLED");
  if (GameObject* black = _LoadingAdStuff.BlackBackgroundImageForBanners.get())
    black->SetActive(false);
  if (AdmobManager* m = _admobManager.get()) m->ShowActiveBanners();
}

// ------------------------------------------------------------------ interstitials

void AdsController::ShowInterstitialAd_Admob(int index) {
  // Restored even though no countdown runs, so flags from an earlier custom call don't outlast it.
  // The index then goes to the manager without a slot test here; ShowInterstitialAd_All makes that
  // test before it calls.
  SetDefaultLoadingValues();
  _admobManager->ShowInterstitialAd(index);
}

void AdsController::ShowInterstitial_Admob(int index) { ShowInterstitialAd_Admob(index); }

// Makes no test for a loaded advert before the sequence starts. The flags are not passed to the
// sequence as arguments, so they have to be in _LoadingAdStuff before StartSequence is called.
void AdsController::ShowInterstitialAd_Loading_Admob(int index) {
  SetDefaultLoadingValues();
  StartSequence(Countdown_Admob(index));
}

void AdsController::ShowInterstitial_Loading_Admob(int index) {
  ShowInterstitialAd_Loading_Admob(index);
}

// Differs from the default form only in where the four flags come from. They stay in force after
// this advert, until another call sets or restores them.
void AdsController::ShowInterstitial_Loading_Admob_Custom(int index, bool showloadingbar,
                                                          bool showwhenloaded, bool showbackground,
                                                          bool pausetimescale) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
  // The overload of Countdown_Admob with just an index serves interstitials; the rewarded calls
  // use the one that also takes the two callbacks.
  StartSequence(Countdown_Admob(index));
}

void AdsController::ShowInterstitialAd_Loading_Admob_Custom(int, bool showloadingbar,
                                                            bool showwhenloaded,
                                                            bool showbackground,
                                                            bool pausetimescale) {
  ShowInterstitial_Loading_Admob_Custom(0, showloadingbar, showwhenloaded, showbackground,
                                        pausetimescale);
}

// ------------------------------------------------------------------ rewarded

void AdsController::ShowRewardedAd_Admob(int index, AdCallback reward) {
  // The empty failed callback means that nobody is told about a failure. ShowRewarded_Admob tests
  // the callback before calling it, so empty is a valid value there.
  ShowRewarded_Admob(index, std::move(reward), {});
}

void AdsController::ShowRewardedAd_Admob(int index, AdCallback reward, AdCallback failed) {
  ShowRewarded_Admob(index, std::move(reward), std::move(failed));
}

void AdsController::ShowRewarded_Admob(int index, AdCallback reward, AdCallback failed) {
  SetDefaultLoadingValues();
  AdmobManager& m = *_admobManager;
  if (RewardedSlotCount() == 0) {
    PrintStatus("_RewardedAdUnit is Null");
    m.RequestAndLoadRewardedAd(index);
    return;
  }
  if (HasRewarded(index)) {
    m.ShowRewardedAd(index, std::move(reward), std::move(failed));
  } else if (RewardedInterstitialSlotCount() == 0 || !HasRewardedInterstitial(index)) {
    // No show call reaches the manager on this path, so the request has to be counted here.
    NothingToShow("rewarded");
    // Runs before the notice appears and before new loads are requested. The callback should not
    // ask for the same slot again straight away, since it would find it still empty.
    if (failed) failed();
    AdnotAvailable->SetActive(true);
    // Both formats are requested because either can serve the next call: a filled rewarded slot is
    // used directly, and a filled rewarded interstitial slot stands in for it.
    m.RequestAndLoadRewardedAd(index);
    m.RequestAndLoadRewarded_InterstitalAd(index);
    return;
  } else {
    // The rewarded interstitial stands in; the rewarded slot refills meanwhile.
    m.RequestAndLoadRewardedAd(index);
    m.ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
  }
  // Reached only after a show was handed to the manager, since the branches with nothing to show
  // have returned. The flag was restored above, so it is the scene's value and not that of an
  // earlier custom call.
  if (_LoadingAdStuff.ShowBackground) _LoadingAdStuff.BlackBackgroundImageForBanners->SetActive(true);
}

void AdsController::ShowRewardedAd_Loading_Admob(int index, AdCallback reward) {
  ShowRewarded_Loading_Admob(index, std::move(reward), {});
}

void AdsController::ShowRewardedAd_Loading_Admob(int index, AdCallback reward,
                                                 AdCallback failed) {
  ShowRewarded_Loading_Admob(index, std::move(reward), std::move(failed));
}

// Leaves the choice of advert to the sequence: no slot is tested here and neither callback runs
// before the sequence is started. Both callbacks are moved into it, so the caller's copies are
// used up.
void AdsController::ShowRewarded_Loading_Admob(int index, AdCallback reward, AdCallback failed) {
  SetDefaultLoadingValues();
  StartSequence(Countdown_Admob(index, std::move(reward), std::move(failed)));
}

void AdsController::ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                                        bool showwhenloaded, bool showbackground,
                                                        bool pausetimescale, AdCallback reward) {
  ShowRewarded_Loading_Admob_Custom(index, showloadingbar, showwhenloaded, showbackground,
                                    pausetimescale, std::move(reward), {});
}

void AdsController::ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                                        bool showwhenloaded, bool showbackground,
                                                        bool pausetimescale, AdCallback reward,
                                                        AdCallback failed) {
  ShowRewarded_Loading_Admob_Custom(index, showloadingbar, showwhenloaded, showbackground,
                                    pausetimescale, std::move(reward), std::move(failed));
}

// The full form behind both ShowRewardedAd_Loading_Admob_Custom overloads; the shorter one
// supplies an empty failed callback. Changes to how custom rewarded calls start belong here.
void AdsController::ShowRewarded_Loading_Admob_Custom(int index, bool showloadingbar,
                                                      bool showwhenloaded, bool showbackground,
                                                      bool pausetimescale, AdCallback reward,
                                                      AdCallback failed) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
  StartSequence(Countdown_Admob(index, std::move(reward), std::move(failed)));
}

// ------------------------------------------------------------------ rewarded interstitials

void AdsController::ShowRewardedInterstitialAd_Admob(int index, AdCallback reward) {
  ShowRewardedInterstitial_Admob(index, std::move(reward), {});
}

void AdsController::ShowRewardedInterstitialAd_Admob(int index, AdCallback reward,
                                                     AdCallback failed) {
  ShowRewardedInterstitial_Admob(index, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitial_Admob(int index, AdCallback reward,
                                                   AdCallback failed) {
  AdmobManager& m = *_admobManager;
  if (HasRewardedInterstitial(index)) {
    m.ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
    if (_LoadingAdStuff.ShowBackground)
      _LoadingAdStuff.BlackBackgroundImageForBanners->SetActive(true);
    return;
  }
  NothingToShow("rewarded interstitial");
  PrintStatus("_rewardedInterstitialAd[" + std::to_string(index) + "] is Null ");
  // Starts a load so that a later call may find the slot filled. This call does not wait for it
  // and shows nothing.
  m.RequestAndLoadRewarded_InterstitalAd(index);
}

void AdsController::ShowRewardedInterstitialAd_Loading_Admob(int index, AdCallback reward) {
  ShowRewardedInterstitial_Loading_Admob(index, std::move(reward), {});
}

void AdsController::ShowRewardedInterstitialAd_Loading_Admob(int index, AdCallback reward,
                                                             AdCallback failed) {
  ShowRewardedInterstitial_Loading_Admob(index, std::move(reward), std::move(failed));
}

// Uses a countdown sequence of its own, separate from the one for rewarded adverts. As there, the
// flags must be written before the sequence starts.
void AdsController::ShowRewardedInterstitial_Loading_Admob(int index, AdCallback reward,
                                                           AdCallback failed) {
  SetDefaultLoadingValues();
  StartSequence(Countdown_Admob_RewardedInterstitial(index, std::move(reward), std::move(failed)));
}

void AdsController::ShowRewardedInterstitial_Loading_Admob_Custom(
    int index, bool showloadingbar, bool showwhenloaded, bool showbackground, bool pausetimescale,
    AdCallback reward, AdCallback failed) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
  StartSequence(Countdown_Admob_RewardedInterstitial(index, std::move(reward), std::move(failed)));
}

// ------------------------------------------------------------------ priority list

void AdsController::ShowInterstitialAd_All(int index) {
  SetDefaultLoadingValues();
  // Walks the list in order and stops at the first network that can serve. Only AdMob is
  // recognised, so other entries are passed over, and a list without AdMob shows nothing even when
  // an interstitial is loaded. With AdMob in second place and a loaded slot, the first entry is
  // skipped and the second one shows.
  for (AdNetwork network : adPriority)
    if (network == AdNetwork::AdMob && HasInterstitial(index)) {
      ShowInterstitialAd_Admob(index);
      // Leaving here keeps it to one advert per call, even if AdMob is in the list twice.
      return;
    }
  NothingToShow("interstitial");
  PrintStatus("No Ad Network is available");
}

void AdsController::ShowInterstitialAd_Loading_All(int) {
  SetDefaultLoadingValues();
  StartSequence(CountdownInterstitial_All(0));
}

// The flags are written here and the choice of network is left to the sequence, so the priority
// list is not read at this point.
void AdsController::ShowInterstitialAd_Loading_All_Custom(int index, bool showloadingbar,
                                                          bool showwhenloaded, bool showbackground,
                                                          bool pausetimescale) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
  StartSequence(CountdownInterstitial_All(index));
}

// Moving the callback inside the loop is sound because the method returns right after, so no later
// turn can use the emptied object. The flags are not restored here, as ShowRewardedAd_Admob does
// it on the way. When nothing is loaded, this form only counts and logs the request and starts no
// load.
void AdsController::ShowRewardedAd_All(int index, AdCallback reward) {
  for (AdNetwork network : adPriority)
    if (network == AdNetwork::AdMob && HasRewarded(index)) {
      ShowRewardedAd_Admob(index, std::move(reward));
      return;
    }
  NothingToShow("rewarded");
  PrintStatus("No Rewarded Ad Available");
}

void AdsController::ShowRewardedAd_All(int index, AdCallback reward, AdCallback failed) {
  for (AdNetwork network : adPriority)
    if (network == AdNetwork::AdMob && HasRewarded(0)) {
      ShowRewardedAd_Admob(index, std::move(reward), std::move(failed));
      return;
    }
  NothingToShow("rewarded");
  PrintStatus("No Rewarded Ad Available");
  // Calling an empty std::function throws, and callers such as Test_ShowReward_All pass an empty
  // one, so the test is needed.
  if (failed) failed();
}

void AdsController::ShowRewardedAd_Loading_All(int index, AdCallback reward) {
  ShowRewardedAd_Loading_All(index, std::move(reward), {});
}

// The overload without a failure callback ends up here with an empty one, so both forms share the
// same start: flags first, then the sequence.
void AdsController::ShowRewardedAd_Loading_All(int index, AdCallback reward, AdCallback failed) {
  SetDefaultLoadingValues();
  StartSequence(CountdownRewarded_All(index, std::move(reward), std::move(failed)));
}

void AdsController::ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar,
                                                      bool showwhenloaded, bool showbackground,
                                                      bool pausetimescale, AdCallback reward) {
  ShowRewardedAd_Loading_All_Custom(index, showloadingbar, showwhenloaded, showbackground,
                                    pausetimescale, std::move(reward), {});
}

void AdsController::ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar,
                                                      bool showwhenloaded, bool showbackground,
                                                      bool pausetimescale, AdCallback reward,
                                                      AdCallback failed) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
  StartSequence(CountdownRewarded_All(index, std::move(reward), std::move(failed)));
}

// ------------------------------------------------------------------ MAX

void AdsController::MaxRemoved() const { PrintStatus("Max SDK is removed from project, Please Add"); }

// The MAX calls end in MaxRemoved, which goes through PrintStatus, so the message appears only
// while DebugMode is on.
void AdsController::ShowBanner_Max(int) { MaxRemoved(); }
void AdsController::HideBanner_Max(int) { MaxRemoved(); }
void AdsController::DestroyBanner_Max(int) { MaxRemoved(); }
void AdsController::HideAllBanners_Max() { MaxRemoved(); }

// Still restores the overlay flags, so even a call that shows nothing ends the effect of an
// earlier custom call.
void AdsController::ShowInterstitial_Max(int) {
  SetDefaultLoadingValues();
  MaxRemoved();
}

void AdsController::ShowInterstitial_Loading_Max(int) {
  SetDefaultLoadingValues();
  MaxRemoved();
}

// The flags are stored although no advert follows, so they apply to whichever call next reads them
// without setting its own.
void AdsController::ShowInterstitialAd_Loading_Max_Custom(int, bool showloadingbar,
                                                          bool showwhenloaded, bool showbackground,
                                                          bool pausetimescale) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
  MaxRemoved();
}

// The callbacks are unnamed and dropped. Neither runs, so no reward is given through this path.
void AdsController::ShowRewarded_Max(int, AdCallback, AdCallback) {
  SetDefaultLoadingValues();
  MaxRemoved();
}

void AdsController::ShowRewarded_Loading_Max(int, AdCallback, AdCallback) {
  SetDefaultLoadingValues();
  MaxRemoved();
}

void AdsController::ShowRewarded_Loading_Max_Custom(int, bool showloadingbar, bool showwhenloaded,
                                                    bool showbackground, bool pausetimescale,
                                                    AdCallback, AdCallback) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
  MaxRemoved();
}

void AdsController::ShowBannerAd_Max(int index) { ShowBanner_Max(index); }
void AdsController::HideBannerAd_Max(int index) { HideBanner_Max(index); }
void AdsController::ShowInterstitialAd_Max(int index) { ShowInterstitial_Max(index); }
void AdsController::ShowInterstitialAd_Loading_Max(int index) { ShowInterstitial_Loading_Max(index); }

void AdsController::ShowRewardedAd_Max(int index, AdCallback reward) {
  ShowRewarded_Max(index, std::move(reward), {});
}

void AdsController::ShowRewardedAd_Max(int index, AdCallback reward, AdCallback failed) {
  ShowRewarded_Max(index, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedAd_Loading_Max(int index, AdCallback reward) {
  ShowRewarded_Loading_Max(index, std::move(reward), {});
}

void AdsController::ShowRewardedAd_Loading_Max(int index, AdCallback reward, AdCallback failed) {
  ShowRewarded_Loading_Max(index, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedAd_Loading_Max_Custom(int, bool, bool, bool, bool, AdCallback) {}
void AdsController::ShowRewardedAd_Loading_Max_Custom(int, bool, bool, bool, bool, AdCallback,
                                                      AdCallback) {}
void AdsController::ShowDebugger_Max() {}

// ------------------------------------------------------------------ Tessel

void AdsController::ShowBanner_TesselAds(int) {}
void AdsController::HideBanner_TesselAds(int) {}
void AdsController::DestroyBanner_TesselAds(int) {}
void AdsController::ShowBannerAd_TesselAds(int) {}
void AdsController::HideBannerAd_TesselAds(int) {}
void AdsController::DestroyBannerAd_TesselAds(int) {}
// The full-screen TesselAds calls have one effect, restoring the overlay flags. They log nothing
// and run no callback, and the banner calls above have empty bodies.
void AdsController::ShowInterstitial_TesselAds(int) { SetDefaultLoadingValues(); }
void AdsController::ShowInterstitial_Loading_TesselAds(int) { SetDefaultLoadingValues(); }
void AdsController::ShowRewarded_TesselAds(int, AdCallback, AdCallback) { SetDefaultLoadingValues(); }
void AdsController::ShowRewarded_Loading_TesselAds(int, AdCallback, AdCallback) {
  SetDefaultLoadingValues();
}
void AdsController::ShowInterstitialAd_TesselAds(int) { SetDefaultLoadingValues(); }
void AdsController::ShowInterstitialAd_Loading_TesselAds(int) { SetDefaultLoadingValues(); }
void AdsController::ShowRewardedAd_TesselAds(int, AdCallback) { SetDefaultLoadingValues(); }
void AdsController::ShowRewardedAd_TesselAds(int, AdCallback, AdCallback) {
  SetDefaultLoadingValues();
}
void AdsController::ShowRewardedAd_Loading_TesselAds(AdCallback, AdCallback) {
  SetDefaultLoadingValues();
}

// Like the other custom TesselAds calls, it only stores the four flags, which then stay until the
// next call that sets or restores them.
void AdsController::ShowInterstitial_Loading_TesselAds_Custom(int, bool showloadingbar,
                                                              bool showwhenloaded,
                                                              bool showbackground,
                                                              bool pausetimescale) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
}

void AdsController::ShowRewarded_Loading_TesselAds_Custom(int, bool showloadingbar,
                                                          bool showwhenloaded, bool showbackground,
                                                          bool pausetimescale, AdCallback,
                                                          AdCallback) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
}

void AdsController::ShowInterstitialAd_Loading_TesselAds_Custom(int, bool showloadingbar,
                                                                bool showwhenloaded,
                                                                bool showbackground,
                                                                bool pausetimescale) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
}

void AdsController::ShowRewardedAd_Loading_TesselAds_Custom(int, bool showloadingbar,
                                                            bool showwhenloaded,
                                                            bool showbackground,
                                                            bool pausetimescale, AdCallback,
                                                            AdCallback) {
  SetLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
}

// ------------------------------------------------------------------ diagnostics and tests

void AdsController::PrintStatus(const std::string& text, bool) const {
  // The unnamed second argument is ignored, so an error is logged at the same level as any other
  // line. DebugMode stops the output but not the work of building the text, which the caller has
  // already done, for instance when it adds a slot index.
  if (DebugMode) Log::Info("###AdsController### " + text);
}

void AdsController::Test_ShowReward_Admob() {
  // The handler captures this, so the facade must still exist when the reward arrives. It only
  // logs, which means the test shows a result only while DebugMode is on.
  ShowRewardedAd_Admob(0, [this] { Test_Reward(); }, {});
}
void AdsController::Test_ShowRewardLoading_Admob() {
  ShowRewardedAd_Loading_Admob(0, [this] { Test_Reward(); });
}
void AdsController::Test_ShowRewardInter_Admob() {
  ShowRewardedInterstitialAd_Admob(0, [this] { Test_Reward(); }, {});
}
void AdsController::Test_ShowRewardInterLoading_Admob() {
  ShowRewardedInterstitialAd_Loading_Admob(0, [this] { Test_Reward(); });
}
// Goes through the priority list, so it also checks that AdMob is listed in adPriority.
// Test_ShowReward_Admob skips that list.
void AdsController::Test_ShowReward_All(int index) {
  ShowRewardedAd_All(index, [this] { Test_Reward_All(); }, {});
}
void AdsController::Test_ShowRewardedAd_Loading_All(int index) {
  ShowRewardedAd_Loading_All(index, [this] { Test_Reward_All(); }, {});
}
void AdsController::Test_ShowReward_Max() { ShowRewardedAd_Max(0, [this] { Test_Reward_Max(); }); }
void AdsController::Test_ShowRewardedAd_Loading_Max() {
  ShowRewardedAd_Loading_Max(0, [this] { Test_Reward_Max(); });
}
void AdsController::Test_ShowReward_TesselAds() {
  ShowRewardedAd_TesselAds(0, [this] { Test_Reward_TesselAds(); });
}
void AdsController::Test_ShowRewardedAd_Loading_TesselAds() {
  ShowRewardedAd_Loading_TesselAds([this] { Test_Reward_TesselAds(); }, {});
}
void AdsController::Test_Reward() { PrintStatus("Reward Given"); }
void AdsController::Test_Reward_All() { PrintStatus("Reward Given All"); }
void AdsController::Test_Reward_Max() { PrintStatus("Reward Given Max"); }
void AdsController::Test_Reward_TesselAds() { PrintStatus("Reward Given TesselAds"); }

// The scene number is fixed at 1, so this depends on the order in which the scenes are numbered.
void AdsController::scenechange() { SceneManager::LoadScene(1); }

// ------------------------------------------------------------------ scene data

void FieldTraits<_loadingAdStuff>::Read(FieldReader& r, _loadingAdStuff& v) {
  // Each member is optional: when the data has no such entry, the field keeps the value it already
  // had. The four flags read first are the ones Awake later remembers as defaults.
  if (auto* m = r.Member("ShowLoadingBar")) ReadField(*m, v.ShowLoadingBar);
  if (auto* m = r.Member("ShowWhenLoaded")) ReadField(*m, v.ShowWhenLoaded);
  if (auto* m = r.Member("ShowBackground")) ReadField(*m, v.ShowBackground);
  if (auto* m = r.Member("PauseTimeScale")) ReadField(*m, v.PauseTimeScale);
  if (auto* m = r.Member("_CountdownTime")) ReadField(*m, v._CountdownTime);
  if (auto* m = r.Member("_Timer_Panel")) ReadField(*m, v._Timer_Panel);
  if (auto* m = r.Member("_FullScreenBackGround")) ReadField(*m, v._FullScreenBackGround);
  if (auto* m = r.Member("_CountdownDisplay")) ReadField(*m, v._CountdownDisplay);
  if (auto* m = r.Member("LoadingType_Integer")) ReadField(*m, v.LoadingType_Integer);
  if (auto* m = r.Member("LoadingType_Bar")) ReadField(*m, v.LoadingType_Bar);
  if (auto* m = r.Member("Loading_Bar")) ReadField(*m, v.Loading_Bar);
  if (auto* m = r.Member("BlackBackgroundImageForBanners"))
    ReadField(*m, v.BlackBackgroundImageForBanners);
}

// Operations with one slot argument or none can be bound to buttons and delayed calls; the
// callback-taking ones are for code.
TRUCK_REGISTER_COMPONENT(AdsController, [](auto& c) {
  // The quoted names are what gets registered, separately from the C++ identifiers. Renaming a
  // member in code is harmless as long as its string stays the same; changing the string cuts off
  // the data that uses it.
  c.Instance("Instance", &AdsController::Instance);
  c.Field("TestMode", &AdsController::TestMode);
  c.Field("DebugMode", &AdsController::DebugMode);
  c.Field("AdnotAvailable", &AdsController::AdnotAvailable);
  c.Field("_admobManager", &AdsController::_admobManager);
  c.Field("adPriority", &AdsController::adPriority);
  c.Field("_LoadingAdStuff", &AdsController::_LoadingAdStuff);
  c.Field("OnShowInterstitialAd", &AdsController::OnShowInterstitialAd);
  c.Field("OnShowRewardedAd", &AdsController::OnShowRewardedAd);
  c.Field("OnShowRewardedInterstitialAd", &AdsController::OnShowRewardedInterstitialAd);
  c.Field("OnShowAppOpen", &AdsController::OnShowAppOpen);
  // SetLoadingValues and the custom forms are absent because they take several arguments. A bound
  // call can therefore restore the overlay flags but cannot choose its own.
  c.Op("SetDefaultLoadingValues", &AdsController::SetDefaultLoadingValues);
  c.Op("ShowBannerAd_Admob", &AdsController::ShowBannerAd_Admob);
  c.Op("ShowBanner_Admob", &AdsController::ShowBanner_Admob);
  c.Op("HideBannerAd_Admob", &AdsController::HideBannerAd_Admob);
  c.Op("HideBanner_Admob", &AdsController::HideBanner_Admob);
  c.Op("HideAllBanners_Admob", &AdsController::HideAllBanners_Admob);
  c.Op("HideAllBanners_ALL", &AdsController::HideAllBanners_ALL);
  c.Op("DestroyBannerAd_Admob", &AdsController::DestroyBannerAd_Admob);
  c.Op("DestroyBanner_Admob", &AdsController::DestroyBanner_Admob);
  c.Op("HideActiveBanners_All", &AdsController::HideActiveBanners_All);
  c.Op("ShowActiveBanners_All", &AdsController::ShowActiveBanners_All);
  c.Op("ShowInterstitialAd_Admob", &AdsController::ShowInterstitialAd_Admob);
  c.Op("ShowInterstitial_Admob", &AdsController::ShowInterstitial_Admob);
  c.Op("ShowInterstitialAd_Loading_Admob", &AdsController::ShowInterstitialAd_Loading_Admob);
  c.Op("ShowInterstitial_Loading_Admob", &AdsController::ShowInterstitial_Loading_Admob);
  c.Op("ShowInterstitialAd_All", &AdsController::ShowInterstitialAd_All);
  c.Op("ShowInterstitialAd_Loading_All", &AdsController::ShowInterstitialAd_Loading_All);
  c.Op("ShowBanner_Max", &AdsController::ShowBanner_Max);
  c.Op("HideBanner_Max", &AdsController::HideBanner_Max);
  c.Op("DestroyBanner_Max", &AdsController::DestroyBanner_Max);
  c.Op("HideAllBanners_Max", &AdsController::HideAllBanners_Max);
  c.Op("ShowInterstitial_Max", &AdsController::ShowInterstitial_Max);
  c.Op("ShowInterstitial_Loading_Max", &AdsController::ShowInterstitial_Loading_Max);
  c.Op("ShowBannerAd_Max", &AdsController::ShowBannerAd_Max);
  c.Op("HideBannerAd_Max", &AdsController::HideBannerAd_Max);
  c.Op("ShowInterstitialAd_Max", &AdsController::ShowInterstitialAd_Max);
  c.Op("ShowInterstitialAd_Loading_Max", &AdsController::ShowInterstitialAd_Loading_Max);
  c.Op("ShowDebugger_Max", &AdsController::ShowDebugger_Max);
  // The test calls are registered like the others, so a button can start them. Those with a fixed
  // slot use index 0, while the two _All tests take the slot from the binding.
  c.Op("Test_ShowReward_Admob", &AdsController::Test_ShowReward_Admob);
  c.Op("Test_ShowRewardLoading_Admob", &AdsController::Test_ShowRewardLoading_Admob);
  c.Op("Test_ShowRewardInter_Admob", &AdsController::Test_ShowRewardInter_Admob);
  c.Op("Test_ShowRewardInterLoading_Admob", &AdsController::Test_ShowRewardInterLoading_Admob);
  c.Op("Test_ShowReward_All", &AdsController::Test_ShowReward_All);
  c.Op("Test_ShowRewardedAd_Loading_All", &AdsController::Test_ShowRewardedAd_Loading_All);
  c.Op("Test_ShowReward_Max", &AdsController::Test_ShowReward_Max);
  c.Op("Test_ShowRewardedAd_Loading_Max", &AdsController::Test_ShowRewardedAd_Loading_Max);
  c.Op("Test_ShowReward_TesselAds", &AdsController::Test_ShowReward_TesselAds);
  c.Op("Test_ShowRewardedAd_Loading_TesselAds",
       &AdsController::Test_ShowRewardedAd_Loading_TesselAds);
  c.Op("Test_Reward", &AdsController::Test_Reward);
  c.Op("Test_Reward_All", &AdsController::Test_Reward_All);
  c.Op("Test_Reward_Max", &AdsController::Test_Reward_Max);
  c.Op("Test_Reward_TesselAds", &AdsController::Test_Reward_TesselAds);
  c.Op("scenechange", &AdsController::scenechange);
});

}  // namespace truck
