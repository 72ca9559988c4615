/*
 * Builds vehicles and a demo scene from components in code. A shared helper makes the object with
 * its rigidbody, centre of mass and first box; each vehicle builder then hangs wheels on child
 * objects and adds the controlling component after them, since the controller gathers its wheels
 * when it wakes or is enabled. In a vehicle's own frame +z is forward. The scene builder poses the
 * trailer by the truck's hitch before it couples the two, then spreads the traffic evenly over two
 * squares.
 */
#include "runtime/physics/VehicleBuilder.h"

#include <algorithm>
#include <cmath>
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
  // The centre of mass sits below the middle of the box (1.0 m against 1.9 m on the truck), which
  // makes a vehicle less prone to roll over in bends.
  rb.SetCenterOfMass(com);
  AddBox(*o, size, boxCenter);
  return *o;
}

}  // namespace

VehicleController& BuildTruck(const Vec3& position, float headingDeg) {
  // Cab in front; behind it only the low frame, so that a coupled trailer clears it.
  GameObject& o = Body("Truck", "Player", position, headingDeg, 7000, {2.5f, 2.0f, 3.3f},
                       {0, 1.9f, 1.6f}, {0, 1.0f, 0.3f});
  // The frame's top is at 0.95 + 0.25 = 1.2 m and the trailer's box starts at 2.9 - 1.3 = 1.6 m,
  // so 0.4 m stays between them when coupled.
  AddBox(o, {2.4f, 0.5f, 4.5f}, {0, 0.95f, -1.0f});
  const float r = 0.52f, k = 220000, c = 9000;
  // With driveWheels and steerWheels left empty, the controller goes by the sign of z: this pair
  // at 2.2 steers and the four wheels behind the origin drive.
  AddWheel(o, "WheelFL", {-1.05f, 0.8f, 2.2f}, r, k, c);
  AddWheel(o, "WheelFR", {1.05f, 0.8f, 2.2f}, r, k, c);
  AddWheel(o, "WheelML", {-1.05f, 0.8f, -1.2f}, r, k, c);
  AddWheel(o, "WheelMR", {1.05f, 0.8f, -1.2f}, r, k, c);
  AddWheel(o, "WheelRL", {-1.05f, 0.8f, -2.5f}, r, k, c);
  AddWheel(o, "WheelRR", {1.05f, 0.8f, -2.5f}, r, k, c);
  auto& v = o.AddComponent<VehicleController>();
  v.trailerHitch = {0, 1.5f, -1.9f};
  return v;
}

VehicleTrailer& BuildTrailer(const Vec3& position, float headingDeg) {
  GameObject& o = Body("Trailer", "Trailer", position, headingDeg, 8000, {2.5f, 2.6f, 12.0f},
                       {0, 2.9f, 0}, {0, 1.8f, -1.0f});
  const float r = 0.5f, k = 200000, c = 9000;
  // The axles land at z = -3.6, -4.9 and -6.2. With the kingpin at 4.6 and the centre of mass at
  // -1, roughly 3.9 / 9.5 = 41 % of the weight rests on the hitch.
  for (int axle = 0; axle < 3; ++axle) {
    const float z = -3.6f - 1.3f * axle;
    AddWheel(o, "WheelL" + std::to_string(axle), {-1.05f, 0.8f, z}, r, k, c);
    AddWheel(o, "WheelR" + std::to_string(axle), {1.05f, 0.8f, z}, r, k, c);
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
  // For a truck at (-100, 0.2, -60) heading 0 the hitch is at (-100, 1.7, -61.9); taking off the
  // kingpin offset (0, 1.5, 4.6) puts the trailer's origin at (-100, 0.2, -66.5).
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
  // The trigger spans z = -1.5 to 5.5 while the body ends at 2.1, so it reaches 3.4 m ahead of the
  // car.
  auto& trigger = o.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {2.2f, 1.6f, 7.0f};
  trigger.center = {0, 1, 2};
  auto& v = o.AddComponent<VehicleController>();
  // The autopilot writes only pedals and steering; with the engine off the controller would give
  // no drive torque.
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

std::vector<Vec3> BlockRoute() { return {{-100, 0, 100}, {100, 0, 100}, {100, 0, -100}, {-100, 0, -100}}; }

namespace {
// A point and heading at distance `s` along a clockwise square of half-size `h` that starts at
// its south-west corner going north.
void OnSquare(float h, float s, Vec3& at, float& heading, int& nextCorner) {
  const float side = 2 * h;
  s = std::fmod(s, 4 * side);
  // For h = 130 a side is 260 m: s = 600 gives edge 2 and t = 80, a point on the east side at z =
  // 50, heading south.
  const int edge = static_cast<int>(s / side);
  const float t = s - edge * side;
  switch (edge) {
    case 0: at = {-h, 0, -h + t}; heading = 0; break;
    case 1: at = {-h + t, 0, h}; heading = 90; break;
    case 2: at = {h, 0, h - t}; heading = 180; break;
    default: at = {h - t, 0, -h}; heading = 270; break;
  }
  nextCorner = edge;  // corners are listed from the north-west one, where edge 0 ends
}
}  // namespace

RoadScene BuildRoadScene(int trafficCars) {
  RoadScene scene;
  BuildBox("Ground", {0, -0.5f, 0}, {1200, 1, 1200});
  for (float x : {-50.0f, 50.0f})
    for (float z : {-50.0f, 50.0f}) BuildBox("Building", {x, 10, z}, {60, 20, 60});
  BuildBox("Wall", {0, 1, -300}, {200, 2, 1});
  auto ramp = GameObject::Create("Ramp");
  ramp->transform().SetPosition({300, 0, 0});
  ramp->AddComponent<MeshCollider>().SetRamp(12, 40, 4);
  auto terrain = GameObject::Create("Terrain");
  terrain->transform().SetPosition({-300, 0, 0});
  std::vector<float> heights(16 * 16);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) heights[r * 16 + c] = 0.5f * std::sin(r * 0.7f) * std::cos(c * 0.5f);
  terrain->AddComponent<MeshCollider>().SetHeightField(16, 16, 5, heights);

  scene.truck = &BuildTruck({-100, 0.2f, -60});
  scene.trailer = &BuildTrailer({-100, 0.2f, -80});
  Vec3 p;
  Quat q;
  CouplingPose(*scene.truck, *scene.trailer, p, q);
  scene.trailer->transform().SetPositionAndRotation(p, q);
  // Coupled only once posed: the joint's anchors are fixed points, so a gap left here would have
  // to be closed by the physics.
  scene.trailer->AttachTo(*scene.truck);

  // The inner square takes the odd car: 5 cars split into 3 and 2.
  const int perLoop = (trafficCars + 1) / 2;
  for (int i = 0; i < trafficCars; ++i) {
    const float h = i < perLoop ? 130.0f : 160.0f;
    const int k = i < perLoop ? i : i - perLoop;
    const int n = i < perLoop ? perLoop : trafficCars - perLoop;
    Vec3 at;
    float heading;
    int next;
    OnSquare(h, (8 * h) * k / std::max(1, n), at, heading, next);
    const Vec3 corners[4] = {{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}};
    std::vector<Vec3> loop;
    // The route begins at the corner the car is already driving towards; one fixed order would
    // send cars on the other edges back across the block.
    for (int c = 0; c < 4; ++c) loop.push_back(corners[(next + c) % 4]);
    scene.traffic.push_back(&BuildTrafficCar(at + Vec3{0, 0.2f, 0}, heading, loop, 30));
  }
  return scene;
}

}  // namespace truck::vehicles
