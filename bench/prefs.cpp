// Preference store: the cost of a save of many changed keys (one transaction, fsync'd) and of
// the in-memory reads and writes game code does every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "runtime/Runtime.h"
#include "runtime/SqlitePrefs.h"

namespace {
using namespace truck;
namespace fs = std::filesystem;

// TRUCK_BENCH_DIR picks the file system to measure on (default: the build directory).
fs::path BenchDir() {
  const char* base = std::getenv("TRUCK_BENCH_DIR");
  std::string tmpl = (fs::path(base ? base : ".") / "prefs-bench-XXXXXX").string();
  return mkdtemp(tmpl.data());
}

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("Color_Purchased_" + std::to_string(i % 40) + "_" +
                                             std::to_string(i / 40));
  return keys;
}

void BM_SaveChangedKeys(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fs::path dir = BenchDir();
  std::vector<double> ms;
  {
    SqlitePrefs store(dir / "prefs.sqlite");
    const auto keys = Keys(n);
    // A populated store, as after a long play: the saves update existing rows.
    for (const auto& k : keys) store.SetInt(k, 0);
    store.Save();
    int round = 1;
    for (auto _ : state) {
      state.PauseTiming();
      for (const auto& k : keys) store.SetInt(k, round);
      ++round;
      state.ResumeTiming();
      auto t0 = std::chrono::steady_clock::now();
      store.Save();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["p90_ms"] = ms.empty() ? 0 : ms[ms.size() * 9 / 10];
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveChangedKeys)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(200);

// The game-facing calls, through the current runtime's store.
struct FacadeFixture {
  FacadeFixture() {
    Log::SetStderrLevel(LogLevel::Off);
    for (int i = 0; i < 500; ++i) PrefsStore::SetInt("levels" + std::to_string(i), i);
    PrefsStore::SetString("SavedName", "Driver");
  }
  Runtime runtime;
};

void BM_GetInt(benchmark::State& state) {
  FacadeFixture f;
  for (auto _ : state) benchmark::DoNotOptimize(PrefsStore::GetInt("levels42", 0));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
  FacadeFixture f;
  for (auto _ : state) benchmark::DoNotOptimize(PrefsStore::GetInt("Offroadlevels4", 0));
}
BENCHMARK(BM_GetIntAbsent);

void BM_SetInt(benchmark::State& state) {
  FacadeFixture f;
  int v = 0;
  for (auto _ : state) PrefsStore::SetInt("totalcash", ++v);
}
BENCHMARK(BM_SetInt);

void BM_GetString(benchmark::State& state) {
  FacadeFixture f;
  for (auto _ : state) benchmark::DoNotOptimize(PrefsStore::GetString("SavedName"));
}
BENCHMARK(BM_GetString);

void BM_HasKey(benchmark::State& state) {
  FacadeFixture f;
  for (auto _ : state) benchmark::DoNotOptimize(PrefsStore::HasKey("FirstTimeLaunch"));
}
BENCHMARK(BM_HasKey);

}  // namespace
