// The vehicle kit's trailer: coupling at the kingpin and its brakes.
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
// With a couplingDistance of 0.5, a trailer couples below 0.5, but after a detach it must first
// see each free truck at 1.0 or more.
constexpr float kApartFactor = 2;  // couplingDistance times this: truck and trailer apart
}  // namespace

// Called from Start and again from AttachTo, so coupling also works on a trailer whose Start has
// not run.
Joint& VehicleTrailer::EnsureJoint() {
  Joint* j = GetComponent<Joint>();
  if (!j) j = &gameObject().AddComponent<Joint>();
  return *j;
}

// The kingpin is an offset in the trailer's own frame; it is turned and shifted into the world,
// with no scale applied.
Vec3 VehicleTrailer::kingpinWorldPosition() const {
  return transform().position() + transform().rotation().Rotate(kingpin);
}

// Both old couplings are released first, so the references between truck and trailer stay mutual
// and one to one. A truck without a Rigidbody leaves both sides uncoupled.
void VehicleTrailer::AttachTo(VehicleController& truck) {
  if (attachedVehicle.get() == &truck) return;
  Detach();
  if (VehicleTrailer* other = truck.attachedTrailer.get()) other->Detach();
  Rigidbody* body = truck.GetComponent<Rigidbody>();
  if (!body) return;
  Joint& j = EnsureJoint();
  j.anchor = kingpin;
  j.autoConfigureConnectedAnchor = false;
  j.connectedAnchor = truck.trailerHitch;
  j.SetConnectedBody(body);
  attachedVehicle = RefTo(truck);
  truck.attachedTrailer = RefTo(*this);
  // The Detach above may have set this flag; a new coupling starts without it.
  waitForApart_ = false;
}

void VehicleTrailer::Detach() {
  if (Joint* j = GetComponent<Joint>()) j->SetConnectedBody(nullptr);
  // The truck's reference is cleared only if it still names this trailer, so another trailer's
  // coupling is not cut.
  if (VehicleController* v = attachedVehicle.get())
    if (v->attachedTrailer.get() == this) v->attachedTrailer.Reset();
  // Read before the reset below. Detaching a trailer that was not coupled leaves waitForApart_ as
  // it was.
  const bool was = attachedVehicle.IsSet();
  attachedVehicle.Reset();
  // Stay uncoupled until the truck has moved away, or it would couple again at once.
  if (was) waitForApart_ = true;
}

void VehicleTrailer::Start() {
  EnsureJoint();
  std::vector<WheelCollider*> found;
  CollectWheels(gameObject(), found, true);
  for (WheelCollider* w : found) wheels_.push_back(RefTo(*w));
}

void VehicleTrailer::Brake() {
  const VehicleController* truck = attachedVehicle.get();
  // The brake pedal, which in reverse is the throttle; a parked combination stays held. Left
  // alone, a trailer stands on its parking brakes.
  float pedal = 1;
  if (truck) {
    pedal = Clamp01(truck->reversing() ? truck->input.throttle : truck->input.brake);
    // The strongest demand wins: pedal 0.2 with handbrake 0.6 gives 0.6, and a parked truck gives
    // 1.
    pedal = std::max({pedal, Clamp01(truck->input.handbrake), truck->parked() ? 1.0f : 0.0f});
  }
  float held = 0;
  for (const auto& ref : wheels_)
    if (WheelCollider* w = ref.get()) {
      w->brakeTorque = pedal * brakeTorque;
      // Torque over radius is the force at the tyre: 1000 at a radius of 0.5 adds 2000. The floor
      // on the radius prevents a division by zero.
      held += w->brakeTorque / std::max(0.01f, w->radius);
    }
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    if (held > 0) HoldStill(*rb, held, static_cast<float>(gameObject().runtime().time().fixedDeltaTime));
    // Set anew each step, so releasing the brakes also withdraws the permission to rest.
    PhysicsWorld::Of(gameObject().runtime()).SetMayRest(*rb, held > 0);
  }
}

void VehicleTrailer::FixedUpdate() {
  Brake();
  bool grounded = false;
  for (const auto& ref : wheels_)
    if (WheelCollider* w = ref.get()) grounded = grounded || w->isGrounded();
  if (Rigidbody* rb = GetComponent<Rigidbody>(); rb && grounded)
    Resist(*rb, rollingResistance, 0, static_cast<float>(gameObject().runtime().time().fixedDeltaTime));
  if (GameObject* marker = COM.get()) {
    if (marker->transform().version() != comVersion_) {
      comVersion_ = marker->transform().version();
      const Transform& t = transform();
      if (Rigidbody* rb = GetComponent<Rigidbody>())
        rb->SetCenterOfMass(t.rotation().Conjugate().Rotate(marker->transform().position() - t.position()));
    }
  }
  if (IsAttached() || !autoCouple) return;
  const Vec3 pin = kingpinWorldPosition();
  auto& kit = VehicleKitState::Of(gameObject().runtime());
  bool anyNear = false;
  // Walks a copy, so a change to the kit's list cannot invalidate the loop.
  for (VehicleController* v : std::vector<VehicleController*>(kit.vehicles)) {
    if (v->HasTrailer() || !v->GetComponent<Rigidbody>()) continue;
    const float d = Distance(v->hitchWorldPosition(), pin);
    if (d < kApartFactor * couplingDistance) anyNear = true;
    if (d < couplingDistance && !waitForApart_) {
      AttachTo(*v);
      return;
    }
  }
  // Reached only when nothing was coupled in this step; with no free truck near, the next approach
  // may couple.
  if (!anyNear) waitForApart_ = false;
}

TRUCK_REGISTER_COMPONENT(VehicleTrailer, [](auto& c) {
  c.Field("kingpin", &VehicleTrailer::kingpin);
  c.Field("couplingDistance", &VehicleTrailer::couplingDistance);
  c.Field("autoCouple", &VehicleTrailer::autoCouple);
  c.Field("COM", &VehicleTrailer::COM);
  c.Field("brakeTorque", &VehicleTrailer::brakeTorque);
  c.Field("rollingResistance", &VehicleTrailer::rollingResistance);
  c.Op("Detach", &VehicleTrailer::Detach);
});

}  // namespace truck
