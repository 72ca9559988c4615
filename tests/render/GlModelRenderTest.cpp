// A model's mesh as the window draws it: the triangle of a glTF file with its picture, facing the
// way the file says, casting a shadow from the sun onto the ground.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "GlTestContext.h"
#include "GlbFixture.h"
#include "render/GameView.h"
#include "runtime/ModelCache.h"
#include "runtime/SceneLoader.h"

namespace truck::testing {
namespace {
namespace fs = std::filesystem;
namespace r = render;

class GlModelRender : public GlTest {
 protected:
  GlModelRender() {
    dir_ = fs::temp_directory_path() / ("truck-glmodel-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "models");
    before_ = ContentDir();
    SetContentDir(dir_);
    // All green: whatever part of the picture a pixel samples.
    WriteTruck(dir_ / "models" / "glfix.glb", {20, 200, 20, 255, 20, 200, 20, 255, 20, 200, 20, 255, 20, 200, 20, 255});
    std::string error;
    model_ = LoadModel("glfix", error);
    EXPECT_TRUE(model_) << error;
  }
  ~GlModelRender() override {
    SetContentDir(before_);
    fs::remove_all(dir_);
  }
  // The body triangle, scaled by 4 with its corner at `corner`, turned by `yaw` degrees.
  r::DrawItem Body(Vec3 corner, float yaw) const {
    r::DrawItem d;
    d.shape = r::Shape::Mesh;
    d.mesh = &model_->meshes[0].primitives[0];
    d.model = r::Mat4::TRS(corner, Quat::Euler(0, yaw, 0), {4, 4, 4});
    d.color = {1, 1, 1, 1};
    d.texture = model_->TextureName(0);
    return d;
  }
  // The sun straight above a grey ground, the camera `height` m up looking down, and the
  // triangle lying flat at `at`, its face to the sun, casting.
  r::RenderFrame SunOverGround(float height, Vec3 at) const {
    r::RenderFrame f;
    f.camera.valid = true;
    f.camera.position = {0, height, 0};
    f.camera.rotation = Quat::Euler(90, 0, 0);  // straight down
    f.camera.farClip = 100;
    f.lighting.lightDirection = {0, -1, 0};
    f.lighting.ambient = {0.3f, 0.3f, 0.3f, 1};
    r::DrawItem ground;
    ground.shape = r::Shape::Plane;
    ground.model = r::Mat4::TRS({0, 0, 0}, Quat::Identity(), {100, 1, 100});
    ground.color = {0.5f, 0.5f, 0.5f, 1};
    f.items.push_back(ground);
    r::DrawItem body = Body(at, 0);
    body.model = r::Mat4::TRS(at, Quat::Euler(-90, 0, 0), {4, 4, 4});
    body.castShadow = true;
    f.items.push_back(body);
    return f;
  }
  Rgb Centre(const r::RenderFrame& f) {
    view.Draw(f, {}, kWidth, kHeight);
    return PixelAt(render::ReadPixels(kWidth, kHeight), kWidth, kWidth / 2, kHeight / 2);
  }

  fs::path dir_, before_;
  std::shared_ptr<const Model> model_;
  render::GameView view{{}, std::string(TRUCK_SOURCE_DIR) + "/content/textures"};
};

TEST_F(GlModelRender, ATrianglesPictureShowsOnItsFrontAndTheBackIsCulled) {
  ASSERT_TRUE(model_);
  r::RenderFrame f;
  f.camera.valid = true;
  f.camera.position = {0, 0, 0};
  f.camera.farClip = 100;
  f.lighting.lightDirection = {0, 0, 1};  // onto the faces the camera sees
  f.lighting.ambient = {0.1f, 0.1f, 0.1f, 1};
  f.sky.top = f.sky.horizon = f.sky.ground = {0, 0, 0, 1};
  // Mirrored into the scenes' axes the triangle faces +z; turned round it faces the camera and
  // covers the middle of the view.
  f.items.push_back(Body({-1, -1, 5}, 180));
  const Rgb front = Centre(f);
  EXPECT_GT(front.g, 120) << "the picture did not show";
  EXPECT_LT(front.r, front.g / 3);
  EXPECT_LT(front.b, front.g / 3);
  // Unturned it shows its back, which is culled: the sky's black shows.
  f.items[0] = Body({1, -1, 5}, 0);
  const Rgb back = Centre(f);
  EXPECT_LT(back.g, 10) << "the back of the triangle was drawn";
}

TEST_F(GlModelRender, AModelCastsItsShadowOnTheGround) {
  ASSERT_TRUE(model_);
  // The triangle lying flat 3 m above the ground, its face to the sun, off to one side.
  r::RenderFrame f = SunOverGround(20, {6, 3, -2});
  const Rgb open = Centre(f);
  // Moved over the middle, its shadow falls there; the camera, below it, sees the ground.
  f.items[1].model = r::Mat4::TRS({1, 3, 1}, Quat::Euler(-90, 0, 0), {4, 4, 4});
  f.camera.position = {0, 2, 0};
  const Rgb shaded = Centre(f);
  f.items[1].castShadow = false;
  const Rgb noCaster = Centre(f);
  EXPECT_LT(shaded.r, noCaster.r - 40) << "no shadow under the model";
  EXPECT_NEAR(noCaster.r, open.r, 6);
}

// A caster that stood still long enough to be kept with the still scene's shadows: its shadow
// stays while it does, and leaves with it the frame it moves.
TEST_F(GlModelRender, AStillCastersShadowFollowsItWhenItMoves) {
  ASSERT_TRUE(model_);
  r::RenderFrame f = SunOverGround(2, {1, 3, 1});
  const int owner = 0;
  f.items[1].source = &owner;
  Rgb shaded{};
  for (int i = 0; i < 30; ++i) shaded = Centre(f);
  f.items[1].model = r::Mat4::TRS({30, 3, 30}, Quat::Euler(-90, 0, 0), {4, 4, 4});
  const Rgb moved = Centre(f);
  f.items[1].model = r::Mat4::TRS({1, 3, 1}, Quat::Euler(-90, 0, 0), {4, 4, 4});
  const Rgb back = Centre(f);
  EXPECT_GT(moved.r, shaded.r + 40) << "the shadow stayed where the caster stood";
  EXPECT_NEAR(back.r, shaded.r, 6);
}

}  // namespace
}  // namespace truck::testing
