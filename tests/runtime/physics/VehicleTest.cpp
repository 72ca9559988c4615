#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace truck::testing {
namespace {

class VehicleTest : public PhysicsTest {
 protected:
  // A truck on a long flat road, heading +z from z = -900.
  void BuildTruckOnRoad() {
    Build([&] {
      FlatGround();
      truck = &vehicles::BuildTruck({0, 0.2f, -900});
    });
    Run(1);  // settle on the springs
  }
  Rigidbody& body() { return *truck->GetComponent<Rigidbody>(); }
  VehicleController* truck = nullptr;
};

// ---------------------------------------------------------------- engine and speed

TEST_F(VehicleTest, ReachesItsMaximumSpeedAndHoldsIt) {
  BuildTruckOnRoad();
  truck->engineTorque = 400;
  truck->maxspeed = 100;
  truck->StartEngine();
  truck->input.throttle = 1;
  float lowest = 1e9f, highest = 0;
  Run(25);
  Run(10, [&] {
    lowest = std::min(lowest, truck->speed());
    highest = std::max(highest, truck->speed());
  });
  EXPECT_GE(lowest, 97.0f);
  EXPECT_LE(highest, 103.0f);
  EXPECT_LT(std::fabs(truck->transform().position().x), 2.0f);  // and runs straight
}

TEST_F(VehicleTest, MoreTorqueAcceleratesHarder) {
  float reached[2];
  const float torques[2] = {120, 400};
  for (int i = 0; i < 2; ++i) {
    BuildTruckOnRoad();
    truck->engineTorque = torques[i];
    truck->StartEngine();
    truck->input.throttle = 1;
    Run(5);
    reached[i] = truck->speed();
  }
  EXPECT_GT(reached[0], 5);
  EXPECT_GT(reached[1], reached[0] * 2.5f);
}

TEST_F(VehicleTest, WithTheEngineOffItCoastsAndStops) {
  BuildTruckOnRoad();
  truck->StartEngine();
  truck->input.throttle = 1;
  Run(6);
  const float start = truck->speed();
  ASSERT_GT(start, 40);
  truck->KillEngine();  // throttle stays pressed: no drive force while off
  Run(2);
  EXPECT_LT(truck->speed(), start);
  EXPECT_GT(truck->speed(), start - 10);  // coasting, not braking
  for (auto* w : truck->wheels()) EXPECT_EQ(w->motorTorque, 0);
  Run(200);
  EXPECT_LT(std::fabs(truck->speed()), 0.3f);
  const Vec3 stopped = truck->transform().position();
  Run(5);
  EXPECT_LT(Distance(truck->transform().position(), stopped), 0.05f);
}

TEST_F(VehicleTest, Drag100HoldsItStillUnderFullThrottle) {
  BuildTruckOnRoad();
  body().drag = 100;
  truck->StartEngine();
  truck->input.throttle = 1;
  const Vec3 start = truck->transform().position();
  Run(5);
  EXPECT_LT(Distance(truck->transform().position(), start), 0.5f);
  body().drag = 0;  // released, it drives off
  Run(3);
  EXPECT_GT(truck->speed(), 10);
}

TEST_F(VehicleTest, ToggleEngineAndTheSwitchedOffController) {
  BuildTruckOnRoad();
  EXPECT_FALSE(truck->engineRunning);
  truck->ToggleEngine();
  EXPECT_TRUE(truck->engineRunning);
  truck->ToggleEngine();
  EXPECT_FALSE(truck->engineRunning);
  truck->StartEngine();
  truck->input.throttle = 1;
  Run(3);
  ASSERT_GT(truck->speed(), 10);
  truck->SetEnabled(false);  // a disabled kit controller holds its vehicle
  Run(6);
  EXPECT_LT(std::fabs(truck->speed()), 0.5f);
}

// ---------------------------------------------------------------- steering

TEST_F(VehicleTest, SteeringTurnsRightForPositiveAndNarrowsWithSpeed) {
  BuildTruckOnRoad();
  truck->steerAngle = 40;
  truck->highspeedsteerAngle = 10;
  truck->highspeedsteerAngleAtspeed = 40;
  truck->StartEngine();
  truck->input.steer = 1;
  Run(0.1);
  EXPECT_NEAR(truck->currentSteerAngle(), 40, 0.5f);  // standing: the full angle
  truck->input = {1, 0, 0, 0};
  Run(12);
  ASSERT_GT(truck->speed(), 40);
  truck->input = {0.3f, 0, 1, 0};
  Run(0.1);
  EXPECT_FLOAT_EQ(truck->currentSteerAngle(), 10);  // at and above 40 km/h
  truck->input = {0, 1, 0, 0};
  Run(10);  // stop
  const float h0 = Heading(truck->transform());
  truck->input = {0.4f, 0, 1, 0};
  Run(4);
  EXPECT_GT(WrapAngle(Heading(truck->transform()) - h0), 20);
  truck->input = {0.4f, 0, -1, 0};
  const float h1 = Heading(truck->transform());
  Run(4);
  EXPECT_LT(WrapAngle(Heading(truck->transform()) - h1), -20);
}

// ---------------------------------------------------------------- engine sound

TEST_F(VehicleTest, EngineSoundFollowsEngineSpeedWithinItsSettings) {
  BuildTruckOnRoad();
  truck->minEngineSoundPitch = 0.5f;
  truck->maxEngineSoundPitch = 1.0f;
  truck->idleEngineSoundVolume = 0.4f;
  truck->maxEngineSoundVolume = 0.9f;
  Run(0.1);
  EXPECT_EQ(truck->engineSoundVolume(), 0);  // engine off: silent
  truck->StartEngine();
  Run(0.5);
  EXPECT_NEAR(truck->engineSoundPitch(), 0.5f, 0.01f);  // idling
  EXPECT_NEAR(truck->engineSoundVolume(), 0.4f, 0.01f);
  truck->input.throttle = 1;
  float lastPitch = 0;
  bool rising = true;
  for (int s = 0; s < 30; ++s) {
    Run(1);
    rising = rising && truck->engineSoundPitch() >= lastPitch - 1e-4f;
    lastPitch = truck->engineSoundPitch();
    EXPECT_LE(truck->engineSoundPitch(), 1.0f);
    EXPECT_LE(truck->engineSoundVolume(), 0.9f);
  }
  EXPECT_TRUE(rising);
  EXPECT_NEAR(truck->engineSoundPitch(), 1.0f, 0.02f);  // at the top speed
  EXPECT_NEAR(truck->engineSoundVolume(), 0.9f, 0.02f);
  truck->idleEngineSoundVolume = truck->maxEngineSoundVolume = 0;  // the missions' "volumes 0"
  Run(0.1);
  EXPECT_EQ(truck->engineSoundVolume(), 0);
}

TEST_F(VehicleTest, EngineSoundSourcePlaysWhileTheEngineRuns) {
  AudioSource* source = nullptr;
  Build([&] {
    FlatGround();
    truck = &vehicles::BuildTruck({0, 0.2f, -900});
    auto sound = GameObject::Create("EngineSound", &truck->gameObject());
    source = &sound->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::make_shared<AudioClip>("engine", 1.5);
    truck->engineSound = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(source->shared_from_this()));
  });
  Run(0.5);
  EXPECT_FALSE(source->isPlaying());
  truck->StartEngine();
  truck->input.throttle = 1;
  Run(5);  // longer than the clip: it loops
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->pitch, truck->engineSoundPitch());
  EXPECT_FLOAT_EQ(source->volume, truck->engineSoundVolume());
  EXPECT_GT(source->pitch, truck->minEngineSoundPitch);
  truck->KillEngine();
  Run(0.1);
  EXPECT_FALSE(source->isPlaying());
}

// ---------------------------------------------------------------- driver input

TEST_F(VehicleTest, OnlyThePlayerVehicleReadsTheDriverInputChannel) {
  VehicleController* other = nullptr;
  Build([&] {
    FlatGround();
    truck = &vehicles::BuildTruck({0, 0.2f, -900});
    other = &vehicles::BuildTruck({20, 0.2f, -900});
  });
  truck->StartEngine();
  other->StartEngine();
  VehicleKit::SetPlayerVehicle(truck);
  VehicleKit::SetDriverInput({0.8f, 0, -0.2f, 0});
  Run(3);
  EXPECT_GT(truck->speed(), 10);
  EXPECT_LT(truck->transform().position().x, -0.5f);  // steered left
  EXPECT_LT(std::fabs(other->speed()), 0.5f);
  VehicleKit::SetDriverInput({});
  VehicleKit::SetPlayerVehicle(other);
  EXPECT_EQ(VehicleKit::PlayerVehicle(), other);
  Destroy(other->gameObject());
  EXPECT_EQ(VehicleKit::PlayerVehicle(), nullptr);
}

}  // namespace
}  // namespace truck::testing

namespace truck::testing {
namespace {

TEST_F(VehicleTest, LosingAWheelObjectMidDriveIsSafe) {
  BuildTruckOnRoad();
  truck->StartEngine();
  truck->input.throttle = 1;
  Run(2);
  Destroy(*truck->gameObject().FindChild("WheelRL"));
  Run(2);  // freed at the end of a frame; the truck drives on five wheels
  EXPECT_EQ(truck->wheels().size(), 5u);
  EXPECT_GT(truck->speed(), 10);
}

TEST_F(PhysicsTest, RunsRepeatExactly) {
  auto run = [&] {
    Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
    vehicles::RoadScene scene;
    rt.scenes().AddBuilt("Road", [&] {
      scene = vehicles::BuildRoadScene(6);
      auto& pilot = scene.truck->gameObject().AddComponent<Autopilot>();
      pilot.SetRoute(vehicles::BlockRoute());
      scene.truck->StartEngine();
    });
    EXPECT_TRUE(rt.LoadNow("Road"));
    rt.RunFrames(600);
    std::vector<Vec3> where{scene.truck->transform().position(), scene.trailer->transform().position()};
    for (auto* car : scene.traffic) where.push_back(car->transform().position());
    return where;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
  EXPECT_GT(Distance(first[0], {-100, 0, -60}), 50);  // it did drive
}

}  // namespace
}  // namespace truck::testing
