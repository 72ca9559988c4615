/*
 * Checks how single rigid bodies fall, slow down, rest, get placed and leave the world, against
 * figures worked out by hand. A test builds its scene in a Build callback, keeps raw pointers to
 * the bodies made there, runs game time and then reads transforms and velocities. Those pointers
 * belong to the scene just built, so the loops fetch new ones on each pass. A frame is one 0.02 s
 * physics step unless a test changes the clock, and the interpolation loops set it back before
 * their next pass builds.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace truck::testing {
namespace {

// The reference is used long after the local handle is gone, and holds for as long as the object
// exists. The default box is 1 m high, so it rests with its centre 0.5 m above the ground.
Rigidbody& DropBox(const char* name, const Vec3& at, float mass = 1) {
  auto o = GameObject::Create(name);
  o->transform().SetPosition(at);
  o->AddComponent<BoxCollider>();
  auto& rb = o->AddComponent<Rigidbody>();
  rb.mass = mass;
  return rb;
}

// A box that drifts without gravity.
Rigidbody& DriftingBox(const Vec3& velocity) {
  Rigidbody& rb = DropBox("Box", {0, 0, 0});
  // With no gravity and nothing to touch, only drag or a test's own call changes its velocity.
  rb.useGravity = false;
  rb.SetVelocity(velocity);
  return rb;
}

// ---------------------------------------------------------------- stepping

struct RateCase {
  double frameStep;
  double timeScale;
};

// PhysicsTest already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class FixedStepTest : public PhysicsTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FixedStepTest, FallIsTheSameAtAnyFrameRateAndTimeScale) {
  clock().SetStep(GetParam().frameStep);
  runtime.time().timeScale = GetParam().timeScale;
  Rigidbody* rb = nullptr;
  Build([&] { rb = &DropBox("Box", {0, 100, 0}); });
  RunUntilTime(1.0);  // one second of game time: 50 steps whatever the frame rate
  // The closed form gives 4.905 m; the factor 1.02 makes it 5.003 m, so the box should be at
  // 94.997. The 0.098 m between the two is well above the tolerance.
  const float t = 1.0f;
  // Semi-implicit Euler at 50 Hz falls a little further than the closed form.
  const float expected = 100 - 0.5f * 9.81f * t * t * (1 + 0.02f / t);
  EXPECT_NEAR(rb->transform().position().y, expected, 0.01f);
  // One step adds 0.196 m/s, so 49 or 51 steps instead of 50 would fail here.
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
}

// Steps due per frame range from about 0.35 at 144 Hz to 2.08 at 24 Hz, so both frames without a
// step and frames with several are covered. The time scales give 0.42 and 1.67.
INSTANTIATE_TEST_SUITE_P(Rates, FixedStepTest,
                         ::testing::Values(RateCase{0.02, 1}, RateCase{1.0 / 60, 1},
                                           RateCase{1.0 / 144, 1}, RateCase{1.0 / 24, 1},
                                           RateCase{1.0 / 60, 0.5}, RateCase{1.0 / 60, 2}));

TEST_F(PhysicsTest, DragDividesVelocityEachStep) {
  for (float drag : {0.0f, 1.0f, 10.0f, 100.0f}) {
    SCOPED_TRACE(drag);
    Rigidbody* rb = nullptr;
    Build([&] {
      rb = &DriftingBox({10, 0, 0});
      rb->drag = drag;
    });
    Run(1.0);
    // Each step divides by 1 + drag * 0.02. Drag 1 leaves 10 / 1.02^50, about 3.7 m/s, and drag
    // 100 divides by 3 a step down to practically 0. Multiplying by 1 - drag * 0.02 would instead
    // flip the sign each step at drag 100.
    const float expected = 10 / std::pow(1 + drag * 0.02f, 50.0f);
    EXPECT_NEAR(rb->velocity().x, expected, 1e-3f + expected * 1e-4f);
  }
}

// ---------------------------------------------------------------- kinematic and placement

TEST_F(PhysicsTest, KinematicBodyStaysWherePlacedAndCarriesOthers) {
  Rigidbody* platform = nullptr;
  Rigidbody* box = nullptr;
  Build([&] {
    platform = &DropBox("Platform", {0, 5, 0});
    platform->isKinematic = true;
    platform->gameObject().GetComponent<BoxCollider>()->size = {4, 1, 4};
    box = &DropBox("Box", {0, 8, 0}, 50);
  });
  // The box drops 2 m in about 0.64 s, then has time to settle at 5 + 0.5 + 0.5 = 6.
  Run(3);
  EXPECT_EQ(platform->transform().position(), (Vec3{0, 5, 0}));
  EXPECT_NEAR(box->transform().position().y, 6.0f, 0.05f);  // resting on top

  // The platform is only 4 m long, so 30 m further on nothing is left under the box. In 2 s it
  // falls nearly 20 m.
  platform->transform().SetPosition({0, 5, 30});
  Run(0.02);
  EXPECT_EQ(platform->transform().position(), (Vec3{0, 5, 30}));
  Run(2);
  EXPECT_EQ(platform->transform().position(), (Vec3{0, 5, 30}));
  EXPECT_LT(box->transform().position().y, 0);  // left behind, falling
}

TEST_F(PhysicsTest, PlacingAMovingBodyTeleportsItAtOnce) {
  for (auto interpolation : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
    SCOPED_TRACE(static_cast<int>(interpolation));
    Rigidbody* rb = nullptr;
    Build([&] {
      rb = &DriftingBox({0, 0, 10});
      rb->interpolation = interpolation;
    });
    // Frames and steps no longer coincide, so an interpolated transform is normally drawn between
    // two step positions when the placement comes.
    clock().SetStep(1.0 / 60);
    Run(1);
    rb->transform().SetPosition({500, 0, 0});
    // This frame runs at most one step, which moves the body 0.2 m. The 0.5 m bound allows that
    // motion but no blend with the old place, some 500 m away.
    runtime.Frame();
    // Never drawn between the old and the new place.
    EXPECT_LT(Distance(rb->transform().position(), {500, 0, 0}), 0.5f);
    EXPECT_NEAR(rb->velocity().z, 10, 0.01f);  // placement keeps the motion
    clock().SetStep(0.02);
  }
}

TEST_F(PhysicsTest, InterpolationMovesTheTransformEveryFrame) {
  for (auto interpolation : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
    SCOPED_TRACE(static_cast<int>(interpolation));
    Rigidbody* rb = nullptr;
    Build([&] {
      rb = &DriftingBox({0, 0, 10});
      rb->interpolation = interpolation;
    });
    clock().SetStep(0.005);  // 200 frames per second, 4 per physics step
    Run(0.1);
    int unchanged = 0;
    float last = rb->transform().position().z;
    for (int i = 0; i < 40; ++i) {
      runtime.Frame();
      const float z = rb->transform().position().z;
      EXPECT_GE(z, last - 1e-5f);
      // Exact equality is meant: without interpolation a frame that runs no step leaves the
      // transform untouched, while interpolation moves it about 0.05 m a frame.
      if (z == last) ++unchanged;
      last = z;
    }
    if (interpolation == RigidbodyInterpolation::Interpolate) EXPECT_EQ(unchanged, 0);
    else EXPECT_EQ(unchanged, 30);  // moves only on the 10 frames that ran a step
    clock().SetStep(0.02);
  }
}

// ---------------------------------------------------------------- static geometry

TEST_F(PhysicsTest, BodiesRestOnEveryKindOfStaticGround) {
  // All three grounds have their surface at y = 0, so one resting height of 0.5, the ball's
  // radius, fits them all.
  enum Kind { Box, Plane, HeightField };
  for (Kind kind : {Box, Plane, HeightField}) {
    SCOPED_TRACE(kind);
    Rigidbody* ball = nullptr;
    Build([&] {
      auto ground = GameObject::Create("Ground");
      if (kind == Box) {
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>().size = {40, 1, 40};
      } else if (kind == Plane) {
        ground->AddComponent<MeshCollider>().SetPlane(40, 40);
      } else {
        ground->AddComponent<MeshCollider>().SetHeightField(5, 5, 10, std::vector<float>(25, 0));
      }
      auto o = GameObject::Create("Ball");
      o->transform().SetPosition({0.3f, 3, 0.2f});
      o->AddComponent<SphereCollider>().radius = 0.5f;
      ball = &o->AddComponent<Rigidbody>();
      ball->mass = 10;
    });
    Run(3);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  }
}

// Ground meshes are kept for later loads by their corners: a reload stands on the same ground
// after the first copy is gone, and ground that changed is built anew.
TEST_F(PhysicsTest, ReloadedGroundIsTheGroundOfItsOwnLoad) {
  // The second pass repeats the ground, the third changes it and the fourth goes back to the first
  // shape.
  for (float height : {0.0f, 0.0f, 2.0f, 0.0f}) {
    SCOPED_TRACE(height);
    Rigidbody* ball = nullptr;
    Build([&] {
      GameObject::Create("Ground")->AddComponent<MeshCollider>().SetHeightField(
          12, 12, 4, std::vector<float>(144, height));
      auto o = GameObject::Create("Ball");
      o->transform().SetPosition({0.3f, height + 3, 0.2f});
      o->AddComponent<SphereCollider>().radius = 0.5f;
      ball = &o->AddComponent<Rigidbody>();
    });
    Run(3);
    // Ground left over from another pass would show: the ball would rest at 0.5 instead of 2.5 in
    // the third pass, and at 2.5 instead of 0.5 in the fourth.
    EXPECT_NEAR(ball->transform().position().y, height + 0.5f, 0.03f);
  }
}

TEST_F(PhysicsTest, MeshWithBadIndicesKeepsItsGoodTriangles) {
  Rigidbody* ball = nullptr;
  Build([&] {
    auto& mesh = GameObject::Create("Ground")->AddComponent<MeshCollider>();
    mesh.SetPlane(40, 40);
    // Scene data with a triangle pointing past the vertices and one with a negative index.
    mesh.triangles.insert(mesh.triangles.end(), {0, 1, 99, -1, 2, 3});
    auto o = GameObject::Create("Ball");
    o->transform().SetPosition({1, 2, 1});
    o->AddComponent<SphereCollider>();
    ball = &o->AddComponent<Rigidbody>();
  });
  Run(2);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, BallRollsDownARamp) {
  Rigidbody* ball = nullptr;
  Build([&] {
    auto ramp = GameObject::Create("Ramp");
    // The ramp climbs 4 m from z = 0 to z = 20. At z = 15 its surface is 3 m up, so the ball
    // starts just above it.
    ramp->AddComponent<MeshCollider>().SetRamp(10, 20, 4);
    FlatGround(200, 200).transform().SetPosition({0, -0.5f, 0});
    auto o = GameObject::Create("Ball");
    o->transform().SetPosition({0, 4, 15});
    o->AddComponent<SphereCollider>().radius = 0.5f;
    ball = &o->AddComponent<Rigidbody>();
  });
  // Rolling 15 m down a slope of 1 in 5 takes a little under 5 s, which leaves time to run out on
  // the flat.
  Run(7);
  EXPECT_LT(ball->transform().position().z, 0);  // down the slope and off its foot
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, FrozenRotationAndCentreOfMass) {
  Rigidbody* free = nullptr;
  Rigidbody* frozen = nullptr;
  Build([&] {
    FlatGround(200, 200);
    free = &DropBox("Free", {0, 0.5f, 0});
    frozen = &DropBox("Frozen", {5, 0.5f, 0});
    frozen->freezeRotation = true;
    // Heavy on one side: a free box tips over that edge.
    free->SetCenterOfMass({0.45f, 0.3f, 0});
    // Both boxes get the same centre, tilt and height, so freezeRotation alone accounts for the
    // different outcome.
    frozen->SetCenterOfMass({0.45f, 0.3f, 0});
  });
  free->transform().SetRotation(Quat::Euler(0, 0, -30));
  frozen->transform().SetRotation(Quat::Euler(0, 0, -30));
  free->transform().SetPosition({0, 1.5f, 0});
  frozen->transform().SetPosition({5, 1.5f, 0});
  Run(3);
  EXPECT_GT(AngleBetween(free->transform().rotation(), Quat::Euler(0, 0, -30)), 10);
  EXPECT_LT(AngleBetween(frozen->transform().rotation(), Quat::Euler(0, 0, -30)), 0.01f);
  EXPECT_NEAR(free->worldCenterOfMass().x,
              free->transform().TransformPoint({0.45f, 0.3f, 0}).x, 0.01f);
}

TEST_F(PhysicsTest, RaycastHitsSolidsAndSkipsTriggers) {
  Build([&] {
    FlatGround(100, 100);
    auto t = GameObject::Create("Trigger");
    t->transform().SetPosition({0, 3, 0});
    auto& box = t->AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 1, 4};
  });
  RaycastHit hit;
  // The trigger spans y = 2.5 to 3.5 and would be hit first, at 6.5 m, if it were not skipped.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object->name(), "Ground");
  EXPECT_NEAR(hit.distance, 10, 1e-3f);
  // With a reach of 5 m the ray ends at y = 5, short of the ground.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 5));
}

TEST_F(PhysicsTest, DestroyingAndDisablingBodiesLeavesTheWorldConsistent) {
  Rigidbody* a = nullptr;
  Rigidbody* b = nullptr;
  Build([&] {
    FlatGround(100, 100);
    a = &DropBox("A", {0, 2, 0});
    b = &DropBox("B", {3, 2, 0});
  });
  Run(0.1);
  // The ground has a collider but no Rigidbody and is not counted.
  EXPECT_EQ(world().BodyCount(), 2u);
  Destroy(a->gameObject());
  b->gameObject().SetActive(false);
  Run(0.1);
  EXPECT_EQ(world().BodyCount(), 0u);
  b->transform().SetPosition({3, 10, 0});
  b->gameObject().SetActive(true);
  // Five steps of free fall are about 0.06 m, so the box must still be just under 10; resuming
  // from its old place near y = 2 would fail the lower bound.
  Run(0.1);
  EXPECT_EQ(world().BodyCount(), 1u);
  EXPECT_LT(b->transform().position().y, 10);  // simulated again, from where it was placed
  EXPECT_GT(b->transform().position().y, 9);
}

}  // namespace
}  // namespace truck::testing
