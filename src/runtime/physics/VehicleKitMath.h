#pragma once
// Small helpers the vehicle kit's components share (controller, trailer, autopilot, camera rig).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

namespace truck::kit {

constexpr float kPi = 3.14159265358979f;
constexpr float kKmhPerMs = 3.6f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Heading(const Vec3& forward) { return std::atan2(forward.x, forward.z) * 180.0f / kPi; }
inline float WrapAngle(float deg) {
  while (deg > 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
}
inline float FlatDistance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

template <class T>
Ref<T> RefTo(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

// The wheels of a vehicle's own body: those under `o` that do not sit on a body of their own.
void CollectWheels(GameObject& o, std::vector<WheelCollider*>& out, bool root);

// Whatever slow motion (under kHoldSpeed) is left when a held vehicle (near) stands is taken
// out by a force no larger than `maxForce`, what its brakes could give.
void HoldStill(Rigidbody& rb, float maxForce, float dt);

// Rolling resistance (a share of the weight) and air drag (m²), which the wheel model leaves out;
// never more than stops the body within the step.
void Resist(Rigidbody& rb, float rollingResistance, float dragArea, float dt);

}  // namespace truck::kit
