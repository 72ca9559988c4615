// The two play scenes: loading one with its level set-up (parse, checks, objects, field binding,
// the controller's set-up of the chosen level), and one headless frame of a set-up level with
// physics, every controller and the traffic. Shipped scenes, engine systems as a run sets them up.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

constexpr const char* kScenes[] = {"GamePlay", "OffRoadGamePlay"};
constexpr double kSettleSeconds = 2.0;  // game time run before frames are measured

void SelectLevel(const std::string& scene, int level) {
  (scene == "GamePlay" ? MainMenu::levelno : MainMenu::OffroadLevelno) = level;
  GarageManager::currentTruckIndex = 0;
}

// Arguments: scene (0 city, 1 offroad), level number.
void BM_PlaySceneLoadWithSetUp(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const std::string scene = kScenes[state.range(0)];
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-level-load";
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  if (!PrepareHeadless(rt, dir, {scene})) {
    state.SkipWithError("the scene is not in the build");
    return;
  }
  for (auto _ : state) {
    SelectLevel(scene, static_cast<int>(state.range(1)));
    if (!rt.LoadNow(scene)) {
      state.SkipWithError("load failed");
      break;
    }
  }
  state.counters["objects"] = static_cast<double>(rt.ObjectCount());
  rt.Shutdown();
  Log::ClearCapture();
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySceneLoadWithSetUp)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})
    ->ArgNames({"offroad", "level"})
    ->Unit(benchmark::kMillisecond);

// The first load of a run: a fresh runtime each time, so nothing checked by an earlier load is
// reused (the benchmark above measures the reloads of a restart or the next level).
void BM_PlaySceneFirstLoadWithSetUp(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const std::string scene = kScenes[state.range(0)];
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-level-first-load";
  for (auto _ : state) {
    state.PauseTiming();
    {
      Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
      if (!PrepareHeadless(rt, dir, {scene})) {
        state.SkipWithError("the scene is not in the build");
        break;
      }
      SelectLevel(scene, static_cast<int>(state.range(1)));
      state.ResumeTiming();
      const bool loaded = rt.LoadNow(scene);
      state.PauseTiming();
      state.counters["objects"] = static_cast<double>(rt.ObjectCount());
      rt.Shutdown();
      if (!loaded) {
        state.SkipWithError("load failed");
        break;
      }
    }
    Log::ClearCapture();
    Settings::ClearAll();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySceneFirstLoadWithSetUp)
    ->ArgsProduct({{0, 1}, {0, 3}})
    ->ArgNames({"offroad", "level"})
    ->Unit(benchmark::kMillisecond);

// The file's share of the load: parse and checks only, nothing instantiated.
void BM_PlaySceneCheck(benchmark::State& state) {
  const auto file = ContentDir() / "scenes" / (std::string(kScenes[state.range(0)]) + ".json");
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("the scene is not in the content");
    return;
  }
  for (auto _ : state) {
    std::vector<SceneError> errors;
    auto scene = PrepareSceneFile(file, errors);
    if (!scene) state.SkipWithError("check failed");
    benchmark::DoNotOptimize(scene);
  }
}
BENCHMARK(BM_PlaySceneCheck)->Arg(0)->Arg(1)->ArgName("offroad")->Unit(benchmark::kMillisecond);

// One frame of a set-up level after its start has settled; the 99th percentile of the frames is
// reported beside the mean.
void BM_PlaySceneFrame(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const std::string scene = kScenes[state.range(0)];
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-level-frame";
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  if (!PrepareHeadless(rt, dir, {scene})) {
    state.SkipWithError("the scene is not in the build");
    return;
  }
  SelectLevel(scene, static_cast<int>(state.range(1)));
  if (!rt.LoadNow(scene)) {
    state.SkipWithError("load failed");
    return;
  }
  while (rt.time().time < kSettleSeconds) rt.Frame();
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rt.Frame();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  if (!micros.empty()) {
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
  state.counters["objects"] = static_cast<double>(rt.ObjectCount());
  rt.Shutdown();
  Log::ClearCapture();
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySceneFrame)
    ->ArgsProduct({{0, 1}, {0, 2, 4}})
    ->ArgNames({"offroad", "level"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace truck
