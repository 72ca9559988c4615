#include "runtime/physics/VehicleBuilder.h"

#include <string>

namespace truck::vehicles {
namespace {

void AddWheel(GameObject& body, const std::string& name, const Vec3& at, float radius,
              float spring, float damper) {
  auto w = GameObject::Create(name, &body);
  w->transform().SetLocalPosition(at);
  auto& wheel = w->AddComponent<WheelCollider>();
  wheel.radius = radius;
  wheel.suspensionDistance = 0.35f;
  wheel.suspensionSpring = spring;
  wheel.suspensionDamper = damper;
}

void AddBox(GameObject& o, const Vec3& size, const Vec3& center) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.center = center;
}

GameObject& Body(const char* name, const char* tag, const Vec3& position, float heading,
                 float mass, const Vec3& size, const Vec3& boxCenter, const Vec3& com) {
  auto o = GameObject::Create(name);
  o->SetTag(tag);
  o->transform().SetPositionAndRotation(position, Quat::Euler(0, heading, 0));
  auto& rb = o->AddComponent<Rigidbody>();
  rb.mass = mass;
  rb.angularDrag = 0.5f;
  rb.interpolation = RigidbodyInterpolation::Interpolate;
  rb.SetCenterOfMass(com);
  AddBox(*o, size, boxCenter);
  return *o;
}

}  // namespace

VehicleController& BuildTruck(const Vec3& position, float headingDeg) {
  // Cab in front; behind it only the low frame, so that a coupled trailer clears it.
  GameObject& o = Body("Truck", "Player", position, headingDeg, 7000, {2.5f, 2.0f, 3.3f},
                       {0, 1.9f, 1.6f}, {0, 1.0f, 0.3f});
  AddBox(o, {2.4f, 0.5f, 4.5f}, {0, 0.95f, -1.0f});
  const float r = 0.52f, k = 220000, c = 9000;
  AddWheel(o, "WheelFL", {-1.05f, 1.0f, 2.2f}, r, k, c);
  AddWheel(o, "WheelFR", {1.05f, 1.0f, 2.2f}, r, k, c);
  AddWheel(o, "WheelML", {-1.05f, 1.0f, -1.2f}, r, k, c);
  AddWheel(o, "WheelMR", {1.05f, 1.0f, -1.2f}, r, k, c);
  AddWheel(o, "WheelRL", {-1.05f, 1.0f, -2.5f}, r, k, c);
  AddWheel(o, "WheelRR", {1.05f, 1.0f, -2.5f}, r, k, c);
  auto& v = o.AddComponent<VehicleController>();
  v.trailerHitch = {0, 1.5f, -1.9f};
  return v;
}

VehicleTrailer& BuildTrailer(const Vec3& position, float headingDeg) {
  GameObject& o = Body("Trailer", "Trailer", position, headingDeg, 8000, {2.5f, 2.6f, 12.0f},
                       {0, 2.9f, 0}, {0, 1.8f, -1.0f});
  const float r = 0.5f, k = 200000, c = 9000;
  for (int axle = 0; axle < 3; ++axle) {
    const float z = -3.6f - 1.3f * axle;
    AddWheel(o, "WheelL" + std::to_string(axle), {-1.05f, 1.0f, z}, r, k, c);
    AddWheel(o, "WheelR" + std::to_string(axle), {1.05f, 1.0f, z}, r, k, c);
  }
  // Landing legs: they stand just clear of the road while coupled and carry the nose when not.
  AddBox(o, {2.0f, 0.84f, 0.3f}, {0, 0.67f, 3.0f});
  auto& t = o.AddComponent<VehicleTrailer>();
  t.kingpin = {0, 1.5f, 4.6f};
  return t;
}

void CouplingPose(const VehicleController& truck, const VehicleTrailer& trailer, Vec3& position,
                  Quat& rotation) {
  rotation = truck.transform().rotation();
  position = truck.hitchWorldPosition() - rotation.Rotate(trailer.kingpin);
}

VehicleController& BuildTrafficCar(const Vec3& position, float headingDeg,
                                   const std::vector<Vec3>& loop, float speedKmh) {
  GameObject& o = Body("TrafficCar", "Traffic", position, headingDeg, 1400, {1.8f, 1.2f, 4.2f},
                       {0, 0.9f, 0}, {0, 0.5f, 0});
  const float r = 0.33f, k = 60000, c = 3000;
  AddWheel(o, "WheelFL", {-0.8f, 0.55f, 1.3f}, r, k, c);
  AddWheel(o, "WheelFR", {0.8f, 0.55f, 1.3f}, r, k, c);
  AddWheel(o, "WheelRL", {-0.8f, 0.55f, -1.3f}, r, k, c);
  AddWheel(o, "WheelRR", {0.8f, 0.55f, -1.3f}, r, k, c);
  auto& trigger = o.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {2.2f, 1.6f, 7.0f};
  trigger.center = {0, 1, 2};
  auto& v = o.AddComponent<VehicleController>();
  v.engineRunning = true;
  v.engineTorque = 180;
  v.driveRatio = 9;
  v.maxspeed = 80;
  v.brakeTorque = 4000;
  v.handbrakeTorque = 5000;
  v.dragArea = 0.7f;
  v.steerAngle = 35;
  v.highspeedsteerAngle = 20;
  auto& ap = o.AddComponent<Autopilot>();
  ap.loop = true;
  ap.targetSpeed = speedKmh;
  ap.cornerSpeed = speedKmh * 0.5f;
  ap.SetRoute(loop);
  return v;
}

GameObject& BuildBox(const char* name, const Vec3& center, const Vec3& size, float pitchDeg,
                     float headingDeg) {
  auto o = GameObject::Create(name);
  o->transform().SetPositionAndRotation(center, Quat::Euler(pitchDeg, headingDeg, 0));
  o->AddComponent<BoxCollider>().size = size;
  return *o;
}

}  // namespace truck::vehicles
