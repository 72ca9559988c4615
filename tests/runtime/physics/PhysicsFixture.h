#pragma once
// A runtime whose frames are exactly one 50 Hz physics step, with the physics world and the
// vehicle kit installed.
#include <cmath>

#include "TestRuntime.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/VehicleBuilder.h"
#include "runtime/physics/VehicleKitState.h"

namespace truck::testing {

class PhysicsTest : public RuntimeTest {
 protected:
  PhysicsTest() {
    clock().SetStep(0.02);
    PhysicsWorld::Of(runtime);
    VehicleKitState::Of(runtime);
  }
  void Build(std::function<void()> build) { LoadBuilt("Physics", std::move(build)); }
  // Runs `seconds` of game time; `each` (if given) runs after every frame.
  void Run(double seconds, const std::function<void()>& each = {}) {
    const double end = runtime.time().time + seconds;
    for (int i = 0; i < 1000000 && runtime.time().time + 1e-9 < end; ++i) {
      runtime.Frame();
      if (each) each();
    }
  }
  PhysicsWorld& world() { return PhysicsWorld::Of(runtime); }
  // The player's truck settled on a long flat road, facing +z with its engine running.
  VehicleController& PlayerTruckOnFlatRoad();
  // A truck at (10, 0.2, 0) heading +x on a 300 m ground and a vehicle camera rig, not yet aimed.
  VehicleCamera* TruckHeadingEastWithRigCamera(VehicleController*& truck);
};

// A long flat road slab whose top is at y = 0.
inline GameObject& FlatGround(float length = 2000, float width = 2000) {
  return vehicles::BuildBox("Ground", {0, -0.5f, 0}, {width, 1, length});
}

inline VehicleController& PhysicsTest::PlayerTruckOnFlatRoad() {
  VehicleController* truck = nullptr;
  Build([&] {
    FlatGround();
    truck = &vehicles::BuildTruck({0, 0.2f, -900});
  });
  Run(1);
  truck->StartEngine();
  VehicleKit::SetPlayerVehicle(truck);
  return *truck;
}

inline VehicleCamera* PhysicsTest::TruckHeadingEastWithRigCamera(VehicleController*& truck) {
  VehicleCamera* cam = nullptr;
  Build([&] {
    FlatGround(300, 300);
    truck = &vehicles::BuildTruck({10, 0.2f, 0}, 90);
    cam = &GameObject::Create("RigCamera")->AddComponent<VehicleCamera>();
  });
  return cam;
}

// Compass heading of a transform's forward axis in degrees (0 = +z, 90 = +x).
inline float Heading(const Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

// An angle difference folded into [-180, 180].
inline float WrapAngle(float d) {
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

}  // namespace truck::testing
