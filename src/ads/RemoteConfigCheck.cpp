/*
 * Chains asynchronous steps through main-thread continuations, each one starting the next only
 * once it has succeeded. A failed dependency check or fetch cuts the chain short but still ends in
 * the status line. The outcome lives in the static switches of AdsRemoteCheck, and the component
 * itself keeps no state. Continuations reach the component through a Ref and leave it alone when
 * it is gone.
 */
#include "ads/RemoteConfigCheck.h"

#include "ads/AdsRemoteCheck.h"
#include "platform/Log.h"
#include "platform/RemoteConfig.h"

namespace truck {
namespace {
const char* B(bool v) { return v ? "True" : "False"; }

Ref<RemoteConfigCheck> RefOf(RemoteConfigCheck& c) {
  return Ref<RemoteConfigCheck>(std::static_pointer_cast<RemoteConfigCheck>(c.shared_from_this()));
}
}  // namespace

void RemoteConfigCheck::Start() { InitializeFirebase(); }

void RemoteConfigCheck::InitializeFirebase() {
  App::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([w = RefOf(*this)](Task<DependencyStatus> t) {
    RemoteConfigCheck* c = w.get();
    if (!c) return;
    // Result() is read only from a task that succeeded; a failed check counts as UnavailableOther
    // and so takes the error branch below.
    const DependencyStatus status = t.IsCompletedSuccessfully() ? t.Result() : DependencyStatus::UnavailableOther;
    if (status != DependencyStatus::Available) {
      Log::Error("❌ Could not resolve all Firebase dependencies: " + std::string(DependencyStatusName(status)));
      // The built-in switch defaults hold for the run.
      AdsRemoteCheck::isRemoteConfigReady = true;
      c->Report();
      return;
    }
    Log::Info("✅ Firebase initialized successfully.");
    c->FetchRemoteConfig();
  });
}

void RemoteConfigCheck::FetchRemoteConfig() {
  Log::Info("⏳ Fetching Remote Config...");
  RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([w = RefOf(*this)](Task<> fetch) {
    if (auto* c = w.get()) c->FetchComplete(fetch);
  });
}

void RemoteConfigCheck::FetchComplete(const Task<>& fetch) {
  if (fetch.IsCompletedSuccessfully()) {
    RemoteConfig::ActivateAsync().ContinueWithOnMainThread([w = RefOf(*this)](Task<bool>) {
      // The switches are static, so they are updated even when the component is gone by now; only
      // the report needs it. The activation's bool is not consulted.
      AdsRemoteCheck::UpdateSwitchesFromRemoteConfig();
      if (auto* c = w.get()) c->Report();
    });
    return;
  }
  Log::Error("❌ Remote Config fetch failed: " + fetch.Exception());
  Report();
}

void RemoteConfigCheck::Report() {
  Log::Info(std::string("[RemoteConfigCheck] isRemoteConfigReady=") + B(AdsRemoteCheck::isRemoteConfigReady) +
            ", configFetchedSuccessfully=" + B(AdsRemoteCheck::configFetchedSuccessfully) +
            ", CanShowAds=" + B(AdsRemoteCheck::CanShowAds()));
}

TRUCK_REGISTER_COMPONENT(RemoteConfigCheck, [](auto& c) {
  c.Op("InitializeFirebase", &RemoteConfigCheck::InitializeFirebase);
  c.Op("FetchRemoteConfig", &RemoteConfigCheck::FetchRemoteConfig);
});

}  // namespace truck
