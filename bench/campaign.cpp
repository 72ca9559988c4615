// The whole campaign headless, from a fresh install at build position 0 to the tenth level's
// complete panel, on one thread. `realtime_x` is game clock time over wall time (the target is
// 500), `peak_MB` the process's peak resident memory afterwards (the target is 150),
// `slowest_level` the level (1-5 city, 6-10 offroad) that took the most wall time and
// `slowest_x` its own speed. Run alone for a clean peak: --benchmark_filter=Campaign
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/Campaign.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {

void BM_CampaignWholeGame(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-campaign";
  double played = 0, wall = 0;
  int slowest = 0;
  double slowestWall = 0, slowestGame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
    if (!StartCampaignGame(rt, dir)) {
      state.SkipWithError("the game did not start");
      return;
    }
    Campaign campaign(rt, {1, "", false, {}});
    state.ResumeTiming();
    const bool played10 = campaign.Play() && campaign.levelsCompleted() == 10;
    state.PauseTiming();
    if (!played10) {
      state.SkipWithError(("the campaign stopped: " + campaign.stuck()).c_str());
      return;
    }
    played += rt.clock().Seconds();
    int i = 0;
    for (const auto& l : campaign.levels()) {
      ++i;
      wall += l.wallSeconds;
      if (l.wallSeconds > slowestWall) {
        slowestWall = l.wallSeconds;
        slowestGame = l.gameSeconds;
        slowest = i;
      }
    }
    rt.Shutdown();
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["game_s"] = played / static_cast<double>(state.iterations());
  state.counters["realtime_x"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["slowest_level"] = slowest;
  state.counters["slowest_x"] = slowestWall > 0 ? slowestGame / slowestWall : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CampaignWholeGame)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace truck
