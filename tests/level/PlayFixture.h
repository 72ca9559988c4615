#pragma once
// A shipped play scene in a headless runtime, optionally with the ads facade on the simulated
// network (adverts stay on screen until the test closes them), stand-ins for the scenes a flow
// loads next, and a record of every scene load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "ShippedScene.h"
#include "ads/AdsFacadeFixture.h"
#include "ads/AdsRemoteCheck.h"
#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"
#include "runtime/SceneLoader.h"

namespace truck::testing {

// The names of the scenes loaded, in order.
struct SceneLoadLog : RuntimeSystem {
  std::vector<std::string> loads;
  void OnSceneLoaded(const std::string& name) override { loads.push_back(name); }
};

class PlayTest : public AdsFacadeTest {
 protected:
  PlayTest() {
    MainMenu::levelno = MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
    runtime.scenes().AddBuilt("MainMenu", [] { GameObject::Create("MenuStandIn"); });
    log = &runtime.AddSystem<SceneLoadLog>();
  }
  ~PlayTest() override {
    MainMenu::levelno = MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
  }

  static const char* SceneOf(PlayMode mode) {
    return mode == PlayMode::City ? "GamePlay" : "OffRoadGamePlay";
  }
  static int& LevelNumber(PlayMode mode) {
    return mode == PlayMode::City ? MainMenu::levelno : MainMenu::OffroadLevelno;
  }
  // Starts `level` of `mode` online, with the facade unless `facade` is false (the facade, once
  // built, stays for the test). A failure says why the shipped scene did not load: callers
  // ASSERT_TRUE it.
  ::testing::AssertionResult Start(PlayMode mode, int level, bool facade = true) {
    mode_ = mode;
    if (facade && !network) {
      Build();
      network->SetInteractive(true);
    }
    AdsRemoteCheck::isRemoteConfigReady = true;
    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    LevelNumber(mode) = level;
    if (::testing::AssertionResult loaded = LoadShippedScene(runtime, SceneOf(mode)); !loaded)
      return loaded;
    // A flow that leaves the level loads a stand-in: the log tells which scene it asked for,
    // and the test need not build the whole world again.
    for (const char* name : {"GamePlay", "OffRoadGamePlay"})
      runtime.scenes().AddBuilt(name, [] { GameObject::Create("PlayStandIn"); });
    started = runtime.time().time;
    log->loads.clear();
    runtime.Frame();
    return ::testing::AssertionSuccess();
  }

  GameObject& Obj(const std::string& path) {
    GameObject* o = runtime.FindAny(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  // A player's tap: true when it reached the button.
  bool Tap(const std::string& path) { return Obj(path).GetComponent<Button>()->Press(); }
  bool Interactable(const std::string& path) {
    return Obj(path).GetComponent<Button>()->interactable;
  }
  // Calls an operation of the level controller as a bound button would.
  void Call(const std::string& op) {
    Component* c = mode_ == PlayMode::City
                       ? static_cast<Component*>(GamePlay::gamePlayInstance.get())
                       : OffroadGameplay::instance.get();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->CallOperation(op));
  }
  // Runs `s` seconds of game time (at a time scale of 1 also of the clock).
  void Run(double s) { RunUntilTime(runtime.time().time + s); }
  // Runs until `t` s of game time since the level loaded.
  void RunTo(double t) { RunUntilTime(started + t); }

  GamePlay& city() { return *GamePlay::gamePlayInstance; }
  OffroadGameplay& offroad() { return *OffroadGameplay::instance; }

  bool AdvertUp() { return network && network->OnScreen().has_value(); }
  void CloseAdvert() {
    for (int i = 0; i < 1000 && network->OnScreen() && !network->OnScreen()->closeAvailable; ++i)
      runtime.Frame();
    ASSERT_TRUE(network->CloseShownAd());
    Run(0.2);
  }
  // Loads an interstitial into slot 0 so that a gate that passes has something to show.
  void LoadInterstitial() {
    manager().RequestAndLoadInterstitialAd(0);
    Run(0.3);
  }

  PlayMode mode_ = PlayMode::City;
  double started = 0;  // game time at the load of the level
  SceneLoadLog* log = nullptr;
};

}  // namespace truck::testing
