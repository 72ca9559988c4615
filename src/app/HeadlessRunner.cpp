#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"

namespace truck {

int RunHeadless(const Options& options) {
  Runtime runtime(std::make_unique<VirtualClock>(options.frameStep));
  if (std::string error = RunSetupSteps(runtime, options); !error.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    return 1;
  }
  if (runtime.scenes().Count() == 0) {
    std::fprintf(stderr, "truckgame: no scenes in the build\n");
    return 1;
  }
  const std::string first = options.scene ? *options.scene : *runtime.scenes().NameAt(0);
  if (!runtime.LoadNow(first)) {
    std::fprintf(stderr, "truckgame: could not load scene '%s'\n", first.c_str());
    return 1;
  }
  if (options.frames) runtime.RunFrames(*options.frames);
  else runtime.RunSeconds(options.seconds.value_or(10.0));
  runtime.Shutdown();
  return 0;
}

}  // namespace truck
