/*
 * Switches the menu's panels, applies the remote advert switches, pays out free coins and stores
 * the player's settings. Start sets the scene up once; afterwards button taps call the public
 * operations, which toggle panels directly or start a sequence that waits, may show an
 * interstitial and then switches. What must outlive the scene goes through PrefsStore.
 * SetActivePanel clears the whole panel list and records a way back, whereas the direct operations
 * flip just the panels they name and leave that history untouched.
 */
#include "menus/MainMenu.h"

#include <algorithm>
#include <climits>

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "menus/CompanionManager.h"
#include "menus/MenuUi.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

namespace truck {

using menu_ui::ButtonOf;
using menu_ui::Facade;

// Built afresh from the fields on each call, so it reflects the current references. PrivacyPolicy,
// LoadingPlay and noInternetPanel are not in the list, so clearing the list leaves them as they
// are.
std::vector<Ref<GameObject>> MainMenu::Panels() const {
  return {MainMenup,        TruckSelectionPanel, Settingp,       Modepanel,
          Levelselectionpanel, OffroadLevelselectionpanel, ExitPanel, ProfilePanel,
          CompanyPanel,     Loadingscreen,       TruckSelection, CustomizationPanel,
          CompanionSelection};
}

// shared_from_this needs an object that a shared_ptr already owns, which is why the registration
// happens here and not in a constructor.
void MainMenu::Awake() {
  instance = Ref<MainMenu>(std::static_pointer_cast<MainMenu>(shared_from_this()));
}

// The comparison matters when another menu has registered itself before this one is destroyed: its
// registration must survive.
void MainMenu::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void MainMenu::Start() {
  // A missing reference ends the creation steps where it stands; what is done stays done.
  Guarded([this] { CreationSteps(); });
}

void MainMenu::CreationSteps() {
  // Everything goes off first so that the steps below alone decide what is visible. There is no
  // null check here, unlike in SetActivePanel: an unset panel ends the creation steps.
  for (const auto& panel : Panels()) panel->SetActive(false);
  if (Facade() && AdsRemoteCheck::CanShowAds()) {
    Facade()->ShowBannerAd_Admob(0);
    Facade()->HideBannerAd_Admob(2);
    Facade()->HideBannerAd_Admob(1);
  }
  if (Facade() && AdsRemoteCheck::CanShowAds()) menu_ui::PreloadFullScreenAdverts();
  CheckRemoteAdButtons();
  Device::SetScreenNeverSleeps(true);
  AudioListener::SetVolume(1.0f);
  ShowBalance(PrefsStore::GetInt(keys::TotalCash, 0));
  ShowLevelLocks();
  // A one-shot request to open on the mode panel: it is cleared once used, so the next menu load
  // starts normally.
  if (PrefsStore::GetInt(keys::OpenModesOnMenu) == 1) {
    Modepanel->SetActive(true);
    PrefsStore::SetInt(keys::OpenModesOnMenu, 0);
  }
  if (PrefsStore::GetInt(keys::Modes) == 1) ShowOffroadModeOpen();
  // Only 1 means "accepted": any other stored value would otherwise leave both the notice and
  // the main panel off, a blank menu with no way forward.
  if (PrefsStore::GetInt(keys::Privacy) != 1) {
    PrivacyPolicy->SetActive(true);
    MainMenup->SetActive(false);
    // Written while the notice is being shown, before the tap, so PrivacyAccept reads 1 back and
    // takes the branch that closes the notice.
    PrefsStore::SetInt(keys::Privacy, 1);
  } else {
    PrivacyPolicy->SetActive(false);
    MainMenup->SetActive(true);
  }
}

void MainMenu::ShowBalance(int balance) {
  const std::string digits = std::to_string(balance);
  Totalcoins->SetText(digits);
  Modepanel1->SetText(digits);
  levelselect->SetText(digits);
  offroadlevels->SetText(digits);
}

// Each block has its own guard, so a missing reference costs that block alone and the later ones
// still run. The method only hides or disables; calling it again after a switch has come on does
// not bring anything back.
void MainMenu::CheckRemoteAdButtons() {
  using A = AdsRemoteCheck;
  auto deactivateAll = [](Array<Ref<GameObject>>& objects) {
    for (auto& o : objects) o->SetActive(false);
  };
  auto disableButtons = [](Array<Ref<GameObject>>& objects) {
    for (auto& o : objects) ButtonOf(o).SetEnabled(false);
  };
  Guarded([&] {
    if (!A::CanShowInterstitialCreateProfile()) Adiconprofile->SetActive(false);
  });
  Guarded([&] {
    if (!A::CanShowInterstitialplayBtn()) AdiconPlay->SetActive(false);
  });
  Guarded([&] {
    // The offer goes only when both advert kinds are off: with rewarded off and interstitial on,
    // it stays.
    if (!A::CanShowRewardedLevelsUnlockAll() && !A::CanShowInterstitialLevelsUnlockAll())
      UnlockalllevelsCity->SetActive(false);
  });
  Guarded([&] {
    if (!A::CanShowRewardedoffroadLevelsUnlockAll() &&
        !A::CanShowInterstitialoffroadLevelsUnlockAll())
      Unlockalllevelsoffroad->SetActive(false);
  });
  Guarded([&] {
    if (!A::CanShowInterstitialCustomization()) deactivateAll(adiconCustomizationNext);
  });
  Guarded([&] {
    // Only the rewarded switch counts here: the lock buttons stay visible but ignore taps.
    if (A::CanShowRewardedLevel1Unlock()) return;
    // The return above leaves this lambda, not the method. One switch governs the city and the
    // offroad locks together.
    deactivateAll(UnlockwithadCitymode);
    disableButtons(ButtonsCityLevelUnlock);
    deactivateAll(UnlockwithadOffroad);
    disableButtons(ButtonsOffroadLevelUnlock);
  });
  Guarded([&] {
    if (!A::CanShowRewardedOffroadModeUnlock() && !A::CanShowInterstitialOffroadModeUnlock()) {
      OffroadModeUnlockad->SetActive(false);
      ButtonOf(OffroadModeUnlockad).SetInteractable(false);
    }
  });
}

// --- panel history ---

void MainMenu::SetActivePanel(Ref<GameObject> newPanel) {
  // newPanel must stay a by-value parameter: ReturnToPreviousPanel passes previousPanel itself,
  // which this line overwrites. The history is one step deep. After A then B, previous is A; going
  // back makes A active and B previous, so a second call returns to B. Choosing the active panel
  // again keeps previousPanel.
  if (activePanel && activePanel != newPanel) previousPanel = activePanel;
  for (const auto& panel : Panels())
    if (panel) panel->SetActive(false);
  newPanel->SetActive(true);
  activePanel = newPanel;
}

void MainMenu::ReturnToPreviousPanel() {
  if (previousPanel) SetActivePanel(previousPanel);
}

// --- first run ---

void MainMenu::PrivacyAccept() {
  const bool accepted = PrefsStore::GetInt(keys::Privacy) == 1;
  ProfilePanel->SetActive(true);
  if (accepted) {
    PrivacyPolicy->SetActive(false);
    StartSequence(FirstHandHint());
  } else {
    MainMenup->SetActive(false);
    PrefsStore::SetInt(keys::Privacy, 1);
  }
}

Sequence MainMenu::FirstHandHint() {
  co_await Wait(kFirstHandDelay);
  FirstHand->SetActive(true);
}

// --- the way into a level ---

void MainMenu::Play() {
  // The switch and the placement are read at the tap and handed over by value, so the indicator
  // and the flow agree even if either changes during the wait.
  const bool advert = AdsRemoteCheck::CanShowInterstitialplayBtn();
  if (advert) LoadingPlay->SetActive(true);
  StartSequence(PlayFlow(advert, AdPlacements::Pending()));
}

Sequence MainMenu::PlayFlow(bool advert, std::string placement) {
  co_await Wait(advert ? kPlayAdvertWait : kPlainPanelWait);
  // Without a facade just the advert is skipped; the garage panel still opens.
  if (advert && Facade()) {
    AdPlacements::Label(placement);
    Facade()->ShowInterstitialAd_Admob(0);
  }
  MainMenup->SetActive(false);
  LoadingPlay->SetActive(false);
  // The width/height weight takes effect only in this match mode, and Canvasexpand may have left
  // another one. At 0.75 the scaling leans towards the height.
  UIcanvas->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  UIcanvas->SetMatchWidthOrHeight(kGarageCanvasMatch);
  TruckSelectionPanel->SetActive(true);
}

void MainMenu::TruckSelectionNext() {
  TruckSelectionPanel->SetActive(false);
  Modepanel->SetActive(true);
}

void MainMenu::CustomizationNext() {
  // Either switch leads to the same interstitial in CustomizationFlow.
  const bool advert = AdsRemoteCheck::CanShowRewardedCustomizationUnlock() ||
                      AdsRemoteCheck::CanShowInterstitialCustomizationUnlock();
  if (advert) {
    for (auto& next : CustomizatoinNextBtn) {
      next->GetChild(0).SetActive(true);
      // Blocks a second tap, which would start a second flow during the 3 s wait.
      ButtonOf(next).SetInteractable(false);
    }
  }
  StartSequence(CustomizationFlow(advert, AdPlacements::Pending()));
}

Sequence MainMenu::CustomizationFlow(bool advert, std::string placement) {
  co_await Wait(advert ? kCustomizationAdWait : kPlainPanelWait);
  if (advert) {
    AdPlacements::Label(placement);
    if (Facade()) Facade()->ShowInterstitialAd_Admob(0);
    // Kept outside the facade check so the buttons come back even when no advert could be shown.
    for (auto& next : CustomizatoinNextBtn) {
      next->GetChild(0).SetActive(false);
      ButtonOf(next).SetInteractable(true);
    }
  }
  // The companion panel fills itself when its controller is in the scene.
  if (auto* companions = CompanionManager::instance.get())
    companions->CallOperation("CompanionSelection");
  CustomizationPanel->SetActive(false);
  CompanionSelection->SetActive(true);
}

// --- interstitial placements ---

void MainMenu::CustomizationInterstitial() {
  // Needs both the general advert switch and the placement's own. Unlike the flows above, these
  // three calls show the advert at once and switch no panel.
  if (Facade() && AdsRemoteCheck::CanShowAds() && AdsRemoteCheck::CanShowInterstitialCustomization())
    Facade()->ShowInterstitialAd_Admob(0);
}

void MainMenu::levelLoadingInterstitial() {
  if (Facade() && AdsRemoteCheck::CanShowAds() && AdsRemoteCheck::CanShowInterstitialLevelLoading())
    Facade()->ShowInterstitialAd_Admob(0);
}

void MainMenu::ProfileInterstitial() {
  if (Facade() && AdsRemoteCheck::CanShowAds() && AdsRemoteCheck::CanShowInterstitialCreateProfile())
    Facade()->ShowInterstitialAd_Admob(0);
}

// --- direct panel switches ---

void MainMenu::Exit() {
  ExitPanel->SetActive(true);
  MainMenup->SetActive(false);
}

void MainMenu::Yes() { Application::Quit(); }

void MainMenu::No() {
  MainMenup->SetActive(true);
  ExitPanel->SetActive(false);
}

void MainMenu::Setting() {
  Settingp->SetActive(true);
  MainMenup->SetActive(false);
}

void MainMenu::Savesettings() {
  MainMenup->SetActive(true);
  Settingp->SetActive(false);
}

void MainMenu::ModeSelection() {
  Modepanel->SetActive(true);
  MainMenup->SetActive(false);
}

void MainMenu::ModeExit() {
  Modepanel->SetActive(false);
  MainMenup->SetActive(true);
}

// --- settings ---

void MainMenu::SteeringControl() {
  // The stored number and the control type passed on must stay paired: 0 is the steering wheel, 1
  // the touch screen.
  PrefsStore::SetInt(keys::Control, 0);
  VehicleKit::SetMobileControlType(MobileControlType::SteeringWheel);
}

void MainMenu::ScreenTouch() {
  PrefsStore::SetInt(keys::Control, 1);
  VehicleKit::SetMobileControlType(MobileControlType::TouchScreen);
}

void MainMenu::Canvasexpand() {
  UIcanvas->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
}

// Restores the mode but not the weight, so after PlayFlow it is still 0.75.
void MainMenu::CanvasMatchwidth() {
  UIcanvas->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
}

void MainMenu::adShow() {
  // Banner 1 is one of the two that the creation steps hide; banner 0 is not affected.
  if (Facade()) Facade()->ShowBannerAd_Admob(1);
}

void MainMenu::adHide() {
  if (Facade()) Facade()->HideBannerAd_Admob(1);
}

// --- free coins ---

void MainMenu::ShowRewardedAdForCoins() {
  if (!Device::IsInternetReachable()) {
    Log::Info("No internet connection!");
    noInternetPanel->SetActive(true);
    return;
  }
  if (!Facade()) return;
  if (AdsRemoteCheck::CanShowRewardedGetFreeCoins()) {
    Log::Info("Showing rewarded ad for coins...");
    // The coins are paid in the completion callback, not here.
    Facade()->ShowRewardedAd_Admob(0, menu_ui::Later(*this, &MainMenu::OnRewardedAdCoinsComplete));
  } else if (AdsRemoteCheck::CanShowInterstitialGetFreeCoins()) {
    Facade()->ShowInterstitialAd_Admob(0);
    Log::Info("Showing Interstitial ad for coins...");
    // The interstitial call takes no callback, so the grant follows the request directly.
    OnRewardedAdCoinsComplete();
  }
}

void MainMenu::OnRewardedAdCoinsComplete() {
  const int balance = CashManager::Moved(PrefsStore::GetInt(keys::TotalCash, 0), coinsForRewardedAd);
  PrefsStore::SetInt(keys::TotalCash, balance);
  // Saved before the effect, label and sound, so the coins are already stored if one of those
  // fails.
  PrefsStore::Save();
  coinFlyEffect.Invoke();
  Log::Info("Rewarded ad complete! Coins added: " + std::to_string(coinsForRewardedAd) +
            " | New total: " + std::to_string(balance));
  if (Totalcoins) Totalcoins->SetText(std::to_string(balance) + "$");
  if (coinssound) coinssound->Play();
}

// --- external pages ---

void MainMenu::OpenPage(const std::string& url, const char* what) {
  // An address left empty in the scene data ends in a warning naming the page, and nothing is
  // opened.
  if (url.empty()) {
    Log::Warning(std::string("[MainMenu] no address for the ") + what + " page");
    return;
  }
  Device::OpenURL(url);
}

void MainMenu::privacy() { OpenPage(privacyPolicyURL, "privacy policy"); }
void MainMenu::Rateus() { OpenPage(rateUsURL, "rate us"); }
void MainMenu::MoreGames() { OpenPage(moreGamesURL, "more games"); }
void MainMenu::MainMenuAD() { OpenPage(mainMenuAdURL, "main menu cross-promotion"); }
void MainMenu::ModeSelectionAD() { OpenPage(modeSelectionAdURL, "mode cross-promotion"); }

}  // namespace truck
