// Glass: a blended pane lets what lies behind it through, whatever order the items come in; an
// opaque object in front of it still hides it; it casts no shadow. And the in-cab view of every
// truck in both play scenes looks through the windscreen at the world, over the dashboard.
#include <cstdlib>
#include <string>

#include "GlTestContext.h"
#include "PlaySceneStart.h"
#include "TestRuntime.h"
#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "level/PlayScenePaths.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/VehicleKit.h"
#include "render/Bridges.h"
#include "render/GameView.h"
#include "runtime/SceneLoader.h"

namespace truck::testing {
namespace {
using render::DrawItem;
using render::Mat4;
using render::RenderFrame;
using render::Shape;

class GlTransparency : public GlTest {
 protected:
  static RenderFrame LookingNorth() {
    RenderFrame f;
    f.camera.valid = true;
    f.camera.position = {0, 1, 0};
    f.camera.fieldOfView = 60;
    f.camera.farClip = 100;
    f.lighting.lightDirection = {0, 0, 1};  // onto the faces the camera sees
    f.lighting.ambient = {0.1f, 0.1f, 0.1f, 1};
    f.sky.top = f.sky.horizon = f.sky.ground = {0, 0, 0, 1};
    return f;
  }
  static DrawItem Box(Vec3 at, Vec3 size, Color c, bool transparent = false) {
    DrawItem d;
    d.model = Mat4::TRS(at, Quat::Identity(), size);
    d.color = c;
    d.transparent = transparent;
    return d;
  }
  Rgb Centre(const RenderFrame& f) {
    view.Draw(f, {}, kWidth, kHeight);
    return PixelAt(render::ReadPixels(kWidth, kHeight), kWidth, kWidth / 2, kHeight / 2);
  }
  render::GameView view{{}, std::string(TRUCK_SOURCE_DIR) + "/content/textures"};
};

TEST_F(GlTransparency, APaneShowsWhatLiesBehindItAndIsHiddenByWhatStandsInFront) {
  RenderFrame f = LookingNorth();
  // The pane comes first in the list, as glass does in a truck: the order must not matter.
  f.items.push_back(Box({0, 1, 4}, {4, 4, 0.02f}, {0, 0, 1, 0.3f}, true));
  f.items.push_back(Box({0, 1, 8}, {3, 3, 1}, {1, 0, 0, 1}));
  Rgb through = Centre(f);
  EXPECT_GT(through.r, 120) << "the red box behind the pane was hidden";
  EXPECT_GT(through.b, 20) << "the pane left no tint";
  EXPECT_GT(through.r, through.b);

  // Two panes: the far one shows through the near one (the near one writes no depth), and the
  // near one is blended last (farthest first), so its colour leads.
  RenderFrame two = LookingNorth();
  two.items.push_back(Box({0, 1, 4}, {4, 4, 0.02f}, {0, 0, 1, 0.5f}, true));
  two.items.push_back(Box({0, 1, 6}, {4, 4, 0.02f}, {1, 0, 0, 0.5f}, true));
  Rgb both = Centre(two);
  EXPECT_GT(both.r, 30) << "the far pane was lost behind the near one";
  EXPECT_GT(both.b, both.r) << "the panes were blended nearest first";

  // An opaque box between the camera and the pane: the pane does not tint it.
  f.items.push_back(Box({0, 1, 2}, {0.5f, 0.5f, 0.5f}, {0, 1, 0, 1}));
  Rgb front = Centre(f);
  EXPECT_GT(front.g, 150);
  EXPECT_LT(front.b, 20) << "the pane behind was drawn over the box in front of it";
}

TEST_F(GlTransparency, GlassCastsNoShadow) {
  RenderFrame f = LookingNorth();
  f.lighting.lightDirection = {0, -1, 0};  // the sun overhead: a shadow falls straight down
  f.lighting.ambient = {0.3f, 0.3f, 0.3f, 1};
  DrawItem ground;
  ground.shape = Shape::Plane;
  ground.model = Mat4::TRS({0, 0, 0}, Quat::Identity(), {100, 1, 100});
  ground.color = {1, 1, 1, 1};
  f.items.push_back(ground);
  // A block floating over the ground 6 m ahead; its shadow lies on the ground below it.
  DrawItem block = Box({0, 2.5f, 6}, {3, 1, 3}, {0.5f, 0.5f, 0.5f, 1});
  block.castShadow = true;
  f.items.push_back(block);
  auto groundBelow = [&] {
    view.Draw(f, {}, kWidth, kHeight);
    // The ground at 6 m lies atan(1 / 6) below the view's centre, 45 pixels to 30 degrees.
    return PixelAt(render::ReadPixels(kWidth, kHeight), kWidth, kWidth / 2, kHeight / 2 + 14).r;
  };
  const int shaded = groundBelow();
  f.items.back().transparent = true;
  f.items.back().color.a = 0.3f;
  const int underGlass = groundBelow();
  f.items.pop_back();
  const int open = groundBelow();
  EXPECT_LT(shaded, open - 40) << "the opaque block cast no shadow to compare with";
  EXPECT_NEAR(underGlass, open, 4) << "a pane of glass darkened the ground below it";
}

// Every truck of both play scenes, in the in-cab view the camera button gives first: the middle
// of the picture is the world as it is without the truck, only tinted by the glass; the bottom
// is the cab's dashboard and wheel.
class GlCabView : public GlTest {
 protected:
  GlCabView() : runtime(std::make_unique<VirtualClock>(1.0 / 60.0)) {
    Log::ClearCapture();
    Log::SetStderrLevel(LogLevel::Off);
    for (const char* name : {"GamePlay", "OffRoadGamePlay"})
      runtime.scenes().Add(name, SceneFilePreparation(ContentDir() / "scenes" / (std::string(name) + ".json")));
  }
  ~GlCabView() override {
    MainMenu::levelno = MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
    Log::SetStderrLevel(LogLevel::Info);
  }
  std::vector<unsigned char> Draw() {
    RenderFrame frame;
    bridge->CollectScene(runtime, frame);
    view.Draw(frame, {}, kWidth, kHeight);
    return render::ReadPixels(kWidth, kHeight);
  }

  Runtime runtime;
  std::unique_ptr<render::Bridge> bridge = render::MakeBridge("scene");
  render::GameView view{{}, std::string(TRUCK_SOURCE_DIR) + "/content/textures"};
};

TEST_F(GlCabView, EveryTruckSeesTheRoadThroughTheWindscreen) {
  ASSERT_NE(bridge, nullptr);
  for (const char* scene : {"GamePlay", "OffRoadGamePlay"})
    for (int truck = 0; truck < 3; ++truck) {
      SCOPED_TRACE(std::string(scene) + " truck " + std::to_string(truck));
      MainMenu::levelno = MainMenu::OffroadLevelno = 0;
      GarageManager::currentTruckIndex = truck;
      Component* level = StartSkippingIntro(runtime, scene);
      ASSERT_NE(level, nullptr);
      ASSERT_TRUE(level->CallOperation("CameraChange"));
      runtime.Frame();
      VehicleCamera* kit = VehicleKit::Camera();
      ASSERT_NE(kit, nullptr);
      ASSERT_EQ(kit->cameraMode, CameraMode::FirstPerson);
      ASSERT_TRUE(kit->useHoodCameraMode);

      const auto cab = Draw();
      GameObject* body = runtime.FindAny(playscene::TruckRoot(truck));
      ASSERT_NE(body, nullptr);
      body->SetActive(false);
      const auto outside = Draw();  // the same view with no truck round it
      body->SetActive(true);

      const Rgb seen = PixelAt(cab, kWidth, kWidth / 2, kHeight / 2), bare = PixelAt(outside, kWidth, kWidth / 2, kHeight / 2);
      auto close = [](int a, int b) { return std::abs(a - b) <= 10 + b * 3 / 10; };
      EXPECT_TRUE(close(seen.r, bare.r) && close(seen.g, bare.g) && close(seen.b, bare.b))
          << "centre " << seen.r << "," << seen.g << "," << seen.b << " where the world shows " << bare.r << ","
          << bare.g << "," << bare.b;
      const Rgb dash = PixelAt(cab, kWidth, kWidth / 2, kHeight - 3), road = PixelAt(outside, kWidth, kWidth / 2, kHeight - 3);
      EXPECT_GT(std::abs(dash.r - road.r) + std::abs(dash.g - road.g) + std::abs(dash.b - road.b), 60)
          << "no dashboard at the bottom of the in-cab view";
    }
}

}  // namespace
}  // namespace truck::testing
