/*
 * Turns presses and wheel drags into one driver input per frame. The registered ops only set flags
 * and the wheel's turn; Update reads them, shows the matching steering control and writes to
 * VehicleKit. `wrote_` remembers whether that channel was in use, so letting go, or hiding the HUD
 * through OnDisable, sends one closing write.
 */
#include "level/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/VehicleKit.h"

namespace truck {

bool TouchControls::UsesWheel() const {
  return VehicleKit::mobileControlType() == MobileControlType::SteeringWheel;
}

// The turn is held to [-1, 1], so a drag reported as 1.4 counts as full right lock.
void TouchControls::Steer(float turn) {
  turn_ = std::clamp(turn, -1.0f, 1.0f);
  holdingWheel_ = true;
}

void TouchControls::ReleaseWheel() { holdingWheel_ = false; }

void TouchControls::Update() {
  const bool useWheel = UsesWheel();
  if (steeringWheel && steeringWheel->activeSelf() != useWheel) steeringWheel->SetActive(useWheel);
  if (steerButtons && steerButtons->activeSelf() == useWheel) steerButtons->SetActive(!useWheel);

  // A released wheel turns back to the centre, as a real one does under the driver's hands.
  if (!holdingWheel_ && turn_ != 0) {
    // At the default rate of 3 a 0.02 s frame takes off 0.06, so full lock is back at centre in
    // about a third of a second.
    const float back = wheelReturnRate * static_cast<float>(Time::deltaTime());
    // A remainder smaller than one step snaps to exactly 0; stepping past it would swing the wheel
    // about the centre and keep `holding` true.
    turn_ = std::abs(turn_) <= back ? 0 : turn_ - std::copysign(back, turn_);
  }
  // Set without notifying, so moving the slider from here does not raise its change event.
  if (wheel && wheel->value() != turn_) wheel->SetValueWithoutNotify(turn_);
  // The picture turns clockwise for a right turn.
  if (GameObject* image = wheelImage.get()) image->transform().SetLocalRotation(Quat::Euler(0, 0, -turn_ * wheelImageTurn));

  // Left and right held together cancel out: 1 - 1 gives 0.
  const float steer = useWheel ? turn_ : static_cast<float>(right_) - static_cast<float>(left_);
  const bool holding = gas_ || brake_ || handbrake_ || steer != 0 || holdingWheel_;
  // The frame after the last hold still passes, because `wrote_` is set, and writes zeros.
  if (!holding && !wrote_) return;
  VehicleKit::SetDriverInput(DriverInput{.throttle = gas_ ? 1.0f : 0.0f,
                                         .brake = brake_ ? 1.0f : 0.0f,
                                         .steer = steer,
                                         .handbrake = handbrake_ ? 1.0f : 0.0f});
  wrote_ = holding;
}

// Hidden controls hold nothing: a pedal pressed as the HUD closes does not stay down.
void TouchControls::OnDisable() {
  left_ = right_ = gas_ = brake_ = handbrake_ = holdingWheel_ = false;
  turn_ = 0;
  if (wrote_) VehicleKit::SetDriverInput({});
  wrote_ = false;
}

TRUCK_REGISTER_COMPONENT(TouchControls, [](auto& c) {
  c.Field("steeringWheel", &TouchControls::steeringWheel);
  c.Field("steerButtons", &TouchControls::steerButtons);
  c.Field("wheel", &TouchControls::wheel);
  c.Field("wheelReturnRate", &TouchControls::wheelReturnRate);
  c.Field("wheelImage", &TouchControls::wheelImage);
  c.Field("wheelImageTurn", &TouchControls::wheelImageTurn);
  c.Op("Steer", &TouchControls::Steer);
  c.Op("ReleaseWheel", &TouchControls::ReleaseWheel);
  c.Op("LeftDown", &TouchControls::LeftDown);
  c.Op("LeftUp", &TouchControls::LeftUp);
  c.Op("RightDown", &TouchControls::RightDown);
  c.Op("RightUp", &TouchControls::RightUp);
  c.Op("GasDown", &TouchControls::GasDown);
  c.Op("GasUp", &TouchControls::GasUp);
  c.Op("BrakeDown", &TouchControls::BrakeDown);
  c.Op("BrakeUp", &TouchControls::BrakeUp);
  c.Op("HandbrakeDown", &TouchControls::HandbrakeDown);
  c.Op("HandbrakeUp", &TouchControls::HandbrakeUp);
});

}  // namespace truck
