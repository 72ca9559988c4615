#include <algorithm>
#include <cmath>
#include <numbers>

#include "PhysicsFixture.h"

namespace truck::testing {
namespace {

TEST_F(PhysicsTest, CameraNextModeCyclesThroughTheSixModes) {
  VehicleCamera* cam = nullptr;
  Build([&] {
    auto rig = GameObject::Create("RigCamera");
    cam = &rig->AddComponent<VehicleCamera>();
    GameObject::Create("Pivot", rig.get());
    auto holder = GameObject::Create("Holder", rig.get());
    GameObject::Create("Camera", holder.get())->AddComponent<Camera>().farClipPlane = 150;
  });
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    seen.push_back(static_cast<int>(cam->cameraMode));
    cam->ChangeCamera();
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  ASSERT_NE(cam->renderingCamera(), nullptr);
  EXPECT_EQ(cam->renderingCamera()->farClipPlane, 150);
  EXPECT_EQ(cam->renderingCameraObject()->name(), "Camera");
}

TEST_F(PhysicsTest, CameraFollowsItsTargetAndMakesItThePlayerVehicle) {
  VehicleController* truck = nullptr;
  VehicleCamera* cam = TruckHeadingEastWithRigCamera(truck);
  EXPECT_EQ(VehicleKit::PlayerVehicle(), nullptr);
  cam->SetTarget(truck);
  cam->TPSDistance = 16;
  cam->TPSHeight = 6.5f;
  cam->TPSPitchAngle = 0;
  EXPECT_EQ(VehicleKit::PlayerVehicle(), truck);
  EXPECT_EQ(VehicleKit::Camera(), cam);
  Run(0.5);
  const Vec3 t = truck->transform().position();
  const Vec3 c = cam->transform().position();
  EXPECT_NEAR(c.x, t.x - 16, 0.2f);  // behind a truck heading +x
  EXPECT_NEAR(c.y, t.y + 6.5f, 0.05f);
  EXPECT_NEAR(cam->transform().eulerAngles().y, 90, 0.5f);
  for (int i = 0; i < 5; ++i) {  // every mode places the rig near the truck
    cam->ChangeCamera();
    runtime.Frame();
    EXPECT_LT(Distance(cam->transform().position(), t), 45) << i;
  }
}

// The player's camera sensitivity scales how fast the view turns (here the cinematic orbit).
TEST_F(PhysicsTest, CameraSensitivityScalesHowFastTheViewTurns) {
  VehicleController* truck = nullptr;
  VehicleCamera* cam = TruckHeadingEastWithRigCamera(truck);
  cam->SetTarget(truck);
  cam->ChangeCamera(CameraMode::Cinematic);
  runtime.Frame();
  auto bearing = [&] {
    const Vec3 d = cam->transform().position() - truck->transform().position();
    return std::atan2(d.x, d.z) * 180.0f / std::numbers::pi_v<float>;
  };
  auto turned = [&](float sensitivity) {
    VehicleCamera::sensitivity = sensitivity;
    const float from = bearing();
    for (int i = 0; i < 10; ++i) runtime.Frame();
    return std::fabs(bearing() - from);
  };
  const float slow = turned(1), fast = turned(2);
  VehicleCamera::sensitivity = 1;
  EXPECT_GT(slow, 0.5f);
  EXPECT_NEAR(fast, 2 * slow, 0.1f * slow);
}

// The camera's place in each view that could end up inside something: never inside the
// truck's own trailer, pulled in before a wall, and in the cab with the hood mode on.
TEST_F(PhysicsTest, CameraKeepsClearOfTheTrailerAndWallsAndSitsInTheCab) {
  VehicleCamera* cam = nullptr;
  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;
  Build([&] {
    FlatGround(300, 300);
    truck = &vehicles::BuildTruck({0, 0.2f, 0});
    trailer = &vehicles::BuildTrailer({0, 0.2f, -20});
    Vec3 p;
    Quat q;
    vehicles::CouplingPose(*truck, *trailer, p, q);
    trailer->transform().SetPositionAndRotation(p, q);
    trailer->AttachTo(*truck);
    cam = &GameObject::Create("RigCamera")->AddComponent<VehicleCamera>();
  });
  cam->SetTarget(truck);
  Run(0.5);
  // Inside the trailer's box (local 2.5 x 2.6 x 12 m about (0, 2.9, 0)), with a margin.
  auto insideTrailer = [&](const Vec3& world) {
    const Transform& t = trailer->transform();
    const Vec3 l = t.rotation().Conjugate().Rotate(world - t.position());
    return std::fabs(l.x) < 1.5f && std::fabs(l.y - 2.9f) < 1.5f && std::fabs(l.z) < 6.5f;
  };
  const Vec3 towing = cam->transform().position();
  EXPECT_FALSE(insideTrailer(towing)) << towing.x << " " << towing.y << " " << towing.z;
  EXPECT_LT(towing.z, trailer->transform().position().z - 6);  // behind the whole combination
  // Uncoupled, the plain distance is used again, which would put it in the trailer's nose: the
  // trailer counts as a wall there.
  truck->DetachTrailer();
  Run(0.2);
  const Vec3 alone = cam->transform().position();
  EXPECT_FALSE(insideTrailer(alone)) << alone.x << " " << alone.y << " " << alone.z;
  // A wall 6 m behind the lone truck pulls the view in in front of it.
  Destroy(trailer->gameObject());
  auto& wall = vehicles::BuildBox("Wall", {0, 5, -6}, {30, 10, 1});
  (void)wall;
  Run(0.2);
  EXPECT_GT(cam->transform().position().z, -5.5f);
  EXPECT_GT(Distance(cam->transform().position(), truck->transform().position()), 2);
  // Under a low roof (a wash bay) the view stays below it.
  vehicles::BuildBox("Roof", {0, 5.25f, 0}, {40, 1.5f, 40});
  Run(0.2);
  EXPECT_LT(cam->transform().position().y, 4.5f);
  EXPECT_GT(cam->transform().position().y, 0.5f);

  // First person: in the cab at the driver's seat with the hood mode on, on the roof without.
  cam->ChangeCamera(CameraMode::FirstPerson);
  Run(0.1);
  const Transform& t = truck->transform();
  EXPECT_LT(Distance(cam->transform().position(), t.position() + t.rotation().Rotate(truck->driverSeat)), 0.01f);
  EXPECT_GT(Dot(cam->transform().forward(), t.forward()), 0.99f);  // through the windscreen
  cam->useHoodCameraMode = false;
  Run(0.1);
  EXPECT_LT(Distance(cam->transform().position(), t.position() + t.rotation().Rotate(cam->hoodCameraPosition)), 0.01f);
}

TEST_F(PhysicsTest, MobileControlTypeLastsForTheRun) {
  Build([] {});
  EXPECT_EQ(VehicleKit::mobileControlType(), MobileControlType::TouchScreen);
  VehicleKit::SetMobileControlType(MobileControlType::SteeringWheel);
  Build([] {});  // another scene
  EXPECT_EQ(static_cast<int>(VehicleKit::mobileControlType()), 2);
}

TEST_F(PhysicsTest, AutopilotDrivesAroundABlockAndStopsAtTheEnd) {
  VehicleController* truck = nullptr;
  Autopilot* pilot = nullptr;
  Build([&] {
    FlatGround();
    truck = &vehicles::BuildTruck({0, 0.2f, 0});
    pilot = &truck->gameObject().AddComponent<Autopilot>();
    pilot->targetSpeed = 40;
    pilot->SetRoute({{0, 0, 80}, {80, 0, 80}, {80, 0, 0}, {0, 0, 0}});
  });
  truck->StartEngine();
  float fastest = 0;
  Run(90, [&] { fastest = std::max(fastest, truck->speed()); });
  EXPECT_TRUE(pilot->finished());
  EXPECT_LT(Distance(truck->transform().position(), {0, 0, 0}), 10);
  EXPECT_LT(std::fabs(truck->speed()), 1);
  EXPECT_GT(fastest, 30);
}

// The truck with its trailer on a small track: a straight, a right-angle corner, a straight, a
// gentle bend and the end, as a mission leg gives its waypoints.
TEST_F(PhysicsTest, AutopilotDrivesATruckAndTrailerAlongAWaypointTrack) {
  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;
  Autopilot* pilot = nullptr;
  const Vec3 corner{0, 0, 140}, end{150, 0, 170};
  Build([&] {
    FlatGround(800, 800);
    truck = &vehicles::BuildTruck({0, 0.2f, 0});
    trailer = &vehicles::BuildTrailer({0, 0.2f, -20});
    Vec3 p;
    Quat q;
    vehicles::CouplingPose(*truck, *trailer, p, q);
    trailer->transform().SetPositionAndRotation(p, q);
    trailer->AttachTo(*truck);
    pilot = &truck->gameObject().AddComponent<Autopilot>();
    pilot->targetSpeed = 40;
    pilot->cornerSpeed = 15;
    pilot->SetRoute({{0, 0, 60}, corner, {60, 0, 140}, {110, 0, 150}, end});
  });
  truck->StartEngine();
  float fastest = 0, atCorner = 1e9f, nearest = 1e9f;
  Run(90, [&] {
    const float kmh = truck->speed();
    fastest = std::max(fastest, kmh);
    const float d = Distance(truck->transform().position(), corner);
    if (d < nearest) nearest = d, atCorner = kmh;
  });
  EXPECT_GT(fastest, 35);
  EXPECT_LT(fastest, 44);
  EXPECT_LT(nearest, 8);
  EXPECT_LT(atCorner, 20);  // slowed for the corner
  EXPECT_TRUE(pilot->finished());
  EXPECT_LT(Distance(truck->transform().position(), end), pilot->reachDistance + 2);
  EXPECT_LT(std::fabs(truck->speed()), 0.5f);
  EXPECT_FALSE(truck->reversing()) << "the held stop does not back it up";
  EXPECT_TRUE(truck->HasTrailer());
  Run(2);
  const Vec3 p = truck->transform().position();
  Run(5);  // and stays put (a coupled combination still creeps by a few cm/s on its wheels)
  EXPECT_LT(Distance(truck->transform().position(), p), 0.15f);
  EXPECT_NEAR(WrapAngle(Heading(trailer->transform()) - Heading(truck->transform())), 0, 25);
}

TEST_F(PhysicsTest, TrafficDrivesItsLoopUntilDragStopsIt) {
  VehicleController* car = nullptr;
  Build([&] {
    FlatGround(400, 400);
    car = &vehicles::BuildTrafficCar({0, 0.2f, 0}, 0,
                                     {{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}});
  });
  Vec3 start = car->transform().position();
  Run(8);
  EXPECT_GT(car->speed(), 15);
  EXPECT_GT(Distance(car->transform().position(), start), 30);
  Run(30);
  EXPECT_FALSE(car->GetComponent<Autopilot>()->finished());  // it loops
  car->GetComponent<Rigidbody>()->drag = 20;  // what a yielding component does
  Run(3);
  EXPECT_LT(std::fabs(car->speed()), 1.5f);
  car->GetComponent<Rigidbody>()->drag = 0.01f;
  Run(5);
  EXPECT_GT(car->speed(), 10);
}

TEST_F(PhysicsTest, RoadSceneTrafficKeepsToItsLoops) {
  vehicles::RoadScene scene;
  Build([&] { scene = vehicles::BuildRoadScene(10); });
  Run(25);
  ASSERT_EQ(scene.traffic.size(), 10u);
  for (auto* car : scene.traffic) {
    const Vec3 p = car->transform().position();
    float off = 1e9f;
    for (float h : {130.0f, 160.0f})
      off = std::min({off, std::fabs(std::fabs(p.x) - h), std::fabs(std::fabs(p.z) - h)});
    EXPECT_LT(off, 4) << p.x << ", " << p.z;
    EXPECT_GT(car->speed(), 10) << p.x << ", " << p.z;
  }
  EXPECT_TRUE(scene.truck->HasTrailer());
}

}  // namespace
}  // namespace truck::testing
