// The level map: a fixture level drawn in process (the trigger's pin has its tag colour, the
// route is drawn), and the map command end to end (file written at 1600x1200, usage errors).
#include <gtest/gtest.h>

#if TRUCK_WINDOW
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RunBinary.h"
#include "SceneText.h"
#include "TestRuntime.h"
#include "app/LevelMap.h"

namespace truck {
namespace {

const char* kLevel = R"({"objects": [
  {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [
    {"BoxCollider": {"size": [300, 1, 300]}},
    {"MeshRenderer": {"mesh": {"shape": "box", "size": [300, 1, 300]},
                      "materials": [{"name": "Grass", "colors": [{"name": "_Color", "value": [0.3, 0.5, 0.3, 1]}]}]}}]},
  {"name": "Levels", "children": [
  {"name": "Level1", "children": [
    {"name": "Pickup", "tag": "L1Trailer", "transform": {"position": [40, 1.5, 60]},
     "components": [{"BoxCollider": {"isTrigger": true, "size": [8, 3, 8]}}]},
    {"name": "Delivery", "tag": "Delivery", "transform": {"position": [-50, 1.5, -30]},
     "components": [{"BoxCollider": {"isTrigger": true, "size": [10, 3, 10]}}]},
    {"name": "Arrow1", "active": false, "components": [
      {"RoutePath": {"points": [[0, 0, 0], [40, 0, 0], [40, 0, 60]], "targetTag": "L1Trailer"}}],
     "children": [{"name": "Gate", "tag": "L1Gate", "transform": {"position": [40, 1.5, 30]},
                   "components": [{"BoxCollider": {"isTrigger": true, "size": [6, 3, 2]}}]}]}]},
  {"name": "Level2", "active": false, "children": [
    {"name": "Far", "tag": "Checkpoint", "transform": {"position": [900, 1.5, 900]},
     "components": [{"BoxCollider": {"isTrigger": true, "size": [8, 3, 8]}}]}]}]}]})";

class MapTest : public testing::RuntimeTest {};

TEST_F(MapTest, TriggersAreMarkedInTheirTagColourAndInactiveLevelsAreLeftOut) {
  testing::AddSceneText(runtime, "Level", kLevel);
  ASSERT_TRUE(runtime.LoadNow("Level"));
  LevelMap map = DrawLevelMap(runtime, "Level", 800, 600);
  ASSERT_EQ(map.canvas->width(), 800);
  // The gate waits inside its inactive arrow for its step: it is part of the level all the same.
  for (auto [tag, at] : std::vector<std::pair<std::string, Vec3>>{
           {"L1Trailer", {40, 1.5f, 60}}, {"Delivery", {-50, 1.5f, -30}}, {"L1Gate", {40, 1.5f, 30}}}) {
    const Vec2 p = map.ToPixel(at);
    EXPECT_EQ(map.canvas->At(static_cast<int>(p.x), static_cast<int>(p.y)), map.tagColours.at(tag)) << tag;
  }
  EXPECT_NE(map.tagColours.at("L1Trailer"), map.tagColours.at("Delivery"));
  EXPECT_EQ(map.tagColours.count("Checkpoint"), 0u);
  // The frame fits the active level (the inactive one 900 m away would shrink it to a dot).
  const Vec2 far = map.ToPixel({900, 0, 900});
  EXPECT_GT(far.x, 800);
  // The route leg's path is drawn along its middle segment.
  const Vec2 mid = map.ToPixel({20, 0, 0});
  EXPECT_NE(map.canvas->At(static_cast<int>(mid.x), static_cast<int>(mid.y)),
            (Rgba{77, 128, 77, 255}));
}

// Width and height from a PNG's header.
bool PngSize(const std::string& file, int& w, int& h) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b) || b[1] != 'P' || b[12] != 'I') return false;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

TEST(MapCommand, WritesTheLevelPictureAndRejectsAMissingOutput) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("truck-map-" + std::to_string(getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Level.json") << kLevel;
  std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["Level"]})";
  for (const char* f : {"ad_network.json", "remote_config.json"})
    fs::copy_file(fs::path(TRUCK_SOURCE_DIR) / "content" / f, dir / f, fs::copy_options::overwrite_existing);
  const std::string png = (dir / "level.png").string();
  std::string out;
  ASSERT_EQ(testing::RunBinary("map --content " + dir.string() + " --scene Level --level 0 --out " + png, &out), 0)
      << out;
  int w = 0, h = 0;
  ASSERT_TRUE(PngSize(png, w, h));
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1200);
  EXPECT_EQ(testing::RunBinary("map --content " + dir.string() + " --scene Level", &out), 2);
  EXPECT_EQ(testing::RunBinary("map --scene Level --level 9 --out " + png, &out), 2);
  EXPECT_EQ(testing::RunBinary("map --content " + dir.string() + " --scene Nowhere --out " + png, &out), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
#endif
