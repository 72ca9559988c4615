// A city level played headless by the mission autopilot, from the load of the level to its
// level-complete panel: the intro, every leg with physics, traffic and pedestrians, the
// cutscenes. The scene load itself is not timed (see level_setup.cpp). `realtime_x` is game time
// over wall time.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <filesystem>
#include <string>

#include "app/MissionAutopilot.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

void BM_CityLevelAutopilot(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-autopilot";
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  if (!PrepareHeadless(rt, dir, {"GamePlay"})) {
    state.SkipWithError("the city scene is not in the build");
    return;
  }
  MissionAutopilot& pilot = MissionAutopilot::Of(rt);
  pilot.SetEnabled(true);
  double gameSeconds = 0;
  bool complete = true;
  for (auto _ : state) {
    state.PauseTiming();
    MainMenu::levelno = static_cast<int>(state.range(0));
    GarageManager::currentTruckIndex = 0;
    if (!rt.LoadNow("GamePlay")) {
      state.SkipWithError("load failed");
      break;
    }
    state.ResumeTiming();
    while (pilot.outcome() == MissionAutopilot::Outcome::Playing) rt.Frame();
    state.PauseTiming();
    complete = complete && pilot.outcome() == MissionAutopilot::Outcome::Complete;
    gameSeconds += pilot.levelTime();
    state.ResumeTiming();
  }
  if (!complete) state.SkipWithError(("the autopilot did not finish: " + pilot.failure()).c_str());
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  rt.Shutdown();
  Log::ClearCapture();
  Settings::ClearAll();
  MainMenu::levelno = 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CityLevelAutopilot)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace truck
