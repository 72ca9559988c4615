/*
 * Boot components that each end in a scene load. FirebaseRemoteConfigInit runs as a chain of
 * main-thread continuations: the dependency check leads to the fetch, the fetch to OnFetched, and
 * both failure paths join the success path in LoadSplashSoon. The other two load build position 1,
 * one from a timed sequence and one directly in Awake.
 */
#include "core/BootLoaders.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Scenes.h"

namespace truck {

// ------------------------------------------------------------------ FirebaseRemoteConfigInit

namespace {
// Continuations may arrive after the loader's scene is gone; they then do nothing.
template <class T>
Ref<T> SelfRef(T& self) {
  // shared_from_this gives a pointer to the base type, hence the cast; the component must already
  // be owned by a shared_ptr.
  return Ref<T>(std::static_pointer_cast<T>(self.shared_from_this()));
}
}  // namespace

void FirebaseRemoteConfigInit::Awake() {
  Ref<FirebaseRemoteConfigInit> self = SelfRef(*this);
  App::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([self](Task<DependencyStatus> t) {
    FirebaseRemoteConfigInit* loader = self.get();
    if (!loader) return;
    const DependencyStatus status =
        t.IsCompletedSuccessfully() ? t.Result() : DependencyStatus::UnavailableOther;
    if (status != DependencyStatus::Available) {
      Log::Error("Could not resolve all Firebase dependencies: " +
                 std::string(DependencyStatusName(status)));
      loader->LoadSplashSoon();
      return;
    }
    Log::Info("Firebase dependencies available.");
    RemoteConfig::SetDefaultsAsync({{"test_key", std::string("default_value")}});
    RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([self](Task<> fetch) {
      // The loader is looked up again, as its scene may have gone during the fetch.
      if (FirebaseRemoteConfigInit* l = self.get()) l->OnFetched(fetch);
    });
  });
}

void FirebaseRemoteConfigInit::OnFetched(const Task<>& fetch) {
  if (!fetch.IsCompletedSuccessfully()) {
    Log::Warning("Remote Config fetch failed. Loading Splash anyway.");
    LoadSplashSoon();
    return;
  }
  RemoteConfig::ActivateAsync();
  Log::Info("Remote Config fetched and activated!");
  // The timer starts without waiting for the activation to finish.
  LoadSplashSoon();
}

void FirebaseRemoteConfigInit::LoadSplashSoon() { StartSequence(LoadSplashAfter(4.0)); }

Sequence FirebaseRemoteConfigInit::LoadSplashAfter(double seconds) {
  // The wait counts from the end of the check or fetch, not from Awake.
  co_await Wait(seconds);
  SceneManager::LoadScene("Splash");
}

// ------------------------------------------------------------------ loadScene, SceneLoad

void loadScene::Awake() { StartSequence(LoadNext()); }

Sequence loadScene::LoadNext() {
  co_await Wait(3.0);
  SceneManager::LoadScene(1);
}

void SceneLoad::Awake() { SceneManager::LoadScene(1); }

TRUCK_REGISTER_COMPONENT(FirebaseRemoteConfigInit, [](auto&) {});
TRUCK_REGISTER_COMPONENT(loadScene, [](auto&) {});
TRUCK_REGISTER_COMPONENT(SceneLoad, [](auto&) {});

}  // namespace truck
