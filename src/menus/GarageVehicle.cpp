/*
 * Sets up the truck's mass and damping on waking, schedules the firmer damping, and moves the
 * wheel models to their colliders' positions in LateUpdate.
 */
#include "menus/GarageVehicle.h"

namespace truck {

void GarageVehicle::Awake() {
  Rigidbody& body = *gameObject().GetComponent<Rigidbody>();
  rb = Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(body.shared_from_this()));
  body.mass = kMass;
  body.drag = kLandingDrag;
  body.angularDrag = kLandingDrag;
  body.SetCenterOfMass(kCenterOfMass);
  // One entry per wheel model, with identity for an empty slot, keeps the indices in step with
  // wheelMeshes for LateUpdate.
  initialWheelRotations.clear();
  for (const auto& mesh : wheelMeshes)
    initialWheelRotations.push_back(mesh ? mesh->transform().localRotation() : Quat::Identity());
  Invoke("ApplyGarageDamping", settleDelay);
}

void GarageVehicle::ApplyGarageDamping() {
  rb->drag = kSettledDrag;
  rb->angularDrag = kSettledAngularDrag;
}

void GarageVehicle::LateUpdate() {
  for (int i = 0; i < wheelColliders.Length() && i < wheelMeshes.Length(); ++i) {
    if (!wheelColliders[i] || !wheelMeshes[i]) continue;
    Vec3 position;
    Quat spin;
    wheelColliders[i]->GetWorldPose(position, spin);
    Transform& mesh = wheelMeshes[i]->transform();
    mesh.SetPosition(position);
    // The collider's `spin` is dropped in favour of the rotation recorded in Awake.
    mesh.SetLocalRotation(initialWheelRotations[static_cast<std::size_t>(i)]);
  }
}

TRUCK_REGISTER_COMPONENT(GarageVehicle, [](auto& c) {
  c.Field("wheelColliders", &GarageVehicle::wheelColliders);
  c.Field("wheelMeshes", &GarageVehicle::wheelMeshes);
  c.Field("settleDelay", &GarageVehicle::settleDelay);
  // Keep this name equal to the string Awake passes to Invoke.
  c.Op("ApplyGarageDamping", &GarageVehicle::ApplyGarageDamping);
});

}  // namespace truck
