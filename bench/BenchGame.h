#pragma once
// A runtime prepared as a headless `truckgame --data-dir DIR` run prepares it, for the
// benchmarks that play the shipped game.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/CommandLine.h"
#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"

namespace truck {

inline Options HeadlessOptions(const std::filesystem::path& dir) {
  Options options;
  options.headless = true;
  options.flags["--data-dir"] = {dir.string()};
  return options;
}

// False when the set-up failed or one of `scenes` is not part of the build.
inline bool PrepareGame(Runtime& rt, const Options& options, std::initializer_list<std::string> scenes = {}) {
  if (!RunSetupSteps(rt, options).empty()) return false;
  for (const std::string& scene : scenes)
    if (rt.scenes().IndexOf(scene) < 0) return false;
  return true;
}

inline bool PrepareHeadless(Runtime& rt, const std::filesystem::path& dir, std::initializer_list<std::string> scenes = {}) {
  return PrepareGame(rt, HeadlessOptions(dir), scenes);
}

// The campaign's start: offline (the connection probe goes nowhere), at build position 0.
inline bool StartCampaignGame(Runtime& rt, const std::filesystem::path& dir) {
  Options options = HeadlessOptions(dir);
  options.flags["--autoplay"] = {"campaign"};
  options.flags["--set"] = {"boot.probe_url=http://127.0.0.1:9/"};
  return PrepareGame(rt, options) && rt.LoadNow(*rt.scenes().NameAt(0));
}

}  // namespace truck
