// `--remote-config SOURCE` and the remote-config fault flags; installs the backend per runtime.

#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/remoteconfig/RemoteConfigService.h"

namespace truck {
namespace {
const bool sourceFlag = RegisterFlag(
    {"--remote-config", "SOURCE",
     "remote-config server: a template file or an http:// URL (default remote_config.json of the content directory)"});
const bool faultFlag = RegisterFlag(
    {"--remote-config-fault", "FAULT",
     "inject a remote-config fault: deps-unavailable, fetch-fail, throttle or pending (settings "
     "remote-config.dependencies, .fetch, .throttle, .latency, .timeout)",
     true});
const bool latencyFlag = RegisterFlag(
    {"--remote-config-latency", "SECONDS", "delay remote-config dependency checks and fetches"});

std::string Apply(const Options& o) {
  if (auto source = o.Value("--remote-config")) {
    if (source->empty()) return "--remote-config needs a file path or an http:// URL";
    if (source->find("://") != std::string::npos && !IsHttpSource(*source))
      return "--remote-config: only http:// URLs are supported, got '" + *source + "'";
    Settings::Set("remote-config.source", *source);
  }
  if (auto it = o.flags.find("--remote-config-fault"); it != o.flags.end())
    for (const std::string& f : it->second) {
      if (f == "deps-unavailable") Settings::Set("remote-config.dependencies", "unavailable");
      else if (f == "fetch-fail") Settings::Set("remote-config.fetch", "fail");
      else if (f == "throttle") Settings::Set("remote-config.fetch", "throttle");
      else if (f == "pending") Settings::Set("remote-config.fetch", "pending");
      else return "--remote-config-fault: unknown fault '" + f + "'";
    }
  if (auto latency = o.Value("--remote-config-latency")) Settings::Set("remote-config.latency", *latency);
  return {};
}

// After the command-line settings (100), before scenes.
const bool step = RegisterSetupStep(200, "remote config", [](Runtime& rt, const Options& o) {
  if (std::string error = Apply(o); !error.empty()) return error;
  std::string error;
  RemoteConfigOptions options = RemoteConfigOptions::FromSettings(error);
  if (!error.empty()) return error;
  if (!rt.GetSystem<RemoteConfigService>()) rt.AddSystem<RemoteConfigService>(rt, std::move(options));
  return std::string();
});
}  // namespace
}  // namespace truck
