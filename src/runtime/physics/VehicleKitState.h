#pragma once
// Kit-wide state of one running game: it lives as long as the runtime, so the mobile control
// type chosen in the menu stays in force in the play scenes.
#include <vector>

#include "platform/VehicleKit.h"
#include "runtime/RuntimeSystem.h"
#include "runtime/physics/CruiseControl.h"
#include "runtime/physics/ManualGearbox.h"

namespace truck {

class Runtime;

class VehicleKitState : public RuntimeSystem {
 public:
  static VehicleKitState& Of(Runtime& runtime);

  Ref<VehicleController> player;
  MobileControlType mobileControlType = MobileControlType::TouchScreen;
  DriverInput driverInput;
  CruiseControl cruise;  // the player vehicle's
  ManualGearbox gearbox;  // the player vehicle's, when shifted by hand
  std::vector<VehicleController*> vehicles;  // enabled controllers, in enabling order
};

}  // namespace truck
