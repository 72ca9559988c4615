/*
 * Runs the advert-paid unlocks of the menu for one level position, for the offroad mode, or for
 * all positions of a mode. The three kinds share one path: a tap shows a loading indicator and
 * disables its control, a delayed call by name checks the connection and chooses an advert, and
 * the grant writes PrefsStore and updates the scene objects. An attempt that finds no connection
 * or no advert gives its control back. isRewardedAdShowing is shared by all three kinds and
 * decides whether leaving the app resets their indicators.
 */
#include "menus/LevelsManager.h"

#include <string>

#include "ads/AdsRemoteCheck.h"
#include "menus/MenuUi.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace truck {

using menu_ui::ButtonOf;
using menu_ui::Facade;

// What differs between the two modes.
struct LevelsManager::Mode {
  bool offroad;
  // These references point into the component's own arrays, so a Mode is a short-lived view: build
  // it with ModeOf where it is needed and do not keep it beyond the component.
  const Array<Ref<Button>>& buttons;
  const Array<Ref<GameObject>>& locks;
  const Array<Ref<GameObject>>& marks;
  std::string (*key)(int);
  std::string_view allKey;
  bool (*rewardedAll)();
  bool (*interstitialAll)();
  const Ref<Button>& offer;
  const Ref<GameObject>& decoration;
  const char* tryAllOperation;
  const char* unlockedLog;  // "... Level {k} unlocked!"
  const char* allOneByOneLog;
};

// Both branches fill the struct by position, so a field added to or moved in Mode must change in
// the same place in both lists. Neighbouring members of the same type would swap without a compile
// error.
LevelsManager::Mode LevelsManager::ModeOf(bool offroad) const {
  using A = AdsRemoteCheck;
  if (offroad)
    return {true, offroadButtons, offroadLocks, watchadtounlockoffroad, &keys::OffroadLevel,
            OffroadAllUnlockedKey, &A::CanShowRewardedoffroadLevelsUnlockAll,
            &A::CanShowInterstitialoffroadLevelsUnlockAll, OffroadUnlockAllLevels,
            offroadunlockalllevels, "TryUnlockAllOffroadLevels", "[LevelsManager] Offroad Level ",
            "[LevelsManager] All Offroad levels unlocked one-by-one, hiding unlock button."};
  return {false, levelButtons, levelLocks, watchadtounlocklevels, &keys::CityLevel,
          CityAllUnlockedKey, &A::CanShowRewardedLevelsUnlockAll,
          &A::CanShowInterstitialLevelsUnlockAll, CityUnlockAllLevels, CityUnlockalllevels,
          "TryUnlockAllNormalLevels", "[LevelsManager] Normal Level ",
          "[LevelsManager] All City levels unlocked one-by-one, hiding unlock button."};
}

// --- creation ---

void LevelsManager::Awake() {
  // The locks are set from the store before any offer is judged, and each mode gets its own pass
  // because the two arrays may differ in length.
  ShowLocks(ModeOf(false));
  ShowLocks(ModeOf(true));
  if (OffroadModeBtn)
    OffroadModeBtn->onClick.AddListener(menu_ui::Later(*this, &LevelsManager::ModeUnlockLoading));
  if (CityUnlockAllLevels)
    CityUnlockAllLevels->onClick.AddListener(
        menu_ui::Later(*this, &LevelsManager::CityAllLevelUnlockLoading));
  if (OffroadUnlockAllLevels)
    OffroadUnlockAllLevels->onClick.AddListener(
        menu_ui::Later(*this, &LevelsManager::OffroadAllLevelUnlockLoading));
  // The offer goes away either when the stored flag says so or when every single position is
  // already open, which covers a mode whose flag was never written.
  for (bool offroad : {false, true}) {
    const Mode m = ModeOf(offroad);
    if (PrefsStore::GetInt(m.allKey) == 1 || AreAllLevelsUnlocked(offroad)) HideUnlockAllOffer(offroad);
  }
  // The button starts idle, with its indicator off, whatever state the scene data gave it.
  if (OffroadModeBtn) {
    OffroadModeBtn->gameObject().GetChild(0).SetActive(false);
    OffroadModeBtn->SetInteractable(true);
  }
}

void LevelsManager::ShowLocks(const Mode& m) {
  // The listeners hold only a weak pointer, so a lock button does not keep this controller alive,
  // and a tap after its destruction does nothing.
  std::weak_ptr<LevelsManager> self = std::static_pointer_cast<LevelsManager>(shared_from_this());
  for (int k = 0; k < m.buttons.Length(); ++k) {
    // Exactly 1 opens a position; a value the game never writes reads as locked.
    const bool open = PrefsStore::GetInt(m.key(k), 0) == 1;
    m.buttons[k]->SetInteractable(open);
    m.locks[k]->SetActive(!open);
    m.marks[k]->SetActive(!open);
    // Copied to a local so that the listener captures a plain value. Awake passes a temporary
    // Mode, which is gone by the time a lock is tapped, so capturing m by reference would dangle.
    const bool offroad = m.offroad;
    ButtonOf(m.locks[k]).onClick.AddListener([self, k, offroad] {
      if (auto c = self.lock(); c && !c->IsDestroyed()) c->StartLoading(k, offroad);
    });
  }
}

// Reads the stored values rather than the buttons, so a position counts as soon as its key is
// written. A mode with no positions returns true, and Awake then hides its offer.
bool LevelsManager::AreAllLevelsUnlocked(bool offroad) const {
  const Mode m = ModeOf(offroad);
  for (int k = 0; k < m.buttons.Length(); ++k)
    if (PrefsStore::GetInt(m.key(k), 0) == 0) return false;
  return true;
}

// The button and its decoration are separate objects and either may be missing, so each is checked
// by itself.
void LevelsManager::HideUnlockAllOffer(bool offroad) {
  const Mode m = ModeOf(offroad);
  if (m.offer) m.offer->gameObject().SetActive(false);
  if (m.decoration) m.decoration->SetActive(false);
}

// --- one level position ---

void LevelsManager::StartLoading(int index, bool offroad) {
  // A second lock tapped within the wait replaces the first attempt, which gives its lock back.
  if (IsInvoking("ExecuteTryUnlock")) EndLevelAttempt();
  // Stored only after the earlier attempt has been ended, because that reset finds its lock
  // through these two fields. Tapping lock 2 and then lock 4 within the 3 s wait first restores
  // lock 2, then stores 4 and starts a new full wait.
  selectedIndex = index;
  isOffroad = offroad;
  // Raised at the tap, not when the advert opens, so leaving the app during the wait also cancels
  // this attempt.
  isRewardedAdShowing = true;
  const Mode m = ModeOf(offroad);
  ButtonOf(m.locks[index]).SetInteractable(false);
  m.locks[index]->GetChild(0).SetActive(true);
  Invoke("ExecuteTryUnlock", kUnlockWait);
}

// The delayed call is made by name and carries no arguments, so the position and mode travel
// through the fields set by StartLoading.
void LevelsManager::ExecuteTryUnlock() { TryUnlock(selectedIndex, isOffroad); }

void LevelsManager::TryUnlock(int index, bool offroad) {
  selectedIndex = index;
  isOffroad = offroad;
  // The connection is checked after the wait, right before an advert is asked for. Without one,
  // the panel appears if the scene has it, and the lock becomes tappable again.
  if (!Device::IsInternetReachable()) {
    if (noInternetPanel) noInternetPanel->SetActive(true);
    EndLevelAttempt();
    return;
  }
  if (Facade() && AdsRemoteCheck::CanShowRewardedLevel1Unlock()) {
    // The reward opens the position it was asked for, even if another lock was tapped since;
    // no advert to show ends the attempt at once, so its indicator does not wait for a reset.
    std::weak_ptr<LevelsManager> self = std::static_pointer_cast<LevelsManager>(shared_from_this());
    Facade()->ShowRewardedAd_Admob(
        0,
        [self, index, offroad] {
          if (auto c = self.lock(); c && !c->IsDestroyed()) {
            // OnAdComplete takes its target from these fields, so they must be put back before it
            // is called. If lock 2's reward arrives after lock 4 was tapped, position 2 is opened.
            c->selectedIndex = index;
            c->isOffroad = offroad;
            c->OnAdComplete();
          }
        },
        menu_ui::Later(*this, &LevelsManager::EndLevelAttempt));
  } else if (Facade() && AdsRemoteCheck::CanShowInterstitialLevel1Unlock()) {
    // This call takes no callbacks, so the unlock follows at once instead of waiting for the
    // advert to report back.
    Facade()->ShowInterstitialAd_Admob(0);
    OnAdComplete();
  } else {
    EndLevelAttempt();
  }
}

void LevelsManager::OnAdComplete() {
  isRewardedAdShowing = false;
  const Mode m = ModeOf(isOffroad);
  // The unlock is stored and saved before any scene object is touched, so a missing reference
  // further down cannot lose it.
  PrefsStore::SetInt(m.key(selectedIndex), 1);
  PrefsStore::Save();
  m.buttons[selectedIndex]->SetInteractable(true);
  m.locks[selectedIndex]->SetActive(false);
  m.marks[selectedIndex]->SetActive(false);
  m.locks[selectedIndex]->GetChild(0).SetActive(false);
  // The key written above is already counted here. With positions 0 to 3 open, unlocking position
  // 4 of five makes this true, and the mode's flag is stored so that the next Awake can hide the
  // offer from that alone.
  if (AreAllLevelsUnlocked(isOffroad)) {
    PrefsStore::SetInt(m.allKey, 1);
    PrefsStore::Save();
    HideUnlockAllOffer(isOffroad);
    Log::Info(m.allOneByOneLog);
  }
  ResetLoadingState();
}

void LevelsManager::EndLevelAttempt() {
  ResetLoadingState();
  isRewardedAdShowing = false;
}

// --- the offroad mode ---

void LevelsManager::ModeUnlockLoading() {
  // Either switch is enough to start. With both off, the tap leaves the button as it was, with no
  // indicator and no delayed call.
  if (!AdsRemoteCheck::CanShowRewardedOffroadModeUnlock() &&
      !AdsRemoteCheck::CanShowInterstitialOffroadModeUnlock())
    return;
  OffroadModeBtn->gameObject().GetChild(0).SetActive(true);
  OffroadModeBtn->SetInteractable(false);
  // TryModeUnlock asks the switches again after the wait, so the kind of advert is decided then
  // and not at the tap.
  Invoke("TryModeUnlock", kUnlockWait);
  Log::Info("Trying to Unlock Mode with loading");
}

void LevelsManager::TryModeUnlock() {
  if (!Device::IsInternetReachable()) {
    if (noInternetPanel) noInternetPanel->SetActive(true);
    EndModeAttempt();
    return;
  }
  if (Facade() && AdsRemoteCheck::CanShowRewardedOffroadModeUnlock()) {
    // Raised only for the rewarded advert, which reports back later. The interstitial branch
    // grants in the same call and needs no pending flag.
    isRewardedAdShowing = true;
    Facade()->ShowRewardedAd_Admob(0, menu_ui::Later(*this, &LevelsManager::ModeReward),
                                   menu_ui::Later(*this, &LevelsManager::EndModeAttempt));
  } else if (Facade() && AdsRemoteCheck::CanShowInterstitialOffroadModeUnlock()) {
    Facade()->ShowInterstitialAd_Admob(0);
    ModeReward();
  } else {
    EndModeAttempt();
  }
}

void LevelsManager::ModeReward() {
  isRewardedAdShowing = false;
  PrefsStore::SetInt(keys::Modes, 1);
  PrefsStore::Save();
  // The cover and the unlock button disappear together and the mode's own button starts to accept
  // taps. MainMenu restores the open state from the same key on its next start.
  OffroadMode->SetActive(false);
  OffroadModeBtn->gameObject().SetActive(false);
  OffroadSelect->SetInteractable(true);
}

void LevelsManager::EndModeAttempt() {
  ResetModeLoading();
  isRewardedAdShowing = false;
}

// --- every position of a mode ---

void LevelsManager::CityAllLevelUnlockLoading() { UnlockAllLoading(false); }
void LevelsManager::OffroadAllLevelUnlockLoading() { UnlockAllLoading(true); }
void LevelsManager::TryUnlockAllNormalLevels() { TryUnlockAll(false); }
void LevelsManager::TryUnlockAllOffroadLevels() { TryUnlockAll(true); }
void LevelsManager::UnlockAllNormalLevels() { UnlockAll(false); }
void LevelsManager::UnlockAllOffroadLevels() { UnlockAll(true); }

void LevelsManager::UnlockAllLoading(bool offroad) {
  const Mode m = ModeOf(offroad);
  if (!m.rewardedAll() && !m.interstitialAll()) return;
  m.offer->gameObject().GetChild(0).SetActive(true);
  m.offer->SetInteractable(false);
  // The operation name comes from the Mode, so the city offer leads to TryUnlockAllNormalLevels
  // and the offroad offer to TryUnlockAllOffroadLevels.
  Invoke(m.tryAllOperation, kUnlockWait);
}

void LevelsManager::TryUnlockAll(bool offroad) {
  const Mode m = ModeOf(offroad);
  if (!Device::IsInternetReachable()) {
    if (noInternetPanel) noInternetPanel->SetActive(true);
    EndUnlockAllAttempt();
    return;
  }
  if (Facade() && m.rewardedAll()) {
    isRewardedAdShowing = true;
    Facade()->ShowRewardedAd_Admob(
        0,
        menu_ui::Later(*this, offroad ? &LevelsManager::UnlockAllOffroadLevels
                                      : &LevelsManager::UnlockAllNormalLevels),
        menu_ui::Later(*this, &LevelsManager::EndUnlockAllAttempt));
  } else if (Facade() && m.interstitialAll()) {
    Facade()->ShowInterstitialAd_Admob(0);
    UnlockAll(offroad);
  } else {
    EndUnlockAllAttempt();
  }
}

void LevelsManager::UnlockAll(bool offroad) {
  const Mode m = ModeOf(offroad);
  // Positions that are already open are simply written again. The log shows the zero-based
  // position, so the first city position reads "Normal Level 0 unlocked!".
  for (int k = 0; k < m.buttons.Length(); ++k) {
    PrefsStore::SetInt(m.key(k), 1);
    m.buttons[k]->SetInteractable(true);
    m.locks[k]->SetActive(false);
    m.marks[k]->SetActive(false);
    Log::Info(std::string(m.unlockedLog) + std::to_string(k) + " unlocked!");
  }
  // The flag and all position keys are saved together by one Save after the loop. The offer is
  // hidden with its indicator still on, so no separate loading reset is made here.
  PrefsStore::SetInt(m.allKey, 1);
  PrefsStore::Save();
  HideUnlockAllOffer(offroad);
  isRewardedAdShowing = false;
}

void LevelsManager::EndUnlockAllAttempt() {
  ResetUnlockAllLevelsLoading();
  isRewardedAdShowing = false;
}

// --- resets: each also cancels the delayed attempt whose indicator it clears ---

void LevelsManager::ResetLoadingState() {
  // The index is -1 until a lock has been tapped. There is then no attempt to cancel, and -1 must
  // not reach the lock array.
  if (selectedIndex < 0) return;
  CancelInvoke("ExecuteTryUnlock");
  // The guard keeps a missing lock or indicator from stopping the caller, which still has the
  // pending flag to clear.
  Guarded([this] {
    const Mode m = ModeOf(isOffroad);
    m.locks[selectedIndex]->GetChild(0).SetActive(false);
    ButtonOf(m.locks[selectedIndex]).SetInteractable(true);
  });
  Log::Info("[LevelsManager] Loading state reset for index: " + std::to_string(selectedIndex));
}

void LevelsManager::ResetModeLoading() {
  CancelInvoke("TryModeUnlock");
  if (OffroadModeBtn) {
    OffroadModeBtn->SetInteractable(true);
    Guarded([this] { OffroadModeBtn->gameObject().GetChild(0).SetActive(false); });
  }
  Log::Info("[LevelsManager] Mode loading reset.");
}

void LevelsManager::ResetUnlockAllLevelsLoading() {
  // Both modes are reset together, since the callers do not say which one was waiting.
  CancelInvoke("TryUnlockAllNormalLevels");
  CancelInvoke("TryUnlockAllOffroadLevels");
  for (Ref<Button>* offer : {&CityUnlockAllLevels, &OffroadUnlockAllLevels}) {
    if (!*offer) continue;
    Guarded([offer] { (*offer)->gameObject().GetChild(0).SetActive(false); });
    (*offer)->SetInteractable(true);
  }
  Log::Info("[LevelsManager] Unlock ALl levels loading reset.");
}

void LevelsManager::ResetAfterLeavingAdvert(std::string_view warning) {
  // Focus loss and pause can both report the same departure. The first one clears the flag at the
  // end, so the second returns here and logs nothing.
  if (!isRewardedAdShowing) return;
  Log::Warning(warning);
  ResetLoadingState();
  ResetModeLoading();
  ResetUnlockAllLevelsLoading();
  isRewardedAdShowing = false;
}

void LevelsManager::OnApplicationFocus(bool focused) {
  if (!focused) ResetAfterLeavingAdvert("[LevelsManager] Lost focus during ad. Resetting loading UI.");
}

void LevelsManager::OnApplicationPause(bool paused) {
  if (paused)
    ResetAfterLeavingAdvert("[LevelsManager] App went to background during ad. Resetting loading UI.");
}

TRUCK_REGISTER_COMPONENT(LevelsManager, [](auto& c) {
  c.Field("levelButtons", &LevelsManager::levelButtons);
  c.Field("levelLocks", &LevelsManager::levelLocks);
  c.Field("watchadtounlocklevels", &LevelsManager::watchadtounlocklevels);
  c.Field("offroadButtons", &LevelsManager::offroadButtons);
  c.Field("offroadLocks", &LevelsManager::offroadLocks);
  c.Field("watchadtounlockoffroad", &LevelsManager::watchadtounlockoffroad);
  c.Field("noInternetPanel", &LevelsManager::noInternetPanel);
  c.Field("selectedIndex", &LevelsManager::selectedIndex);
  c.Field("isOffroad", &LevelsManager::isOffroad);
  c.Field("OffroadMode", &LevelsManager::OffroadMode);
  c.Field("OffroadModeBtn", &LevelsManager::OffroadModeBtn);
  c.Field("OffroadSelect", &LevelsManager::OffroadSelect);
  c.Field("CityUnlockAllLevels", &LevelsManager::CityUnlockAllLevels);
  c.Field("OffroadUnlockAllLevels", &LevelsManager::OffroadUnlockAllLevels);
  c.Field("CityUnlockalllevels", &LevelsManager::CityUnlockalllevels);
  c.Field("offroadunlockalllevels", &LevelsManager::offroadunlockalllevels);
  c.Field("isRewardedAdShowing", &LevelsManager::isRewardedAdShowing);

  // The first four names are the same strings that Invoke and CancelInvoke use above, so renaming
  // one of them has to cover both places.
  c.Op("ExecuteTryUnlock", &LevelsManager::ExecuteTryUnlock);
  c.Op("TryModeUnlock", &LevelsManager::TryModeUnlock);
  c.Op("TryUnlockAllNormalLevels", &LevelsManager::TryUnlockAllNormalLevels);
  c.Op("TryUnlockAllOffroadLevels", &LevelsManager::TryUnlockAllOffroadLevels);
  c.Op("OnAdComplete", &LevelsManager::OnAdComplete);
  c.Op("ModeReward", &LevelsManager::ModeReward);
  c.Op("UnlockAllNormalLevels", &LevelsManager::UnlockAllNormalLevels);
  c.Op("UnlockAllOffroadLevels", &LevelsManager::UnlockAllOffroadLevels);
  c.Op("ModeUnlockLoading", &LevelsManager::ModeUnlockLoading);
  c.Op("CityAllLevelUnlockLoading", &LevelsManager::CityAllLevelUnlockLoading);
  c.Op("OffroadAllLevelUnlockLoading", &LevelsManager::OffroadAllLevelUnlockLoading);
  c.Op("ResetLoadingState", &LevelsManager::ResetLoadingState);
  c.Op("ResetModeLoading", &LevelsManager::ResetModeLoading);
  c.Op("ResetUnlockAllLevelsLoading", &LevelsManager::ResetUnlockAllLevelsLoading);
});

}  // namespace truck
