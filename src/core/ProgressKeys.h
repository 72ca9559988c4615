#pragma once
// Every key of the stored progress, once. Game code names keys only through this header, so a
// key is never typed twice and a renamed key cannot drift between its writer and its readers.
// Indices are written in decimal digits without leading zeros ("levels0", "Truck_Purchased_3").
#include <string>
#include <string_view>

namespace truck::keys {

// Coins and first launch.
inline constexpr std::string_view TotalCash = "totalcash";
inline constexpr std::string_view FirstTimeLaunch = "FirstTimeLaunch";
inline constexpr std::string_view LevelCash = "levelcash";

// Levels and modes. Level index k is zero-based (0 = first level).
inline std::string CityLevel(int k) { return "levels" + std::to_string(k); }
inline std::string OffroadLevel(int k) { return "Offroadlevels" + std::to_string(k); }
inline constexpr std::string_view CityAllLevelsUnlocked = "CityAllLevelsUnlocked";
inline constexpr std::string_view OffroadAllLevelsUnlocked = "OffroadAllLevelsUnlocked";
inline constexpr std::string_view Modes = "Modes";
inline constexpr std::string_view OpenModesOnMenu = "main";

// First run and settings.
inline constexpr std::string_view Privacy = "Privacy";
inline constexpr std::string_view Control = "control";  // 0 = steering wheel, 1 = touch buttons
inline constexpr std::string_view SelectedWeather = "SelectedWeather";  // 0 day, 1 rain, 2 evening

// Garage.
inline constexpr std::string_view SelectedTruck = "SelectedTruck";
inline std::string TruckPurchased(int t) { return "Truck_Purchased_" + std::to_string(t); }
// kind is "Color" or "Texture": "Selected_{0}_{1}" and "{0}_Purchased_{1}_{2}".
inline constexpr std::string_view KindColor = "Color";
inline constexpr std::string_view KindTexture = "Texture";
inline std::string SelectedLook(std::string_view kind, int t) {
  return "Selected_" + std::string(kind) + "_" + std::to_string(t);
}
inline std::string LookPurchased(std::string_view kind, int t, int i) {
  return std::string(kind) + "_Purchased_" + std::to_string(t) + "_" + std::to_string(i);
}
inline std::string SelectedColor(int t) { return SelectedLook(KindColor, t); }
inline std::string SelectedTexture(int t) { return SelectedLook(KindTexture, t); }
inline std::string ColorPurchased(int t, int i) { return LookPurchased(KindColor, t, i); }
inline std::string TexturePurchased(int t, int i) { return LookPurchased(KindTexture, t, i); }
inline constexpr std::string_view HasEverWatchedCustomizationAd = "HasEverWatchedCustomizationAd";

// Companions.
inline constexpr std::string_view SelectedCompanion = "SelectedCompanion";
inline std::string CompanionPurchased(int c) { return "Companion_Purchased_" + std::to_string(c); }

// Seven-day rewards. Day index d is zero-based (0 = day 1).
inline constexpr std::string_view CurrentDay = "CurrentDay";
inline constexpr std::string_view LastClaimTime = "LastClaimTime";
inline std::string AdUnlockedDay(int d) { return "AdUnlockedDay_" + std::to_string(d); }

// Profile.
inline constexpr std::string_view SavedName = "SavedName";
inline constexpr std::string_view SelectedMainMenuProfileImageIndex =
    "SelectedMainMenuProfileImageIndex";
inline constexpr std::string_view SelectedProfileImageIndex = "SelectedProfileImageIndex";

// Driving statistics (core/DrivingStats.h): whole metres driven, levels delivered, whole seconds
// in the play scenes, and each level's best time in ms from its load to its complete panel.
inline constexpr std::string_view StatsDistance = "StatsDistanceMetres";
inline constexpr std::string_view StatsDeliveries = "StatsDeliveries";
inline constexpr std::string_view StatsTimePlayed = "StatsSecondsPlayed";
inline std::string CityBestTime(int k) { return "StatsBestTimeCity" + std::to_string(k); }
inline std::string OffroadBestTime(int k) { return "StatsBestTimeOffroad" + std::to_string(k); }

// Music.
inline constexpr std::string_view SelectedMusic = "selectedMusic";

}  // namespace truck::keys
