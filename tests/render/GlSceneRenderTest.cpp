// Renders small scenes offscreen and checks colours at chosen points, so shading changes do not
// break the tests but a missing object, a wrong camera or a lost material does.
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <utility>

#include "GlTestContext.h"
#include "render/GameView.h"

namespace truck::testing {
namespace {
using render::DrawItem;
using render::Mat4;
using render::RenderFrame;
using render::Shape;

RenderFrame LookingNorth() {
  RenderFrame f;
  f.camera.valid = true;
  f.camera.position = {0, 1, 0};
  f.camera.rotation = Quat::Identity();  // looks along +Z
  f.camera.fieldOfView = 60;
  f.camera.nearClip = 0.3f;
  f.camera.farClip = 100;
  f.lighting.lightDirection = {0, 0, 1};  // from behind the camera onto the faces it sees
  f.lighting.ambient = {0.1f, 0.1f, 0.1f, 1};
  f.sky.top = {0, 0, 1, 1};
  f.sky.horizon = {0, 0, 1, 1};
  f.sky.ground = {0, 1, 0, 1};
  return f;
}

DrawItem Box(Vec3 at, Color c, Vec3 size = {2, 2, 2}) {
  DrawItem d;
  d.shape = Shape::Box;
  d.model = Mat4::TRS(at, Quat::Identity(), size);
  d.color = c;
  return d;
}

// A red 400 m square height-field patch centred at `at`, of samples x samples heights.
void AddGround(RenderFrame& f, Vec3 at, std::vector<float> heights, int samples) {
  DrawItem ground;
  ground.shape = Shape::HeightField;
  ground.model = Mat4::TRS(at, Quat::Identity(), {400, 1, 400});
  ground.color = {1, 0, 0, 1};
  ground.heightFieldId = static_cast<int>(f.heightFields.size());
  f.items.push_back(ground);
  f.heightFields.push_back({std::move(heights), samples, samples, 1});
}

class GlSceneRender : public GlTest {
 protected:
  std::vector<unsigned char> Draw(const RenderFrame& f, const std::vector<render::UiElement>& ui = {}) {
    view.Draw(f, ui, kWidth, kHeight);
    return render::ReadPixels(kWidth, kHeight);
  }
  render::GameView view{{}, std::string(TRUCK_SOURCE_DIR) + "/content/textures"};
};

TEST_F(GlSceneRender, SkyGradientAboveAndBelowTheHorizon) {
  auto px = Draw(LookingNorth());
  Rgb top = PixelAt(px, kWidth, kWidth / 2, 2), bottom = PixelAt(px, kWidth, kWidth / 2, kHeight - 3);
  EXPECT_GT(top.b, 200);
  EXPECT_LT(top.g, 60);
  EXPECT_GT(bottom.g, 100);
  EXPECT_LT(bottom.b, 120);
}

TEST_F(GlSceneRender, LitBoxWithColourAndEmission) {
  RenderFrame f = LookingNorth();
  f.items.push_back(Box({-1.5f, 1, 6}, {1, 0, 0, 1}));
  DrawItem glowing = Box({1.5f, 1, 6}, {0, 0, 0, 1});
  glowing.emission = {0, 1, 0, 1};
  f.items.push_back(glowing);
  auto px = Draw(f);
  // Left of centre the red box, right of centre the glowing one; scene +X is screen right.
  Rgb left = PixelAt(px, kWidth, kWidth / 2 - 20, kHeight / 2), right = PixelAt(px, kWidth, kWidth / 2 + 20, kHeight / 2);
  EXPECT_GT(left.r, 180);
  EXPECT_LT(left.g, 40);
  EXPECT_GT(right.g, 220);
  EXPECT_LT(right.r, 40);
}

TEST_F(GlSceneRender, ClippingPlanesAndFog) {
  RenderFrame f = LookingNorth();
  f.camera.farClip = 20;
  f.items.push_back(Box({0, 1, 40}, {1, 0, 0, 1}, {10, 10, 1}));  // beyond the far plane
  auto px = Draw(f);
  Rgb centre = PixelAt(px, kWidth, kWidth / 2, kHeight / 2 - 10);
  EXPECT_LT(centre.r, 40) << "an object past the far clip distance was drawn";

  f.camera.farClip = 100;
  f.lighting.fog = true;
  f.lighting.fogColor = {1, 1, 1, 1};
  f.lighting.fogStart = 1;
  f.lighting.fogEnd = 30;
  px = Draw(f);
  centre = PixelAt(px, kWidth, kWidth / 2, kHeight / 2 - 10);
  EXPECT_GT(centre.g, 200) << "a box past the fog end keeps its own colour";
  EXPECT_GT(centre.b, 200);
}

// The height-field ground goes on past the camera's far clip (here without fog, to its full
// reach), while an object just beyond it is still cut off, though its bounds reach inside.
TEST_F(GlSceneRender, TheGroundReachesPastTheFarClipWhereObjectsEnd) {
  RenderFrame f = LookingNorth();
  f.camera.farClip = 20;
  f.lighting.lightDirection = {0, -1, 0};
  AddGround(f, {0, 0, 150}, std::vector<float>(9, 0.0f), 3);
  DrawItem glowing = Box({0, 3, 22.5f}, {0, 0, 0, 1}, {10, 10, 4});  // from 20.5 m to 24.5 m ahead
  glowing.emission = {1, 1, 0, 1};
  f.items.push_back(glowing);
  auto px = Draw(f);
  // Two rows under the horizon the eye, 1 m up, meets the ground about 31 m ahead.
  Rgb farGround = PixelAt(px, kWidth, kWidth / 2, kHeight / 2 + 2), aboveHorizon = PixelAt(px, kWidth, kWidth / 2, kHeight / 2 - 6);
  EXPECT_GT(farGround.r, 100) << "the ground ends at the far clip";
  EXPECT_LT(farGround.g, 60);
  EXPECT_GT(aboveHorizon.b, 200) << "an object past the far clip was drawn";
  EXPECT_LT(aboveHorizon.r, 60);
}

// A bumpy patch keeps every sample under the camera and where its bumps show; far off, or
// where the fog hides most of its shape, it is drawn coarser.
TEST_F(GlSceneRender, TheGroundIsDrawnCoarserWithDistanceAndFog) {
  constexpr int kSamples = 41;
  std::vector<float> heights;
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x) heights.push_back(8 * std::sin(x * 1.3f) * std::cos(z * 0.7f));
  RenderFrame f = LookingNorth();
  AddGround(f, {0, 0, 0}, heights, kSamples);
  auto triangles = [&](const RenderFrame& frame) {
    Draw(frame);
    return view.sceneRenderer().lastTriangles();
  };
  f.camera.position = {0, 5, -150};
  f.camera.rotation = Quat::Euler(10, 0, 0);
  const long long full = 2LL * (kSamples - 1) * (kSamples - 1);
  EXPECT_EQ(triangles(f), full) << "the patch under the camera";
  f.camera.position = {0, 20, -350};  // 150 m short of its near edge
  f.camera.rotation = Quat::Euler(5, 0, 0);
  EXPECT_EQ(triangles(f), full) << "8 m bumps 150 m away still show";
  f.camera.position = {0, 100, -1100};
  const long long far = triangles(f);
  EXPECT_GT(far, 0) << "the ground 900 m away was not drawn";
  EXPECT_LT(far, full / 4);
  f.camera.position = {0, 20, -350};
  f.lighting.fog = true;
  f.lighting.fogStart = 0;
  f.lighting.fogEnd = 200;
  const long long fogged = triangles(f);
  EXPECT_GT(fogged, 0) << "the fogged patch was not drawn";
  EXPECT_LT(fogged, full);
}

// Fog comes from the vertices for small items and per pixel for big ones: a ground plane whose
// corners lie far beyond the fog keeps its colour close to the camera.
TEST_F(GlSceneRender, FogOnSmallItemsAndAcrossAGroundPlane) {
  RenderFrame f = LookingNorth();
  f.lighting.lightDirection = {0, -1, 0};
  f.lighting.fog = true;
  f.lighting.fogColor = {1, 1, 1, 1};
  f.lighting.fogStart = 1;
  f.lighting.fogEnd = 30;
  DrawItem ground;
  ground.shape = Shape::Plane;
  ground.model = Mat4::TRS({0, 0, 0}, Quat::Identity(), {400, 1, 400});
  ground.color = {1, 0, 0, 1};
  f.items.push_back(ground);
  f.items.push_back(Box({0, 1, 40}, {1, 0, 0, 1}));  // small and past the fog end
  auto px = Draw(f);
  Rgb nearGround = PixelAt(px, kWidth, kWidth / 2, kHeight - 2), box = PixelAt(px, kWidth, kWidth / 2, kHeight / 2 - 1);
  EXPECT_GT(nearGround.r, 200);
  EXPECT_LT(nearGround.g, 40) << "the near ground took the fog of its far corners";
  EXPECT_GT(box.g, 220) << "a small box past the fog end keeps its own colour";
}

// Normals turn with the object: a box yawed by 45 degrees, lit straight onto its +X face, shows
// that face bright and its -Z face, edge on to the light, dark.
TEST_F(GlSceneRender, RotatedObjectsAreLitByTheirTurnedFaces) {
  RenderFrame f = LookingNorth();
  const Quat q = Quat::Euler(0, 45, 0);
  const Vec3 centre{0, 1, 6}, lit = q.Rotate({1, 0, 0}), unlit = q.Rotate({0, 0, -1});
  ASSERT_LT(lit.z, 0);  // both faces turned to the camera
  ASSERT_LT(unlit.z, 0);
  f.lighting.lightDirection = lit * -1.0f;
  DrawItem box = Box(centre, {1, 1, 1, 1});
  box.model = Mat4::TRS(centre, q, {2, 2, 2});
  f.items.push_back(box);
  auto px = Draw(f);
  // Screen column of a face's centre; the camera sits at the box's height.
  auto column = [](Vec3 p) {
    return static_cast<int>(kWidth / 2 + p.x / (p.z * std::tan(30 * 3.14159265f / 180)) * (kHeight / 2.0f));
  };
  Rgb bright = PixelAt(px, kWidth, column(centre + lit), kHeight / 2),
      dark = PixelAt(px, kWidth, column(centre + unlit), kHeight / 2);
  EXPECT_GT(bright.r, 200);
  EXPECT_LT(dark.r, 60);
}

TEST_F(GlSceneRender, CameraRotationTurnsTheView) {
  RenderFrame f = LookingNorth();
  f.items.push_back(Box({6, 1, 0}, {1, 0, 0, 1}));  // due east of the camera
  auto px = Draw(f);
  EXPECT_LT(PixelAt(px, kWidth, kWidth / 2, kHeight / 2).r, 40);
  f.camera.rotation = Quat::Euler(0, 90, 0);  // yaw right, to +X
  f.lighting.lightDirection = {1, 0, 0};
  px = Draw(f);
  EXPECT_GT(PixelAt(px, kWidth, kWidth / 2, kHeight / 2).r, 180);
}

TEST_F(GlSceneRender, ViewCullingKeepsLargeObjectsCentredOutsideTheView) {
  RenderFrame f = LookingNorth();
  f.lighting.lightDirection = {0, -1, 0};
  DrawItem ground;
  ground.shape = Shape::Plane;
  ground.model = Mat4::TRS({0, 0, -150}, Quat::Identity(), {400, 1, 400});  // centre behind the camera
  ground.color = {1, 0, 0, 1};
  f.items.push_back(ground);
  for (int i = 0; i < 50; ++i) f.items.push_back(Box({0, 1, -10.0f - i}, {0, 1, 1, 1}));  // all behind
  auto px = Draw(f);
  Rgb below = PixelAt(px, kWidth, kWidth / 2, kHeight - 5);
  EXPECT_GT(below.r, 180);
  EXPECT_LT(below.g, 40);
}

TEST_F(GlSceneRender, UiPanelCoversSceneAndScreenshotRoundTrips) {
  RenderFrame f = LookingNorth();
  f.items.push_back(Box({0, 1, 6}, {1, 0, 0, 1}));
  render::UiElement panel;
  panel.rect = {0, 0, kWidth / 2.0f, static_cast<float>(kHeight)};
  panel.color = {1, 1, 1, 1};
  view.Draw(f, {panel}, kWidth, kHeight);
  const std::string path = (std::filesystem::temp_directory_path() / "truck_gl_shot.png").string();
  ASSERT_TRUE(render::SaveScreenshot(path, kWidth, kHeight));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  std::vector<unsigned char> px(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  std::filesystem::remove(path);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  Rgb underPanel = PixelAt(px, w, kWidth / 2 - 5, kHeight / 2), beside = PixelAt(px, w, kWidth / 2 + 5, kHeight / 2);
  EXPECT_GT(underPanel.g, 240);
  EXPECT_GT(underPanel.b, 240);
  EXPECT_GT(beside.r, 180);
  EXPECT_LT(beside.g, 40);
  // The PNG's first row is the top of the screen: the sky, not the ground.
  EXPECT_GT(PixelAt(px, w, kWidth - 2, 1).b, 200);
}

// The scene is drawn only in the rows no opaque full-width bar covers (a letterbox): the
// picture is the same, row for row, as when nearly opaque bars let the whole scene be drawn
// under them, and no row between a bar and the scene is left holding an older frame.
TEST_F(GlSceneRender, OpaqueBarsLeaveThePictureAsItWas) {
  RenderFrame f = LookingNorth();
  f.items.push_back(Box({0, 1, 6}, {1, 0, 0, 1}));
  auto bar = [](float y, float h, float alpha) {
    render::UiElement e;
    e.rect = {0, y, static_cast<float>(kWidth), h};
    e.color = {0, 0, 0, alpha};  // black: 0.1 % of the scene through it rounds to nothing
    return e;
  };
  const float h = kHeight;
  const std::vector<std::vector<std::pair<float, float>>> cases = {
      {{0, 10.5f}, {10.5f, 4.2f}, {h - 12.3f, 12.3f}},  // a letterbox, its top bar in two parts
      {{0, h * 0.6f}, {h * 0.4f, h * 0.6f}},           // the whole screen
  };
  for (const auto& bars : cases) {
    std::vector<unsigned char> px[2];
    for (int k = 0; k < 2; ++k) {
      std::vector<render::UiElement> ui;
      for (auto [y, height] : bars) ui.push_back(bar(y, height, k == 0 ? 1.0f : 0.999f));
      gl::ClearColor(1, 0, 1, 1);  // what a row left undrawn would show
      gl::Clear(GL_COLOR_BUFFER_BIT);
      px[k] = Draw(f, ui);
    }
    EXPECT_EQ(px[0], px[1]) << bars.size() << " bars";
  }
}

}  // namespace
}  // namespace truck::testing

namespace truck::testing {
namespace {
// Every primitive is seen from all sides: back faces are culled, so a wrongly wound face would
// leave a hole showing the sky or, for a whole mesh wound inside out, a dark inside.
TEST_F(GlSceneRender, EveryShapeShowsFromEverySide) {
  const render::Shape shapes[] = {Shape::Box, Shape::Cylinder, Shape::Sphere, Shape::Ramp, Shape::Plane,
                                  Shape::HeightField};
  const std::pair<Vec3, Vec3> views[] = {
      {{0, 0, -6}, {0, 0, 0}},   {{0, 0, 6}, {0, 180, 0}},  {{6, 0, 0}, {0, -90, 0}},
      {{-6, 0, 0}, {0, 90, 0}},  {{0, 6, 0}, {90, 0, 0}},   {{0, -6, 0}, {-90, 0, 0}}};
  for (Shape shape : shapes)
    for (const auto& [eye, euler] : views) {
      RenderFrame f = LookingNorth();
      f.camera.position = eye;
      f.camera.rotation = Quat::Euler(euler);
      // Light along the view and no ambient: a face turned towards the camera is bright, while a
      // mesh wound inside out would show its far faces from within, unlit.
      f.lighting.ambient = {0, 0, 0, 1};
      f.lighting.lightDirection = f.camera.rotation.Rotate(Vec3::Forward());
      DrawItem d = Box({0, 0, 0}, {1, 0, 0, 1}, {2, 2, 2});
      d.shape = shape;
      f.items.push_back(d);
      // Planes and height fields show their upper side only.
      if ((shape == Shape::Plane || shape == Shape::HeightField) && eye.y <= 0) continue;
      if (shape == Shape::HeightField) {
        f.heightFields.push_back({{0, 0.2f, 0.1f, 0, 0.3f, 0, 0.1f, 0, 0}, 3, 3, 1});
        f.items.back().heightFieldId = 0;
      }
      auto px = Draw(f);
      // The ramp's sloped top leaves its upper half empty when seen from some sides.
      const int y = shape == Shape::Ramp ? kHeight / 2 + 8 : kHeight / 2;
      Rgb c = PixelAt(px, kWidth, kWidth / 2, y);
      EXPECT_GT(c.r, 150) << "shape " << static_cast<int>(shape) << " from " << eye.x << "," << eye.y << "," << eye.z;
      EXPECT_LT(c.b, 60) << "shape " << static_cast<int>(shape) << " from " << eye.x << "," << eye.y << "," << eye.z;
    }
}
}  // namespace
}  // namespace truck::testing
