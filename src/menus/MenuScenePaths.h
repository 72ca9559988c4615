#pragma once
// Object paths of the menu scene ("MainMenu") that the tests and the tour scripts find the
// menu's panels and buttons by. The controllers' fields bind to these objects in the scene
// data; this header names them once for everyone who looks them up by path.
#include <string>

namespace truck::menuscene {

// ---------------------------------------------------------------- the main panel
inline constexpr char kMainMenu[] = "Canvas/MainMenu";
inline constexpr char kPlay[] = "Canvas/MainMenu/Play";
inline constexpr char kPlayAdIcon[] = "Canvas/MainMenu/Play/AdIcon";
inline constexpr char kPlayLoading[] = "Canvas/MainMenu/Play/Loading";
inline constexpr char kCoins[] = "Canvas/MainMenu/Coins";
inline constexpr char kCoinsAmount[] = "Canvas/MainMenu/Coins/Amount";
inline constexpr char kFreeCoins[] = "Canvas/MainMenu/FreeCoins";
inline constexpr char kDailyRewards[] = "Canvas/MainMenu/DailyRewards";
inline constexpr char kFirstHand[] = "Canvas/MainMenu/FirstHand";
inline constexpr char kSettingsButton[] = "Canvas/MainMenu/Settings";
inline constexpr char kProfileButton[] = "Canvas/MainMenu/Profile";
inline constexpr char kProfileAdIcon[] = "Canvas/MainMenu/Profile/AdIcon";
inline constexpr char kPrivacyButton[] = "Canvas/MainMenu/Privacy";
inline constexpr char kRateUs[] = "Canvas/MainMenu/RateUs";
inline constexpr char kExit[] = "Canvas/MainMenu/Exit";
// The player card: name, gender and the avatar images (Avatar0 .. Avatar{n-1} beside Avatar).
inline constexpr char kPlayerName[] = "Canvas/MainMenu/Player/Name";
inline constexpr char kPlayerGender[] = "Canvas/MainMenu/Player/Gender";
inline constexpr char kPlayerAvatar[] = "Canvas/MainMenu/Player/Avatar";
inline std::string PlayerAvatar(int i) { return std::string(kPlayerAvatar) + std::to_string(i); }

// Every text showing the coin balance (the cash manager's `cashTexts`), and the coin flight.
inline constexpr const char* kBalanceTexts[] = {
    "Canvas/MainMenu/Coins/Amount",      "Canvas/TruckSelectionPanel/Coins/Amount",
    "Canvas/CompanionSelection/Coins/Amount", "Canvas/ModePanel/Coins/Amount",
    "Canvas/CityLevels/Coins/Amount",    "Canvas/OffroadLevels/Coins/Amount",
    "Canvas/SevenDayRewards/Coins/Amount"};
inline constexpr char kCash[] = "Cash";
inline constexpr char kCoinFly[] = "Canvas/CoinFly";

// ---------------------------------------------------------------- first run
inline constexpr char kPrivacyPolicy[] = "Canvas/PrivacyPolicy";
inline constexpr char kPrivacyAccept[] = "Canvas/PrivacyPolicy/Accept";
inline constexpr char kExitPanel[] = "Canvas/ExitPanel";
inline constexpr char kExitYes[] = "Canvas/ExitPanel/Yes";
inline constexpr char kExitNo[] = "Canvas/ExitPanel/No";
inline constexpr char kLoadingScreen[] = "Canvas/LoadingScreen";
inline constexpr char kNoInternet[] = "Canvas/NoInternet";
inline constexpr char kNoInternetOk[] = "Canvas/NoInternet/Ok";

// ---------------------------------------------------------------- profile
inline constexpr char kProfilePanel[] = "Canvas/ProfilePanel";
inline constexpr char kProfileDone[] = "Canvas/ProfilePanel/Done";
inline constexpr char kProfileSave[] = "Canvas/ProfilePanel/Save";
inline constexpr char kProfileMale[] = "Canvas/ProfilePanel/Male";
inline constexpr char kProfileFemale[] = "Canvas/ProfilePanel/Female";
inline constexpr char kProfileChosenAvatar[] = "Canvas/ProfilePanel/Chosen/Avatar";
// A part of the profile panel by name (its entry fields, their hints).
inline std::string ProfilePart(const std::string& name) { return std::string(kProfilePanel) + "/" + name; }
// The avatar buttons, Avatar1 .. Avatar{n}.
inline std::string ProfileAvatar(int n) { return ProfilePart("Avatar" + std::to_string(n)); }
inline constexpr char kCompanyPanel[] = "Canvas/CompanyPanel";
inline constexpr char kCompanyContinue[] = "Canvas/CompanyPanel/Continue";
// The company buttons: Company, Company2, Company3 (n = 1, 2, 3).
inline std::string CompanyButton(int n) {
  return std::string(kCompanyPanel) + "/Company" + (n == 1 ? std::string() : std::to_string(n));
}

// ---------------------------------------------------------------- settings and music
inline constexpr char kSettings[] = "Canvas/Settings";
inline constexpr char kSettingsSave[] = "Canvas/Settings/Save";
inline constexpr char kSettingsMusic[] = "Canvas/Settings/Music";
inline constexpr char kSettingsSteering[] = "Canvas/Settings/Steering";
inline constexpr char kSettingsTouch[] = "Canvas/Settings/Touch";
inline constexpr char kMusicList[] = "Canvas/MusicList";
inline constexpr char kMusicListBack[] = "Canvas/MusicList/Back";
inline std::string MusicTrack(int n) { return std::string(kMusicList) + "/Track" + std::to_string(n); }

// ---------------------------------------------------------------- garage, companions, modes
inline constexpr char kTruckSelectionPanel[] = "Canvas/TruckSelectionPanel";
inline constexpr char kTruckPrice[] = "Canvas/TruckSelectionPanel/Price";
inline constexpr char kCustomizationPanel[] = "Canvas/CustomizationPanel";
inline constexpr char kCustomizationNext[] = "Canvas/CustomizationPanel/Next";
inline constexpr char kCustomizationNextLoading[] = "Canvas/CustomizationPanel/Next/Loading";
inline constexpr char kCompanionSelection[] = "Canvas/CompanionSelection";
inline constexpr char kModePanel[] = "Canvas/ModePanel";
inline constexpr char kOffroadMode[] = "Canvas/ModePanel/Offroad";
inline constexpr char kOffroadModeLock[] = "Canvas/ModePanel/Offroad/LockImage";
inline constexpr char kOffroadModeUnlockByAd[] = "Canvas/ModePanel/Offroad/LockImage/UnlockByAd";
inline constexpr char kOffroadModeNewBadge[] = "Canvas/ModePanel/Offroad/NewBadge";

// ---------------------------------------------------------------- level panels
inline constexpr char kCityLevels[] = "Canvas/CityLevels";
inline constexpr char kCityUnlockAll[] = "Canvas/CityLevels/UnlockAll";
inline constexpr char kCityUnlockAllLoading[] = "Canvas/CityLevels/UnlockAll/Loading";
inline constexpr char kCityUnlockAllBadge[] = "Canvas/CityLevels/UnlockAllBadge";
inline constexpr char kOffroadLevels[] = "Canvas/OffroadLevels";
inline constexpr char kOffroadUnlockAll[] = "Canvas/OffroadLevels/UnlockAll";
// The level buttons are named by their one-based number (Level1 .. Level5); levels 2 to 5 carry
// a Lock child.
inline std::string CityLevelButton(int n) { return std::string(kCityLevels) + "/Level" + std::to_string(n); }
inline std::string OffroadLevelButton(int n) {
  return std::string(kOffroadLevels) + "/Level" + std::to_string(n);
}
inline std::string LockOf(const std::string& levelButton) { return levelButton + "/Lock"; }

// ---------------------------------------------------------------- seven-day rewards
inline constexpr char kSevenDayRewards[] = "Canvas/SevenDayRewards";
inline constexpr char kRewardsClaim[] = "Canvas/SevenDayRewards/Claim";
inline constexpr char kRewardsClaim2[] = "Canvas/SevenDayRewards/Claim2";
inline constexpr char kRewardsBack[] = "Canvas/SevenDayRewards/Back";
inline constexpr char kRewardsTimerLabel[] = "Canvas/SevenDayRewards/Timer/Label";
// Day d (one-based) of the calendar, Day1 .. Day7.
inline std::string RewardDay(int d) { return std::string(kSevenDayRewards) + "/Day" + std::to_string(d); }

// ---------------------------------------------------------------- alert box
inline constexpr char kAlertBox[] = "Canvas/AlertBox";
inline constexpr char kAlertPanel[] = "Canvas/AlertBox/Panel";

}  // namespace truck::menuscene
