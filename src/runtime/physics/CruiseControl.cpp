/*
 * Holds a set speed by raising the throttle of the driver's input. ToggleCruise engages or
 * releases the control kept in VehicleKitState, and Apply then corrects the input each physics
 * step. Release clears the trim but keeps the last set speed.
 */
#include "runtime/physics/CruiseControl.h"

#include <algorithm>

#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"
#include "runtime/physics/VehicleKitState.h"

namespace truck {

bool CruiseControl::Engage(float kmh) {
  if (engaged_ || kmh < kMinSpeed) {
    Release();
    return false;
  }
  engaged_ = true;
  setSpeed_ = kmh;
  trim_ = 0;
  return true;
}

void CruiseControl::Release() {
  engaged_ = false;
  trim_ = 0;
}

void CruiseControl::Apply(DriverInput& in, float kmh, bool canDrive, float dt) {
  if (!engaged_) return;
  if (!canDrive || in.brake > 0 || in.handbrake > 0) {
    Release();
    return;
  }
  const float shortfall = setSpeed_ - kmh;
  // The clamp stops the trim from building up on a long climb. Set at 80 and doing 78 with dt
  // 0.02, the trim gains 0.0008 and the throttle asks for about 0.3.
  trim_ = std::clamp(trim_ + kTrim * shortfall * dt, 0.0f, 1.0f);
  in.throttle = std::max(in.throttle, std::clamp(trim_ + kGain * shortfall, 0.0f, 1.0f));
}

namespace VehicleKit {
namespace {
CruiseControl& Cruise() { return VehicleKitState::Of(Runtime::Require()).cruise; }
}  // namespace

bool ToggleCruise() {
  VehicleController* v = PlayerVehicle();
  if (!v || !v->engineRunning || v->reversing()) {
    Cruise().Release();
    return false;
  }
  return Cruise().Engage(v->speed());
}
bool CruiseEngaged() { return Cruise().engaged(); }
float CruiseSpeed() { return Cruise().setSpeed(); }
}  // namespace VehicleKit

}  // namespace truck
