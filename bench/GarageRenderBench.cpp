// Browsing the garage in the window: the shipped menu scene at 1280x720, offscreen on Mesa, with
// the truck selection panel open and the next truck dropping into the showroom every half
// second (back and forth through the catalogue), each frame simulated, collected and drawn.
// Run with LP_NUM_THREADS=2 to match the 2-core target; TRUCK_BENCH_SHOT=FILE.png saves what is
// measured.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "BenchWindow.h"
#include "core/ProgressKeys.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"
#include "render/Bridges.h"
#include "render/GameView.h"
#include "render/Gl.h"
#include "render/Window.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck::render {
namespace {

constexpr int kFramesPerTruck = 30;  // a new truck every half second at 60 Hz

void BM_GarageBrowsing1280x720(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-garage";
  std::filesystem::remove_all(dir);
  auto window = OpenBenchWindow(state);
  if (!window) return;
  {
    Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
    if (!PrepareHeadless(rt, dir)) {
      state.SkipWithError("set-up failed");
      return;
    }
    GarageManager::currentTruckIndex = 0;
    PrefsStore::SetInt(keys::Privacy, 1);
    if (!rt.LoadNow("MainMenu")) {
      state.SkipWithError("load failed");
      return;
    }
    for (int i = 0; i < 10; ++i) rt.Frame();
    MainMenu::instance->SetActivePanelNamed("TruckSelectionPanel");
    GarageManager& garage = *GameObject::Find("Garage")->GetComponent<GarageManager>();
    GameView view(MakeBridges(), std::string(TRUCK_SOURCE_DIR) + "/content/textures");
    unsigned char px[4];
    view.Render(&rt, 1280, 720, 0);  // shaders compiled, meshes uploaded
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    int frame = 0, dir = 1;
    double render = 0, t = 0, renderCpu = 0, best = 1e9;
    for (auto _ : state) {
      if (++frame % kFramesPerTruck == 0) {
        const int last = garage.truckModels.Length() - 1;
        if (GarageManager::currentTruckIndex + dir < 0 || GarageManager::currentTruckIndex + dir > last) dir = -dir;
        garage.ChangeTruck(dir);
      }
      rt.Frame();
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = ProcessCpuSeconds();
      view.Render(&rt, 1280, 720, t += 1.0 / 60);
      gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      render += took;
      best = std::min(best, took);
      renderCpu += ProcessCpuSeconds() - c0;
      if (frame == kFramesPerTruck + 20)
        if (const char* shot = std::getenv("TRUCK_BENCH_SHOT")) SaveScreenshot(shot, 1280, 720);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["render_ms"] = render * 1000 / static_cast<double>(state.iterations());
    // The fastest frame and the CPU time of all threads per frame: steadier under load.
    state.counters["best_ms"] = best * 1000;
    state.counters["cpu_ms"] = renderCpu * 1000 / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(view.frame().items.size());
    state.counters["draws"] = view.sceneRenderer().lastDrawCalls();
    rt.Shutdown();
  }
  window.reset();
  SDL_Quit();
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GarageBrowsing1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace truck::render
