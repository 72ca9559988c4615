/*
 * Shifts the player's gears by hand. Shift only counts requests; Select turns them into the
 * vehicle's gear state in a physics step, and Govern then overrides torque and rpm for neutral or
 * a stall. Of yields the box only for the player's vehicle in manual mode with no active
 * autopilot, so callers must expect null.
 */
#include "runtime/physics/ManualGearbox.h"

#include <algorithm>
#include <cmath>

#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"
#include "runtime/physics/VehicleKitState.h"

namespace truck {

ManualGearbox* ManualGearbox::Of(VehicleController& v) {
  auto& kit = VehicleKitState::Of(v.gameObject().runtime());
  if (!kit.gearbox.manual() || kit.player.get() != &v) return nullptr;
  const Autopilot* ap = v.GetComponent<Autopilot>();
  return ap && ap->IsActiveAndEnabled() ? nullptr : &kit.gearbox;
}

bool ManualGearbox::Stalls(int gear, float roadRPM, float idleRPM) { return gear >= 2 && roadRPM < idleRPM; }

void ManualGearbox::SetManual(bool manual) {
  manual_ = manual;
  pending_ = 0;
}

void ManualGearbox::Select(VehicleController& v, float kmh) {
  int gear = v.gear();
  const int top = std::max(1, static_cast<int>(v.gearRatios.size()));
  const int lowest = std::fabs(kmh) < kStillSpeed ? -1 : 0;  // reverse only from a standstill
  for (; pending_ > 0; --pending_) gear = std::min(gear + 1, top);
  // The inner min lets a box already in reverse stay there while rolling, where `lowest` is 0.
  // From first, two shifts down give reverse at 0.5 km/h but only neutral at 20. Requests beyond
  // the limit are used up, not kept.
  for (; pending_ < 0; ++pending_) gear = std::max(gear - 1, std::min(lowest, gear));
  v.neutral_ = gear == 0;
  v.reverse_ = gear < 0;
  // gear_ counts forward gears from 0, so third is stored as 2; neutral and reverse both store 0
  // and are told apart by their flags.
  v.gear_ = std::clamp(gear - 1, 0, top - 1);
  v.reverseHeld_ = 0;
}

void ManualGearbox::Govern(VehicleController& v, float& wheelTorque, float& engineBrake, float roadRPM, float pedal) {
  if (v.neutral_) {
    wheelTorque = engineBrake = 0;
    v.engineRPM_ = v.engineRunning ? v.minEngineRPM + (v.maxEngineRPM - v.minEngineRPM) * std::clamp(pedal, 0.0f, 1.0f) : 0;
  } else if (v.engineRunning && Stalls(v.gear(), roadRPM, v.minEngineRPM)) {
    wheelTorque = engineBrake = 0;
    Stall(v);
  }
}

void ManualGearbox::Stall(VehicleController& v) {
  v.KillEngine();
  v.engineRPM_ = 0;
  v.neutral_ = true;
  v.reverse_ = false;
  v.gear_ = 0;
}

namespace VehicleKit {
namespace {
ManualGearbox& Box() { return VehicleKitState::Of(Runtime::Require()).gearbox; }
}  // namespace
GearboxType gearbox() { return Box().manual() ? GearboxType::Manual : GearboxType::Automatic; }
void SetGearbox(GearboxType type) { Box().SetManual(type == GearboxType::Manual); }
void ShiftUp() { Box().Shift(1); }
void ShiftDown() { Box().Shift(-1); }
}  // namespace VehicleKit

}  // namespace truck
