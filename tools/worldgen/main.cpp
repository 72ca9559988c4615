// worldgen CONTENT_DIR: writes the play scenes (scenes/NAME.json), the models (models/NAME.glb) and
// the textures and sounds they use into CONTENT_DIR. The output is checked in; the same input gives the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Assets.h"
#include "Json.h"
#include "Models.h"
#include "Offroad.h"
#include "Surfaces.h"
#include "Worlds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: worldgen CONTENT_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string dir = argv[1];
  std::error_code ec;
  for (const char* sub : {"scenes", "textures", "sounds"}) {
    fs::create_directories(fs::path(dir) / sub, ec);
    if (ec) {
      std::fprintf(stderr, "worldgen: cannot create %s/%s: %s\n", dir.c_str(), sub, ec.message().c_str());
      return 1;
    }
  }
  if (!worldgen::WriteTextures(dir) || !worldgen::WriteSurfaceTextures(dir) || !worldgen::WriteSounds(dir) || !worldgen::offroad::WriteOffroadAssets(dir) ||
      !worldgen::models::WriteModels(dir))
    return 1;
  for (const auto& w : worldgen::Worlds()) {
    worldgen::ResetMaterialUses();
    const std::string text = worldgen::Print(w.build().ToJson());
    const std::string path = dir + "/scenes/" + w.scene + ".json";
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
