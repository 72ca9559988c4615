// The vehicle kit's camera rig: six views of the target vehicle, kept clear of solids.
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
// The pivot sweep in Place starts at this height. Starting inside the vehicle is fine because
// Clear leaves the vehicle's own body out of the sweep.
constexpr float kCabMidHeight = 2;  // m above a vehicle's origin, inside its own body

// Turns a view direction into yaw and pitch with no roll. Pitch is negated because a positive
// angle looks down: for d = (0, -1, 1), atan2 gives -45° and the result is pitch 45°, yaw 0.
Quat LookRotation(const Vec3& d) {
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return Quat::Euler(-std::atan2(d.y, flat) * 180.0f / kPi, std::atan2(d.x, d.z) * 180.0f / kPi, 0);
}
}  // namespace

// A null vehicle clears the target but leaves the kit's player vehicle as it was. Dropping placed_
// makes the next LateUpdate snap to the new target instead of easing over from the old one.
void VehicleCamera::SetTarget(VehicleController* vehicle) {
  playerCar = vehicle ? RefTo(*vehicle) : Ref<VehicleController>();
  if (vehicle) VehicleKit::SetPlayerVehicle(vehicle);
  placed_ = false;
}

void VehicleCamera::ChangeCamera() {
  ChangeCamera(static_cast<CameraMode>((static_cast<int>(cameraMode) + 1) % kCameraModeCount));
}

// Yaw, reach, orbit and the fixed point belong to the view that last used them, so the new view
// must start with a snap.
void VehicleCamera::ChangeCamera(CameraMode mode) {
  cameraMode = mode;
  placed_ = false;
}

// Searches the child objects in order and takes the first camera found; a camera on the rig's own
// object is not considered.
Camera* VehicleCamera::renderingCamera() const {
  for (const auto& child : gameObject().children())
    if (Camera* c = child->GetComponentInChildren<Camera>(true)) return c;
  return nullptr;
}

GameObject* VehicleCamera::renderingCameraObject() const {
  if (Camera* c = renderingCamera()) return &c->gameObject();
  return gameObject().childCount() > 0 ? &gameObject().GetChild(0) : nullptr;
}

// The rig's target becomes the player vehicle only when none is set yet, so a choice made earlier
// stands.
void VehicleCamera::Start() {
  if (VehicleController* v = playerCar.get())
    if (!VehicleKit::PlayerVehicle()) VehicleKit::SetPlayerVehicle(v);
  Place(true);
}

// Place sets placed_ only once it has a vehicle to follow, so the snap stays pending while there
// is no target.
void VehicleCamera::LateUpdate() { Place(!placed_); }

// Moves from the pivot towards the wanted point only as far as the sphere travels free: a share of
// 0.25 on an 8 m way stops 2 m out. It relies on the Sync done in Place, as SweepSphere applies no
// pending changes itself.
Vec3 VehicleCamera::Clear(const Vec3& pivot, const Vec3& desired) const {
  PhysicsWorld* world = PhysicsWorld::Find(gameObject().runtime());
  const VehicleController* v = playerCar.get();
  if (!world || !v) return desired;
  const float free = world->SweepSphere(pivot, desired, clearanceRadius, &v->gameObject());
  return pivot + (desired - pivot) * free;
}

// Like Clear, but remembers the reach between frames as a share of the way, not in metres. With
// reach_ 0.4, a free way of 1 and a rate times dt of 0.1, the next reach is 0.46.
Vec3 VehicleCamera::EaseClear(const Vec3& pivot, const Vec3& desired, float dt, bool snap) {
  PhysicsWorld* world = PhysicsWorld::Find(gameObject().runtime());
  const VehicleController* v = playerCar.get();
  if (!world || !v) return desired;
  const float free = world->SweepSphere(pivot, desired, clearanceRadius, &v->gameObject());
  // In at once where a solid comes between; back out gently once it has gone, never past what
  // is clear now.
  reach_ = snap || free < reach_ ? free : reach_ + (free - reach_) * Clamp01(clearanceEaseRate * dt);
  return pivot + (desired - pivot) * reach_;
}

void VehicleCamera::Place(bool snap) {
  VehicleController* v = playerCar.get();
  if (!v) return;
  // One sync for the sweeps below (Clear): nothing moves between them.
  if (PhysicsWorld* world = PhysicsWorld::Find(gameObject().runtime())) world->Sync();
  const Transform& t = v->transform();
  const Vec3 at = t.position();
  // Under a roof (a wash bay, a workshop) the pivot stays below it.
  const Vec3 pivot = Clear(at + Vec3::Up() * kCabMidHeight, at + Vec3::Up() * pivotHeight);
  const float dt = static_cast<float>(gameObject().runtime().time().deltaTime);
  const float heading = Heading(t.forward());
  Vec3 pos;
  Quat rot;
  switch (cameraMode) {
    default:  // an unknown mode from scene data shows the third-person view
    case CameraMode::ThirdPerson: {
      // Wrapping the difference turns the view the short way round across north. The clamp keeps a
      // long frame from swinging past the heading.
      yaw_ = snap ? heading : yaw_ + WrapAngle(heading - yaw_) * Clamp01(followRate * sensitivity * dt);
      // With a trailer the view backs off and rises to take in the whole combination.
      const bool towing = v->HasTrailer();
      const float distance = TPSDistance + (towing ? TPSTrailerDistance : 0.0f);
      const float height = TPSHeight + (towing ? TPSTrailerHeight : 0.0f);
      // Uses the yaw alone, so the vehicle's pitch and roll on rough ground do not swing the
      // camera.
      const Vec3 back = Quat::Euler(0, yaw_, 0).Rotate(Vec3::Forward()) * -distance;
      pos = EaseClear(pivot, at + back + Vec3::Up() * height, dt, snap);
      rot = Quat::Euler(TPSPitchAngle, yaw_, 0);
      break;
    }
    case CameraMode::FirstPerson:
      // With the flag set the eye sits at the vehicle's driverSeat, tilted by cabPitchAngle;
      // otherwise it sits at the rig's hoodCameraPosition without tilt. Both turn rigidly with the
      // vehicle and are not swept against solids.
      if (useHoodCameraMode) {
        pos = at + t.rotation().Rotate(v->driverSeat);
        rot = t.rotation() * Quat::Euler(cabPitchAngle, 0, 0);
      } else {
        pos = at + t.rotation().Rotate(hoodCameraPosition);
        rot = t.rotation();
      }
      break;
    case CameraMode::Wheel:
      pos = at + t.rotation().Rotate(wheelCameraPosition);
      rot = t.rotation();
      break;
    case CameraMode::Fixed:
      // The point stays put in the world while the vehicle drives past, and is chosen anew once
      // the vehicle is further from it than fixedCameraRange.
      if (snap || Distance(fixedPoint_, at) > fixedCameraRange)
        fixedPoint_ = Clear(pivot, at + t.right() * fixedCameraOffset.x + Vec3::Up() * fixedCameraOffset.y +
                                       t.forward() * fixedCameraOffset.z);
      pos = fixedPoint_;
      rot = LookRotation(at - pos);
      break;
    case CameraMode::Cinematic:
      // The orbit starts from the heading, which puts the camera behind the vehicle, then turns
      // with time regardless of how the vehicle steers.
      orbit_ = snap ? heading : orbit_ + cinematicRate * sensitivity * dt;
      pos = EaseClear(pivot, at + Quat::Euler(0, orbit_, 0).Rotate(Vec3{0, 0, -cinematicRadius}) +
                                 Vec3::Up() * cinematicHeight, dt, snap);
      rot = LookRotation(at - pos);
      break;
    case CameraMode::Top:
      pos = at + Vec3::Up() * topCameraHeight;
      // A pitch of 90° looks straight down, and the heading keeps the vehicle's forward direction
      // at the top of the picture.
      rot = Quat::Euler(90, heading, 0);
      break;
  }
  transform().SetPositionAndRotation(pos, rot);
  placed_ = true;
}

TRUCK_REGISTER_COMPONENT(VehicleCamera, [](auto& c) {
  c.Field("playerCar", &VehicleCamera::playerCar);
  c.Field("cameraMode", &VehicleCamera::cameraMode);
  c.Field("useHoodCameraMode", &VehicleCamera::useHoodCameraMode);
  c.Field("TPSDistance", &VehicleCamera::TPSDistance);
  c.Field("TPSHeight", &VehicleCamera::TPSHeight);
  c.Field("TPSPitchAngle", &VehicleCamera::TPSPitchAngle);
  c.Field("hoodCameraPosition", &VehicleCamera::hoodCameraPosition);
  c.Field("wheelCameraPosition", &VehicleCamera::wheelCameraPosition);
  c.Field("TPSTrailerDistance", &VehicleCamera::TPSTrailerDistance);
  c.Field("TPSTrailerHeight", &VehicleCamera::TPSTrailerHeight);
  c.Field("pivotHeight", &VehicleCamera::pivotHeight);
  c.Field("clearanceRadius", &VehicleCamera::clearanceRadius);
  c.Field("clearanceEaseRate", &VehicleCamera::clearanceEaseRate);
  c.Field("cabPitchAngle", &VehicleCamera::cabPitchAngle);
  c.Field("fixedCameraOffset", &VehicleCamera::fixedCameraOffset);
  c.Field("fixedCameraRange", &VehicleCamera::fixedCameraRange);
  c.Field("cinematicRadius", &VehicleCamera::cinematicRadius);
  c.Field("cinematicHeight", &VehicleCamera::cinematicHeight);
  c.Field("cinematicRate", &VehicleCamera::cinematicRate);
  c.Field("topCameraHeight", &VehicleCamera::topCameraHeight);
  c.Field("followRate", &VehicleCamera::followRate);
  // ChangeCamera is overloaded, so the cast picks the form without arguments, which steps to the
  // next view.
  c.Op("ChangeCamera", static_cast<void (VehicleCamera::*)()>(&VehicleCamera::ChangeCamera));
});

}  // namespace truck
