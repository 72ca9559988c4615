#pragma once
// Gamepad rumble and steering-wheel force feedback. `RumbleDirector` decides, from the player
// truck's motion and the game's vibration calls, what the hands should feel (headless, tested);
// `RumbleOutput` plays that on the pads and wheels SDL has open. Without a pad nothing happens.
#include <optional>
#include <vector>

#include "platform/Math.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace truck {
class Runtime;
}

namespace truck::render {

struct RumblePulse {
  float low = 0, high = 0;  // motor strengths 0..1: the heavy (low-frequency) and light motor
  int ms = 0;               // how long
  bool operator==(const RumblePulse&) const = default;
};

// One frame of what the truck did.
struct RumbleSample {
  double dt = 0;        // s since the last sample
  Vec3 position;        // world, m
  Vec3 velocity;        // world, m/s
  int vibrations = 0;   // the game's vibration calls so far (`Warning()` makes them)
};

class RumbleDirector {
 public:
  // The pulse to play now, if any: the game's vibration, a collision (a jolt no brake can give)
  // or a kerb strike (a sudden upward kick).
  std::optional<RumblePulse> Update(const RumbleSample& s);
  // The wheel's centring force, 0..1, rising with speed (km/h).
  static float Centring(float speedKmh);
  // Forget the last sample (a new truck, a level start): the next one sets no pulse off.
  void Reset() { last_.reset(); }

 private:
  std::optional<RumbleSample> last_;
  double quiet_ = 0;  // s until the next impact pulse may start
};

class RumbleOutput {
 public:
  RumbleOutput();
  ~RumbleOutput();
  RumbleOutput(const RumbleOutput&) = delete;
  RumbleOutput& operator=(const RumbleOutput&) = delete;
  // Once a frame, after the game's frame, with the pads the window has open.
  void Frame(Runtime& runtime, const std::vector<_SDL_GameController*>& pads, double dt);

 private:
  struct Wheel;
  Wheel* WheelOf(_SDL_GameController* pad);
  RumbleDirector director_;
  const void* truck_ = nullptr;
  std::vector<Wheel> wheels_;
};

}  // namespace truck::render
