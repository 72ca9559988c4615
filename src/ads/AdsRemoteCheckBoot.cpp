// The boot flow of AdsRemoteCheck: logo, dependency check, fetch, switch update, the connection
// probe and the move to "Splash".
#include <memory>
#include <string>

#include "ads/AdsRemoteCheck.h"
#include "platform/AdsSdk.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RemoteConfig.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"

namespace truck {
namespace {
// Continuations outlive nothing: they find the boot object through a handle and stop when it
// is gone.
Ref<AdsRemoteCheck> RefOf(AdsRemoteCheck& c) {
  return Ref<AdsRemoteCheck>(std::static_pointer_cast<AdsRemoteCheck>(c.shared_from_this()));
}
}  // namespace

void AdsRemoteCheck::Awake() {
  // A second boot object (a reloaded boot scene) gives way to the first.
  if (!KeepFirstInstance(*this, instance_, false)) return;
  bootSceneIndex_ = SceneManager::ActiveSceneBuildIndex();
  InitializeFirebase();
  StartPeriodicConnectionChecks();
  MarkPersistent(gameObject());
  StartSequence(loadingAds());
}

void AdsRemoteCheck::OnDestroy() {
  if (instance_.get() == this) instance_.Reset();
}

Sequence AdsRemoteCheck::loadingAds() {
  co_await Wait(1.5);
  Logo->SetActive(true);
  co_await Wait(0.5);
  particles->SetActive(false);
  co_await Wait(4.0);
  BlackPanel->SetActive(true);
}

void AdsRemoteCheck::InitializeFirebase() {
  App::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
      [self = RefOf(*this)](Task<DependencyStatus> t) {
        AdsRemoteCheck* boot = self.get();
        if (!boot) return;
        const DependencyStatus status =
            t.IsCompletedSuccessfully() ? t.Result() : DependencyStatus::UnavailableOther;
        if (status != DependencyStatus::Available) {
          Log::Error("❌ Could not resolve all Firebase dependencies: " +
                     std::string(DependencyStatusName(status)));
          // The built-in switch defaults hold for the run.
          isRemoteConfigReady = true;
          boot->LoadSplashIfStillBooting();
          return;
        }
        Log::Info("✅ Firebase initialized successfully.");
        boot->FetchRemoteConfig();
      });
}

void AdsRemoteCheck::FetchRemoteConfig() {
  Log::Info("⏳ Fetching Remote Config...");
  RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([self = RefOf(*this)](Task<> fetch) {
    if (AdsRemoteCheck* boot = self.get()) boot->FetchComplete(fetch);
  });
}

void AdsRemoteCheck::FetchComplete(const Task<>& fetch) {
  if (fetch.IsCompletedSuccessfully()) {
    RemoteConfig::ActivateAsync().ContinueWithOnMainThread([self = RefOf(*this)](Task<bool>) {
      AdsRemoteCheck* boot = self.get();
      if (!boot) return;
      // Two probes can start two chains; the switches are set once per run.
      if (configFetchedSuccessfully) return;
      UpdateSwitchesFromRemoteConfig();
      boot->CancelInvoke("CheckInternetConnection");
      boot->LoadSplashIfStillBooting();
    });
    return;
  }
  Log::Error("❌ Remote Config fetch failed: " + fetch.Exception());
  if (!configFetchedSuccessfully) LoadSplashIfStillBooting();
}

void AdsRemoteCheck::LoadSplashIfStillBooting() {
  if (SceneManager::ActiveSceneBuildIndex() != bootSceneIndex_) {
    Log::Info("➡️ Boot scene already left; staying in the current scene.");
    return;
  }
  if (IsRunning(splashSequence_)) return;
  splashSequence_ = StartSequence(LoadSplashAfterDelay());
}

Sequence AdsRemoteCheck::LoadSplashAfterDelay() {
  Log::Info("⏳ Waiting 4 seconds before loading Splash...");
  co_await Wait(4.0);
  if (ads_enabled)
    AdsSdk::MobileAds::Initialize(
        [](const AdsSdk::InitializationStatus*) { Log::Info("Google Mobile Ads SDK initialized."); });
  Log::Info(ads_enabled ? "True" : "False");
  co_await Wait(6.0);
  Log::Info("➡️ Loading Splash scene...");
  SceneManager::LoadScene("Splash");
}

// ------------------------------------------------------------------ connection probe

void AdsRemoteCheck::StartPeriodicConnectionChecks() {
  if (configFetchedSuccessfully) return;
  InvokeRepeating("CheckInternetConnection", connectionCheckInterval, connectionCheckInterval);
}

// Runs beside the repeating timer, so while no fetch has succeeded two probes start about
// every interval.
void AdsRemoteCheck::Update() {
  if (configFetchedSuccessfully) return;
  const double now = Time::time();
  if (now - lastConnectionCheckTime > connectionCheckInterval) {
    CheckInternetConnection();
    lastConnectionCheckTime = static_cast<float>(now);
  }
}

void AdsRemoteCheck::CheckInternetConnection() {
  if (configFetchedSuccessfully) return;
  StartSequence(Probe());
}

Sequence AdsRemoteCheck::Probe() {
  std::shared_ptr<WebRequest> request = WebRequest::Get(probeAddress, kProbeTimeout);
  WebRequest* pending = request.get();  // the frame keeps the request alive
  co_await WaitUntil([pending] { return pending->isDone(); });
  // A timeout or an unreachable host is a connection error; an error status from the server
  // counts as offline too; an answer that could not be read whole still proves a connection.
  const WebResult result = request->result();
  hasInternetConnection = result != WebResult::ConnectionError && result != WebResult::ProtocolError;
  if (hasInternetConnection && !configFetchedSuccessfully) InitializeFirebase();
  Log::Info(hasInternetConnection ? "✅ Internet connection available" : "❌ No internet connection");
}

}  // namespace truck
