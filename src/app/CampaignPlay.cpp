// The campaign's play: what a person does, step by step, through the game's buttons.
#include <chrono>
#include <cstdio>

#include "app/Campaign.h"
#include "app/MissionAutopilot.h"
#include "core/ProgressKeys.h"
#include "platform/PrefsStore.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {
namespace {

// Tuning.
constexpr double kBootLimit = 120;      // s of clock time from start to the menu
constexpr double kPanelLimit = 30;      // s for a menu panel to open
constexpr double kLoadLimit = 60;       // s for a level scene to load
constexpr double kLevelLimit = 3600;    // s of game time for one level
// s of game time for one leg: a skipped intro leaves the whole route as one leg.
constexpr double kLegLimit = 900;
constexpr double kLookTime = 1.5;       // s a person looks at a panel before tapping on
constexpr double kPauseTime = 8;        // s the campaign stays in a pause menu
constexpr double kDriveBeforeBreak = 25;  // s of driving before a pause or a weather change
constexpr int kLevels = 5;
constexpr int kGarageTruck = 1;         // the truck bought and selected
constexpr int kGarageColor = 2;         // its colour (the first that costs coins)
constexpr int kCompanion = 1;
constexpr int kDaySeconds = 90000;      // s the wall clock moves on between two days' rewards

const char* Scene(bool offroad) { return offroad ? "OffRoadGamePlay" : "GamePlay"; }
const char* Controller(bool offroad) { return offroad ? "OffroadGameplay" : "GamePlay"; }
std::string LevelName(bool offroad, int k) {
  return std::string(offroad ? "offroad " : "city ") + std::to_string(k + 1);
}

// Which intros are skipped, and how: a person watches some and skips others.
enum class IntroSkip { Watch, Wait, Advert };
IntroSkip SkipOf(bool offroad, int k) {
  // Only the first intro of each mode and the fifth city one can be skipped.
  static const IntroSkip city[kLevels] = {IntroSkip::Advert, IntroSkip::Watch, IntroSkip::Watch,
                                          IntroSkip::Watch, IntroSkip::Wait};
  static const IntroSkip off[kLevels] = {IntroSkip::Wait, IntroSkip::Watch, IntroSkip::Watch,
                                         IntroSkip::Watch, IntroSkip::Watch};
  return (offroad ? off : city)[k];
}
bool PausesIn(bool offroad, int k) { return k == (offroad ? 2 : 1); }
bool WeatherChangeIn(bool offroad, int k) { return !offroad && k == 2; }

}  // namespace

bool Campaign::Play() {
  Cause("first launch");
  if (!ToMenu()) return Stuck("the menu never opened");
  FirstRun();
  Cause("free coins advert");
  FreeCoins();
  DailyReward(false);
  Garage();
  if (!PlayMode(false)) return false;
  if (!ToMenu()) return Stuck("the menu never opened after the city levels");
  Cause("menu");
  BackToMainMenu();
  DailyReward(true);
  if (!PlayMode(true)) return false;
  if (!ToMenu()) return Stuck("the menu never opened after the offroad levels");
  BackToMainMenu();
  DailyReward(true);
  return true;
}

// From a menu panel back to the main menu through the panels' back buttons.
void Campaign::BackToMainMenu() {
  WaitFor(
      [&] {
        if (Active("Canvas/MainMenu")) return true;
        for (const char* back : {"Canvas/OffroadLevels/Back", "Canvas/CityLevels/Back", "Canvas/ModePanel/Back"})
          if (Active(back)) {
            Wait(kLookTime);
            Do(std::string("tap ") + back);
            break;
          }
        return false;
      },
      kPanelLimit);
}

bool Campaign::ToMenu() {
  return WaitFor(
      [&] {
        if (runtime_.activeSceneName() != "MainMenu" || runtime_.LoadPending()) return false;
        for (const char* panel : {"Canvas/MainMenu", "Canvas/PrivacyPolicy", "Canvas/ModePanel",
                                  "Canvas/TruckSelectionPanel", "Canvas/CustomizationPanel",
                                  "Canvas/CompanionSelection", "Canvas/CityLevels", "Canvas/OffroadLevels"})
          if (Active(panel)) return true;
        return false;
      },
      kBootLimit);
}

void Campaign::FirstRun() {
  Cause("first run");
  if (Active("Canvas/PrivacyPolicy")) {
    Wait(kLookTime);
    Do("tap Canvas/PrivacyPolicy/Accept");
  }
  Wait(0.5);
  if (Active("Canvas/ProfilePanel")) {
    Wait(kLookTime);
    Do("tap Canvas/ProfilePanel/Done");
  }
  WaitFor([&] { return Active("Canvas/MainMenu"); }, kPanelLimit);
  Wait(kLookTime);
}

void Campaign::FreeCoins() {
  if (!Active("Canvas/MainMenu/FreeCoins")) return Note("free coins: no button on the menu");
  Do("tap Canvas/MainMenu/FreeCoins");
  Wait(0.5);
  WaitAdvertsClosed();
  Wait(kLookTime);
}

// A day's reward from the seven-day calendar: the current day's button, then claim. Later days
// come after the wall clock moved on a day, as if the game had been closed overnight.
void Campaign::DailyReward(bool nextDay) {
  if (nextDay) Do("clock advance " + std::to_string(kDaySeconds));
  if (!Active("Canvas/MainMenu/DailyRewards")) return Note("daily rewards: no button on the menu");
  const int day = PrefsStore::GetInt(keys::CurrentDay) + 1;
  Cause("daily reward day " + std::to_string(day));
  Do("tap Canvas/MainMenu/DailyRewards");
  Wait(kLookTime);
  const std::string button = "Canvas/SevenDayRewards/Day" + std::to_string(day);
  if (Active(button)) Tap(button);
  if (Active("Canvas/SevenDayRewards/Claim")) Tap("Canvas/SevenDayRewards/Claim");
  else Note("daily rewards: day " + std::to_string(day) + " could not be claimed");
  WaitAdvertsClosed();
  Cause("menu");
  if (Active("Canvas/SevenDayRewards/Back")) Tap("Canvas/SevenDayRewards/Back");
}

// The first way into a level shops: a truck, a colour for it and a companion, each browsed to,
// bought and selected with the panels' buttons.
void Campaign::Garage() {
  Cause("menu");
  Do("tap Canvas/MainMenu/Play");
  if (!WaitFor([&] { return Active("Canvas/TruckSelectionPanel") && !AdvertOnScreen(); },
               kPanelLimit + 120))
    return Note("garage: the truck selection never opened");
  Wait(kLookTime);
  // A run that goes on from stored progress has shopped already.
  if (PrefsStore::GetInt(keys::SelectedTruck) == kGarageTruck &&
      PrefsStore::GetInt(keys::SelectedCompanion) == kCompanion)
    return;
  Cause("garage: truck " + std::to_string(kGarageTruck));
  for (int i = 0; i < kGarageTruck; ++i) Tap("Canvas/TruckSelectionPanel/NextTruck");
  Tap("Canvas/TruckSelectionPanel/Buy");
  Tap("Canvas/TruckSelectionPanel/Select");
  Tap("Canvas/TruckSelectionPanel/Next");
  const std::string set = "Canvas/CustomizationPanel/Truck" + std::to_string(kGarageTruck);
  if (!WaitFor([&] { return Active(set); }, kPanelLimit))
    return Note("garage: no colours shown for truck " + std::to_string(kGarageTruck));
  Cause("garage: colour " + std::to_string(kGarageColor));
  Tap(set + "/Color" + std::to_string(kGarageColor));
  Tap(set + "/Buy");
  // A bought colour is worn at once; the select button shows only for one owned before.
  if (Active(set + "/Select")) Tap(set + "/Select");
  Tap("Canvas/CustomizationPanel/Next");
  if (!WaitFor([&] { return Active("Canvas/CompanionSelection") && !AdvertOnScreen(); },
               kPanelLimit + 120))
    return Note("garage: the companion panel never opened");
  Wait(kLookTime);
  Cause("companion " + std::to_string(kCompanion));
  for (int i = 0; i < kCompanion; ++i) Tap("Canvas/CompanionSelection/NextCompanion");
  Tap("Canvas/CompanionSelection/Buy");
  // A bought companion rides at once; the select button shows only for one owned before.
  if (Active("Canvas/CompanionSelection/Select")) Tap("Canvas/CompanionSelection/Select");
  WaitAdvertsClosed();
  Cause("menu");
}

void Campaign::Tap(const std::string& path) {
  if (!Active(path)) return Note("no " + path + " to tap");
  Do("tap " + path);
  Wait(kLookTime);
}

// From wherever the menu stands to the mode panel, through the garage's panels as they come.
bool Campaign::ToModePanel() {
  Cause("menu");
  if (Active("Canvas/MainMenu") && !Active("Canvas/ModePanel")) Do("tap Canvas/MainMenu/Play");
  return WaitFor(
      [&] {
        if (Active("Canvas/ModePanel")) return true;
        if (AdvertOnScreen()) return false;
        for (const char* panel : {"Canvas/GarageMessages/ConfirmPurchase/Cancel",
                                  "Canvas/TruckSelectionPanel/Next", "Canvas/CustomizationPanel/Next",
                                  "Canvas/CompanionSelection/Next"})
          if (Active(panel)) {
            Wait(kLookTime);
            Do(std::string("tap ") + panel);
            break;
          }
        return false;
      },
      kPanelLimit + 120);
}

int Campaign::NextLevel(bool offroad) const {
  for (int k = 0; k < kLevels; ++k)
    if (PrefsStore::GetInt(offroad ? keys::OffroadLevel(k) : keys::CityLevel(k)) != 1) return k;
  return kLevels;
}

bool Campaign::PlayMode(bool offroad) {
  const int first = NextLevel(offroad);
  for (int k = 0; k < first; ++k)
    levels_.push_back({LevelName(offroad, k), true, 0, 0, "completed before this run"});
  if (first == kLevels) return true;
  if (!ToModePanel()) return Stuck("the mode panel never opened");
  Wait(kLookTime);
  const std::string panel = offroad ? "Canvas/OffroadLevels" : "Canvas/CityLevels";
  Do(offroad ? "tap Canvas/ModePanel/Offroad" : "tap Canvas/ModePanel/City");
  if (!WaitFor([&] { return Active(panel); }, kPanelLimit))
    return Stuck(std::string("the ") + (offroad ? "offroad" : "city") + " level panel never opened");
  Wait(kLookTime);
  Do("tap " + panel + "/Level" + std::to_string(first + 1));
  // Level after level through each complete panel's next button; the fifth goes to the menu.
  for (int k = first; k < kLevels; ++k)
    if (!PlayLevel(offroad, k)) return false;
  return true;
}

bool Campaign::PlayLevel(bool offroad, int k) {
  LevelResult result;
  result.name = LevelName(offroad, k);
  const auto wallStart = std::chrono::steady_clock::now();
  Cause("menu");
  if (!WaitFor([&] { return runtime_.activeSceneName() == Scene(offroad) && !runtime_.LoadPending(); },
               kLoadLimit + 120)) {
    result.note = "its scene never loaded";
    levels_.push_back(result);
    return Stuck(result.name + ": " + result.note);
  }
  const double start = runtime_.time().time;
  Cause(result.name);
  MissionAutopilot& pilot = MissionAutopilot::Of(runtime_);
  pilot.legTimeLimit = kLegLimit;
  pilot.SetEnabled(true);
  bool broke = false, skipped = false;
  double skipShown = -1;
  while (pilot.outcome() == MissionAutopilot::Outcome::Playing && !runtime_.QuitRequested() &&
         runtime_.time().time - start < kLevelLimit) {
    Frame();
    SkipWhenShown(offroad, k, skipShown, skipped);
    if (!broke && pilot.legs().size() >= 1 && runtime_.time().time - start > kDriveBeforeBreak) {
      broke = true;
      if (PausesIn(offroad, k)) PauseAndResume(offroad);
      if (WeatherChangeIn(offroad, k)) ChangeWeather();
    }
  }
  pilot.SetEnabled(false);
  result.gameSeconds = runtime_.time().time - start;
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (pilot.outcome() != MissionAutopilot::Outcome::Complete) {
    result.note = pilot.outcome() == MissionAutopilot::Outcome::Failed ? pilot.failure()
                                                                        : "not completed in time";
    levels_.push_back(result);
    return Stuck(result.name + ": " + result.note);
  }
  if (SkipOf(offroad, k) != IntroSkip::Watch && !skipped) Note(result.name + ": its skip never showed");
  result.completed = true;
  levels_.push_back(result);
  // As it happens, for whoever watches the run (or kills it).
  if (settings_.progressLines) std::printf("level %s complete: %.1f s game, %.3f s wall, balance %d\n", result.name.c_str(),
              result.gameSeconds, result.wallSeconds, PrefsStore::GetInt(keys::TotalCash));
  std::fflush(stdout);
  // The reward lands while the complete panel shows; a person reads it, then taps on.
  Wait(kLookTime);
  Cause("menu");
  Do("tap Canvas/LevelCompletePanel/Window/NextLevel");
  return true;
}

// A skip the campaign takes is tapped a moment after its button shows (an intro's, or the fifth
// city level's cutscene); the rest are watched.
void Campaign::SkipWhenShown(bool offroad, int k, double& shownAt, bool& skipped) {
  const IntroSkip skip = SkipOf(offroad, k);
  if (skip == IntroSkip::Watch || skipped) return;
  const std::string button = skip == IntroSkip::Wait ? "Canvas/SkipWait" : "Canvas/SkipAd";
  if (!Active(button)) {
    shownAt = -1;
    return;
  }
  const double now = runtime_.time().time;
  if (shownAt < 0) shownAt = now;
  if (now - shownAt < kLookTime) return;
  skipped = true;
  Do("tap " + button);
}

void Campaign::PauseAndResume(bool offroad) {
  if (Active("Canvas/HUD/Controls/Pause")) Do("tap Canvas/HUD/Controls/Pause");
  else Do(std::string("call ") + Controller(offroad) + ".pause");
  if (!WaitFor([&] { return Active("Canvas/PausePanel"); }, 30))
    return Note("the pause menu never opened");
  Wait(kPauseTime);
  Do("tap Canvas/PausePanel/Window/Resume");
}

void Campaign::ChangeWeather() {
  if (!Active("Canvas/HUD/Controls/WeatherButton")) return Note("weather: no button on the HUD");
  Do("tap Canvas/HUD/Controls/WeatherButton");
  Wait(kLookTime);
  Do("tap Canvas/Weather/Window/RainyWeatherReward");
  Wait(0.5);
  WaitAdvertsClosed();
  Wait(kLookTime);
  if (Active("Canvas/Weather")) Do("tap Canvas/Weather/Window/Close");
}

}  // namespace truck
