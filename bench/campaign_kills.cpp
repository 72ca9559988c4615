// Durability: the campaign killed with SIGKILL at random moments and started again on the same
// data directory, 100 times (a finished campaign starts over on a fresh install). After each kill
// the store is read back and set against what the killed run had announced: `levels_lost` counts
// levels whose complete panel showed but which the store does not hold, `coins_lost` the coins of
// the last announced balance missing from it, `damaged` stores that could not be read, and
// `went_back` restarts whose stored progress was behind the previous kill's. Run alone:
//   truck_bench --benchmark_filter=CampaignKills
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "app/Campaign.h"
#include "core/ProgressKeys.h"
#include "platform/Log.h"
#include "runtime/DataDir.h"
#include "runtime/Runtime.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

constexpr int kKillMinMs = 50;    // ms after the start, at the earliest
constexpr int kKillMaxMs = 4000;  // at the latest

[[noreturn]] void PlayInChild(const std::filesystem::path& dir, int out) {
  dup2(out, STDOUT_FILENO);
  Log::SetStderrLevel(LogLevel::Off);
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  if (!StartCampaignGame(rt, dir)) _exit(3);
  Campaign campaign(rt, {1, "", true, {}});
  const bool all = campaign.Play() && campaign.levelsCompleted() == 10;
  rt.Shutdown();
  std::fflush(stdout);
  _exit(all ? 0 : 1);
}

struct Stored {
  bool readable = true;
  int levels = 0;  // completed, both modes
  int balance = 0;
};

Stored ReadStore(const std::filesystem::path& dir) {
  Stored s;
  std::vector<SqlitePrefs::Entry> entries;
  std::string error;
  if (!std::filesystem::exists(dir / "prefs.sqlite")) return s;
  if (!SqlitePrefs::ReadFile(dir / "prefs.sqlite", entries, error)) {
    s.readable = false;
    return s;
  }
  for (const auto& e : entries) {
    if (e.isString) continue;
    if (e.key == keys::TotalCash) s.balance = e.number;
    for (int k = 0; k < 5; ++k)
      if ((e.key == keys::CityLevel(k) || e.key == keys::OffroadLevel(k)) && e.number == 1) ++s.levels;
  }
  return s;
}

void BM_CampaignKills(benchmark::State& state) {
  const int kills = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-campaign-kills";
  std::mt19937 rng(2026);
  long long levelsLost = 0, coinsLost = 0, damaged = 0, wentBack = 0, finished = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    int done = 0, before = 0;
    while (done < kills) {
      int pipefd[2];
      if (pipe(pipefd) != 0) return state.SkipWithError("no pipe");
      const pid_t pid = fork();
      if (pid == 0) {
        close(pipefd[0]);
        PlayInChild(dir, pipefd[1]);
      }
      close(pipefd[1]);
      const int ms = std::uniform_int_distribution<int>(kKillMinMs, kKillMaxMs)(rng);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      const bool killed = ::kill(pid, SIGKILL) == 0;
      int status = 0;
      waitpid(pid, &status, 0);
      // What the run had announced: its completed levels and the balance at the last one.
      std::string text;
      char buf[4096];
      for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
      close(pipefd[0]);
      int announced = 0, balance = -1;
      for (std::size_t at = 0; (at = text.find("level ", at)) != std::string::npos; ++at) {
        const std::size_t b = text.find("balance ", at);
        const std::size_t end = text.find('\n', at);
        if (b == std::string::npos || end == std::string::npos || b > end) continue;
        ++announced;
        balance = std::stoi(text.substr(b + 8, end - b - 8));
      }
      // A child that could not start (run after other benchmarks in one process, whose state a
      // fork inherits) would count as killed with nothing lost.
      if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return state.SkipWithError("the game did not start; run alone");
      const bool exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!killed || exitedNormally) {
        ++finished;
        std::filesystem::remove_all(dir);
        before = 0;
        continue;
      }
      ++done;
      const Stored s = ReadStore(dir);
      if (!s.readable) {
        ++damaged;
        continue;
      }
      if (s.levels < before) ++wentBack;
      const int reached = before + announced;
      if (s.levels < reached) levelsLost += reached - s.levels;
      if (balance >= 0 && s.balance < balance) coinsLost += balance - s.balance;
      before = s.levels;
    }
  }
  std::filesystem::remove_all(dir);
  state.counters["kills"] = kills;
  state.counters["levels_lost"] = static_cast<double>(levelsLost);
  state.counters["coins_lost"] = static_cast<double>(coinsLost);
  state.counters["damaged"] = static_cast<double>(damaged);
  state.counters["went_back"] = static_cast<double>(wentBack);
  state.counters["finished_runs"] = static_cast<double>(finished);
}
BENCHMARK(BM_CampaignKills)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace truck
