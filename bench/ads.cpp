// Costs of the advert path: one paid impression reported to analytics and attribution (two JSON
// lines appended and flushed), and a full load-show-close cycle of an interstitial on the
// simulated network, frames included.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/AdsSdk.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/ads/SimulatedAdNetwork.h"
#include "runtime/analytics/AnalyticsSinks.h"
#include "services/AdImpressionReport.h"

namespace truck {
namespace {

void BM_ImpressionReport(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const auto dir = std::filesystem::temp_directory_path() / "truck-bench-ads";
  std::filesystem::create_directories(dir);
  // Both paths are set before the sinks are added to the runtime, and point into the scratch
  // directory that is removed at the end.
  Settings::Set("analytics.file", (dir / "analytics.jsonl").string());
  Settings::Set("attribution.file", (dir / "attribution.jsonl").string());
  {
    // The inner block destroys the runtime, and the sinks with it, before the settings are cleared
    // and the directory is deleted.
    Runtime rt;
    rt.AddSystem<analytics::AnalyticsSinks>(rt);
    AdsSdk::AdValue value{2500, "USD", 3};
    for (auto _ : state)
      benchmark::DoNotOptimize(ReportAdImpression(
          &value, AdImpressionFormat::Rewarded,
          {"ca-app-pub-3940256099942544/5224354917", false, "app"}));
  }
  Settings::ClearAll();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImpressionReport);

void BM_InterstitialCycle(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  Runtime rt;
  ads::NetworkProfile p;
  // Every format gets the same short times; with the minimum and maximum latency equal at 0.05
  // there is no range left to vary between cycles.
  for (auto& f : p.formats) {
    f.latencyMin = f.latencyMax = 0.05;
    f.displaySeconds = 0.05;
  }
  auto& net = rt.AddSystem<ads::SimulatedAdNetwork>(rt, p);
  rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
  rt.LoadNow("S");
  for (auto _ : state) {
    // A new flag for each cycle, captured by reference: the frame loop below does not end until
    // the close handler sets it, so it is still alive when the handler writes to it.
    bool closed = false;
    AdsSdk::InterstitialAd::Load(
        "ca-app-pub-3940256099942544/1033173712", {},
        [&](std::shared_ptr<AdsSdk::InterstitialAd> ad, const AdsSdk::AdError*) {
          // Subscribed before Show, so the close event cannot come before its handler is in place.
          ad->OnAdFullScreenContentClosed.Subscribe([&] { closed = true; });
          ad->Show();
        });
    while (!closed) rt.Frame();
  }
  benchmark::DoNotOptimize(net.LoadsStarted(ads::Format::Interstitial));
}
BENCHMARK(BM_InterstitialCycle);

}  // namespace
}  // namespace truck
