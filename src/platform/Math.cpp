/*
 * Turns quaternions back into Euler degrees in [0, 360) and measures the angle between two
 * rotations.
 */
#include "platform/Math.h"

#include <algorithm>

namespace truck {
namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
float Wrap360(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Rounding noise such as -0.0001 would otherwise read 359.9999, or even exactly 360.
  if (d >= 359.9995f) d = 0;
  return d;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quat q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near ±90 degrees of pitch, yaw and roll turn about the same axis, so yaw takes the whole turn
  // and roll is 0.
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::asin(sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence fabs; both inputs must be unit length.
  float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace truck
