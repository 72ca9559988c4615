// The longest intro, the first offroad level's 60 s cutscene, played headless from the load of
// the level to its start-engine button: every frame with physics, the cutscene camera on its
// path, the herds, the controllers. The scene load itself is not timed (see level_setup.cpp).
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <filesystem>
#include <string>

#include "level/OffroadGameplay.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

constexpr double kIntroSeconds = 60;  // game time from the load to the hand-over

void BM_OffroadFirstIntro(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-intro";
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  if (!PrepareHeadless(rt, dir, {"OffRoadGamePlay"})) {
    state.SkipWithError("the offroad scene is not in the build");
    return;
  }
  bool handedOver = true;
  for (auto _ : state) {
    state.PauseTiming();
    MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
    if (!rt.LoadNow("OffRoadGamePlay")) {
      state.SkipWithError("load failed");
      break;
    }
    const double end = rt.time().time + kIntroSeconds + 0.05;
    state.ResumeTiming();
    while (rt.time().time < end) rt.Frame();
    state.PauseTiming();
    handedOver = handedOver && OffroadGameplay::instance->Startengine->activeSelf();
    state.ResumeTiming();
  }
  if (!handedOver) state.SkipWithError("the intro did not reach the start-engine button");
  state.counters["realtime_x"] = benchmark::Counter(
      kIntroSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  rt.Shutdown();
  Log::ClearCapture();
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OffroadFirstIntro)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace truck
