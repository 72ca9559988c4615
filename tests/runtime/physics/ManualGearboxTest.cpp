#include <cmath>

#include "PhysicsFixture.h"
#include "level/GearIndicator.h"
#include "runtime/physics/ManualGearbox.h"

namespace truck::testing {
namespace {

class ManualGearboxTest : public PhysicsTest {
 protected:
  void SetUpTruck() {
    truck = &PlayerTruckOnFlatRoad();
    VehicleKit::SetGearbox(GearboxType::Manual);
  }
  // `steps` shifts (+ up) taken in one physics step.
  void Shift(int steps) {
    for (; steps > 0; --steps) VehicleKit::ShiftUp();
    for (; steps < 0; ++steps) VehicleKit::ShiftDown();
    Run(0.02);
  }
  VehicleController* truck = nullptr;
};

TEST_F(ManualGearboxTest, HoldsItsGearAndRevsFollowTheRoadSpeed) {
  SetUpTruck();
  Shift(1 - truck->gear());
  ASSERT_EQ(truck->gear(), 1);
  VehicleKit::SetDriverInput({.throttle = 1});
  Run(8);
  // The automatic would have changed up long ago; the manual box stays in first at the governor.
  EXPECT_EQ(truck->gear(), 1);
  EXPECT_TRUE(truck->engineRunning);
  Shift(1);
  Run(6);
  ASSERT_EQ(truck->gear(), 2);
  const float expected = truck->maxEngineRPM * truck->speed() * truck->gearRatios[1] / truck->firstGearTopSpeed;
  EXPECT_NEAR(truck->engineRPM(), expected, 0.05f * truck->maxEngineRPM);
}

TEST_F(ManualGearboxTest, ShiftsStepWithinReverseToTop) {
  struct Case {
    int steps;  // from neutral at a standstill
    int gear;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {20, 6}, {-1, -1}, {-5, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    SetUpTruck();
    truck->KillEngine();  // a running engine stalls in a tall gear at a standstill
    Shift(-truck->gear());  // to neutral wherever the automatic left it
    ASSERT_EQ(truck->gear(), 0);
    Shift(c.steps);
    EXPECT_EQ(truck->gear(), c.gear);
  }
}

TEST_F(ManualGearboxTest, StallsBelowIdleInGearAndRestartsInNeutral) {
  SetUpTruck();
  Shift(-truck->gear() + 1);  // through neutral: it may have stood in reverse
  VehicleKit::SetDriverInput({.throttle = 1});
  Run(3);
  VehicleKit::SetDriverInput({});
  const float pulled = truck->speed();
  Shift(2);
  ASSERT_EQ(truck->gear(), 3);
  ASSERT_TRUE(truck->engineRunning);
  // Braking in third: somewhere above a standstill the road turns the engine below idle.
  VehicleKit::SetDriverInput({.brake = 0.3f});
  float stalledAt = -1;
  Run(10, [&] {
    if (stalledAt < 0 && !truck->engineRunning) stalledAt = truck->speed();
  });
  EXPECT_GT(pulled, 12);
  EXPECT_GT(stalledAt, 3);
  EXPECT_LT(stalledAt, pulled);
  EXPECT_FALSE(truck->engineRunning);
  EXPECT_EQ(truck->gear(), 0);
  truck->StartEngine();
  VehicleKit::SetDriverInput({.brake = 1});
  Run(2);
  VehicleKit::SetDriverInput({});
  EXPECT_TRUE(truck->engineRunning);
  EXPECT_NEAR(truck->engineRPM(), truck->minEngineRPM, 1);
  // First pulls away on the throttle without stalling.
  Shift(1);
  VehicleKit::SetDriverInput({.throttle = 1});
  Run(3);
  EXPECT_TRUE(truck->engineRunning);
  EXPECT_GT(truck->speed(), 10);
}

TEST(ManualGearboxStalls, OnlyAbovePullAwayGearsBelowIdle) {
  struct Case {
    int gear;
    float roadRPM;
    bool stalls;
  } const cases[] = {{0, 0, false}, {1, 0, false}, {-1, 0, false}, {2, 0, true},
                     {3, 300, true}, {3, 800, false}, {6, 699, true}, {6, 700, false}};
  for (const Case& c : cases) EXPECT_EQ(ManualGearbox::Stalls(c.gear, c.roadRPM, 700), c.stalls) << c.gear << " " << c.roadRPM;
}

TEST(GearIndicatorLine, GearAndRevsOnlyWhenShown) {
  struct Case {
    bool shown;
    int gear;
    float rpm;
    const char* line;
  } const cases[] = {{true, 3, 1450.4f, "3  1450 rpm"}, {true, 0, 700, "N  700 rpm"}, {true, -1, 0, "R  0 rpm"},
                     {false, 3, 1450, ""}};
  for (const Case& c : cases) {
    std::string out = "old";
    GearIndicator::Format(c.shown, c.gear, c.rpm, out);
    EXPECT_EQ(out, c.line);
  }
}

}  // namespace
}  // namespace truck::testing
