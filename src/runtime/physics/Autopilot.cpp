// The vehicle kit's autopilot: follows waypoints by writing its vehicle's input.
#include "platform/VehicleKit.h"

#include <algorithm>
#include <cmath>

#include "runtime/Runtime.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/VehicleKitMath.h"
#include "runtime/physics/VehicleKitState.h"

namespace truck {

using namespace kit;

namespace {
constexpr float kMinSteerDivisor = 5;  // degrees: the floor for a vehicle's steer angle
}  // namespace

// Restarts progress along with the points. Clearing finished_ matters: FixedUpdate holds the
// brakes for as long as it is set.
void Autopilot::SetRoute(std::vector<Vec3> points) {
  route_ = std::move(points);
  currentWaypoint = 0;
  finished_ = false;
}

int Autopilot::Count() const {
  return waypoints.empty() ? static_cast<int>(route_.size()) : waypoints.Length();
}

// Reads from `waypoints` if it has entries, else from route_, the same choice as Count. False
// means an index out of range or a waypoint whose object is gone; `out` is then untouched.
bool Autopilot::Point(int index, Vec3& out) const {
  if (index < 0 || index >= Count()) return false;
  if (waypoints.empty()) {
    out = route_[index];
    return true;
  }
  GameObject* o = waypoints[index].get();
  if (!o) return false;
  out = o->transform().position();
  return true;
}

// Clears the input, so the last throttle or steering written does not stay applied once
// FixedUpdate stops.
void Autopilot::OnDisable() {
  if (auto* v = GetComponent<VehicleController>()) v->input = {};
}

void Autopilot::FixedUpdate() {
  VehicleController* v = GetComponent<VehicleController>();
  if (!v) return;
  // Held on brake and handbrake: the handbrake keeps a held brake from engaging reverse.
  const DriverInput stop{0, 1, 0, 1};
  const int n = Count();
  if (n == 0 || finished_) {
    v->input = stop;
    return;
  }
  // The waypoint list can have become shorter since the last step; n is at least 1 here, so the
  // range is valid.
  currentWaypoint = std::clamp(currentWaypoint, 0, n - 1);
  const Vec3 pos = transform().position();
  Vec3 target;
  // Skips every waypoint already within reach in one step. The guard bounds the search to n + 1
  // tries, as a looping route whose points are all in reach would otherwise spin forever.
  for (int guard = 0; guard <= n; ++guard) {
    if (!Point(currentWaypoint, target)) target = pos;  // a missing waypoint counts as reached
    if (FlatDistance(pos, target) >= reachDistance) break;
    if (++currentWaypoint >= n) {
      if (!loop) {
        finished_ = true;
        v->input = stop;
        return;
      }
      currentWaypoint = 0;
    }
  }

  // The conjugate rotation brings the offset into the vehicle's own axes, so `error` is 0 with the
  // target dead ahead. With steerGain 1 and a lock of 40 degrees, an error of 10 gives steer 0.25.
  const Vec3 local = transform().rotation().Conjugate().Rotate(target - pos);
  const float error = std::atan2(local.x, local.z) * 180.0f / kPi;
  const float steer = std::clamp(steerGain * error / std::max(kMinSteerDivisor, v->steerLock()), -1.0f, 1.0f);

  // Slow down ahead of a turn: the sharper the turn at the next waypoint, the lower the speed.
  float desired = targetSpeed;
  const float toTarget = FlatDistance(pos, target);
  const float vNow = std::max(0.0f, v->speed()) / kKmhPerMs;
  const float decel = std::max(0.1f, brakingDeceleration);
  Vec3 next;
  const int after = currentWaypoint + 1 < n ? currentWaypoint + 1 : (loop ? 0 : -1);
  if (after >= 0 && Point(after, next)) {
    const Vec3 in = (target - pos), out = (next - target);
    const float turn = std::fabs(WrapAngle(Heading(out) - Heading(in)));
    // Blends linearly from targetSpeed when straight on to cornerSpeed at 90 degrees or more: with
    // 60 and 20, a 45-degree turn gives 40.
    const float corner = targetSpeed + (cornerSpeed - targetSpeed) * Clamp01(turn / 90.0f);
    const float vCorner = corner / kKmhPerMs;
    // From v² = 2·a·d: slowing from 20 to 10 m/s at 2 m/s² takes (400 - 100) / 4 = 75 m, plus the
    // margin.
    const float brakingDistance = std::max(0.0f, vNow * vNow - vCorner * vCorner) / (2 * decel) + brakingMargin;
    if (toTarget < brakingDistance) desired = std::min(desired, corner);
  } else if (after < 0) {
    // The last waypoint: a speed from which it stops by the time it gets there.
    const float left = std::max(0.0f, toTarget - reachDistance);
    // With 25 m left at 2 m/s² this allows 10 m/s. arrivalSpeed is the floor, without which the
    // vehicle would fade out short of the point.
    desired = std::min(desired, std::max(arrivalSpeed, std::sqrt(2 * decel * left) * kKmhPerMs));
  }
  const float span = std::max(1.0f, offCourseFullAngle - offCourseAngle);
  // With angles 20 and 60 and a slowdown of 0.5, an error of 40 degrees leaves 75% of the speed.
  desired *= 1.0f - offCourseSlowdown * Clamp01((std::fabs(error) - offCourseAngle) / span);

  const float gap = desired - v->speed();
  v->input = {Clamp01(gap * throttleGain), Clamp01(-gap * brakeGain), steer, 0};
}

TRUCK_REGISTER_COMPONENT(Autopilot, [](auto& c) {
  c.Field("waypoints", &Autopilot::waypoints);
  c.Field("loop", &Autopilot::loop);
  c.Field("targetSpeed", &Autopilot::targetSpeed);
  c.Field("cornerSpeed", &Autopilot::cornerSpeed);
  c.Field("reachDistance", &Autopilot::reachDistance);
  c.Field("steerGain", &Autopilot::steerGain);
  c.Field("throttleGain", &Autopilot::throttleGain);
  c.Field("brakeGain", &Autopilot::brakeGain);
  c.Field("brakingDeceleration", &Autopilot::brakingDeceleration);
  c.Field("brakingMargin", &Autopilot::brakingMargin);
  c.Field("offCourseAngle", &Autopilot::offCourseAngle);
  c.Field("offCourseFullAngle", &Autopilot::offCourseFullAngle);
  c.Field("offCourseSlowdown", &Autopilot::offCourseSlowdown);
  c.Field("arrivalSpeed", &Autopilot::arrivalSpeed);
});

}  // namespace truck
