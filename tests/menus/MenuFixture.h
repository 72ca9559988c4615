#pragma once
// The shipped "MainMenu" scene in a headless runtime, with the ads facade on the simulated
// network (adverts stay on screen until the test closes them) and stand-ins for the play scenes.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsFacadeFixture.h"
#include "ads/AdsRemoteCheck.h"
#include "menus/LevelsManager.h"
#include "menus/MainMenu.h"
#include "menus/MenuScenePaths.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"
#include "platform/Scenes.h"
#include "runtime/SceneLoader.h"

namespace truck::testing {

class MenuTest : public AdsFacadeTest {
 protected:
  MenuTest() {
    MainMenu::levelno = MainMenu::OffroadLevelno = 0;
    runtime.scenes().Add("MainMenu", SceneFilePreparation(std::string(TRUCK_SOURCE_DIR) +
                                                          "/content/scenes/MainMenu.json"));
    runtime.scenes().AddBuilt("GamePlay", [] { GameObject::Create("CityLevel"); });
    runtime.scenes().AddBuilt("OffRoadGamePlay", [] { GameObject::Create("OffroadLevel"); });
  }

  // Starts the facade (unless `facade` is false), trusts the switches and opens the menu.
  void Open(bool facade = true) {
    if (facade) {
      Build();
      network->SetInteractive(true);
    }
    AdsRemoteCheck::isRemoteConfigReady = true;
    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(runtime.LoadNow("MainMenu"));
    runtime.Frame();
  }
  void Reopen() {
    ASSERT_TRUE(runtime.LoadNow("MainMenu"));
    runtime.Frame();
  }

  GameObject& Obj(const std::string& path) {
    GameObject* o = GameObject::FindInList(runtime.roots(), path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  bool Interactable(const std::string& path) { return Obj(path).GetComponent<Button>()->interactable; }
  // A player's tap: true when it reached the button.
  bool Tap(const std::string& path) { return Obj(path).GetComponent<Button>()->Press(); }
  std::string TextOf(const std::string& path) { return Obj(path).GetComponent<Text>()->text; }

  MainMenu& menu() { return *MainMenu::instance; }
  LevelsManager& levels() { return *Obj("MainMenu").GetComponent<LevelsManager>(); }

  // Runs frames for `s` seconds of the clock (adverts on screen may hold game time).
  void Run(double s) { RunRealSeconds(s); }
  bool AdvertUp() { return network->OnScreen().has_value(); }
  // Watches the advert on screen to its end, then closes it (a rewarded one pays out).
  void CloseAdvert() {
    for (int i = 0; i < 1000 && network->OnScreen() && !network->OnScreen()->closeAvailable; ++i)
      runtime.Frame();
    ASSERT_TRUE(network->CloseShownAd());
    Run(0.2);  // the advert's events arrive on the following frames
  }

  // The lock of the second city level (lock position 0).
  static std::string CityLock1() { return menuscene::LockOf(menuscene::CityLevelButton(2)); }
};

}  // namespace truck::testing
