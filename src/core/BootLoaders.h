#pragma once
// Simpler boot loaders; each can stand in the boot scene in place of AdsRemoteCheck and loads
// the next scene on its own timer.
#include "platform/Component.h"
#include "platform/RemoteConfig.h"

namespace truck {

// Dependency check, one in-app default, fetch and activate, then "Splash" after 4 s whatever
// the outcome.
class FirebaseRemoteConfigInit : public Component {
 public:
  void Awake() override;

 private:
  void OnFetched(const Task<>& fetch);
  void LoadSplashSoon();
  Sequence LoadSplashAfter(double seconds);
};

// Loads the scene at build position 1 after 3 s.
class loadScene : public Component {
 public:
  void Awake() override;

 private:
  Sequence LoadNext();
};

// Loads the scene at build position 1 at once.
class SceneLoad : public Component {
 public:
  void Awake() override;
};

}  // namespace truck
