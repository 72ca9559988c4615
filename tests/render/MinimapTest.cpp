// The HUD minimap: world points fall where the map tool's projection, turned for heading-up,
// puts them; it finds a spot clear of the controls; a tap or M opens the large map and closes it.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "TestRuntime.h"
#include "app/LevelMap.h"
#include "level/PlayScenePaths.h"
#include "level/RoutePath.h"
#include "platform/VehicleKit.h"
#include "render/GameView.h"
#include "render/Minimap.h"

namespace truck::render {
namespace {

TEST(MinimapView, WorldPointsLandWhereTheMapProjectionTurnedForTheHeadingPutsThem) {
  LevelMap map;
  map.canvas = std::make_unique<MapCanvas>(400, 300, Rgba{});
  map.centre = {10, 20};
  map.pixelsPerMetre = 2;
  const Vec3 truck{10, 0, 20};  // the image centre, (200, 150)
  const Rect circle{100, 100, 200, 200};  // centre (200, 200), 100 m across: 1 screen px per map px
  const Vec3 north{0, 0, 1}, east{1, 0, 0}, south{0, 0, -1}, northEast{0.7071f, 0, 0.7071f};
  struct Case {
    MinimapMode mode;
    Vec3 forward, world;
    Vec2 screen;
  };
  const Case cases[] = {
      {MinimapMode::NorthUp, north, {10, 0, 30}, {200, 180}},    // 10 m north: up
      {MinimapMode::NorthUp, east, {20, 0, 20}, {220, 200}},     // north-up ignores the heading
      {MinimapMode::NorthUp, south, {10, 5, 20}, {200, 200}},    // height does not count
      {MinimapMode::HeadingUp, north, {0, 0, 20}, {180, 200}},   // 10 m west: left
      {MinimapMode::HeadingUp, east, {20, 0, 20}, {200, 180}},   // ahead is up
      {MinimapMode::HeadingUp, east, {10, 0, 30}, {180, 200}},   // north on the left
      {MinimapMode::HeadingUp, south, {10, 0, 30}, {200, 220}},  // north behind
      {MinimapMode::HeadingUp, northEast, {17.071f, 0, 27.071f}, {200, 180}},
  };
  for (const Case& c : cases) {
    const MinimapView view = MakeMinimapView(circle, map.ToPixel(truck), c.forward, map.pixelsPerMetre, 100, c.mode);
    const Vec2 at = view.ToScreen(map.ToPixel(c.world));
    EXPECT_NEAR(at.x, c.screen.x, 0.01f) << c.world.x << "," << c.world.z;
    EXPECT_NEAR(at.y, c.screen.y, 0.01f) << c.world.x << "," << c.world.z;
    const Vec2 back = view.ToMap(at), pixel = map.ToPixel(c.world);
    EXPECT_NEAR(back.x, pixel.x, 0.01f);
    EXPECT_NEAR(back.y, pixel.y, 0.01f);
  }
}

TEST(MinimapPlace, TheSmallMapKeepsClearOfControlsAndOfLabelsWhenItCan) {
  // A top-right control pushes it left; a top row of controls pushes it down.
  const Rect topRight{1100, 0, 180, 80};
  Rect at = MinimapRect(1280, 720, {{topRight}, {}});
  ASSERT_GT(at.w, 0);
  EXPECT_TRUE(at.x + at.w <= topRight.x || at.y >= topRight.y + topRight.h);
  EXPECT_GE(at.x, 0);
  EXPECT_LE(at.y + at.h, 720);
  const Rect row{0, 0, 1280, 100};
  at = MinimapRect(1280, 720, {{row}, {}});
  EXPECT_GE(at.y, 100);
  // A label gives way only when nothing else is free.
  EXPECT_GE(MinimapRect(1280, 720, {{}, {row}}).y, 100);
  const Rect all{0, 0, 1280, 720};
  EXPECT_GT(MinimapRect(1280, 720, {{}, {all}}).w, 0);
  EXPECT_EQ(MinimapRect(1280, 720, {{all}, {}}).w, 0);
  EXPECT_EQ(ParseMinimapMode("north-up"), MinimapMode::NorthUp);
  EXPECT_EQ(ParseMinimapMode("sideways"), std::nullopt);
}

class GlMinimap : public truck::testing::GlTest {
 protected:
  GlMinimap() : runtime(std::make_unique<VirtualClock>(1.0 / 60.0)) { Log::SetStderrLevel(LogLevel::Off); }
  ~GlMinimap() override {
    VehicleKit::SetPlayerVehicle(nullptr);
    Log::SetStderrLevel(LogLevel::Info);
  }
  // A truck at the origin facing north, the current leg running 60 m north of it to a trigger
  // 60 m west (the marker shows the trigger, off the path).
  void Build() {
    runtime.scenes().AddBuilt("drive", [] {
      auto canvas = GameObject::Create("Canvas");
      auto hud = GameObject::Create("HUD", canvas.get());
      GameObject::Create("Controls", hud.get());
      auto truck = GameObject::Create("Truck");
      VehicleKit::SetPlayerVehicle(&truck->AddComponent<VehicleController>());
      auto arrow = GameObject::Create("Arrow");
      auto& leg = arrow->AddComponent<RoutePath>();
      leg.points = {{0, 0, 0}, {0, 0, 60}};
      auto goal = GameObject::Create("Goal");
      goal->transform().SetPosition({-60, 0, 0});
      leg.target = goal;
    });
    ASSERT_TRUE(runtime.LoadNow("drive"));
    ASSERT_NE(runtime.FindAny(playscene::kControls), nullptr);
  }
  Runtime runtime;
};

TEST_F(GlMinimap, ShowsTheLegAheadAndATapOpensAndClosesTheLargeMap) {
  Build();
  GameView view({}, std::string(TRUCK_SOURCE_DIR) + "/content/textures");
  view.minimap().SetMode(MinimapMode::NorthUp);
  view.Render(&runtime, kWidth, kHeight, 0);
  const Rect small = MinimapRect(kWidth, kHeight, {});
  ASSERT_GT(small.w, 0);
  const float cx = small.x + small.w / 2, cy = small.y + small.h / 2;
  ASSERT_TRUE(view.minimap().Contains(cx, cy));
  // The route north of the truck is drawn blue straight above the map's centre.
  const auto px = ReadPixels(kWidth, kHeight);
  const Rgb route = PixelAt(px, kWidth, static_cast<int>(cx), static_cast<int>(cy - small.h / 4));
  EXPECT_GT(route.b, route.r + 80);
  const Rgb beside = PixelAt(px, kWidth, static_cast<int>(cx + small.w / 4), static_cast<int>(cy - small.h / 4));
  EXPECT_LT(beside.b, beside.r + 40);

  view.PointerDown(cx, cy);
  view.PointerUp(cx, cy);
  EXPECT_TRUE(view.minimap().large());
  view.Render(&runtime, kWidth, kHeight, 0.1);
  EXPECT_TRUE(view.minimap().Contains(kWidth / 2.0f, kHeight / 2.0f));
  view.PointerDown(kWidth / 2.0f, kHeight / 2.0f);
  EXPECT_FALSE(view.minimap().large());
  // Off draws nothing and takes no press.
  view.minimap().SetMode(MinimapMode::Off);
  view.Render(&runtime, kWidth, kHeight, 0.2);
  EXPECT_FALSE(view.minimap().Contains(cx, cy));
}

}  // namespace
}  // namespace truck::render
