#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/Campaign.h"
#include "app/MissionAutopilot.h"
#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"
#include "runtime/remoteconfig/RemoteConfigService.h"

namespace truck {
namespace {
constexpr double kDefaultRunSeconds = 10;  // s of virtual time without a bound or a script

// A run of known length reaches its end however long a server takes: a remote-config fetch may
// hold its frames for no longer than the run lasts, and the end abandons it.
void LimitFetchHolds(Runtime& runtime, const Options& o, bool scripted) {
  auto* service = runtime.GetSystem<RemoteConfigService>();
  if (!service || o.Has("--autoplay") || o.Has("--autopilot")) return;
  if (o.seconds) service->LimitHolds(*o.seconds);
  else if (o.frames) service->LimitHolds(static_cast<double>(*o.frames) * o.frameStep);
  else if (!scripted) service->LimitHolds(kDefaultRunSeconds);
}
}  // namespace

int RunHeadless(const Options& options) {
  // Parse the script first: a typo should not cost a scene load.
  std::optional<Script> script;
  if (auto file = options.Value("--script")) {
    try {
      script = LoadScriptFile(*file);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "truckgame: %s\n", e.what());
      return 1;
    }
  }
  Runtime runtime(std::make_unique<VirtualClock>(options.frameStep));
  if (std::string error = RunSetupSteps(runtime, options); !error.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    return 1;
  }
  if (runtime.scenes().Count() == 0) {
    std::fprintf(stderr, "truckgame: no scenes in the build\n");
    return 1;
  }
  LimitFetchHolds(runtime, options, script.has_value());
  const std::string first = options.scene ? *options.scene : *runtime.scenes().NameAt(0);
  if (!runtime.LoadNow(first)) {
    std::fprintf(stderr, "truckgame: could not load scene '%s'\n", first.c_str());
    return 1;
  }
  int code = 0;
  if (options.Has("--autoplay")) {
    code = RunCampaign(runtime, options);
  } else if (options.Has("--autopilot")) {
    code = RunMissionAutopilot(runtime);
  } else if (script) {
    // With a script the run lasts as long as the script, unless a bound is given.
    ScriptRunner runner(runtime, std::move(*script));
    if (!runner.Run(options.frames, options.seconds)) {
      std::fprintf(stderr, "truckgame: script failed: %s\n", runner.error().c_str());
      code = 1;
    }
  } else if (options.frames) {
    runtime.RunFrames(*options.frames);
  } else {
    runtime.RunSeconds(options.seconds.value_or(kDefaultRunSeconds));
  }
  runtime.Shutdown();
  return code;
}

}  // namespace truck
