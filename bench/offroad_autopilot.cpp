// Each offroad level played headless by the mission autopilot, from the load of the level to its
// level-complete panel: the intro, the driving with traffic, herds and flocks, the pick-ups and
// cutscenes, the delivery. `realtime_x` is game time over the time it took (the target is 500).
// The scene load itself is not timed (see level_setup.cpp).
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

constexpr double kRunLimit = 900;  // s of game time, well beyond the longest level

void BM_OffroadLevelByAutopilot(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const int level = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-offroad-autopilot";
  std::filesystem::remove_all(dir);
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  if (!PrepareHeadless(rt, dir, {"OffRoadGamePlay"})) {
    state.SkipWithError("the offroad scene is not in the build");
    return;
  }
  MissionAutopilot& pilot = MissionAutopilot::Of(rt);
  pilot.SetEnabled(true);
  double played = 0;  // s of game time over all iterations
  bool complete = true;
  for (auto _ : state) {
    state.PauseTiming();
    MainMenu::OffroadLevelno = level;
    GarageManager::currentTruckIndex = 0;
    if (!rt.LoadNow("OffRoadGamePlay")) {
      state.SkipWithError("load failed");
      break;
    }
    state.ResumeTiming();
    while (pilot.outcome() == MissionAutopilot::Outcome::Playing && pilot.levelTime() < kRunLimit)
      rt.Frame();
    state.PauseTiming();
    complete = complete && pilot.outcome() == MissionAutopilot::Outcome::Complete;
    played += pilot.levelTime();
    state.ResumeTiming();
  }
  if (!complete) state.SkipWithError(("level " + std::to_string(level + 1) + ": " + pilot.failure()).c_str());
  state.counters["game_s"] = played / static_cast<double>(state.iterations());
  state.counters["realtime_x"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  rt.Shutdown();
  Log::ClearCapture();
  Settings::ClearAll();
  MainMenu::OffroadLevelno = 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OffroadLevelByAutopilot)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace truck
