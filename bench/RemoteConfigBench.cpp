// Costs of the boot-time remote-config work: reading the server template, and the switch update
// with its summary log.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "ads/AdsRemoteCheck.h"
#include "platform/Log.h"
#include "platform/RemoteConfig.h"
#include "runtime/Runtime.h"
#include "runtime/remoteconfig/RemoteConfigService.h"
#include "runtime/remoteconfig/Template.h"

namespace truck {
namespace {

// Goes through a string stream to take the file whole, line ends included; a file that does not
// open gives an empty string, not an error.
std::string BundledText() {
  std::ifstream in(BundledTemplatePath());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_ParseBundledTemplate(benchmark::State& state) {
  // Read once ahead of the loop, so disk time stays out of the parse figure.
  const std::string text = BundledText();
  for (auto _ : state) {
    // A new result and error string each pass, so no parse starts from what the last one left;
    // building and freeing them is timed too.
    remoteconfig::ParsedTemplate t;
    std::string error;
    benchmark::DoNotOptimize(remoteconfig::ParseTemplate(text, t, error));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseBundledTemplate);

void BM_FetchAndActivateBundledTemplate(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  Runtime rt;
  rt.AddSystem<RemoteConfigService>(rt, RemoteConfigOptions{});
  rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
  rt.LoadNow("S");
  for (auto _ : state) {
    // The frame between fetch and activation is part of the measured cost, which is why the scene
    // holds a single object.
    RemoteConfig::FetchAsync(0);
    rt.Frame();
    benchmark::DoNotOptimize(RemoteConfig::ActivateAsync());
  }
}
BENCHMARK(BM_FetchAndActivateBundledTemplate);

void BM_SwitchUpdate(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  Runtime rt;
  rt.AddSystem<RemoteConfigService>(rt, RemoteConfigOptions{});
  rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
  rt.LoadNow("S");
  // Fetched and activated once before timing starts, so the loop measures only the update and the
  // clearing of its log.
  RemoteConfig::FetchAsync(0);
  rt.Frame();
  RemoteConfig::ActivateAsync();
  for (auto _ : state) {
    AdsRemoteCheck::UpdateSwitchesFromRemoteConfig();
    // Emptied every pass, so captured lines do not pile up with the iteration count.
    Log::ClearCapture();
  }
  // The switches are reached through static calls and not through rt, so they are put back for
  // whatever benchmark runs next in this process.
  AdsRemoteCheck::ResetToDefaults();
}
BENCHMARK(BM_SwitchUpdate);

}  // namespace
}  // namespace truck
