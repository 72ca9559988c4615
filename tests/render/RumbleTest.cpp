// What the pad and the wheel make the hands feel, decided from the truck's motion alone.
#include <gtest/gtest.h>

#include "render/Rumble.h"

namespace truck::render {
namespace {

constexpr double kDt = 1.0 / 60;

// Each case: the truck going at 20 m/s north, then one frame later as given.
TEST(Rumble, EachEventGetsItsPulseAndOrdinaryDrivingNone) {
  struct Case {
    const char* what;
    double dt;
    Vec3 velocity;   // after the frame
    Vec3 moved;      // beyond the 20 m/s * dt the speed carries it
    int vibrations;  // after the frame (1 before)
    std::optional<RumblePulse> pulse;
  };
  const Case cases[] = {
      {"cruising", kDt, {0, 0, 20}, {}, 1, std::nullopt},
      {"hard braking (8 m/s²)", kDt, {0, 0, 20 - 8 * kDt}, {}, 1, std::nullopt},
      {"the game's warning", kDt, {0, 0, 20}, {}, 2, RumblePulse{0.6f, 0.6f, 400}},
      {"a wall head on", kDt, {0, 0, 10}, {}, 1, RumblePulse{1, 0.5f, 250}},
      {"a glancing blow (1.5 m/s sideways)", kDt, {1.5f, 0, 20}, {}, 1, RumblePulse{0.5f, 0.25f, 250}},
      {"a light touch still felt", kDt, {0.6f, 0, 20}, {}, 1, RumblePulse{0.25f, 0.125f, 250}},
      {"a kerb", kDt, {0, 1.5f, 20}, {}, 1, RumblePulse{0.2f, 0.5f, 120}},
      {"a small kerb", kDt, {0, 1, 20}, {}, 1, RumblePulse{0.4f * 1 / 3.0f, 1 / 3.0f, 120}},
      {"a reset to the start, stopped", kDt, {0, 0, 0}, {100, 0, 40}, 1, std::nullopt},
      {"a long hitch", 0.5, {0, 0, 0}, {}, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    RumbleDirector d;
    EXPECT_EQ(d.Update({kDt, {0, 0, 0}, {0, 0, 20}, 1}), std::nullopt) << "the first frame sets nothing off";
    const Vec3 at = Vec3{0, 0, static_cast<float>(20 * c.dt)} + c.moved;
    const auto got = d.Update({c.dt, at, c.velocity, c.vibrations});
    ASSERT_EQ(got.has_value(), c.pulse.has_value()) << c.what;
    if (!got) continue;
    EXPECT_NEAR(got->low, c.pulse->low, 0.01f) << c.what;
    EXPECT_NEAR(got->high, c.pulse->high, 0.01f) << c.what;
    EXPECT_EQ(got->ms, c.pulse->ms) << c.what;
  }
}

TEST(Rumble, ACrashRumblesOnceNotEveryFrameOfIt) {
  RumbleDirector d;
  d.Update({kDt, {}, {0, 0, 20}, 0});
  int pulses = 0;
  Vec3 v{0, 0, 20};
  for (int i = 0; i < 16; ++i) {  // 1 m/s lost each frame (60 m/s²) for 0.27 s
    v.z -= 1;
    pulses += d.Update({kDt, {}, v, 0}).has_value();
  }
  EXPECT_EQ(pulses, 2) << "a pulse, a quiet 0.2 s, then the next";
}

TEST(Rumble, TheWheelCentresHarderWithSpeed) {
  EXPECT_NEAR(RumbleDirector::Centring(0), 0.15f, 1e-4);
  EXPECT_LT(RumbleDirector::Centring(30), RumbleDirector::Centring(60));
  EXPECT_NEAR(RumbleDirector::Centring(90), 0.8f, 1e-4);
  EXPECT_NEAR(RumbleDirector::Centring(200), 0.8f, 1e-4);
  EXPECT_NEAR(RumbleDirector::Centring(-45), RumbleDirector::Centring(45), 1e-4) << "reversing too";
}

}  // namespace
}  // namespace truck::render
