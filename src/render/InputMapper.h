#pragma once
// Keyboard and game-controller state to driver commands. The result is the same record that
// scripts and the autopilot fill, so the vehicle never knows where its input came from.
#include <array>

#include "runtime/PlayerInput.h"

namespace truck::render {

using truck::DriverCommands;

enum class Key { Up, Down, Left, Right, W, A, S, D, Space, E, L, Q, F, H, R, C, K, X, G, V, Escape, Count };
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, Count };

class InputMapper {
 public:
  void KeyDown(Key k);
  void KeyUp(Key k);
  void PadButtonDown(PadButton b);
  void PadButtonUp(PadButton b);
  // Axis values in [-1, 1] (sticks) and [0, 1] (triggers).
  void PadSteer(float x) { padSteer_ = x; }
  void PadThrottle(float t) { padThrottle_ = t; }
  void PadBrake(float b) { padBrake_ = b; }
  // Everything released (window lost focus, controller unplugged).
  void Reset();

  // This frame's commands; press events are reported once.
  DriverCommands Take();

  static constexpr float kStickDeadZone = 0.15f;

 private:
  bool Held(Key k) const { return keys_[static_cast<int>(k)]; }
  bool Held(PadButton b) const { return pad_[static_cast<int>(b)]; }
  std::array<bool, static_cast<int>(Key::Count)> keys_{};
  std::array<bool, static_cast<int>(PadButton::Count)> pad_{};
  float padSteer_ = 0, padThrottle_ = 0, padBrake_ = 0;
  DriverCommands pressed_;
};

}  // namespace truck::render
