// A whole headless start: the boot scene with its process-wide objects, the remote-config
// fetch, the splash and the menu (22 s of game time on the virtual clock), with the shipped
// scenes and the bundled configuration.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "ads/AdsRemoteCheck.h"
#include "app/CommandLine.h"
#include "app/RuntimeSetup.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

void BM_BootToMainMenu(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-boot";
  Settings::Set("boot.probe_url", "http://127.0.0.1:9/");
  Options options;
  options.flags["--data-dir"] = {dir.string()};
  for (auto _ : state) {
    AdsRemoteCheck::ResetToDefaults();
    Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
    if (!RunSetupSteps(rt, options).empty() || !rt.LoadNow(*rt.scenes().NameAt(0))) {
      state.SkipWithError("setup failed");
      break;
    }
    int frames = 0;
    while (SceneManager::ActiveSceneName() != "MainMenu" && frames < 3000) {
      rt.Frame();
      ++frames;
    }
    if (frames >= 3000) state.SkipWithError("the menu was not reached");
    rt.Shutdown();
    Log::ClearCapture();
  }
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace truck
