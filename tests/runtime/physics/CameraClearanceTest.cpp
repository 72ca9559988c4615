// The outside views never pass through a solid: a truck drives past a row of lamp posts while the
// rig follows in the third-person and the cinematic view, and no frame's camera is inside a post;
// once clear the view backs out to its distance gently rather than in a jump.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace truck::testing {
namespace {

constexpr float kPostX = 4;         // m right of the truck's line
constexpr float kPostSpacing = 2.5f; // m along it
constexpr Vec3 kPostSize{0.8f, 8, 0.8f};

TEST_F(PhysicsTest, OutsideViewsNeverPassThroughARowOfPosts) {
  for (CameraMode mode : {CameraMode::ThirdPerson, CameraMode::Cinematic}) {
    SCOPED_TRACE(static_cast<int>(mode));
    VehicleCamera* cam = nullptr;
    VehicleController* truck = nullptr;
    std::vector<GameObject*> posts;
    Build([&] {
      FlatGround(600, 600);
      truck = &vehicles::BuildTruck({0, 0.2f, -150});
      for (int i = 0; i < 120; ++i)
        posts.push_back(&vehicles::BuildBox("Post", {kPostX, kPostSize.y / 2, -140.0f + i * kPostSpacing}, kPostSize));
      cam = &GameObject::Create("RigCamera")->AddComponent<VehicleCamera>();
    });
    cam->SetTarget(truck);
    cam->ChangeCamera(mode);
    cam->followRate = 1;        // a slow swing behind, so the view sweeps out across the posts
    cam->cinematicRate = 90;    // degrees/s: round and round, across the row again and again
    truck->StartEngine();
    int frames = 0, near = 0;
    // Weaving gently so the third-person view swings out to the side of the row.
    Run(30, [&] {
      const float z = truck->transform().position().z;
      // The player vehicle takes the kit's driver input.
      VehicleKit::SetDriverInput({truck->speed() < 25 ? 1.0f : 0.0f, 0, std::sin(z * 0.05f) * 0.08f, 0});
      const Vec3 c = cam->transform().position();
      for (GameObject* post : posts) {
        const Vec3 p = post->transform().position();
        const bool inside = std::fabs(c.x - p.x) < kPostSize.x / 2 && std::fabs(c.z - p.z) < kPostSize.z / 2 &&
                            c.y < kPostSize.y;
        ASSERT_FALSE(inside) << "frame " << frames << " camera " << c.x << " " << c.y << " " << c.z;
        if (std::fabs(c.x - p.x) < 2 && std::fabs(c.z - p.z) < 2) ++near;
      }
      ++frames;
    });
    if (mode == CameraMode::Cinematic) {
      EXPECT_GT(near, 0) << "the circling view came by the posts";
    }
    EXPECT_GT(truck->transform().position().z, -100) << "the truck drove along the row";
  }
}

TEST_F(PhysicsTest, TheViewBacksOutGentlyOnceAWallHasGone) {
  VehicleCamera* cam = nullptr;
  VehicleController* truck = nullptr;
  GameObject* wall = nullptr;
  Build([&] {
    FlatGround(300, 300);
    truck = &vehicles::BuildTruck({0, 0.2f, 0});
    wall = &vehicles::BuildBox("Wall", {0, 5, -6}, {30, 10, 1});
    cam = &GameObject::Create("RigCamera")->AddComponent<VehicleCamera>();
  });
  cam->SetTarget(truck);
  Run(0.5);
  const float in = Distance(cam->transform().position(), truck->transform().position());
  Destroy(*wall);
  runtime.Frame();
  const float step = Distance(cam->transform().position(), truck->transform().position());
  EXPECT_GT(step, in);
  EXPECT_LT(step - in, 1.0f) << "one frame backs out a little, not all the way";
  Run(3);
  EXPECT_NEAR(Distance(cam->transform().position(), truck->transform().position()),
              std::hypot(cam->TPSDistance, cam->TPSHeight), 0.3f);
}

}  // namespace
}  // namespace truck::testing
