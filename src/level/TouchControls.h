#pragma once
// The on-screen driving controls of a play scene's HUD, as the kit's control type asks: the
// steering wheel (a wheel the pointer turns by dragging its grip across) or the left and right
// buttons, with the throttle, brake and handbrake pedals under both. While anything on screen
// is held it writes the kit's driver input, and once more on release; otherwise it leaves the
// channel to the keyboard, a controller or a script.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class TouchControls : public Component {
 public:
  Ref<GameObject> steeringWheel;  // shown for the steering-wheel control type
  Ref<GameObject> steerButtons;   // shown for the touch-button control type
  Ref<Slider> wheel;              // the wheel's turn, [-1, 1], + is right
  float wheelReturnRate = 3;      // 1/s: how fast the released wheel turns back to centre
  Ref<GameObject> wheelImage;     // the wheel's picture, turned with it (may be empty)
  float wheelImageTurn = 135;     // degrees the picture turns at full lock

  void Steer(float turn);  // the wheel dragged to `turn`
  void ReleaseWheel();
  void LeftDown() { left_ = true; }
  void LeftUp() { left_ = false; }
  void RightDown() { right_ = true; }
  void RightUp() { right_ = false; }
  void GasDown() { gas_ = true; }
  void GasUp() { gas_ = false; }
  void BrakeDown() { brake_ = true; }
  void BrakeUp() { brake_ = false; }
  void HandbrakeDown() { handbrake_ = true; }
  void HandbrakeUp() { handbrake_ = false; }

  void Update() override;
  void OnDisable() override;

 private:
  bool UsesWheel() const;
  float turn_ = 0;
  bool holdingWheel_ = false;
  bool left_ = false, right_ = false, gas_ = false, brake_ = false, handbrake_ = false;
  bool wrote_ = false;  // the last frame wrote the driver input
};

}  // namespace truck
