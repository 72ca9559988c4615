#pragma once
// Our remote-configuration backend, one per runtime. The server is the bundled template, a
// template file, or an http:// URL serving a template. Fault injection stands in for the ways
// a real service misbehaves: dependencies unavailable, failed, throttled or pending fetches and
// latency.
//
// Settings (`--set NAME=VALUE` or TRUCK_REMOTE_CONFIG_...), read when the backend is installed:
//   remote-config.source        template file path or http:// URL (default: bundled template)
//   remote-config.dependencies  dependency status name, or "unavailable" (default Available)
//   remote-config.fetch         ok | fail | throttle | pending (default ok)
//   remote-config.throttle      seconds a throttled fetch refuses further fetches (default 3600)
//   remote-config.latency       seconds before a dependency check or fetch completes (default 0)
//   remote-config.timeout       seconds a fetch may take before it fails (default 60)
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/RemoteConfig.h"
#include "runtime/RuntimeSystem.h"

namespace truck {

class Runtime;

struct RemoteConfigOptions {
  enum class FetchFault { None, Fail, Throttle, Pending };

  std::string source;  // empty: the bundled template
  DependencyStatus dependencies = DependencyStatus::Available;
  FetchFault fetchFault = FetchFault::None;
  double throttleSeconds = 3600;  // s
  double latencySeconds = 0;      // s, clock time
  double timeoutSeconds = 60;     // s of clock time a fetch may take before it fails

  // From the settings above; `error` names a setting with a value it cannot use.
  static RemoteConfigOptions FromSettings(std::string& error);
};

// The template shipped with the game: remote_config.json of the content directory.
std::string BundledTemplatePath();
bool IsHttpSource(const std::string& source);

class RemoteConfigService : public RuntimeSystem {
 public:
  RemoteConfigService(Runtime& runtime, RemoteConfigOptions options);
  ~RemoteConfigService() override;

  // The backend of `runtime`; installs one from the settings when there is none.
  static RemoteConfigService& For(Runtime& runtime);

  const RemoteConfigOptions& options() const { return options_; }
  std::string SourceName() const;

  Task<DependencyStatus> CheckDependencies();
  Task<> SetDefaults(const std::map<std::string, RemoteConfig::DefaultValue>& defaults, bool replace);
  Task<> Fetch(double cacheExpirationSeconds);
  Task<bool> Activate();
  std::vector<std::string> Keys() const;
  RemoteConfig::ConfigValue GetValue(std::string_view key) const;
  RemoteConfig::ConfigInfo Info() const { return info_; }
  // Fetches started and not yet completed (pending fetches stay here until their timeout).
  std::size_t FetchesInFlight() const { return fetches_.size(); }

  // A headless run of known length holds its frames for http answers for at most `realSeconds`
  // of real time in all, so that a server that never answers costs the run no more than its own
  // length; the run's end then abandons the request at once.
  void LimitHolds(double realSeconds);

  void OnFrameEnd(double dt) override;

 private:
  struct HttpRequest;
  struct PendingFetch {
    TaskCompletionSource<> done;
    double due = 0;  // clock seconds
    double deadline = 0;  // clock seconds: the fetch fails as timed out then
    bool never = false;
    bool timedOut = false;
    // What the fetch delivers: a template text read at once, a failure, or an http request.
    std::optional<std::string> text;
    std::optional<std::string> error;
    RemoteConfig::FetchFailureReason reason = RemoteConfig::FetchFailureReason::Error;
    std::shared_ptr<HttpRequest> http;
  };
  struct PendingCheck {
    TaskCompletionSource<DependencyStatus> done;
    double due = 0;
  };

  double Now() const;
  void Complete(PendingFetch& f);
  void Fail(PendingFetch& f, RemoteConfig::FetchFailureReason reason, const std::string& error);
  void WaitForHttp();
  // Stops a request: joins its thread when it ends within its timeout, else lets it go.
  static void Release(HttpRequest& http);
  std::shared_ptr<HttpRequest> StartHttp(const std::string& url);

  Runtime& runtime_;
  RemoteConfigOptions options_;
  std::map<std::string, std::string> defaults_;
  std::optional<std::map<std::string, std::string>> fetched_;  // last successful fetch
  std::map<std::string, std::string> active_;
  bool fetchedActivated_ = false;
  bool everFetched_ = false;
  double lastFetchClock_ = 0;
  RemoteConfig::ConfigInfo info_;
  std::vector<std::unique_ptr<PendingFetch>> fetches_;
  std::vector<std::unique_ptr<PendingCheck>> checks_;
  std::optional<std::chrono::steady_clock::duration> holdBudget_;  // none: held up to the timeout
};

}  // namespace truck
