/*
 * Supplies advert tests with a predictable network, a scene and analytics output they can read
 * back. The constructor prepares a private directory and points the sinks' settings at it. Start()
 * then adds the network and the sinks before loading the scene, so both exist when the components
 * wake. Tests advance time with RunFor() and inspect the log or the JSON lines written to the
 * directory, which the destructor removes.
 */
#pragma once
// A headless runtime with the simulated advert network and the analytics sinks, and a scene with
// the facade and its advert manager built in code.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <string>
#include <vector>

#include "TestRuntime.h"
#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "runtime/Settings.h"
#include "runtime/ads/SimulatedAdNetwork.h"
#include "runtime/analytics/AnalyticsSinks.h"
#include "services/AdsRegistryFacts.h"
#include "services/FirebaseRemoteConfigHandler.h"

namespace truck::testing {

// Quick, fully predictable network: every load fills after 0.2 s, adverts stay up 1 s.
inline ads::NetworkProfile QuickProfile() {
  ads::NetworkProfile p;
  p.seed = 7;
  ads::FormatProfile f;
  f.fillRate = 1;
  f.latencyMin = f.latencyMax = 0.2;
  // Equal bounds make the revenue of each impression a constant 2.0, so tests can expect exact
  // amounts.
  f.ecpmMin = f.ecpmMax = 2.0;
  f.displaySeconds = 1.0;
  f.watchedToEnd = 1.0;
  // Copies the one profile to all formats; a test that needs a different format changes its entry
  // before Start().
  p.formats.fill(f);
  p.initSeconds = 0.1;
  p.consent.latency = 0.1;
  p.consent.required = false;
  return p;
}

inline _bannerAd BannerSlot(std::string unit, AdsSdk::AdPosition pos = AdsSdk::AdPosition::Bottom,
                           BannerAdSize size = BannerAdSize::Banner) {
  _bannerAd b;
  b.ANDROID = std::move(unit);
  b._AdPosition = pos;
  b.adSize = size;
  return b;
}

class AdsTest : public RuntimeTest {
 protected:
  AdsTest() {
    // The process id and test name keep test processes running in parallel out of each other's
    // files. The test name is available here because GoogleTest constructs the fixture while that
    // test is current.
    dir_ = std::filesystem::temp_directory_path() /
           ("truck-ads-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Set in the constructor so that the paths are in place before Start() adds the sinks.
    Settings::Set("analytics.file", (dir_ / "analytics.jsonl").string());
    Settings::Set("attribution.file", (dir_ / "attribution.jsonl").string());
    AdmobManager::DictUpdated = false;
    AdsRegistryFacts::Install({});
    // These events are static, so handlers from an earlier test would otherwise still be called.
    FirebaseRemoteConfigHandler::RemoteConfigUpdated.Clear();
    FirebaseRemoteConfigHandler::RemoteConfigureFailed.Clear();
  }
  ~AdsTest() override {
    Settings::ClearAll();
    // The error_code overload reports failure without throwing, which matters in a destructor,
    // where an escaping exception would end the process.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Installs the network and builds the scene; `configure` sets scene data before creation.
  void Start(ads::NetworkProfile profile,
             std::function<void(AdsController&, AdmobManager&)> configure = {}) {
    net = &runtime.AddSystem<ads::SimulatedAdNetwork>(runtime, std::move(profile));
    sinks = &runtime.AddSystem<analytics::AnalyticsSinks>(runtime);
    LoadBuilt("Ads", [&] {
      auto root = GameObject::Create("Ads");
      auto& facade = root->AddComponent<AdsController>();
      facade.DebugMode = true;
      // The manager sits on a child object here, which is why it is looked up by the path
      // "Ads/AdmobManager" after loading.
      auto mo = GameObject::Create("AdmobManager", root.get());
      auto& m = mo->AddComponent<AdmobManager>();
      facade._admobManager = Ref<AdmobManager>(
          std::static_pointer_cast<AdmobManager>(m.shared_from_this()));
      m._BannerAdUnit = {BannerSlot("b0", AdsSdk::AdPosition::Top),
                         BannerSlot("b1", AdsSdk::AdPosition::Bottom, BannerAdSize::MediumRectangle),
                         BannerSlot("b2", AdsSdk::AdPosition::TopLeft)};
      m._InterstitialAdUnit = {{"i0", ""}};
      m._RewardedAdUnit = {{"r0", ""}};
      m._RewardedInterstitalAdUnit = {{"ri0", ""}};
      m._AppOpenAdUnit = {{"a0", ""}};
      // Applied after the standard units, so a test can replace or clear any of them.
      if (configure) configure(facade, m);
    });
    manager = runtime.FindAny("Ads/AdmobManager")->GetComponent<AdmobManager>();
  }

  // Turns a duration into the absolute time that RunUntilTime expects.
  void RunFor(double seconds) { RunUntilTime(runtime.time().time + seconds); }
  bool Logged(const std::string& line) { return Log::Contains(line); }
  std::string AdmobLine(const std::string& text) { return "###ADMOB### " + text + " ###ADMOB###"; }

  // Parses one JSON object per line and keeps the key order. A missing file gives an empty list,
  // while a malformed line throws and fails the test.
  static std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& p) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  std::vector<nlohmann::ordered_json> AnalyticsLines() { return ReadLines(dir_ / "analytics.jsonl"); }
  std::vector<nlohmann::ordered_json> AttributionLines() { return ReadLines(dir_ / "attribution.jsonl"); }
  std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. An existing file is overwritten.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  // Returns the text unparsed, blank lines included, for checks on the exact output.
  std::vector<std::string> RawAnalyticsLines() {
    std::vector<std::string> out;
    std::ifstream in(dir_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // These three pointers are null until Start() and do not own what they point to.
  ads::SimulatedAdNetwork* net = nullptr;
  analytics::AnalyticsSinks* sinks = nullptr;
  AdmobManager* manager = nullptr;

 private:
  std::filesystem::path dir_;
};

}  // namespace truck::testing
