// 1280x720 frames of 2,000 drawn objects under a full-screen UI panel, offscreen on Mesa; the
// shipped play scenes in each weather as the window shows them, in the intro's overview and from
// the cab; and the allocations of the weather cycle and the sky blender per frame.
// Run with LP_NUM_THREADS=2 to match the 2-core target; the counters give frames per second
// and the split between collecting/uploading (CPU) and drawing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <algorithm>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "core/ProgressKeys.h"
#include "environment/AutoWeatherManager.h"
#include "environment/SkyboxBlender.h"
#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/PrefsStore.h"
#include "render/GameView.h"
#include "render/Gl.h"
#include "render/Window.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck::render {
namespace {

RenderFrame BenchScene(int count) {
  RenderFrame f;
  f.camera.valid = true;
  f.camera.position = {0, 12, -30};
  f.camera.rotation = Quat::Euler(20, 0, 0);
  f.camera.farClip = 500;
  f.lighting.fog = std::getenv("TRUCK_BENCH_NOFOG") == nullptr;
  f.lighting.fogStart = 60;
  f.lighting.fogEnd = 250;
  std::mt19937 rng(7);
  // Every object inside the view: the horizontal half-angle of 60 degrees vertical at 16:9
  // reaches 1.03 m across per metre ahead.
  std::uniform_real_distribution<float> across(-0.9f, 0.9f), along(0, 200), size(0.5f, 4), hue(0, 1);
  const Shape shapes[] = {Shape::Box, Shape::Cylinder, Shape::Sphere, Shape::Ramp};
  DrawItem ground;
  ground.shape = Shape::Plane;
  ground.model = Mat4::TRS({0, 0, 100}, Quat::Identity(), {400, 1, 400});
  ground.color = {0.35f, 0.5f, 0.3f, 1};
  f.items.push_back(ground);
  for (int i = 1; i < count; ++i) {
    DrawItem d;
    d.shape = shapes[i % 4];
    const float s = size(rng);
    const float z = along(rng);
    d.model = Mat4::TRS({across(rng) * (z + 30), s / 2, z}, Quat::Euler(0, hue(rng) * 360, 0), {s, s, s});
    d.color = {hue(rng), hue(rng), hue(rng), 1};
    f.items.push_back(d);
  }
  return f;
}

std::vector<UiElement> FullScreenPanel(int w, int h) {
  std::vector<UiElement> ui;
  UiElement panel;
  panel.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  panel.color = {0, 0, 0, 0.35f};
  ui.push_back(panel);
  for (int i = 0; i < 6; ++i) {
    UiElement b;
    b.kind = UiElement::Kind::Button;
    b.rect = {w * 0.35f, h * (0.15f + i * 0.12f), w * 0.3f, h * 0.09f};
    b.color = {0.9f, 0.6f, 0.1f, 1};
    b.text = "BUTTON " + std::to_string(i + 1);
    b.textSettings.fontSize = 28;
    ui.push_back(b);
  }
  UiElement text;
  text.kind = UiElement::Kind::Text;
  text.rect = {20, 20, w * 0.3f, h * 0.5f};
  text.text = "A paragraph of panel text that wraps over several lines, as menus and alerts do.";
  text.textColor = Color::White();
  text.textSettings.fontSize = 22;
  ui.push_back(text);
  return ui;
}

void BM_Frame1280x720(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  {
    GameView view({}, std::string(TRUCK_SOURCE_DIR) + "/content/textures");
    const RenderFrame frame = BenchScene(static_cast<int>(state.range(0)));
    const auto ui = state.range(1) ? FullScreenPanel(1280, 720) : std::vector<UiElement>{};
    unsigned char px[4];
    view.Draw(frame, ui, 1280, 720);  // first frame compiles shaders and uploads meshes
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // TRUCK_BENCH_SHOT=FILE.png saves the benchmark's picture, to see what is measured.
    if (const char* shot = std::getenv("TRUCK_BENCH_SHOT")) SaveScreenshot(shot, 1280, 720);
    double submit = 0;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      view.Draw(frame, ui, 1280, 720);
      const auto t1 = std::chrono::steady_clock::now();
      // Reading one pixel waits for the rasteriser, as a buffer swap would.
      gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
      submit += std::chrono::duration<double>(t1 - t0).count();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["submit_ms"] = submit * 1000 / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(frame.items.size());
    state.counters["culled"] = view.sceneRenderer().lastCulled();
    state.counters["triangles"] = static_cast<double>(view.sceneRenderer().lastTriangles());
    state.counters["draws"] = view.sceneRenderer().lastDrawCalls();
  }
  window.reset();
  SDL_Quit();
}
BENCHMARK(BM_Frame1280x720)->Args({2000, 1})->Args({2000, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped play scenes, set up for level 0 with truck 0, in each weather, as the window draws
// them (the intro's overview first, the widest view of the level): the frame's simulation, the
// collection from the scene and the drawing. Arguments: scene (0 city, 1 offroad), weather.
// With `cab`, the intro is skipped and the camera button gives the in-cab view, where the glass
// covers most of the screen.
void PlaySceneFrames(benchmark::State& state, bool cab, bool swap = false,
                     MinimapMode minimap = MinimapMode::HeadingUp) {
  Log::SetStderrLevel(LogLevel::Off);
  const char* scenes[] = {"GamePlay", "OffRoadGamePlay"};
  const std::string scene = scenes[state.range(0)];
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-weather";
  auto window = OpenBenchWindow(state);
  if (!window) return;
  {
    Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
    if (!PrepareHeadless(rt, dir, {scene})) {
      state.SkipWithError("the scene is not in the build");
      return;
    }
    (scene == "GamePlay" ? MainMenu::levelno : MainMenu::OffroadLevelno) = 0;
    GarageManager::currentTruckIndex = 0;
    PrefsStore::SetInt(keys::SelectedWeather, static_cast<int>(state.range(1)));
    if (!rt.LoadNow(scene)) {
      state.SkipWithError("load failed");
      return;
    }
    GameView view(MakeBridges(), std::string(TRUCK_SOURCE_DIR) + "/content/textures");
    view.minimap().SetMode(minimap);
    unsigned char px[4];
    if (cab) {
      Component* level = scene == "GamePlay" ? static_cast<Component*>(GamePlay::gamePlayInstance.get())
                                             : OffroadGameplay::instance.get();
      rt.Frame();
      if (!level || !level->CallOperation("Skip")) {
        state.SkipWithError("no level controller");
        return;
      }
      for (int i = 0; i < 120; ++i) rt.Frame();
      level->CallOperation("CameraChange");
    }
    for (int i = 0; i < 120; ++i) rt.Frame();  // into the intro; shaders compiled on the first draw
    view.Render(&rt, 1280, 720, 0);
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    if (const char* shot = std::getenv("TRUCK_BENCH_SHOT")) SaveScreenshot(shot, 1280, 720);
    double render = 0, t = 0, renderCpu = 0, best = 1e9;
    for (auto _ : state) {
      rt.Frame();
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = ProcessCpuSeconds();
      view.Render(&rt, 1280, 720, t += 1.0 / 60);
      if (swap) window->Swap();
      else gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      render += took;
      best = std::min(best, took);
      renderCpu += ProcessCpuSeconds() - c0;
    }
    const SceneRenderer& r = view.sceneRenderer();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["render_ms"] = render * 1000 / static_cast<double>(state.iterations());
    // The fastest frame and the CPU time of all threads per frame: steadier under load.
    state.counters["best_ms"] = best * 1000;
    state.counters["cpu_ms"] = renderCpu * 1000 / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(view.frame().items.size());
    state.counters["triangles"] = static_cast<double>(r.lastTriangles());
    state.counters["draws"] = r.lastDrawCalls();
    state.counters["shadows"] = r.lastShadowCasters();
    state.counters["pixel_lit"] = r.lastPixelLit();
    state.counters["rain"] = r.lastRainDrops();
    state.counters["lights"] = static_cast<double>(view.frame().lighting.lights.size());
    rt.Shutdown();
  }
  window.reset();
  SDL_Quit();
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
void BM_PlayScene1280x720(benchmark::State& state) { PlaySceneFrames(state, false); }
void BM_CabView1280x720(benchmark::State& state) { PlaySceneFrames(state, true); }
// The driving HUD without and with the round minimap, old and new in one run.
void BM_HudMinimap1280x720(benchmark::State& state) {
  PlaySceneFrames(state, true, false, state.range(2) ? MinimapMode::HeadingUp : MinimapMode::Off);
}
// As the window loop runs: the buffer swap instead of a read-back, so the next frame's
// simulation and submission overlap the rasteriser finishing this one (two frames in flight).
void BM_PlaySceneSwapped1280x720(benchmark::State& state) { PlaySceneFrames(state, false, true); }
// A fixed number of frames: the intro's camera moves, so every run measures the same stretch
// of it and runs compare.
constexpr int kSceneFrames = 240;
BENCHMARK(BM_PlayScene1280x720)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"offroad", "weather"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSceneFrames)
    ->UseRealTime();
BENCHMARK(BM_PlaySceneSwapped1280x720)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"offroad", "weather"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSceneFrames)
    ->UseRealTime();
BENCHMARK(BM_HudMinimap1280x720)
    ->ArgsProduct({{0, 1}, {0}, {0, 1}})
    ->ArgNames({"offroad", "weather", "minimap"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSceneFrames)
    ->UseRealTime();
BENCHMARK(BM_CabView1280x720)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"offroad", "weather"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSceneFrames)
    ->UseRealTime();

// Allocations per frame of the weather cycle (inside a transition) and of a sky blender that
// re-renders its probe every frame, against the same frame with neither.
void BM_WeatherFrameAllocations(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const bool withWeather = state.range(0) != 0;
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  rt.scenes().AddBuilt("Weather", [withWeather] {
    auto sun = GameObject::Create("Sun");
    auto& light = sun->AddComponent<Light>();
    if (!withWeather) return;
    auto sky = [](const char* n, Color c) {
      auto m = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), n);
      m->SetColor("_Tint", c);
      m->SetFloat("_Exposure", 1);
      for (const char* f : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"})
        m->SetTexture(f, std::make_shared<Texture>(std::string(n) + f));
      return m;
    };
    auto o = GameObject::Create("Weather");
    auto& cycle = o->AddComponent<AutoWeatherManager>();
    cycle.directionalLight = Ref<Light>(std::static_pointer_cast<Light>(light.shared_from_this()));
    cycle.daySkybox = sky("Day", {0.4f, 0.6f, 1, 1});
    cycle.rainSkybox = sky("Rain", {0.4f, 0.4f, 0.4f, 1});
    cycle.eveningSkybox = sky("Evening", {1, 0.5f, 0.3f, 1});
    cycle.roadMaterial = std::make_shared<Material>(nullptr, "Road");
    cycle.weatherDuration = 0.1f;
    cycle.transitionDuration = 3600;  // the whole measurement inside one transition
    auto& blender = o->AddComponent<SkyboxBlender>();
    blender.skyBox1 = cycle.daySkybox;
    blender.skyBox2 = cycle.eveningSkybox;
    blender.blendedSkybox = std::make_shared<Material>(Shader::Find("Skybox/Blended"), "Blended");
  });
  rt.LoadNow("Weather");
  for (int i = 0; i < 30; ++i) rt.Frame();  // past the hold, into the transition
  long long frames = 0;
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    rt.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  rt.Shutdown();
}
BENCHMARK(BM_WeatherFrameAllocations)->Arg(0)->Arg(1)->ArgName("weather")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace truck::render
