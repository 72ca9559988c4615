// Loading a scene file of 5,000 objects: parse, template expansion, checks, object creation and
// field binding, as a scene load does it (the previous copy is unloaded on each iteration).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

// 500 rows of one row object and nine cells from a template: 5,000 objects, each cell with a
// rectangle, an image and a text, each row with a button whose click targets its first cell.
std::filesystem::path WriteBigScene() {
  std::string text = R"({"templates": {"Cell": {"components": [
      {"UIRect": {"size": [64, 64]}}, {"Image": {"sprite": "cell", "color": [1, 1, 1]}},
      {"Text": {"text": "cell", "fontSize": 18}}]}},
    "objects": [)";
  for (int r = 0; r < 500; ++r) {
    if (r) text += ",";
    const std::string row = "Row" + std::to_string(r);
    text += R"({"name": ")" + row + R"(", "transform": {"position": [0, )" + std::to_string(r) +
            R"(, 0]}, "components": [{"Button": {"onClick": [{"target": ")" + row +
            R"(/C0#Text", "op": "SetText", "arg": "hit"}]}}], "children": [)";
    for (int c = 0; c < 9; ++c) {
      if (c) text += ",";
      text += R"({"template": "Cell", "name": "C)" + std::to_string(c) +
              R"(", "transform": {"position": [)" + std::to_string(c * 70) + R"(, 0, 0]}})";
    }
    text += "]}";
  }
  text += "]}";
  auto path = std::filesystem::temp_directory_path() / "truck-bench-5000.json";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void BM_SceneLoad5000Objects(benchmark::State& state) {
  const auto file = WriteBigScene();
  Log::SetStderrLevel(LogLevel::Off);
  Runtime runtime;
  runtime.scenes().Add("Big", SceneFilePreparation(file));
  for (auto _ : state) {
    if (!runtime.LoadNow("Big")) state.SkipWithError("load failed");
  }
  state.counters["objects"] = static_cast<double>(runtime.ObjectCount());
  Log::SetStderrLevel(LogLevel::Info);
  std::filesystem::remove(file);
}
BENCHMARK(BM_SceneLoad5000Objects)->Unit(benchmark::kMillisecond);

void BM_SceneCheck5000Objects(benchmark::State& state) {
  const auto file = WriteBigScene();
  for (auto _ : state) {
    std::vector<SceneError> errors;
    auto scene = PrepareSceneFile(file, errors);
    if (!scene) state.SkipWithError("check failed");
    benchmark::DoNotOptimize(scene);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_SceneCheck5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace truck
