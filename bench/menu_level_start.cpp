// From the tap on a level button in the shipped menu to the first frame of the set-up level.
// The menu's waits (3 s before the level-loading interstitial, 2 s after it) pass on the
// virtual clock; what is timed is the switch itself: the frame that loads the play scene and the
// first frame of the set-up level. Engine systems as a headless run sets them up, no adverts.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "core/ProgressKeys.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Scenes.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

constexpr double kMenuWaits = MainMenu::kLevelAdvertWait + MainMenu::kLevelLoadWait;  // s
constexpr double kSwitchLead = 0.05;  // s of game time before the load that are timed as well

// Arguments: mode (0 city, 1 offroad), level number.
void BM_MenuTapToFirstLevelFrame(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const bool offroad = state.range(0) == 1;
  const int level = static_cast<int>(state.range(1));
  const std::string scene = offroad ? "OffRoadGamePlay" : "GamePlay";
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-menu-level-start";
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  if (!PrepareHeadless(rt, dir, {scene, "MainMenu"})) {
    state.SkipWithError("the menu or the play scene is not in the build");
    return;
  }
  double virtualSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PrefsStore::SetInt(keys::Privacy, 1);
    GarageManager::currentTruckIndex = 0;
    if (!rt.LoadNow("MainMenu")) {
      state.SkipWithError("menu load failed");
      break;
    }
    rt.Frame();
    MainMenu& menu = *MainMenu::instance;
    const double tapAt = rt.time().time;
    if (offroad) menu.OffroadLevelSelection(level); else menu.Levelselection(level);
    while (rt.time().time < tapAt + kMenuWaits - kSwitchLead) rt.Frame();
    state.ResumeTiming();
    while (SceneManager::ActiveSceneName() != scene && rt.time().time < tapAt + kMenuWaits + 1) rt.Frame();
    rt.Frame();  // the first frame of the set-up level
    state.PauseTiming();
    virtualSeconds = rt.time().time - tapAt;
    if (SceneManager::ActiveSceneName() != scene) {
      state.SkipWithError("the play scene did not load");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = virtualSeconds;  // the menu's waits plus the frames around the switch
  rt.Shutdown();
  Log::ClearCapture();
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuTapToFirstLevelFrame)
    ->ArgsProduct({{0, 1}, {0, 4}})
    ->ArgNames({"offroad", "level"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace truck
