#include "Trucks.h"

#include <cmath>

namespace worldgen {
namespace {

// Suspension of every road wheel (m, N/m, N·s/m): a laden tractor sits about 10 cm down.
constexpr double kWheelRadius = 0.55, kSuspension = 0.35, kSpring = 160000, kDamper = 16000;
constexpr double kTrailerWheelRadius = 0.5;

void DefineVehicleMaterials() {
  auto solid = [](const std::string& n, J c) { DefineMaterial(n, {{"shader", "Standard"}, {"color", c}}); };
  auto glow = [](const std::string& n, J c, J e) {
    DefineMaterial(n, {{"shader", "Standard"}, {"color", c}, {"colors", J::array({{{"name", "_EmissionColor"}, {"value", e}}})},
                       {"keywords", J::array({"_EMISSION"})}});
  };
  solid("TruckChassis", Col(0.12, 0.12, 0.13));
  solid("TruckTyre", Col(0.07, 0.07, 0.07));
  solid("TruckHub", Col(0.7, 0.7, 0.72));
  solid("TruckChrome", Col(0.8, 0.82, 0.85));
  solid("TruckGlass", Col(0.1, 0.14, 0.2));
  // Cab glass: a faint blue-green tint the road shows through; "_Mode" 3 draws it blended, after
  // everything behind it. Matt: glossy, it would be lit per pixel over most of the in-cab view,
  // which costs llvmpipe about 5 ms a frame.
  DefineMaterial("TruckWindow", {{"shader", "Standard"}, {"color", Col(0.32, 0.45, 0.5, 0.22)},
                                 {"floats", J::array({{{"name", "_Mode"}, {"value", 3}}})}});
  solid("TruckDash", Col(0.09, 0.09, 0.1));
  solid("TruckTrim", Col(0.3, 0.3, 0.32));
  glow("TruckGauge", Col(0.05, 0.05, 0.05), Col(0.2, 0.45, 0.55));
  solid("TruckGrille", Col(0.2, 0.2, 0.22));
  solid("TruckDusty", Col(0.52, 0.45, 0.36));
  glow("TruckHeadlight", Col(1, 1, 0.92), Col(1, 1, 0.85));
  glow("TruckIndicator", Col(1, 0.6, 0.1), Col(1, 0.55, 0.05));
  glow("TruckBrake", Col(0.9, 0.08, 0.05), Col(1, 0.05, 0.02));
  glow("TruckMarker", Col(1, 0.7, 0.2), Col(0.9, 0.55, 0.1));
  solid("TruckFoam", Col(0.95, 0.97, 1.0, 0.9));
  solid("PersonSkin", Col(0.86, 0.68, 0.54));
  solid("PersonTrousers", Col(0.18, 0.2, 0.3));
  for (auto& [n, c] : std::vector<std::pair<std::string, J>>{{"ShirtOrange", Col(0.95, 0.5, 0.1)},
                                                            {"ShirtBlue", Col(0.2, 0.35, 0.75)},
                                                            {"ShirtGreen", Col(0.25, 0.6, 0.3)},
                                                            {"ShirtWhite", Col(0.9, 0.9, 0.88)},
                                                            {"ShirtRed", Col(0.8, 0.15, 0.15)},
                                                            {"ShirtYellow", Col(0.95, 0.85, 0.2)}})
    solid(n, c);
  solid("TrailerSteel", Col(0.35, 0.36, 0.38));
  solid("TrailerDeck", Col(0.45, 0.33, 0.2));
  solid("TrailerTank", Col(0.85, 0.86, 0.88));
  solid("ContainerBlue", Col(0.15, 0.32, 0.6));
  solid("ContainerRed", Col(0.65, 0.16, 0.12));
  solid("BoxWhite", Col(0.92, 0.92, 0.9));
  solid("Bricks", Col(0.66, 0.3, 0.2));
  solid("Timber", Col(0.55, 0.38, 0.22));
}

// The VehicleController's tuning fields for `s` driving on `torque`.
J ControllerFields(const TruckSettings& s, double torque) {
  return {{"engineTorque", torque},
          {"maxspeed", s.engine.maxspeed},
          {"speedLimiter", s.engine.limiter},
          {"brakeTorque", s.brakes.torque},
          {"steerAngle", s.steering.angle},
          {"highspeedsteerAngle", s.steering.highspeedAngle},
          {"highspeedsteerAngleAtspeed", s.steering.highspeedAt},
          {"towingSteerAngle", s.steering.towingAngle},
          {"steerLateralLimit", s.steering.lateralLimit},
          {"minEngineSoundPitch", s.sound.minPitch},
          {"maxEngineSoundPitch", s.sound.maxPitch},
          {"idleEngineSoundVolume", s.sound.idleVolume},
          {"maxEngineSoundVolume", s.sound.maxVolume},
          {"hornPitch", s.sound.hornPitch},
          {"driveRatio", s.gears.driveRatio},
          {"gearRatios", s.gears.ratios},
          {"firstGearTopSpeed", s.gears.firstGearTopSpeed},
          {"shiftTime", s.gears.shiftTime},
          {"maxReverseSpeed", s.engine.maxReverseSpeed},
          {"reverseEngageTime", s.engine.reverseEngageTime},
          {"engineBraking", s.engine.engineBraking},
          {"handbrakeTorque", s.brakes.handbrakeTorque},
          {"rollingResistance", s.engine.rollingResistance},
          {"dragArea", s.engine.dragArea},
          {"minEngineRPM", s.engine.minRPM},
          {"maxEngineRPM", s.engine.maxRPM}};
}

// The Rigidbody's fields that come from the settings.
J BodyFields(const TruckSettings& s) { return {{"mass", s.body.mass}, {"centerOfMass", Arr(s.body.centreOfMass)}}; }

Node Box(const std::string& name, V3 pos, V3 size, const std::string& mat) {
  return Piece(name, "box", pos, size, mat);
}
Node WheelTemplate(double radius, double width) {
  Node w("Wheel");
  w.Comp("WheelCollider", {{"radius", radius}, {"suspensionDistance", kSuspension}, {"suspensionSpring", kSpring},
                           {"suspensionDamper", kDamper}});
  (void)width;  // the tyre is the model's (its node "Tyre" under the wheel's)
  return w;
}

// The in-cab view's eye point (the controller's `driverSeat`), and the driver's figure below
// it: its origin, so that the head (1.66 m up the figure) sits at the eye.
constexpr V3 kDriverEye{-0.55, 2.3, 2.3};
constexpr V3 kDriverAt{kDriverEye.x, kDriverEye.y - 1.66, kDriverEye.z + 0.05};

Node Wheel(const std::string& tmpl, const std::string& name, V3 pos) {
  Node n = Node::FromTemplate(tmpl, name);
  n.Pos(pos);
  return n;
}

}  // namespace

const std::vector<TruckSettings>& TruckCatalogue() {
  static const std::vector<TruckSettings> list = {
      {.name = "Red cab-over", .paint = Col(0.78, 0.1, 0.08)},
      {.name = "Blue long-nose",
       .paint = Col(0.12, 0.28, 0.66),
       .bonnet = true,
       .engine = {.torque = 500},
       .sound = {.hornPitch = 0.85},
       .camera = {.distance = 15, .height = 5.5}},
      {.name = "Yellow heavy hauler",
       .paint = Col(0.92, 0.7, 0.08),
       .engine = {.torque = 520, .maxspeed = 88},
       .sound = {.hornPitch = 0.7},
       .camera = {.distance = 16, .height = 6, .pitch = 12}},
  };
  return list;
}

const TruckSettings& DumpTruck() {
  // It carries no trailer, and it drives only in the valley.
  static const TruckSettings dump{.name = "Dump truck", .paint = Col(0.95, 0.7, 0.1),
                                  .engine = {.offroadTorque = 420, .maxspeed = 70},
                                  .sound = {.hornPitch = 1.15}};
  return dump;
}

const TruckSettings& DefaultTruckSettings() {
  static const TruckSettings defaults;
  return defaults;
}

void TuneTruck(Node& truck, const TruckSettings& s, bool offroad) {
  const TruckSettings& defaults = DefaultTruckSettings();
  J mine = ControllerFields(s, offroad ? s.engine.offroadTorque : s.engine.torque);
  if (offroad) mine["rollingResistance"] = s.engine.offroadRollingResistance;
  const J base = ControllerFields(defaults, defaults.engine.torque);
  J fields = J::object();
  for (const auto& [k, v] : mine.items())
    if (k == "engineTorque" || k == "maxspeed" || v != base[k]) fields[k] = v;
  truck.Comp("VehicleController", fields);
  const J myBody = BodyFields(s), baseBody = BodyFields(defaults);
  J body = J::object();
  for (const auto& [k, v] : myBody.items())
    if (v != baseBody[k]) body[k] = v;
  if (!body.empty()) truck.Comp("Rigidbody", body);
}

Node PersonObject(const std::string& name, V3 pos, double yaw, const std::string& shirt) {
  Node p = Node::FromTemplate("Person", name);
  p.Pos(pos);
  if (yaw != 0) p.Yaw(yaw);
  Node body("Body");
  body.Comp("MeshRenderer", {{"materials", J::array({Mat(shirt)})}});
  p.Child(std::move(body));
  return p;
}

namespace {

// A person 1.8 m tall standing on its origin (a model: head, body, arms, legs); "Body" is the
// shirt a scene colours.
Node PersonTemplate() {
  Node person("Person");
  person.json()["model"] = "person_walker";
  return person;
}

// The tractor's switched groups over its model's lamps and wipers: head lights, indicators and
// brake lights are switched by the controls; the wipers sweep the model's pivots.
void AddLightsAndWipers(Node& t) {
  Node head("HeadLights");
  head.Active(false);
  head.Comp("Light", {{"type", 0}, {"color", Col(1, 0.97, 0.85)}, {"intensity", 0.2}});
  t.Child(std::move(head));
  for (const char* name : {"LeftIndicator", "RightIndicator"}) {
    Node ind(name);
    ind.Active(false);
    ind.Comp("Blinker", {{"period", 0.8}});
    ind.Comp("AudioSource", {{"clip", "tick"}, {"playOnAwake", false}, {"volume", 0.6}});
    t.Child(std::move(ind));
  }
  Node brake("BrakeLights");
  brake.Active(false);
  t.Child(std::move(brake));
  Node wipers("Wipers");
  wipers.Comp("Animator", {{"parameters", J::array({"WiperOn", "WiperOff"})}});
  wipers.Comp("WiperSweep", {{"sweepAngle", 95}, {"period", 1.2}});
  t.Child(std::move(wipers));
}

// The tractor's people, cameras, listener, engine sound, smoke and wash foam. In the cab the
// driver sits on the left seat, hands on the wheel, the companions seated on the right one,
// each their own model.
void AddCrewCamerasAndEffects(Node& t) {
  Node driver("Driver");
  driver.json()["model"] = "driver";
  t.Child(std::move(driver.Pos(kDriverAt)));
  const V3 companionAt{-kDriverAt.x, kDriverAt.y, kDriverAt.z};
  Node seats("SittingCompanions");
  for (int k = 0; k < 3; ++k) {
    Node c("Companion" + std::to_string(k));
    c.json()["model"] = "companion" + std::to_string(k);
    seats.Child(std::move(c.Pos(companionAt).Active(false)));
  }
  t.Child(std::move(seats));
  t.Child(PersonObject("DriverSceneL3", {-2.0, -1.6, 3.2}, 270, "ShirtWhite").Active(false));

  // Cameras: a rear-view mirror picture, the parking view from behind, the cab view for eating.
  Node mirrorCam("MirrorCam");
  mirrorCam.Active(false).Pos({-1.6, 2.4, 3.6}).Yaw(185);
  mirrorCam.Comp("Camera", {{"fieldOfView", 40}, {"depth", 2}, {"farClipPlane", 300}, {"viewportX", 0.36},
                            {"viewportY", 0.82}, {"viewportWidth", 0.28}, {"viewportHeight", 0.16}});
  t.Child(std::move(mirrorCam));
  Node parkingCam("parkingCam");
  parkingCam.Active(false).Pos({0, 9, -16}).Rot({25, 0, 0});
  parkingCam.Comp("Camera", {{"fieldOfView", 55}, {"depth", 1}, {"farClipPlane", 600}});
  t.Child(std::move(parkingCam));
  Node eatCam("eatCam");
  eatCam.Active(false).Pos({0.2, 2.3, 2.4}).Rot({8, -20, 0});
  eatCam.Comp("Camera", {{"fieldOfView", 60}, {"depth", 1}, {"nearClipPlane", 0.1}, {"farClipPlane", 600}});
  t.Child(std::move(eatCam));
  Node listener("TAudiolistener");
  listener.Pos({0, 2, 3});
  listener.Comp("AudioListener");
  t.Child(std::move(listener));
  Node engine("EngineSound");
  engine.Pos({0, 0.8, 3.2});
  engine.Comp("AudioSource", {{"clip", "engine"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.8}, {"spatialBlend", 1}});
  t.Child(std::move(engine));
  Node horn("HornSound");
  horn.Pos({0, 1.2, 4.0});
  horn.Comp("AudioSource", {{"clip", "horn"}, {"loop", true}, {"playOnAwake", false}, {"volume", 0.9}, {"spatialBlend", 1}});
  t.Child(std::move(horn));

  Node smoke("Smoke");
  smoke.Active(false).Pos({1.1, 3.7, 1.5});
  smoke.Comp("ParticleSystem", {{"emissionRate", 20}, {"startLifetime", 3}, {"startColor", Col(0.2, 0.2, 0.2, 0.8)}});
  smoke.Child(Piece("Puff", "sphere", {0, 0.6, -0.3}, {0.9, 0.9, 0.9}, "TruckGrille"));
  t.Child(std::move(smoke));
  // The wash-bay set-up: foam on the cab and chassis while the washer works.
  Node wash("WashingTruck");
  wash.Active(false);
  wash.Child(Box("FoamCab", {0, 1.8, 2.75}, {2.6, 1.4, 2.4}, "TruckFoam"));
  wash.Child(Box("FoamChassis", {0, 0.3, -1.5}, {2.6, 0.6, 4.5}, "TruckFoam"));
  t.Child(std::move(wash));
}

// The tractor: origin at the top of the suspension, about 1.6 m above the ground at rest; +z
// forward. Colliders sit on the root, where the body gathers them.
Node TruckTemplate() {
  Node t("Truck");
  t.Tag("Player").Active(false);
  const TruckSettings& defaults = DefaultTruckSettings();
  J body = BodyFields(defaults);
  t.Comp("Rigidbody", {{"mass", body["mass"]}, {"drag", 0.05}, {"angularDrag", 0.5}, {"interpolation", 1},
                       {"automaticCenterOfMass", false}, {"centerOfMass", body["centerOfMass"]}});
  t.Comp("BoxCollider", {{"size", Arr({2.5, 1.0, 8.0})}, {"center", Arr({0, 0.2, 0})}});
  t.AddComp("BoxCollider", {{"size", Arr({2.5, 2.4, 2.3})}, {"center", Arr({0, 1.6, 2.75})}});
  J controller = ControllerFields(defaults, defaults.engine.torque);
  controller["engineSound"] = "./EngineSound";
  controller["hornSound"] = "./HornSound";
  controller["trailerHitch"] = Arr({0, kCouplingHeight, kHitchZ});
  controller["driverSeat"] = Arr(kDriverEye);
  t.Comp("VehicleController", controller);
  // The body, cab, glass, interior, lamps, mirrors and wiper blades are the truck's model
  // (TruckObject names it); the template adds what the game drives: wheels, switched groups.
  t.Child(Wheel("Wheel", "WheelFL", {-1.05, -0.3, 2.9}));
  t.Child(Wheel("Wheel", "WheelFR", {1.05, -0.3, 2.9}));
  t.Child(Wheel("Wheel", "WheelRL1", {-1.0, -0.3, -1.6}));
  t.Child(Wheel("Wheel", "WheelRR1", {1.0, -0.3, -1.6}));
  t.Child(Wheel("Wheel", "WheelRL2", {-1.0, -0.3, -2.9}));
  t.Child(Wheel("Wheel", "WheelRR2", {1.0, -0.3, -2.9}));

  AddLightsAndWipers(t);
  AddCrewCamerasAndEffects(t);
  return t;
}

// A 13.6 m semi-trailer: origin at the coupling height, kingpin 5.8 m ahead of it; it stands on
// its landing legs (a collider just above the ground) until a tractor carries its front.
Node TrailerTemplate() {
  Node tr("Trailer");
  tr.Tag("Trailer");
  // No body drag: the kit gives the trailer its rolling resistance.
  tr.Comp("Rigidbody", {{"mass", 7000}, {"drag", 0}, {"angularDrag", 0.5}, {"interpolation", 1},
                        {"automaticCenterOfMass", false}, {"centerOfMass", Arr({0, 2.0, kTrailerComZ})}});
  tr.Comp("BoxCollider", {{"size", Arr({2.5, 0.5, 13.6})}, {"center", Arr({0, 0.45, 0})}});
  // The legs end 0.9 m below the origin: clear of the ground once a tractor carries the front
  // (both ride about 1.1 m up), so they never drag.
  tr.AddComp("BoxCollider", {{"size", Arr({2.2, 0.6, 0.4})}, {"center", Arr({0, -0.6, 3.8})}});
  tr.Comp("VehicleTrailer", {{"kingpin", Arr({0, kCouplingHeight, kKingpinZ})}, {"couplingDistance", 0.6},
                             {"autoCouple", true}, {"COM", "./COM"}});
  // Frame, deck, legs, lamps and the load of its kind are the trailer's model (TrailerObject).
  tr.Child(Wheel("TrailerWheel", "WheelL1", {-1.0, -0.3, kTrailerAxleZ[0]}));
  tr.Child(Wheel("TrailerWheel", "WheelR1", {1.0, -0.3, kTrailerAxleZ[0]}));
  tr.Child(Wheel("TrailerWheel", "WheelL2", {-1.0, -0.3, kTrailerAxleZ[1]}));
  tr.Child(Wheel("TrailerWheel", "WheelR2", {1.0, -0.3, kTrailerAxleZ[1]}));
  tr.Child(Marker("COM", {0, 2.0, kTrailerComZ}));
  tr.Child(Marker("COMLoaded", {0, 0.9, kTrailerLoadedComZ}));
  return tr;
}

}  // namespace

void AddVehicleTemplates(SceneFile& scene) {
  DefineVehicleMaterials();
  scene.Template("Wheel", WheelTemplate(kWheelRadius, 0.45));
  scene.Template("TrailerWheel", WheelTemplate(kTrailerWheelRadius, 0.6));
  scene.Template("Person", PersonTemplate());
  scene.Template("Truck", TruckTemplate());
  scene.Template("Trailer", TrailerTemplate());
}

std::string TruckModel(int index) {
  static const char* kModels[] = {"truck_cabover", "truck_longnose", "truck_heavy"};
  return kModels[index % 3];
}

std::string TrailerModel(TrailerKind kind) {
  switch (kind) {
    case TrailerKind::Container: return "trailer_container";
    case TrailerKind::Flatbed: return "trailer_flatbed";
    case TrailerKind::Box: return "trailer_box";
    case TrailerKind::Tanker: return "trailer_tanker";
    case TrailerKind::Logs: return "trailer_logs";
  }
  return "trailer_flatbed";
}

Node TruckObject(int index, const TruckSettings& spec, const J& playerScript, const std::string& scriptClass,
                 bool offroad) {
  const std::string paint = "TruckPaint" + std::to_string(index);
  DefineMaterial(paint, {{"shader", "Standard"}, {"color", spec.paint}});
  Node t = Node::FromTemplate("Truck", "Truck" + std::to_string(index));
  t.json()["model"] = TruckModel(index);
  TuneTruck(t, spec, offroad);
  if (!scriptClass.empty()) t.Comp(scriptClass, playerScript);
  PaintCab(t, paint);
  if (spec.bonnet) {
    // The long nose's bonnet is painted with the cab.
    Node p("Bonnet");
    p.Comp("MeshRenderer", {{"materials", J::array({Mat(paint)})}});
    t.Child(std::move(p));
  }
  return t;
}

void PaintCab(Node& truck, const std::string& material) {
  for (const char* part : {"Cab", "Roof", "CabRoof", "CabBack", "CabSideL", "CabSideR", "PillarL", "PillarR", "DoorL", "DoorR"}) {
    Node p(part);
    p.Comp("MeshRenderer", {{"materials", J::array({Mat(material)})}});
    truck.Child(std::move(p));
  }
}

Node TrailerObject(const std::string& name, TrailerKind kind, V3 pos, double yaw, bool active, bool kinematic) {
  Node t = Node::FromTemplate("Trailer", name);
  t.json()["model"] = TrailerModel(kind);
  t.Pos(pos).Yaw(yaw).Active(active);
  if (kinematic) t.Comp("Rigidbody", {{"isKinematic", true}});
  switch (kind) {
    case TrailerKind::Flatbed:
      for (int i = 0; i < 4; ++i)
        t.Child(ModelNode("Pallet" + std::to_string(i), "pallet_bricks", {0, 1.2, 4.2 - i * 3.0}));
      break;
    case TrailerKind::Container:
      if (name != "T1") {
        // The red box of the other container trailers over the model's blue one.
        Node c("Container");
        c.Comp("MeshRenderer", {{"materials", J::array({Mat("ContainerRed")})}});
        t.Child(std::move(c));
      }
      break;
    default:
      break;  // the box, the tank and the logs are the model's
  }
  return t;
}

}  // namespace worldgen
