// `validate` reports an asset named without its file as an error with file, object and field,
// where a run would only draw it blank or keep it silent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RunBinary.h"

namespace truck {
namespace {
namespace fs = std::filesystem;

TEST(ValidateAssets, EveryTextureSpriteAndSoundWithoutAFileIsAnError) {
  const fs::path dir = fs::temp_directory_path() / ("truck-validate-assets-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "textures");
  fs::create_directories(dir / "sounds");
  std::ofstream(dir / "scenes" / "S.json") << R"({"objects": [
    {"name": "Road", "components": [{"MeshRenderer": {"materials": [{"name": "Asphalt", "mainTexture": "asphalt"}]}}]},
    {"name": "Sky", "components": [{"SceneRenderSettings": {"skybox": {"name": "Sky", "mainTexture": "clouds"}}}]},
    {"name": "Play", "components": [{"Image": {"sprite": "button"}}]},
    {"name": "Horn", "components": [{"AudioSource": {"clip": {"name": "horn", "length": 1}}}]}]})";
  std::string out;
  EXPECT_EQ(testing::RunBinary("validate " + dir.string(), &out), 1);
  for (const char* line :
       {"S.json: Road: MeshRenderer.materials: texture 'asphalt' has no image under content/textures",
        "S.json: Sky: SceneRenderSettings.skybox: texture 'clouds' has no image under content/textures",
        "S.json: Play: Image.sprite: sprite 'button' has no image under content/textures",
        "S.json: Horn: AudioSource.clip: sound 'horn' has no file under content/sounds",
        "1 scene file checked, 4 errors"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

  // With the files beside the scenes every name is found.
  for (const char* f : {"textures/asphalt.png", "textures/clouds.png", "textures/button.png"})
    fs::copy_file(fs::path(TRUCK_SOURCE_DIR) / "content/textures/button.png", dir / f);
  fs::copy_file(fs::path(TRUCK_SOURCE_DIR) / "content/sounds/horn.wav", dir / "sounds/horn.wav");
  EXPECT_EQ(testing::RunBinary("validate " + dir.string(), &out), 0) << out;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
