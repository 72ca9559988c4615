#include <algorithm>
#include <cmath>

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
  VehicleCamera* cam = nullptr;
  VehicleController* truck = nullptr;
  Build([&] {
    FlatGround(300, 300);
    truck = &vehicles::BuildTruck({10, 0.2f, 0}, 90);
    cam = &GameObject::Create("RigCamera")->AddComponent<VehicleCamera>();
  });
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
