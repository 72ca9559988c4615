// The scenes of the build come from the scene files of the content directory, in the order of
// content/scenes/build.json; `--content DIR` points a run at another content tree.
#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {
const bool flag = RegisterFlag({"--content", "DIR", "content directory (default: DATADIR/truckgame/content of the install, or in a build tree the checkout's content/)"});

// Before anything reads it: a missing content tree is named once, plainly.
const bool checked = RegisterSetupStep(100, "content", [](Runtime&, const Options& o) {
  if (auto dir = o.Value("--content")) SetContentDir(*dir);
  std::error_code ec;
  if (std::filesystem::is_regular_file(ContentDir() / "scenes" / "build.json", ec)) return std::string();
  return "no game content in " + ContentDir().string() +
         " (an incomplete install, or --content names another directory)";
});

const bool registered = RegisterSetupStep(500, "scene files", [](Runtime& rt, const Options& o) {
  std::vector<SceneError> errors;
  for (const auto& entry : ListSceneFiles(ContentDir() / "scenes", errors))
    rt.scenes().Add(entry.name, SceneFilePreparation(entry.file));
  std::string error;
  for (const auto& e : errors) error += (error.empty() ? "" : "; ") + e.ToString();
  return error;
});
}  // namespace
}  // namespace truck
