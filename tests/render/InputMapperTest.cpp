/*
 * Feeds key and controller events to InputMapper and checks the DriverCommands that Take returns.
 * Throttle and steer fall back to 0 once their keys are released, while a toggle such as the
 * engine shows in one Take, is gone in the next and comes back after a release and a new press.
 * Outside the table of key cases, one mapper serves a whole run of steps, so the order of events
 * matters.
 */
#include "render/InputMapper.h"

#include <gtest/gtest.h>

namespace truck::render {
namespace {

TEST(InputMapper, HeldKeysDriveAndPressesReportOnce) {
  struct Case {
    std::vector<Key> held;
    float throttle, brake, steer;
    bool handbrake, horn;
  };
  const Case cases[] = {
      {{Key::W}, 1, 0, 0, false, false},
      {{Key::Up}, 1, 0, 0, false, false},
      {{Key::S}, 0, 1, 0, false, false},
      {{Key::A}, 0, 0, -1, false, false},
      {{Key::Right}, 0, 0, 1, false, false},
      {{Key::A, Key::D}, 0, 0, 0, false, false},
      {{Key::W, Key::Left, Key::Space, Key::H}, 1, 0, -1, true, true},
  };
  for (const Case& c : cases) {
    InputMapper m;
    for (Key k : c.held) m.KeyDown(k);
    DriverCommands d = m.Take();
    EXPECT_EQ(d.throttle, c.throttle);
    EXPECT_EQ(d.brake, c.brake);
    EXPECT_EQ(d.steer, c.steer);
    EXPECT_EQ(d.handbrake, c.handbrake);
    EXPECT_EQ(d.horn, c.horn);
    for (Key k : c.held) m.KeyUp(k);
    DriverCommands released = m.Take();
    EXPECT_EQ(released.throttle, 0);
    EXPECT_EQ(released.steer, 0);
  }

  InputMapper m;
  m.KeyDown(Key::E);
  m.KeyDown(Key::E);  // key repeat
  m.KeyDown(Key::L);
  m.KeyDown(Key::Q);
  m.KeyDown(Key::F);
  m.KeyDown(Key::R);
  m.KeyDown(Key::C);
  m.KeyDown(Key::Escape);
  DriverCommands first = m.Take();
  EXPECT_TRUE(first.toggleEngine && first.toggleLights && first.leftIndicator && first.rightIndicator &&
              first.toggleWipers && first.nextCamera && first.pause);
  DriverCommands second = m.Take();
  EXPECT_FALSE(second.toggleEngine || second.toggleLights || second.pause);
  m.KeyUp(Key::E);
  m.KeyDown(Key::E);
  EXPECT_TRUE(m.Take().toggleEngine);
}

TEST(InputMapper, ControllerSticksTriggersAndReset) {
  InputMapper m;
  m.PadSteer(0.1f);  // inside the dead zone
  EXPECT_EQ(m.Take().steer, 0);
  m.PadSteer(-1);
  EXPECT_FLOAT_EQ(m.Take().steer, -1);
  // The travel beyond the dead zone is stretched to the full range, so steering does not jump at
  // its edge. The value fits a dead zone of 0.15: (0.575 - 0.15) / (1 - 0.15) = 0.5.
  m.PadSteer(0.575f);
  EXPECT_NEAR(m.Take().steer, 0.5f, 1e-5f);
  m.PadThrottle(0.4f);
  m.PadBrake(0.2f);
  m.PadButtonDown(PadButton::A);
  m.PadButtonDown(PadButton::Back);
  DriverCommands d = m.Take();
  EXPECT_FLOAT_EQ(d.throttle, 0.4f);
  EXPECT_FLOAT_EQ(d.brake, 0.2f);
  EXPECT_TRUE(d.handbrake);
  EXPECT_TRUE(d.toggleEngine);
  m.KeyDown(Key::W);  // keyboard and pad together: the stronger wins
  EXPECT_FLOAT_EQ(m.Take().throttle, 1);
  // W, the stick, the trigger and pad button A are all still down here, so Reset has to forget
  // held state and not just pending presses.
  m.Reset();
  d = m.Take();
  EXPECT_EQ(d.throttle, 0);
  EXPECT_EQ(d.steer, 0);
  EXPECT_FALSE(d.handbrake);
}

}  // namespace
}  // namespace truck::render
