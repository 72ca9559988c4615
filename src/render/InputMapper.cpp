/*
 * Gathers key, button and axis events between frames and turns them into one command record per
 * Take. One-shot actions are latched in pressed_ on the press itself, while pedals, steering,
 * handbrake and horn are read from the current state.
 */
#include "render/InputMapper.h"

#include <algorithm>
#include <cmath>

namespace truck::render {

void InputMapper::KeyDown(Key k) {
  bool& held = keys_[static_cast<int>(k)];
  if (held) return;  // key repeat is not a new press
  held = true;
  switch (k) {
    case Key::E: pressed_.toggleEngine = true; break;
    case Key::L: pressed_.toggleLights = true; break;
    case Key::Q: pressed_.leftIndicator = true; break;
    case Key::F: pressed_.rightIndicator = true; break;
    case Key::R: pressed_.toggleWipers = true; break;
    case Key::C: pressed_.nextCamera = true; break;
    case Key::K: pressed_.cruise = true; break;
    case Key::X: pressed_.hazards = true; break;
    case Key::G: pressed_.shiftUp = true; break;
    case Key::V: pressed_.shiftDown = true; break;
    case Key::Escape: pressed_.pause = true; break;
    default: break;
  }
}

// Leaves a latched press alone, so a tap that starts and ends between two Takes still counts.
void InputMapper::KeyUp(Key k) { keys_[static_cast<int>(k)] = false; }

void InputMapper::PadButtonDown(PadButton b) {
  bool& held = pad_[static_cast<int>(b)];
  if (held) return;
  held = true;
  switch (b) {
    case PadButton::Back: pressed_.toggleEngine = true; break;
    case PadButton::X: pressed_.toggleLights = true; break;
    case PadButton::Y: pressed_.nextCamera = true; break;
    case PadButton::Start: pressed_.pause = true; break;
    case PadButton::LeftShoulder: pressed_.leftIndicator = true; break;
    case PadButton::RightShoulder: pressed_.rightIndicator = true; break;
    case PadButton::DPadUp: pressed_.shiftUp = true; break;
    case PadButton::DPadDown: pressed_.shiftDown = true; break;
    default: break;
  }
}

void InputMapper::PadButtonUp(PadButton b) { pad_[static_cast<int>(b)] = false; }

// Also drops presses not yet taken, so none fires after the reset.
void InputMapper::Reset() {
  keys_.fill(false);
  pad_.fill(false);
  padSteer_ = padThrottle_ = padBrake_ = 0;
  pressed_ = {};
}

DriverCommands InputMapper::Take() {
  DriverCommands c = pressed_;
  pressed_ = {};
  const float keyThrottle = Held(Key::W) || Held(Key::Up) ? 1.0f : 0.0f;
  const float keyBrake = Held(Key::S) || Held(Key::Down) ? 1.0f : 0.0f;
  float keySteer = 0;
  if (Held(Key::A) || Held(Key::Left)) keySteer -= 1;
  if (Held(Key::D) || Held(Key::Right)) keySteer += 1;
  // The stick's dead zone is cut out and the rest rescaled, so small drift does not steer.
  float stick = 0;
  const float mag = std::fabs(padSteer_);
  // The range 0.15 to 1 maps to 0 to 1: a stick at 0.575 gives 0.425 / 0.85 = 0.5, with no jump at
  // the dead zone's edge.
  if (mag > kStickDeadZone) stick = std::copysign((std::min(mag, 1.0f) - kStickDeadZone) / (1 - kStickDeadZone), padSteer_);
  c.throttle = std::max(keyThrottle, std::clamp(padThrottle_, 0.0f, 1.0f));
  c.brake = std::max(keyBrake, std::clamp(padBrake_, 0.0f, 1.0f));
  // Keys override the stick, but left and right held together cancel to 0 and let the stick steer.
  c.steer = std::clamp(keySteer != 0 ? keySteer : stick, -1.0f, 1.0f);
  c.handbrake = Held(Key::Space) || Held(PadButton::A);
  c.horn = Held(Key::H) || Held(PadButton::B);
  return c;
}

}  // namespace truck::render
