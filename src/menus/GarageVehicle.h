#pragma once
// A showroom truck that settles on its wheels as a heavy body: light damping while it lands,
// firmer once it has settled; its wheel models follow the wheels' suspension without spinning
// or steering.
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

namespace truck {

class GarageVehicle : public Component {
 public:
  static constexpr float kMass = 15000;               // kg
  static constexpr float kLandingDrag = 0.05f;        // 1/s, linear and angular
  static constexpr float kSettledDrag = 0.1f;         // 1/s, linear
  static constexpr float kSettledAngularDrag = 0.5f;  // 1/s
  static constexpr Vec3 kCenterOfMass{0, -0.5f, 0};   // m, local

  Array<Ref<WheelCollider>> wheelColliders;
  Array<Ref<GameObject>> wheelMeshes;  // same length and order
  Ref<Rigidbody> rb;
  std::vector<Quat> initialWheelRotations;
  float settleDelay = 2;  // s before the firmer damping

  void Awake() override;
  void LateUpdate() override;
  void ApplyGarageDamping();
};

}  // namespace truck
