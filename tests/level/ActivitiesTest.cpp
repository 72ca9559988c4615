// The roadside activities of both play scenes: parking, the meal, the fuel gauge and the
// warning, with the cameras they switch and the truck they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayFixture.h"
#include "level/PlayScenePaths.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "runtime/DeviceServices.h"

namespace truck {
namespace {

using testing::PlayMode;
using testing::PlayTest;

const PlayMode kModes[] = {PlayMode::City, PlayMode::Offroad};
constexpr double kMeal = 7.5;  // s
constexpr double kFill = 5;    // s
constexpr double kFrame = 1.0 / 60;

class ActivitiesTest : public PlayTest {
 protected:
  template <class F>
  decltype(auto) Level(F&& f) {
    return mode_ == PlayMode::City ? f(city()) : f(offroad());
  }
  int Truck() const { return GarageManager::currentTruckIndex; }
  bool On(const Ref<GameObject>& o) { return o->activeSelf(); }
  bool EatCam() { return Level([&](auto& l) { return On(l.eatCam[Truck()]); }); }
  bool ParkingCam() { return Level([&](auto& l) { return On(l.parkingCam[Truck()]); }); }
  bool Rig() { return Level([&](auto& l) { return On(l.RigCamera); }); }
  bool DriversShown() {
    return Level([&](auto& l) { return std::all_of(l.Drivers.begin(), l.Drivers.end(), [](auto& d) { return d->activeSelf(); }); });
  }
  float Drag() {
    return Level([&](auto& l) { return l.Players[Truck()]->template GetComponent<Rigidbody>()->drag; });
  }
  // The body parking holds: the city's driven truck, offroad the truck the scene data names.
  float ParkedDrag() {
    if (mode_ == PlayMode::City) return Drag();
    return offroad().TruckPlayer->GetComponent<Rigidbody>()->drag;
  }
  Slider& Gauge() { return Level([](auto& l) -> Slider& { return *l.slider; }); }
  bool Filling() { return Level([&](auto& l) { return On(l.fuelFilling); }); }
  bool MealDone() { return Level([&](auto& l) { return On(l.f0) && !On(l.f1); }); }
};

// The meal shows the eating camera with the truck held for 7.5 s, then restores the view and
// marks the meal done, the drivers still hidden.
TEST_F(ActivitiesTest, AMealHoldsTheTruckForItsTimeAndEndsWithTheDriversHidden) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0, false));
    Call("eat");
    EXPECT_TRUE(EatCam());
    EXPECT_FALSE(Rig());
    EXPECT_FALSE(DriversShown());
    EXPECT_FLOAT_EQ(Drag(), 100);
    Run(kMeal - 0.1);
    EXPECT_TRUE(EatCam());
    EXPECT_FALSE(MealDone());
    Run(0.2);
    EXPECT_FALSE(EatCam());
    EXPECT_TRUE(Rig());
    EXPECT_TRUE(MealDone());
    EXPECT_FLOAT_EQ(Drag(), 0.01f);
    EXPECT_FALSE(DriversShown()) << "only eatEnd or parkEnd shows them";
  }
}

// Ending the meal early stops its pending end step: the meal is not marked done.
TEST_F(ActivitiesTest, EatEndDuringTheMealSkipsItsEndStep) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0, false));
    Call("eat");
    Run(2);
    Call("eatEnd");
    EXPECT_FALSE(EatCam());
    EXPECT_TRUE(Rig());
    EXPECT_TRUE(DriversShown());
    EXPECT_FLOAT_EQ(Drag(), 0.01f);
    Level([&](auto& l) { l.Players[Truck()]->template GetComponent<Rigidbody>()->drag = 5; });
    Run(kMeal);
    EXPECT_FALSE(MealDone());
    EXPECT_FLOAT_EQ(Drag(), 5) << "the stopped meal released nothing later";
  }
}

// Parking and eating switch straight from one activity camera to the other; parkEnd releases
// the held truck and brings back the rig and the drivers.
TEST_F(ActivitiesTest, ParkingAndEatingSwitchStraightBetweenTheirCameras) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0, false));
    Call("eat");
    Call("parking");
    EXPECT_FALSE(EatCam());
    EXPECT_TRUE(ParkingCam());
    EXPECT_FALSE(Rig());
    EXPECT_FLOAT_EQ(ParkedDrag(), 100);
    Call("eat");
    EXPECT_TRUE(EatCam());
    EXPECT_FALSE(ParkingCam());
    Call("eatEnd");
    Call("parking");
    Call("parkEnd");
    EXPECT_FALSE(ParkingCam());
    EXPECT_TRUE(Rig());
    EXPECT_TRUE(DriversShown());
    EXPECT_FLOAT_EQ(ParkedDrag(), 0.01f);
  }
}

// Each press lowers the gauge by one step in a straight line over 5 s and lands exactly on
// its target, never below 0; offroad an empty gauge only logs "fuel".
TEST_F(ActivitiesTest, TheFuelGaugeLandsExactlyOnItsTarget) {
  struct Case {
    PlayMode mode;
    float from;
    bool runs;
  };
  const Case cases[] = {{PlayMode::City, 0.8f, true},     {PlayMode::Offroad, 0.8f, true},
                        {PlayMode::City, 0.03f, true},    {PlayMode::Offroad, 0.03f, true},
                        {PlayMode::City, 0.0f, true},     {PlayMode::Offroad, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SceneOf(c.mode)) + " from " + std::to_string(c.from));
    ASSERT_TRUE(Start(c.mode, 0, false));
    Gauge().SetValue(c.from);
    const float target = std::max(0.0f, c.from - 0.05f);
    Log::ClearCapture();
    Call("fuelFilled");
    EXPECT_EQ(Filling(), c.runs);
    EXPECT_EQ(Log::Contains("fuel"), !c.runs);
    if (!c.runs) {
      Run(kFill + 0.5);
      EXPECT_EQ(Gauge().value(), c.from);
      continue;
    }
    Run(kFill / 2);
    EXPECT_NEAR(Gauge().value(), (c.from + target) / 2, 0.002f) << "a straight line";
    Run(kFill / 2 - 5 * kFrame);
    EXPECT_TRUE(Filling());
    Run(10 * kFrame);
    EXPECT_FALSE(Filling());
    EXPECT_EQ(Gauge().value(), target);
  }
}

// The warning shows for a second while the device vibrates twice, half a second apart; its
// button cannot be pressed meanwhile.
TEST_F(ActivitiesTest, TheWarningVibratesTwiceAndBlocksItsButtonForASecond) {
  for (PlayMode mode : kModes) {
    SCOPED_TRACE(SceneOf(mode));
    ASSERT_TRUE(Start(mode, 0, false));
    const int before = DeviceServices::Of(runtime).vibrations();
    const std::string button = playscene::kWarnBtn;
    Obj(playscene::kControls).SetActive(true);
    ASSERT_TRUE(Tap(button));
    EXPECT_TRUE(Active(playscene::kWarning));
    EXPECT_FALSE(Interactable(button));
    EXPECT_EQ(DeviceServices::Of(runtime).vibrations(), before + 1);
    EXPECT_FALSE(Tap(button));
    Run(0.5 + kFrame);
    EXPECT_EQ(DeviceServices::Of(runtime).vibrations(), before + 2);
    EXPECT_TRUE(Active(playscene::kWarning));
    Run(0.5);
    EXPECT_FALSE(Active(playscene::kWarning));
    EXPECT_TRUE(Interactable(button));
    EXPECT_EQ(DeviceServices::Of(runtime).vibrations(), before + 2);
  }
}

}  // namespace
}  // namespace truck
