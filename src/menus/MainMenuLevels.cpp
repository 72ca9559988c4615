// The level side of the main menu: the lock display on creation, the level panels and the
// loading sequences into the play scenes; and the registration of the whole controller.
#include "ads/AdsRemoteCheck.h"
#include "core/ProgressKeys.h"
#include "menus/MainMenu.h"
#include "menus/MenuUi.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Scenes.h"

namespace truck {

using menu_ui::ButtonOf;
using menu_ui::Facade;

// Walks the city and the off-road buttons with one rule. The lambda takes the key builder as a
// function pointer, so the two lists differ only in which stored keys they read. It only opens
// positions and never closes one again, so it relies on the scene starting with every position
// locked.
void MainMenu::ShowLevelLocks() {
  // Exactly 1 opens a position; anything else keeps the locked look of the scene data.
  auto open = [](Array<Ref<GameObject>>& buttons, std::string (*key)(int)) {
    // The button's place in the array is also the number in its key, counted from 0: button 2
    // reads key(2). Reordering the array in the scene therefore changes which stored unlock each
    // button shows.
    for (int k = 0; k < buttons.Length(); ++k) {
      if (PrefsStore::GetInt(key(k)) != 1) continue;
      // ButtonOf throws when an entry carries no Button; the loop then stops there and the later
      // positions keep their locked look.
      ButtonOf(buttons[k]).SetInteractable(true);
      // The lock picture is found by place, not by name: it has to stay the first child of its
      // button.
      buttons[k]->GetChild(0).SetActive(false);
    }
  };
  open(LevelButton, &keys::CityLevel);
  open(OffRoadLevels, &keys::OffroadLevel);
}

// Reads no stored value: the caller decides that the mode is open, and this only changes the look.
// Nothing here reverses it.
void MainMenu::ShowOffroadModeOpen() {
  ButtonOf(Offroadmode).SetInteractable(true);
  // The animator is optional, unlike the button above, whose absence raises an error.
  if (auto* animator = Offroadmode->GetComponent<Animator>()) animator->SetEnabled(true);
  OffroadNewimage->SetActive(true);
  LockImage->SetActive(false);
  OffroadModeLock->SetActive(false);
}

// Swaps the two panels directly, without going through SetActivePanel; LevelExit is the exact
// reverse.
void MainMenu::LevelSelect() {
  Levelselectionpanel->SetActive(true);
  Modepanel->SetActive(false);
}

void MainMenu::LevelExit() {
  Levelselectionpanel->SetActive(false);
  Modepanel->SetActive(true);
}

// Opening this panel also changes how the canvas scales, so each way out has to set the mode
// again: OffroadExit does it when going back, OffroadLevelSelection when a level is chosen.
void MainMenu::OffroadLevelSelect() {
  UIcanvas->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  OffroadLevelselectionpanel->SetActive(true);
  Modepanel->SetActive(false);
}

void MainMenu::OffroadExit() {
  // Sets Expand outright rather than a mode remembered on entry, so Expand is taken to be the
  // menu's normal mode.
  UIcanvas->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  OffroadLevelselectionpanel->SetActive(false);
  Modepanel->SetActive(true);
}

// Stores the choice before the sequence starts, because CityLoading takes no level and loads the
// same scene for all of them.
void MainMenu::Levelselection(int levels) {
  levelno = levels;
  StartSequence(CityLoading());
  Loadingscreen->SetActive(true);
}

// Runs the wait behind the loading screen: swap the banners, request adverts, pause, show the
// interstitial, pause, change scene. Without the ads facade the advert steps drop out but both
// waits remain, so the loading time is the same.
Sequence MainMenu::CityLoading() {
  if (Facade()) {
    // The banner in slot 0 gives way to the one in slot 1 for the time of the loading screen.
    Facade()->HideBannerAd_Admob(0);
    Facade()->ShowBannerAd_Admob(1);
    menu_ui::PreloadFullScreenAdverts();
  }
  // The preload above only sends requests; this pause gives them time to be filled before the
  // interstitial is asked for.
  co_await Wait(kLevelAdvertWait);
  // The facade is looked up afresh because the sequence was suspended and an earlier answer may no
  // longer hold.
  if (Facade()) levelLoadingInterstitial();
  co_await Wait(kLevelLoadWait);
  SceneManager::LoadScene("GamePlay");
}

// Does the banner swap and the preload itself, before the sequence starts; OffroadLoading
// therefore begins directly with its wait, where CityLoading does these steps inside.
void MainMenu::OffroadLevelSelection(int offroadlevels) {
  if (Facade()) {
    menu_ui::PreloadFullScreenAdverts();
    Facade()->HideBannerAd_Admob(0);
    Facade()->ShowBannerAd_Admob(1);
  }
  OffroadLevelno = offroadlevels;
  StartSequence(OffroadLoading());
  Loadingscreen->SetActive(true);
  // Undoes the MatchWidthOrHeight that OffroadLevelSelect set, since choosing a level leaves that
  // panel without passing through OffroadExit.
  UIcanvas->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
}

// Expects OffroadLevelSelection to have stored OffroadLevelno and requested the adverts already.
Sequence MainMenu::OffroadLoading() {
  co_await Wait(kLevelAdvertWait);
  if (Facade()) levelLoadingInterstitial();
  co_await Wait(kLevelLoadWait);
  SceneManager::LoadScene("OffRoadGamePlay");
}

// Enters the off-road scene without choosing a level: OffroadLevelno keeps the value it had, and
// no advert is requested or shown on the way.
void MainMenu::OffroadPlay2() {
  Loadingscreen->SetActive(true);
  StartSequence(OffroadPlay2Loading());
}

Sequence MainMenu::OffroadPlay2Loading() {
  co_await Wait(kOffroadPlay2Wait);
  SceneManager::LoadScene("OffRoadGamePlay");
}

// Lets a caller that has only a string reach SetActivePanel. Empty entries are skipped, and the
// first match in the order of Panels() wins if two share a name. An unknown name changes nothing
// and logs a warning.
void MainMenu::SetActivePanelNamed(const std::string& name) {
  for (const auto& panel : Panels()) {
    // The name compared is that of the scene object, which need not equal the member's name
    // registered below.
    if (panel && panel->name() == name) {
      SetActivePanel(panel);
      return;
    }
  }
  Log::Warning("[MainMenu] no panel named " + name);
}

// Ties the registered names to the members. The strings are independent of the C++ identifiers, so
// renaming a member does not rename its entry.
TRUCK_REGISTER_COMPONENT(MainMenu, [](auto& c) {
  c.Instance("instance", &MainMenu::instance);
  c.Field("MainMenup", &MainMenu::MainMenup);
  c.Field("TruckSelectionPanel", &MainMenu::TruckSelectionPanel);
  c.Field("Settingp", &MainMenu::Settingp);
  c.Field("Modepanel", &MainMenu::Modepanel);
  c.Field("Levelselectionpanel", &MainMenu::Levelselectionpanel);
  c.Field("OffroadLevelselectionpanel", &MainMenu::OffroadLevelselectionpanel);
  c.Field("ExitPanel", &MainMenu::ExitPanel);
  c.Field("ProfilePanel", &MainMenu::ProfilePanel);
  c.Field("CompanyPanel", &MainMenu::CompanyPanel);
  c.Field("Loadingscreen", &MainMenu::Loadingscreen);
  c.Field("TruckSelection", &MainMenu::TruckSelection);
  c.Field("CustomizationPanel", &MainMenu::CustomizationPanel);
  c.Field("CompanionSelection", &MainMenu::CompanionSelection);
  c.Field("Music", &MainMenu::Music);
  c.Field("Offroadmode", &MainMenu::Offroadmode);
  c.Field("OffroadNewimage", &MainMenu::OffroadNewimage);
  c.Field("LockImage", &MainMenu::LockImage);
  c.Field("OffroadModeLock", &MainMenu::OffroadModeLock);
  c.Field("PrivacyPolicy", &MainMenu::PrivacyPolicy);
  c.Field("FirstHand", &MainMenu::FirstHand);
  c.Field("LevelButton", &MainMenu::LevelButton);
  // Differs from the separate entry "offroadlevels" only in its capitals; this one is the button
  // list that ShowLevelLocks walks.
  c.Field("OffRoadLevels", &MainMenu::OffRoadLevels);
  c.Field("Totalcoins", &MainMenu::Totalcoins);
  c.Field("Modepanel1", &MainMenu::Modepanel1);
  c.Field("levelselect", &MainMenu::levelselect);
  c.Field("offroadlevels", &MainMenu::offroadlevels);
  c.Field("UIcanvas", &MainMenu::UIcanvas);
  c.Field("countryNameText", &MainMenu::countryNameText);
  c.Field("contentView", &MainMenu::contentView);
  c.Field("targetTransform", &MainMenu::targetTransform);
  c.Field("coinsForRewardedAd", &MainMenu::coinsForRewardedAd);
  c.Field("noInternetPanel", &MainMenu::noInternetPanel);
  c.Field("startPosition", &MainMenu::startPosition);
  c.Field("coinssound", &MainMenu::coinssound);
  c.Field("Adiconprofile", &MainMenu::Adiconprofile);
  c.Field("UnlockalllevelsCity", &MainMenu::UnlockalllevelsCity);
  c.Field("Unlockalllevelsoffroad", &MainMenu::Unlockalllevelsoffroad);
  c.Field("OffroadModeUnlockad", &MainMenu::OffroadModeUnlockad);
  c.Field("adiconCustomizationNext", &MainMenu::adiconCustomizationNext);
  c.Field("UnlockwithadCitymode", &MainMenu::UnlockwithadCitymode);
  c.Field("UnlockwithadOffroad", &MainMenu::UnlockwithadOffroad);
  c.Field("ButtonsCityLevelUnlock", &MainMenu::ButtonsCityLevelUnlock);
  c.Field("ButtonsOffroadLevelUnlock", &MainMenu::ButtonsOffroadLevelUnlock);
  c.Field("CustomizatoinNextBtn", &MainMenu::CustomizatoinNextBtn);
  c.Field("LoadingPlay", &MainMenu::LoadingPlay);
  c.Field("AdiconPlay", &MainMenu::AdiconPlay);
  c.Field("coinFlyEffect", &MainMenu::coinFlyEffect);
  c.Field("privacyPolicyURL", &MainMenu::privacyPolicyURL);
  c.Field("rateUsURL", &MainMenu::rateUsURL);
  c.Field("moreGamesURL", &MainMenu::moreGamesURL);
  c.Field("mainMenuAdURL", &MainMenu::mainMenuAdURL);
  c.Field("modeSelectionAdURL", &MainMenu::modeSelectionAdURL);

  // The operations callable by name. The loading sequences are left out: they are reached through
  // Levelselection, OffroadLevelSelection and OffroadPlay2, which also put up the loading screen.
  c.Op("Play", &MainMenu::Play);
  c.Op("TruckSelectionNext", &MainMenu::TruckSelectionNext);
  c.Op("CustomizationNext", &MainMenu::CustomizationNext);
  c.Op("PrivacyAccept", &MainMenu::PrivacyAccept);
  c.Op("CustomizationInterstitial", &MainMenu::CustomizationInterstitial);
  c.Op("levelLoadingInterstitial", &MainMenu::levelLoadingInterstitial);
  c.Op("ProfileInterstitial", &MainMenu::ProfileInterstitial);
  c.Op("Exit", &MainMenu::Exit);
  c.Op("Yes", &MainMenu::Yes);
  c.Op("No", &MainMenu::No);
  c.Op("Setting", &MainMenu::Setting);
  c.Op("Savesettings", &MainMenu::Savesettings);
  c.Op("ModeSelection", &MainMenu::ModeSelection);
  c.Op("ModeExit", &MainMenu::ModeExit);
  c.Op("LevelSelect", &MainMenu::LevelSelect);
  c.Op("LevelExit", &MainMenu::LevelExit);
  c.Op("OffroadLevelSelect", &MainMenu::OffroadLevelSelect);
  c.Op("OffroadExit", &MainMenu::OffroadExit);
  c.Op("Levelselection", &MainMenu::Levelselection);
  c.Op("OffroadLevelSelection", &MainMenu::OffroadLevelSelection);
  c.Op("OffroadPlay2", &MainMenu::OffroadPlay2);
  c.Op("SteeringControl", &MainMenu::SteeringControl);
  c.Op("ScreenTouch", &MainMenu::ScreenTouch);
  c.Op("Canvasexpand", &MainMenu::Canvasexpand);
  c.Op("CanvasMatchwidth", &MainMenu::CanvasMatchwidth);
  c.Op("adShow", &MainMenu::adShow);
  c.Op("adHide", &MainMenu::adHide);
  c.Op("ShowRewardedAdForCoins", &MainMenu::ShowRewardedAdForCoins);
  c.Op("OnRewardedAdCoinsComplete", &MainMenu::OnRewardedAdCoinsComplete);
  // Registered under a shorter name than its method: by name this operation takes a panel's name,
  // while the C++ SetActivePanel takes the panel itself.
  c.Op("SetActivePanel", &MainMenu::SetActivePanelNamed);
  c.Op("ReturnToPreviousPanel", &MainMenu::ReturnToPreviousPanel);
  c.Op("privacy", &MainMenu::privacy);
  c.Op("Rateus", &MainMenu::Rateus);
  c.Op("MoreGames", &MainMenu::MoreGames);
  c.Op("MainMenuAD", &MainMenu::MainMenuAD);
  c.Op("ModeSelectionAD", &MainMenu::ModeSelectionAD);
  c.Op("CheckRemoteAdButtons", &MainMenu::CheckRemoteAdButtons);
});

}  // namespace truck
