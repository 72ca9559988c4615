/*
 * Swings the child blades by a cosine of the time into the stroke, added to the rest angles that
 * Start recorded. Start has to run first, since Update passes over blades without a recorded
 * angle.
 */
#include "level/WiperSweep.h"

#include <cmath>
#include <numbers>

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace truck {

void WiperSweep::Start() {
  rest_.clear();
  for (const auto& blade : gameObject().children()) rest_.push_back(blade->transform().localEulerAngles());
}

void WiperSweep::Update() {
  const Animator* animator = GetComponent<Animator>();
  const bool on = animator && animator->GetBool("WiperOn");
  // A stroke that is under way finishes before the blades rest.
  if (!on && phase_ == 0) return;
  phase_ += Time::deltaTime();
  // Once switched off, the stroke ends at its wrap instead of carrying the remainder into another.
  if (!on && phase_ >= period) phase_ = 0;
  phase_ = std::fmod(phase_, static_cast<double>(period));
  // Rises smoothly from 0 to 1 at half the period and back: 0.3 s into 1.2 s gives 0.5, so 50 of
  // 100 degrees.
  const double swing = 0.5 * (1 - std::cos(2 * std::numbers::pi * phase_ / period));
  const auto& blades = gameObject().children();
  for (std::size_t i = 0; i < blades.size() && i < rest_.size(); ++i) {
    Vec3 angles = rest_[i];
    angles.z += static_cast<float>(swing) * sweepAngle;
    blades[i]->transform().SetLocalEulerAngles(angles);
  }
}

TRUCK_REGISTER_COMPONENT(WiperSweep, [](auto& c) {
  c.Field("sweepAngle", &WiperSweep::sweepAngle);
  c.Field("period", &WiperSweep::period);
});

}  // namespace truck
