#pragma once
// The main menu controller: switches the menu's panels, runs the first-run flow (privacy notice,
// then the profile), leads the way into a level (main panel, garage, companions, mode and level
// panels), holds the settings, grants free coins for an advert and opens the external pages.
// The level numbers carry the player's choice from the menu into a play scene; they name the
// run's session (core/Session.h), start at 0 and are never stored.
#include <string>

#include "core/Session.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class MainMenu : public Component {
 public:
  // --- process-wide ---
  static inline int& levelno = session.cityLevel;           // city level index to play
  static inline int& OffroadLevelno = session.offroadLevel;  // offroad level index to play
  static inline Ref<MainMenu> instance;   // the controller of the loaded menu scene

  // --- panels, in the order of the panel list ---
  Ref<GameObject> MainMenup;
  Ref<GameObject> TruckSelectionPanel;
  Ref<GameObject> Settingp;
  Ref<GameObject> Modepanel;
  Ref<GameObject> Levelselectionpanel;
  Ref<GameObject> OffroadLevelselectionpanel;
  Ref<GameObject> ExitPanel;
  Ref<GameObject> ProfilePanel;
  Ref<GameObject> CompanyPanel;
  Ref<GameObject> Loadingscreen;
  Ref<GameObject> TruckSelection;
  Ref<GameObject> CustomizationPanel;
  Ref<GameObject> CompanionSelection;

  // --- other scene data ---
  Ref<GameObject> Music;  // unused by the controller; the menu music plays on its own
  Ref<GameObject> Offroadmode;  // offroad mode button of the mode panel (button and animator)
  Ref<GameObject> OffroadNewimage;
  Ref<GameObject> LockImage;
  Ref<GameObject> OffroadModeLock;
  Ref<GameObject> PrivacyPolicy;
  Ref<GameObject> FirstHand;
  Array<Ref<GameObject>> LevelButton;    // city level buttons by lock position; child 0 = lock
  Array<Ref<GameObject>> OffRoadLevels;  // offroad level buttons by lock position
  Ref<Text> Totalcoins;
  Ref<Text> Modepanel1;
  Ref<Text> levelselect;
  Ref<Text> offroadlevels;
  Ref<CanvasScaler> UIcanvas;
  Ref<Text> countryNameText;  // unused by the controller
  Array<Ref<UIRect>> contentView;      // unused by the controller
  Array<Ref<UIRect>> targetTransform;  // unused by the controller
  int coinsForRewardedAd = 1000;  // coins per free-coins advert
  Ref<GameObject> noInternetPanel;
  Ref<UIRect> startPosition;  // unused by the controller
  Ref<AudioSource> coinssound;
  Ref<GameObject> Adiconprofile;
  Ref<GameObject> UnlockalllevelsCity;
  Ref<GameObject> Unlockalllevelsoffroad;
  Ref<GameObject> OffroadModeUnlockad;
  Array<Ref<GameObject>> adiconCustomizationNext;
  Array<Ref<GameObject>> UnlockwithadCitymode;
  Array<Ref<GameObject>> UnlockwithadOffroad;
  Array<Ref<GameObject>> ButtonsCityLevelUnlock;
  Array<Ref<GameObject>> ButtonsOffroadLevelUnlock;
  Array<Ref<GameObject>> CustomizatoinNextBtn;  // child 0 of each = loading indicator
  Ref<GameObject> LoadingPlay;
  Ref<GameObject> AdiconPlay;
  // The coin flight of the free-coins grant, as calls bound in the scene data (the coin flight's
  // "PlayCoinEffect"); empty until the coin flight exists in the scene.
  UIEvent<> coinFlyEffect;

  // External pages: fixed addresses from the scene data.
  std::string privacyPolicyURL;
  std::string rateUsURL;
  std::string moreGamesURL;
  std::string mainMenuAdURL;
  std::string modeSelectionAdURL;

  // --- tuning ---
  static constexpr double kPlayAdvertWait = 1.5;        // s before the play interstitial
  static constexpr double kPlainPanelWait = 0.1;        // s before a panel switch without advert
  static constexpr double kCustomizationAdWait = 3.0;   // s before the customisation interstitial
  static constexpr double kFirstHandDelay = 3.0;        // s after the privacy notice
  static constexpr float kGarageCanvasMatch = 0.75f;    // canvas weight: 0 width .. 1 height
  static constexpr double kLevelAdvertWait = 3.0;       // s before the level-loading interstitial
  static constexpr double kLevelLoadWait = 2.0;         // s after it, before the scene loads
  static constexpr double kOffroadPlay2Wait = 5.0;      // s before OffroadPlay2 loads

  // --- panel history ---
  Ref<GameObject> activePanel;
  Ref<GameObject> previousPanel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- operations bound to buttons ---
  void Play();
  void TruckSelectionNext();
  void CustomizationNext();
  void PrivacyAccept();
  void CustomizationInterstitial();
  void levelLoadingInterstitial();
  void ProfileInterstitial();
  void Exit();
  void Yes();
  void No();
  void Setting();
  void Savesettings();
  void ModeSelection();
  void ModeExit();
  void LevelSelect();
  void LevelExit();
  void OffroadLevelSelect();
  void OffroadExit();
  void Levelselection(int levels);
  void OffroadLevelSelection(int offroadlevels);
  void OffroadPlay2();
  void SteeringControl();
  void ScreenTouch();
  void Canvasexpand();
  void CanvasMatchwidth();
  void adShow();
  void adHide();
  void ShowRewardedAdForCoins();
  void OnRewardedAdCoinsComplete();
  void SetActivePanel(Ref<GameObject> newPanel);
  void ReturnToPreviousPanel();
  // The scene-bound form of SetActivePanel: the panel of the panel list with that object name.
  void SetActivePanelNamed(const std::string& name);
  void privacy();
  void Rateus();
  void MoreGames();
  void MainMenuAD();
  void ModeSelectionAD();
  void CheckRemoteAdButtons();

  // The thirteen panels in list order.
  std::vector<Ref<GameObject>> Panels() const;

 private:
  void CreationSteps();
  void ShowBalance(int balance);
  void ShowLevelLocks();
  void ShowOffroadModeOpen();
  void OpenPage(const std::string& url, const char* what);
  // `placement` names the advert asked for when the flow began (AdPlacements.h).
  Sequence PlayFlow(bool advert, std::string placement);
  Sequence CustomizationFlow(bool advert, std::string placement);
  Sequence FirstHandHint();
  Sequence CityLoading();
  Sequence OffroadLoading();
  Sequence OffroadPlay2Loading();
};

}  // namespace truck
