// "DriveBlock": a truck with its trailer on a city block with traffic, for driving by script
// (drive, engine, autopilot) or by hand in the window. Every `interval` seconds it logs the
// truck's speed and heading:
//   [DriveBlock] t=12.0 speed=31.4 km/h heading=90.2 trailer=coupled separation=0.003 m
#include <cmath>
#include <cstdio>

#include "app/RuntimeSetup.h"
#include "platform/Log.h"
#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"
#include "runtime/physics/VehicleBuilder.h"

namespace truck {
namespace {

class DriveReport : public Component {
 public:
  Ref<VehicleController> truck;
  float interval = 5;  // s of game time

  void Start() override { next_ = Time::time() + interval; }
  void Update() override {
    VehicleController* v = truck.get();
    if (!v || Time::time() + 1e-9 < next_) return;
    next_ += interval;
    const Vec3 f = v->transform().forward();
    float heading = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    if (heading < 0) heading += 360;
    const Joint* joint = v->HasTrailer() ? v->attachedTrailer->GetComponent<Joint>() : nullptr;
    char line[200];
    std::snprintf(line, sizeof line,
                  "[DriveBlock] t=%.1f speed=%.1f km/h heading=%.1f trailer=%s separation=%.3f m",
                  Time::time(), v->speed(), heading, v->HasTrailer() ? "coupled" : "none",
                  joint ? joint->Separation() : 0.0f);
    Log::Info(line);
  }

 private:
  double next_ = 0;
};

// After the scene files, so that the build order of the game's scenes stays as they say.
const bool registered = RegisterSetupStep(900, "drive block scene", [](Runtime& rt, const Options&) {
  rt.scenes().AddBuilt("DriveBlock", [] {
    vehicles::RoadScene scene = vehicles::BuildRoadScene(30);
    auto rig = GameObject::Create("RigCamera");
    GameObject::Create("Camera", rig.get());
    auto& camera = rig->AddComponent<VehicleCamera>();
    camera.SetTarget(scene.truck);
    auto& report = GameObject::Create("DriveReport")->AddComponent<DriveReport>();
    report.truck = Ref<VehicleController>(
        std::static_pointer_cast<VehicleController>(scene.truck->shared_from_this()));
  });
  return std::string();
});

}  // namespace
}  // namespace truck
