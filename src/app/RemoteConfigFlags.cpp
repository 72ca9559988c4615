// `--remote-config SOURCE` and the remote-config fault flags; installs the backend per runtime.

#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/remoteconfig/RemoteConfigService.h"

namespace truck {
namespace {
// Text without "://" counts as a file path and is not looked up here, so a missing file passes
// this check.
std::string CheckSource(const std::string& source) {
  if (source.empty()) return "--remote-config needs a file path or an http:// URL";
  if (source.find("://") != std::string::npos && !IsHttpSource(source))
    return "--remote-config: only http:// URLs are supported, got '" + source + "'";
  return {};
}
std::string CheckFault(const std::string& f) {
  if (f == "deps-unavailable" || f == "fetch-fail" || f == "throttle" || f == "pending") return {};
  return "--remote-config-fault: unknown fault '" + f +
         "' (deps-unavailable, fetch-fail, throttle or pending)";
}
// The settings check starts its message with a prefix of its own that ends in ": ". That prefix is
// cut off and the flag's name put in its place, so the message has to contain ": ".
std::string CheckLatency(const std::string& v) {
  std::string error = Settings::CheckValue("remote-config.latency", v);
  return error.empty() ? error : "--remote-config-latency: " + error.substr(error.find(": ") + 2);
}

const bool sourceFlag = RegisterFlag(
    {"--remote-config", "SOURCE",
     "remote-config server: a template file or an http:// URL (default remote_config.json of the content directory)",
});
// The closing true makes the flag repeatable, so several faults can be given in one run; Apply
// goes through all of them.
const bool faultFlag = RegisterFlag(
    {"--remote-config-fault", "FAULT",
     "inject a remote-config fault: deps-unavailable, fetch-fail, throttle or pending (settings "
     "remote-config.dependencies, .fetch, .throttle, .latency, .timeout)",
     true});
const bool latencyFlag = RegisterFlag(
    {"--remote-config-latency", "SECONDS", "delay remote-config dependency checks and fetches (0 to 3600)"});
const bool checked = RegisterFlagCheck("--remote-config", CheckSource) &&
                     RegisterFlagCheck("--remote-config-fault", CheckFault) &&
                     RegisterFlagCheck("--remote-config-latency", CheckLatency);

// Turns the flags into settings and stops at the first bad value; settings made before it stay
// set. The values are checked here again, so options that did not pass the registered flag checks
// are still refused.
std::string Apply(const Options& o) {
  if (auto source = o.Value("--remote-config")) {
    if (std::string error = CheckSource(*source); !error.empty()) return error;
    Settings::Set("remote-config.source", *source);
  }
  // The faults fetch-fail, throttle and pending write the same setting, so the last one given
  // decides: fetch-fail followed by pending leaves pending. The fault deps-unavailable has its own
  // setting and combines with any of them.
  if (auto it = o.flags.find("--remote-config-fault"); it != o.flags.end())
    for (const std::string& f : it->second) {
      if (f == "deps-unavailable") Settings::Set("remote-config.dependencies", "unavailable");
      else if (f == "fetch-fail") Settings::Set("remote-config.fetch", "fail");
      else if (f == "throttle") Settings::Set("remote-config.fetch", "throttle");
      else if (f == "pending") Settings::Set("remote-config.fetch", "pending");
      else return CheckFault(f);
    }
  if (auto latency = o.Value("--remote-config-latency")) {
    if (std::string error = CheckLatency(*latency); !error.empty()) return error;
    Settings::Set("remote-config.latency", *latency);
  }
  return {};
}

// After the command-line settings (100), before scenes.
const bool step = RegisterSetupStep(200, "remote config", [](Runtime& rt, const Options& o) {
  // Must come before FromSettings, which would otherwise read the settings without the flags. As
  // --set is applied at order 100, a flag here overrides the same setting given there.
  if (std::string error = Apply(o); !error.empty()) return error;
  std::string error;
  RemoteConfigOptions options = RemoteConfigOptions::FromSettings(error);
  if (!error.empty()) return error;
  // A service that the runtime already has is kept, and the options just read are then not used.
  if (!rt.GetSystem<RemoteConfigService>()) rt.AddSystem<RemoteConfigService>(rt, std::move(options));
  return std::string();
});
}  // namespace
}  // namespace truck
