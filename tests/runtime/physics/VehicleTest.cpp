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
  Run(40);
  Run(10, [&] {
    lowest = std::min(lowest, truck->speed());
    highest = std::max(highest, truck->speed());
  });
  EXPECT_GE(lowest, 97.0f);
  EXPECT_LE(highest, 103.0f);
  EXPECT_LT(std::fabs(truck->transform().position().x), 2.0f);  // and runs straight
}

TEST_F(VehicleTest, EngineTorqueScalesTheDriveAndMaxspeedCapsIt) {
  // The missions' torque settings: 120 after a delivery, 280 in a torque-down zone, 400 normal.
  float reached[3];
  const float torques[3] = {120, 280, 400};
  for (int i = 0; i < 3; ++i) {
    BuildTruckOnRoad();
    truck->engineTorque = torques[i];
    truck->StartEngine();
    truck->input.throttle = 1;
    Run(5);
    reached[i] = truck->speed();
  }
  EXPECT_GT(reached[0], 5);
  EXPECT_GT(reached[1], reached[0] * 1.6f);
  EXPECT_GT(reached[2], reached[1] * 1.2f);
  // Changed under way (a torque zone), the new torque applies at once.
  BuildTruckOnRoad();
  truck->maxspeed = 40;
  truck->StartEngine();
  truck->input.throttle = 1;
  Run(15);
  EXPECT_NEAR(truck->speed(), 40, 1.5f);
  truck->engineTorque = 120;
  truck->maxspeed = 100;
  Run(3);
  const float slow = truck->speed();
  truck->engineTorque = 400;
  Run(3);
  EXPECT_GT(truck->speed() - slow, 2 * (slow - 40));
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
  EXPECT_LT(Distance(truck->transform().position(), start), 1.0f);  // a creep under 0.2 m/s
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

// ---------------------------------------------------------------- heavy-truck figures

class TruckFigures : public VehicleTest {
 protected:
  // The truck on the road, coupled to its 8 t trailer when `towing`.
  void BuildCombination(bool towing) {
    BuildTruckOnRoad();
    if (!towing) return;
    Build([&] {
      FlatGround();
      truck = &vehicles::BuildTruck({0, 0.2f, -900});
      auto& trailer = vehicles::BuildTrailer({0, 0.2f, -920});
      Vec3 p;
      Quat q;
      vehicles::CouplingPose(*truck, trailer, p, q);
      trailer.transform().SetPositionAndRotation(p, q);
      trailer.AttachTo(*truck);
    });
    Run(1);
  }
  // Full throttle from rest until `kmh`, then the same speed held for a moment.
  void DriveUpTo(float kmh) {
    truck->StartEngine();
    truck->input = {1, 0, 0, 0};
    for (int i = 0; i < 10000 && truck->speed() < kmh; ++i) runtime.Frame();
    truck->input = {};
  }
};

// The figures docs/physics.md gives: speed after full throttle from rest and the stopping
// distance from 50 km/h on full brake (0.5 g is 19.7 m).
TEST_F(TruckFigures, AccelerationAndStoppingDistanceAloneAndWithATrailer) {
  struct Case {
    bool towing;
    double seconds;
    float minKmh, maxKmh;
    float minStop, maxStop;  // m from 50 km/h
  } const cases[] = {
      {true, 10, 45, 55, 17, 23},   // 15 t: 0-50 km/h in about 10 s
      {false, 5, 45, 55, 17, 23},  // the tractor alone, 7 t: about 5 s
      {true, 60, 95, 101, 0, 0},    // and it still reaches the 100 km/h limit
  };
  for (const Case& c : cases) {
    BuildCombination(c.towing);
    ASSERT_EQ(truck->HasTrailer(), c.towing);
    truck->StartEngine();
    truck->input = {1, 0, 0, 0};
    Run(c.seconds);
    EXPECT_GE(truck->speed(), c.minKmh) << c.towing << " after " << c.seconds << " s";
    EXPECT_LE(truck->speed(), c.maxKmh) << c.towing << " after " << c.seconds << " s";
    if (c.maxStop == 0) continue;
    BuildCombination(c.towing);
    DriveUpTo(50);
    const Vec3 from = truck->transform().position();
    truck->input = {0, 1, 0, 0};
    for (int i = 0; i < 2000 && truck->speed() > 0.3f; ++i) runtime.Frame();
    const float stop = Distance(truck->transform().position(), from);
    EXPECT_GE(stop, c.minStop) << c.towing;
    EXPECT_LE(stop, c.maxStop) << c.towing;
  }
}

TEST_F(TruckFigures, ReleasingTheThrottleBrakesOnTheEngine) {
  float drop[2];  // km/h lost in 5 s from 80 km/h: coasting with the engine off, then in gear
  for (int engine = 0; engine < 2; ++engine) {
    BuildCombination(true);
    DriveUpTo(80);
    if (!engine) truck->KillEngine();
    const float start = truck->speed();
    Run(5);
    drop[engine] = start - truck->speed();
    for (auto* w : truck->wheels()) EXPECT_EQ(w->motorTorque, 0);
  }
  EXPECT_GT(drop[0], 2);                // rolling resistance and air
  EXPECT_GT(drop[1], drop[0] + 3);      // the engine holds it back
  EXPECT_LT(drop[1], 20);               // but is no brake: under 1.1 m/s²
}

TEST_F(TruckFigures, BrakeHeldAtAStandstillEngagesReverseAndThrottleLeavesIt) {
  BuildCombination(true);
  truck->StartEngine();
  truck->input = {0, 1, 0, 1};  // brake with the handbrake: held, no reverse
  Run(1);
  EXPECT_FALSE(truck->reversing());
  truck->KillEngine();
  truck->input = {0, 1, 0, 0};  // engine off: the brake only holds
  Run(1);
  EXPECT_FALSE(truck->reversing());
  truck->StartEngine();
  Run(truck->reverseEngageTime - 0.1);
  EXPECT_FALSE(truck->reversing()) << "a short press only brakes";
  Run(0.2);
  EXPECT_TRUE(truck->reversing());
  EXPECT_EQ(truck->gear(), -1);
  const Vec3 start = truck->transform().position();
  Run(8);
  EXPECT_NEAR(truck->speed(), -truck->maxReverseSpeed, 0.5f);
  EXPECT_LT(Dot(truck->transform().position() - start, truck->transform().forward()), -15);
  truck->input = {1, 0, 0, 0};  // the throttle brakes the reversing truck, then drives forward
  Run(0.5);
  EXPECT_TRUE(truck->reversing());
  EXPECT_GT(truck->speed(), -truck->maxReverseSpeed + 2);
  Run(4);
  EXPECT_FALSE(truck->reversing());
  EXPECT_GT(truck->speed(), 5);
  truck->input = {0, 1, 0, 0};  // under way the brake pedal is a brake
  Run(1);
  EXPECT_FALSE(truck->reversing());
  EXPECT_GT(truck->speed(), 0);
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
  truck->input = {0, 1, 0, 1};
  Run(10);  // stop (the handbrake keeps the held brake from engaging reverse)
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
  // The pitch climbs through each gear and drops at every change up.
  float lastPitch = 0, highest = 0;
  int drops = 0;
  Run(40, [&] {
    const float p = truck->engineSoundPitch();
    if (p < lastPitch - 0.05f) ++drops;
    lastPitch = p;
    highest = std::max(highest, p);
    EXPECT_GE(p, 0.5f);
    EXPECT_LE(p, 1.0f);
    EXPECT_LE(truck->engineSoundVolume(), 0.9f);
  });
  EXPECT_EQ(drops, static_cast<int>(truck->gearRatios.size()) - 1);
  EXPECT_GT(highest, 0.9f);  // near the top of each gear
  EXPECT_GT(truck->engineSoundPitch(), 0.7f);  // at the top speed, in top gear
  EXPECT_GT(truck->engineSoundVolume(), 0.7f);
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

// The wheels stand on whatever is under them now: a static slab slid under a parked (resting)
// truck, one added or switched off under it, a kinematic platform slid under it.
TEST_F(VehicleTest, WheelsFollowTheGroundWhenItIsMovedAddedOrRemoved) {
  enum Change { MoveSlab, AddSlab, RemoveSlab, MovePlatform };
  const Vec3 under{0, -0.25f, 0}, aside{40, -0.25f, 0};  // a slab's top stands 0.25 m above the road
  for (Change change : {MoveSlab, AddSlab, RemoveSlab, MovePlatform}) {
    SCOPED_TRACE(change);
    GameObject* slab = nullptr;
    Build([&] {
      FlatGround();
      if (change != AddSlab) slab = &vehicles::BuildBox("Slab", change == RemoveSlab ? under : aside, {10, 1, 20});
      if (change == MovePlatform) slab->AddComponent<Rigidbody>().isKinematic = true;
      truck = &vehicles::BuildTruck({0, change == RemoveSlab ? 0.45f : 0.2f, 0});
    });
    Run(4);
    EXPECT_TRUE(world().Resting(body()));  // parked: asleep until the ground changes
    const float before = truck->transform().position().y;
    float rise = 0.25f;  // m
    if (change == AddSlab) vehicles::BuildBox("Step", under, {10, 1, 20});
    else if (change == RemoveSlab) slab->SetActive(false), rise = -0.25f;
    else slab->transform().SetPosition(under);
    Run(2);
    EXPECT_NEAR(truck->transform().position().y - before, rise, 0.02f);
    for (WheelCollider* w : truck->wheels()) EXPECT_TRUE(w->isGrounded());
  }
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
