#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace truck::testing {
namespace {

class CruiseControlTest : public PhysicsTest {
 protected:
  // The player's truck on a long flat road at about `kmh`, off the throttle again.
  void DriveUpTo(float kmh) {
    truck = &PlayerTruckOnFlatRoad();
    VehicleKit::SetDriverInput({.throttle = 1});
    for (int i = 0; i < 4000 && truck->speed() < kmh; ++i) Run(0.02);
    VehicleKit::SetDriverInput({});
    ASSERT_GE(truck->speed(), kmh);
  }
  VehicleController* truck = nullptr;
};

TEST_F(CruiseControlTest, HoldsTheSpeedOnFlatGroundUntilABrakeReleasesIt) {
  DriveUpTo(50);
  ASSERT_TRUE(VehicleKit::ToggleCruise());
  const float set = VehicleKit::CruiseSpeed();
  EXPECT_NEAR(set, 50, 2);
  float lowest = 1e9f, highest = 0;
  Run(5);
  Run(20, [&] {
    lowest = std::min(lowest, truck->speed());
    highest = std::max(highest, truck->speed());
  });
  EXPECT_GT(lowest, set - 2);
  EXPECT_LT(highest, set + 2);
  EXPECT_GT(truck->transform().position().z, -900 + 20 * set / 3.6f);  // it did drive on
  EXPECT_TRUE(VehicleKit::CruiseEngaged());

  // A touch of the brake lets it go: the truck slows off the throttle and stays slowing.
  VehicleKit::SetDriverInput({.brake = 0.2f});
  Run(0.1);
  VehicleKit::SetDriverInput({});
  EXPECT_FALSE(VehicleKit::CruiseEngaged());
  const float released = truck->speed();
  Run(5);
  EXPECT_LT(truck->speed(), released - 3);
}

TEST_F(CruiseControlTest, WhatReleasesItOrKeepsItFromEngaging) {
  struct Case {
    const char* what;
    float engageAt;  // km/h
    void (*after)(VehicleController&);
    bool engaged;
  };
  const Case cases[] = {
      {"too slow to set", 5, nullptr, false},
      {"the handbrake", 40, [](VehicleController&) { VehicleKit::SetDriverInput({.handbrake = 1}); }, false},
      {"the engine off", 40, [](VehicleController& v) { v.KillEngine(); }, false},
      {"the key again", 40, [](VehicleController&) { VehicleKit::ToggleCruise(); }, false},
      {"another truck driven", 40, [](VehicleController&) { VehicleKit::SetPlayerVehicle(nullptr); }, false},
      {"steering only", 40, [](VehicleController&) { VehicleKit::SetDriverInput({.steer = 0.3f}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveUpTo(c.engageAt);
    VehicleKit::ToggleCruise();
    if (c.after) c.after(*truck);
    Run(0.5);
    EXPECT_EQ(VehicleKit::CruiseEngaged(), c.engaged);
  }
}

TEST_F(CruiseControlTest, TheThrottleStillSpeedsUpPastTheSetSpeed) {
  DriveUpTo(40);
  ASSERT_TRUE(VehicleKit::ToggleCruise());
  VehicleKit::SetDriverInput({.throttle = 1});
  Run(5);
  EXPECT_GT(truck->speed(), VehicleKit::CruiseSpeed() + 5);
  // Let go of the throttle: it comes back down to the set speed and holds it.
  VehicleKit::SetDriverInput({});
  Run(40);
  EXPECT_TRUE(VehicleKit::CruiseEngaged());
  EXPECT_NEAR(truck->speed(), VehicleKit::CruiseSpeed(), 2);
}

}  // namespace
}  // namespace truck::testing
