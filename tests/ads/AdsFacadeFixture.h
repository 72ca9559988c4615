/*
 * Gives each test a scene whose facade, manager and overlay are wired together, with a network
 * that behaves the same on each run. The constructor resets shared state and fills in a profile; a
 * test may then change the profile or set customise, and Build() uses both. The accessors go
 * through the facade's singleton and the network pointer, so they are valid only after Build().
 */
#pragma once
// The facade with its manager and overlay objects in a scene built in code, on the simulated
// advert network with short latencies. Formats can be left unfilled to test the empty paths.
#include <gtest/gtest.h>

#include <string>

#include "TestRuntime.h"
#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "runtime/Settings.h"
#include "runtime/ads/SimulatedAdNetwork.h"
#include "services/AdsRegistryFacts.h"

namespace truck::testing {

class AdsFacadeTest : public RuntimeTest {
 protected:
  AdsFacadeTest() {
    // These stores and flags are process-wide, so values left by an earlier test would otherwise
    // reach this one.
    Settings::ClearAll();
    AdsRemoteCheck::ResetToDefaults();
    AdsRegistryFacts::Install({});
    AdmobManager::DictUpdated = false;
    for (auto& f : profile.formats) {
      // Equal bounds remove the randomness from load times.
      f.latencyMin = f.latencyMax = 0.1;
      f.showFailureRate = 0;
      f.watchedToEnd = 1;
      f.displaySeconds = 2;
    }
    profile.consent.required = false;
    profile.consent.latency = 0.05;
    profile.initSeconds = 0.05;
  }
  ~AdsFacadeTest() override {
    AdsRemoteCheck::ResetToDefaults();
    AdsRegistryFacts::Install({});
  }

  // The enum value is the index into the profile's formats. Call it before Build(), which passes
  // the profile to the network.
  void Unfilled(ads::Format f) { profile.formats[static_cast<int>(f)].fillRate = 0; }

  // Builds the scene and runs until the manager's first loads have had their chance (they are
  // spaced 2 s of real time apart).
  void Build(int bannerSlots = 3) {
    // The network is added before the scene loads, so it is present when the manager starts.
    network = &runtime.AddSystem<ads::SimulatedAdNetwork>(runtime, profile);
    LoadBuilt("Ads", [this, bannerSlots] {
      auto root = GameObject::Create("Ads");
      auto& m = root->AddComponent<AdmobManager>();
      // Own units, not the published test units, which always fill.
      for (int i = 0; i < bannerSlots; ++i) {
        _bannerAd b;
        b.ANDROID = "sim-banner-" + std::to_string(i);
        m._BannerAdUnit.push_back(b);
      }
      m._InterstitialAdUnit.push_back({"sim-interstitial", ""});
      m._RewardedAdUnit.push_back({"sim-rewarded", ""});
      m._RewardedInterstitalAdUnit.push_back({"sim-rewarded-interstitial", ""});
      auto& f = root->AddComponent<AdsController>();
      f.DebugMode = true;
      f.TestMode = false;
      f._admobManager = Ref<AdmobManager>(std::static_pointer_cast<AdmobManager>(m.shared_from_this()));
      f.adPriority = {AdNetwork::AdMob};
      auto child = [&](const std::string& name, GameObject* parent, bool active) {
        auto o = GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
      };
      _loadingAdStuff& s = f._LoadingAdStuff;
      f.AdnotAvailable = child("AdNotAvailable", root.get(), false);
      s.BlackBackgroundImageForBanners = child("BannerBackdrop", root.get(), false);
      // Starts active on purpose: the facade itself has to close it at start-up.
      auto panel = child("TimerPanel", root.get(), true);
      s._Timer_Panel = panel;
      s._FullScreenBackGround = child("FullScreenBackGround", panel.get(), false);
      auto integer = child("Integer", panel.get(), true);
      s.LoadingType_Integer = integer;
      auto countdown = child("Countdown", integer.get(), true);
      auto& text = countdown->AddComponent<Text>();
      s._CountdownDisplay = Ref<Text>(std::static_pointer_cast<Text>(text.shared_from_this()));
      auto bar = child("Bar", panel.get(), false);
      s.LoadingType_Bar = bar;
      auto slider = child("LoadingBar", bar.get(), true);
      auto& sl = slider->AddComponent<Slider>();
      s.Loading_Bar = Ref<Slider>(std::static_pointer_cast<Slider>(sl.shared_from_this()));
      // Runs last, so a test's values override those above, yet early enough for the facade to
      // capture them as its defaults.
      if (customise) customise(f, m);
    });
    // Three full-screen formats at 2 s spacing need at most 6 s; consent, start-up and load
    // latency add 0.2 s, so 6.5 s leaves a margin.
    RunRealSeconds(6.5);
  }

  AdsController& facade() { return *AdsController::Instance; }
  AdmobManager& manager() { return *facade()._admobManager; }
  _loadingAdStuff& overlay() { return facade()._LoadingAdStuff; }
  const std::string& display() { return overlay()._CountdownDisplay->text; }

  void RunRealSeconds(double s) {
    const double end = Time::realtimeSinceStartup() + s;
    // The small tolerance avoids an extra frame from rounding, and the frame cap stops a stalled
    // clock from hanging the test.
    for (int i = 0; i < 100000 && Time::realtimeSinceStartup() + 1e-9 < end; ++i) runtime.Frame();
  }
  // Reduces the shown advert to its format so that tests can compare it directly; empty means
  // nothing is on screen.
  std::optional<ads::Format> OnScreen() {
    auto shown = network->OnScreen();
    return shown ? std::optional(shown->format) : std::nullopt;
  }

  ads::NetworkProfile profile;
  // Not owned: it points at the system held by the runtime and is null until Build().
  ads::SimulatedAdNetwork* network = nullptr;
  std::function<void(AdsController&, AdmobManager&)> customise;
};

}  // namespace truck::testing
