// `--autopilot`: the headless run that plays the chosen level to its end with the mission
// autopilot and reports each leg; in the window the same autopilot is the demo mode's.
#include <cstdio>

#include "app/HeadlessRunner.h"
#include "app/MissionAutopilot.h"
#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {

// s of game time: the whole run ends here even if every leg keeps within its own limit.
constexpr double kRunLimit = 3600;

const bool flag = RegisterFlag({"--autopilot", "",
                                "headless: play the level with the mission autopilot and report its legs"}) &&
                  RegisterSetupStep(900, "mission autopilot", [](Runtime& rt, const Options& o) {
                    if (o.Has("--autopilot")) MissionAutopilot::Of(rt).SetEnabled(true);
                    return std::string();
                  });

}  // namespace

int RunMissionAutopilot(Runtime& runtime) {
  MissionAutopilot& pilot = MissionAutopilot::Of(runtime);
  pilot.SetEnabled(true);
  std::size_t printed = 0;
  auto print = [&] {
    for (; printed < pilot.legs().size(); ++printed) {
      const auto& leg = pilot.legs()[printed];
      std::printf("leg %d %s reached at %.1f s\n", leg.number, leg.tag.c_str(), leg.at);
    }
  };
  while (pilot.outcome() == MissionAutopilot::Outcome::Playing && !runtime.QuitRequested() &&
         pilot.levelTime() < kRunLimit) {
    runtime.Frame();
    print();
  }
  std::fflush(stdout);
  if (pilot.outcome() == MissionAutopilot::Outcome::Complete) {
    std::printf("level %d complete in %.1f s\n", pilot.completedLevel(), pilot.completionTime());
    return 0;
  }
  const std::string why = pilot.outcome() == MissionAutopilot::Outcome::Failed
                              ? pilot.failure()
                              : "leg " + std::to_string(pilot.legs().size() + 1) + " not reached: the run ended";
  std::fprintf(stderr, "truckgame: autopilot: %s\n", why.c_str());
  return 1;
}

}  // namespace truck
