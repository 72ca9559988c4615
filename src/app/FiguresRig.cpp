#include "app/FiguresRig.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "level/HudSteps.h"
#include "missions/TruckPlayerSettings.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"
#include "runtime/physics/VehicleBuilder.h"

namespace truck {
namespace {

using json = nlohmann::json;

constexpr const char* kPlayScene = "scenes/GamePlay.json";
constexpr const char* kTrailerName = "T1";
constexpr const char* kGroundScene = "FiguresGround";
constexpr float kRideHeight = 1.15f;    // m: a truck or trailer origin above the ground at rest
constexpr float kCouplingOffset = 8.1f; // m: truck origin ahead of a coupled trailer's origin
constexpr float kApartOffset = 8;       // m to the side: where an uncoupled trailer stands
constexpr float kLegsHeight = 1.2f;     // m: a trailer origin on its legs, a little above rest
constexpr double kSettleTime = 6;       // s on the springs before a manoeuvre starts
constexpr float kGroundSize = 4000;     // m square

std::string rigText;  // the rig's objects as scene data, read once per run

// Drawing, the mission scripts and the parts only the game's flow uses are left out.
void Strip(json& node) {
  if (node.contains("components")) {
    json kept = json::array();
    for (auto& c : node["components"])
      if (!c.contains("MeshRenderer") && !c.contains("TruckPlayer") && !c.contains("OffRoadTruckPlayer"))
        kept.push_back(c);
    node["components"] = kept;
  }
  if (node.contains("children"))
    for (auto& ch : node["children"]) Strip(ch);
}

const json* Child(const json& objects, const std::string& name) {
  for (const auto& o : objects)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

GameObject* FindChild(GameObject& o, const std::string& name) {
  for (const auto& ch : o.children())
    if (ch->name() == name) return ch.get();
  return nullptr;
}

void Place(GameObject& o, float x, float height, float z, FiguresGround ground) {
  const float rise = ground == FiguresGround::Slope ? kFiguresSlope : 0.0f;
  const float pitch = -std::atan(rise) * 180.0f / 3.14159265f;
  o.transform().SetPositionAndRotation({x, height + z * rise, z}, Quat::Euler(pitch, 0, 0));
}

}  // namespace

std::string PrepareFiguresRig(const FiguresSetup& setup) {
  const auto file = ContentDir() / kPlayScene;
  std::ifstream in(file);
  json scene = json::parse(in, nullptr, false);
  if (scene.is_discarded() || !scene.is_object()) return "cannot read " + file.string();
  const json* trucks = Child(scene["objects"], "Trucks");
  const json* trailers = Child(scene["objects"], "Trailers");
  if (!trucks || !trailers) return file.string() + ": no Trucks or Trailers";
  const json* truck = Child((*trucks)["children"], "Truck" + std::to_string(setup.truck));
  const json* trailer = Child((*trailers)["children"], kTrailerName);
  if (!truck || !trailer) return "no truck " + std::to_string(setup.truck) + " in " + file.string();
  json rig{{"templates", scene["templates"]}, {"objects", json::array({*truck})}};
  rig["objects"][0]["active"] = true;
  if (setup.trailer) {
    json t = *trailer;
    t["active"] = true;
    t["components"] = json::array({json{{"Rigidbody", {{"isKinematic", false}}}}});
    rig["objects"].push_back(t);
  }
  for (auto& [name, tmpl] : rig["templates"].items()) Strip(tmpl);
  for (auto& o : rig["objects"]) Strip(o);
  std::vector<SceneError> errors;
  rigText = rig.dump();
  if (!PrepareSceneText(rigText, "figures rig", errors))
    return errors.empty() ? "figures rig: cannot prepare" : errors.front().ToString();
  return {};
}

FiguresRig LoadFiguresRig(Runtime& runtime, FiguresGround ground, bool uncoupled) {
  FiguresRig rig;
  std::vector<SceneError> errors;
  std::shared_ptr<PreparedScene> prepared = PrepareSceneText(rigText, "figures rig", errors);
  if (!prepared) return rig;
  runtime.scenes().AddBuilt(kGroundScene, [&runtime, &rig, prepared, ground, uncoupled] {
    const float pitch = ground == FiguresGround::Slope ? -std::atan(kFiguresSlope) * 180.0f / 3.14159265f : 0.0f;
    vehicles::BuildBox("Ground", {0, -0.5f, 0}, {kGroundSize, 1, kGroundSize}, pitch);
    InstantiateScene(runtime, *prepared);
    for (VehicleController* v : runtime.FindComponents<VehicleController>()) rig.truck = v;
    for (VehicleTrailer* t : runtime.FindComponents<VehicleTrailer>()) rig.trailer = t;
    if (rig.truck) Place(rig.truck->gameObject(), 0, kRideHeight, 0, ground);
    if (rig.trailer) {
      if (uncoupled) Place(rig.trailer->gameObject(), kApartOffset, kLegsHeight, -kCouplingOffset, ground);
      else Place(rig.trailer->gameObject(), 0, kRideHeight, -kCouplingOffset, ground);
    }
  });
  runtime.LoadNow(kGroundScene);
  runtime.RunFrames(1);
  if (!rig.truck) return rig;
  rig.truck->StartEngine();
  // The body drag the level leaves on a truck it has released to drive.
  if (auto* body = rig.truck->GetComponent<Rigidbody>()) body->drag = level::kReleasedDrag;
  if (VehicleTrailer* t = rig.trailer) {
    // Loaded as a pick-up leaves it: the load's centre of mass, the laden engine and speed cap.
    GameObject* com = FindChild(t->gameObject(), "COM");
    GameObject* loaded = FindChild(t->gameObject(), "COMLoaded");
    if (com && loaded) com->transform().SetPosition(loaded->transform().position());
    rig.truck->engineTorque = missions::kLadenTorque;
    rig.truck->maxspeed = missions::kMaxSpeed;
    rig.truck->highspeedsteerAngle = missions::kHighSpeedSteer[0];  // the first level's pick-up
    rig.truck->highspeedsteerAngleAtspeed = missions::kHighSpeedSteerAt;
    if (auto* body = rig.truck->GetComponent<Rigidbody>()) body->drag = missions::kDrivingDrag;
    if (!uncoupled) t->AttachTo(*rig.truck);
  }
  const double end = runtime.time().time + kSettleTime;
  while (runtime.time().time + 1e-9 < end) runtime.Frame();
  return rig;
}

}  // namespace truck
