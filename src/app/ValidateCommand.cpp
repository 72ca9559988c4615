// `truckgame validate [DIR]`: checks every scene file and every model and lists every error, an
// asset named without its file (texture, sky, sprite, sound) among them.
#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "runtime/AssetCheck.h"
#include "runtime/ModelCache.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {
int Validate(const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  if (args.size() > 1) {
    std::fprintf(stderr, "usage: truckgame validate [DIR]\n");
    return 2;
  }
  // DIR may be a content directory (with scenes/ inside) or a scenes directory.
  fs::path dir = args.empty() ? ContentDir() / "scenes" : fs::path(args[0]);
  std::error_code ec;
  if (fs::is_directory(dir / "scenes", ec)) dir /= "scenes";
  std::vector<SceneError> errors;
  std::size_t files = 0;
  // Assets are looked up beside the scenes: DIR/../textures, DIR/../sounds.
  if (!args.empty()) SetContentDir((fs::is_regular_file(dir, ec) ? dir.parent_path() : dir).parent_path());
  AssetCheck::SetStrict(true);
  if (fs::is_regular_file(dir, ec)) {
    files = 1;
    PrepareSceneFile(dir, errors);
  } else {
    for (const auto& entry : ListSceneFiles(dir, errors)) {
      ++files;
      PrepareSceneFile(entry.file, errors);
    }
  }
  // Every model of the content, named by a scene or not: readable and within its budget.
  for (const ModelProblem& p : ValidateModelDir(ContentDir() / "models")) errors.push_back({p.file, "", "", p.message});
  for (const auto& e : errors) std::printf("%s\n", e.ToString().c_str());
  std::printf("%zu scene file%s checked, %zu error%s\n", files, files == 1 ? "" : "s",
              errors.size(), errors.size() == 1 ? "" : "s");
  return errors.empty() ? 0 : 1;
}
const bool registered = RegisterSubcommand(
    {"validate", "validate [DIR]     check every scene file of DIR (default content/scenes)", Validate});
}  // namespace
}  // namespace truck
