// `truckgame map --scene NAME [--level K] [--truck T] --out FILE.png`: loads the scene with the
// level chosen as a play run would, and writes its top-down picture.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/LevelMap.h"
#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

constexpr int kMapWidth = 1600, kMapHeight = 1200;  // px

int Map(const std::vector<std::string>& args) {
  const char* usage = "usage: truckgame map --scene NAME [--level K] [--truck T] [--content DIR] --out FILE.png\n";
  std::vector<std::string> rest;
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
    else rest.push_back(args[i]);
  }
  ParseResult parsed = ParseCommandLine(rest);
  if (!parsed.error.empty() || out.empty() || !parsed.options.scene) {
    if (!parsed.error.empty()) std::fprintf(stderr, "truckgame map: %s\n", parsed.error.c_str());
    std::fputs(usage, stderr);
    return 2;
  }
#if TRUCK_WINDOW
  const Options& o = parsed.options;
  Log::SetStderrLevel(o.logLevel == LogLevel::Info ? LogLevel::Warning : o.logLevel);
  Runtime rt(std::make_unique<VirtualClock>(o.frameStep));
  rt.AddSystem<SqlitePrefs>();  // a picture must not change the player's stored progress
  if (std::string e = RunSetupSteps(rt, o); !e.empty()) {
    std::fprintf(stderr, "truckgame map: %s\n", e.c_str());
    return 1;
  }
  if (!rt.LoadNow(*o.scene)) {
    std::fprintf(stderr, "truckgame map: could not load scene '%s'\n", o.scene->c_str());
    return 1;
  }
  rt.RunFrames(1);  // the set-up's first frame places what the level starts with
  std::string title = *o.scene;
  if (auto k = o.Value("--level")) title += " \xE2\x80\x94 level " + *k;
  LevelMap map = DrawLevelMap(rt, title, kMapWidth, kMapHeight);
  rt.Shutdown();
  if (!map.canvas->WritePng(out)) {
    std::fprintf(stderr, "truckgame map: could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("map of %s written to %s (%dx%d, %.3f px/m)\n", title.c_str(), out.c_str(), kMapWidth,
              kMapHeight, map.pixelsPerMetre);
  return 0;
#else
  std::fprintf(stderr, "truckgame map: this build has no drawing (build with the window)\n");
  return 1;
#endif
}

const bool registered = RegisterSubcommand(
    {"map", "map --scene NAME [--level K] --out FILE.png   top-down picture of a level", Map});

}  // namespace
}  // namespace truck
