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
Node Cyl(const std::string& name, V3 pos, V3 size, const std::string& mat, V3 rot) {
  Node n = Piece(name, "cylinder", pos, size, mat);
  n.Rot(rot);
  return n;
}

Node WheelTemplate(double radius, double width) {
  Node w("Wheel");
  w.Comp("WheelCollider", {{"radius", radius}, {"suspensionDistance", kSuspension}, {"suspensionSpring", kSpring},
                           {"suspensionDamper", kDamper}});
  w.Child(Cyl("Tyre", {}, {radius * 2, width, radius * 2}, "TruckTyre", {0, 0, 90}));
  w.Child(Cyl("Hub", {}, {radius * 1.1, width + 0.04, radius * 1.1}, "TruckHub", {0, 0, 90}));
  return w;
}

// The cab, local m (+z forward): a lower body up to the window line, then pillars, rear panels and
// a roof round the glass, so the road shows through the windows from the seat and the inside
// through them from outside. The outside is the old 2.5 x 2.6 x 2.3 m block's.
constexpr double kCabHalfWidth = 1.25, kCabBack = 1.6, kCabFront = 3.9;
constexpr double kCabBottom = 0.2, kWindowLine = 1.6, kCabTop = 2.8;
constexpr double kRoofPanel = 0.08, kWallPanel = 0.1;  // thickness
constexpr double kPillarWidth = 0.12, kPillarDepth = 0.15;
constexpr double kSideWindowBack = 2.1;  // where the door glass starts, beside the seats
constexpr double kGlassThickness = 0.02;
// The in-cab view's eye point (the controller's `driverSeat`), and the driver's figure below
// it: its origin, so that the head (1.66 m up the figure) sits at the eye.
constexpr V3 kDriverEye{-0.55, 2.3, 2.3};
constexpr V3 kDriverAt{kDriverEye.x, kDriverEye.y - 1.66, kDriverEye.z + 0.05};

void AddCab(Node& t) {
  const double mid = (kCabBack + kCabFront) / 2, depth = kCabFront - kCabBack;
  const double glassTop = kCabTop - kRoofPanel, glassH = glassTop - kWindowLine, glassY = (kWindowLine + glassTop) / 2;
  const double w = 2 * kCabHalfWidth;
  t.Child(Box("Cab", {0, (kCabBottom + kWindowLine) / 2, mid}, {w, kWindowLine - kCabBottom, depth}, "TruckChassis"));
  t.Child(Box("CabRoof", {0, kCabTop - kRoofPanel / 2, mid}, {w, kRoofPanel, depth}, "TruckChassis"));
  t.Child(Box("Roof", {0, 3.0, 2.45}, {2.3, 0.45, 1.6}, "TruckChassis"));  // the raised top, lamps on it
  t.Child(Box("CabBack", {0, glassY, kCabBack + kWallPanel / 2}, {w, glassH, kWallPanel}, "TruckChassis"));
  const double sideDepth = kSideWindowBack - kCabBack - kWallPanel, sideZ = kCabBack + kWallPanel + sideDepth / 2;
  const double pillarX = kCabHalfWidth - kPillarWidth / 2, sideX = kCabHalfWidth - kWallPanel / 2;
  const double frontGlassZ = kCabFront - 0.04;
  const double sideGlassDepth = kCabFront - kPillarDepth - kSideWindowBack;
  for (auto [side, x] : std::vector<std::pair<std::string, double>>{{"L", -1}, {"R", 1}}) {
    t.Child(Box("CabSide" + side, {x * sideX, glassY, sideZ}, {kWallPanel, glassH, sideDepth}, "TruckChassis"));
    t.Child(Box("Pillar" + side, {x * pillarX, glassY, kCabFront - kPillarDepth / 2}, {kPillarWidth, glassH, kPillarDepth},
                "TruckChassis"));
    t.Child(Box("SideWindow" + side, {x * sideX, glassY, kSideWindowBack + sideGlassDepth / 2},
                {kGlassThickness, glassH, sideGlassDepth}, "TruckWindow"));
  }
  t.Child(Box("Windscreen", {0, glassY, frontGlassZ}, {w - 2 * kPillarWidth, glassH, kGlassThickness}, "TruckWindow"));

  // Inside: the dashboard along the windscreen's foot with the instruments before the driver,
  // the steering wheel, and a lining under the roof.
  Node inside("Interior");
  inside.Child(Box("Dashboard", {0, 1.7, 3.5}, {w - 2 * kWallPanel, 0.2, 0.7}, "TruckDash"));
  inside.Child(Box("Binnacle", {kDriverAt.x, 1.84, 3.3}, {0.6, 0.08, 0.3}, "TruckDash"));
  inside.Child(Box("Gauges", {kDriverAt.x, 1.84, 3.149}, {0.5, 0.06, 0.005}, "TruckGauge"));
  inside.Child(Box("Headliner", {0, glassTop - 0.02, (kCabBack + kWallPanel + kCabFront - kPillarDepth) / 2},
                   {w - 2 * kWallPanel, 0.04, kCabFront - kPillarDepth - kCabBack - kWallPanel}, "TruckTrim"));
  inside.Child(Cyl("Column", {kDriverAt.x, 1.77, 3.16}, {0.07, 0.3, 0.07}, "TruckDash", {-55, 0, 0}));
  // The wheel's rim as eight straight pieces round its hub, square to the column, which rises
  // from the dashboard towards the driver.
  constexpr double kRimRadius = 0.2, kRimPiece = 0.165, kRimThickness = 0.035;  // m
  Node wheel("SteeringWheel");
  wheel.Pos({kDriverAt.x, 1.88, 3.0}).Rot({35, 0, 0});
  for (int k = 0; k < 8; ++k) {
    const double a = k * 45.0, rad = a * 3.14159265358979 / 180;
    Node piece("Rim" + std::to_string(k));
    piece.Pos({kRimRadius * std::cos(rad), kRimRadius * std::sin(rad), 0}).Rot({0, 0, a + 90});
    piece.Comp("MeshRenderer", Renderer("box", {kRimPiece, kRimThickness, kRimThickness}, "TruckDash"));
    wheel.Child(std::move(piece));
  }
  wheel.Child(Box("Spoke", {0, 0, 0}, {2 * kRimRadius, 0.03, 0.03}, "TruckDash"));
  wheel.Child(Box("Hub", {0, 0, 0.01}, {0.1, 0.1, 0.04}, "TruckTrim"));
  inside.Child(std::move(wheel));
  t.Child(std::move(inside));
}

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
       .camera = {.distance = 15, .height = 5.5}},
      {.name = "Yellow heavy hauler",
       .paint = Col(0.92, 0.7, 0.08),
       .engine = {.torque = 520, .maxspeed = 88},
       .camera = {.distance = 16, .height = 6, .pitch = 12}},
  };
  return list;
}

const TruckSettings& DumpTruck() {
  // It carries no trailer, and it drives only in the valley.
  static const TruckSettings dump{.name = "Dump truck", .paint = Col(0.95, 0.7, 0.1),
                                  .engine = {.offroadTorque = 420, .maxspeed = 70}};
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

// A person 1.8 m tall standing on its origin: legs, body, head.
Node PersonTemplate() {
  Node person("Person");
  person.Child(Box("Legs", {0, 0.45, 0}, {0.36, 0.9, 0.24}, "PersonTrousers"));
  person.Child(Box("Body", {0, 1.2, 0}, {0.46, 0.62, 0.28}, "ShirtBlue"));
  person.Child(Piece("Head", "sphere", {0, 1.66, 0}, {0.26, 0.26, 0.26}, "PersonSkin"));
  return person;
}

// The tractor's lights, mirrors and wipers. Head lights, indicators and brake lights are
// switched by the controls; the roof marker lamps are the truck's share of the "truck and
// trailer lights".
void AddLightsMirrorsWipers(Node& t) {
  Node head("HeadLights");
  head.Active(false);
  head.Child(Box("Left", {-0.95, 0.6, 3.94}, {0.45, 0.22, 0.05}, "TruckHeadlight"));
  head.Child(Box("Right", {0.95, 0.6, 3.94}, {0.45, 0.22, 0.05}, "TruckHeadlight"));
  head.Comp("Light", {{"type", 0}, {"color", Col(1, 0.97, 0.85)}, {"intensity", 0.2}});
  t.Child(std::move(head));
  for (auto [name, x] : std::vector<std::pair<std::string, double>>{{"LeftIndicator", -1}, {"RightIndicator", 1}}) {
    Node ind(name);
    ind.Active(false);
    ind.Comp("Blinker", {{"period", 0.8}});
    ind.Child(Box("Front", {x * 1.2, 0.6, 3.94}, {0.16, 0.16, 0.05}, "TruckIndicator"));
    ind.Child(Box("Rear", {x * 1.1, 0.1, -3.98}, {0.16, 0.16, 0.05}, "TruckIndicator"));
    t.Child(std::move(ind));
  }
  Node brake("BrakeLights");
  brake.Active(false);
  brake.Child(Box("Left", {-0.8, 0.1, -3.98}, {0.3, 0.16, 0.05}, "TruckBrake"));
  brake.Child(Box("Right", {0.8, 0.1, -3.98}, {0.3, 0.16, 0.05}, "TruckBrake"));
  t.Child(std::move(brake));
  Node markers("MarkerLights");
  for (int i = 0; i < 5; ++i) markers.Child(Box("Lamp" + std::to_string(i), {-0.8 + 0.4 * i, 3.27, 3.2}, {0.14, 0.1, 0.1}, "TruckMarker"));
  t.Child(std::move(markers));

  // Mirrors: arm and glass, each side its own object so the controls can fold it away.
  for (auto [name, x] : std::vector<std::pair<std::string, double>>{{"LeftMirror", -1}, {"RightMirror", 1}}) {
    Node m(name);
    m.Pos({x * 1.3, 2.4, 3.7});
    m.Child(Box("Arm", {x * 0.12, 0, 0}, {0.25, 0.05, 0.05}, "TruckChrome"));
    m.Child(Box("Glass", {x * 0.26, -0.1, 0}, {0.06, 0.5, 0.22}, "TruckChassis"));
    t.Child(std::move(m));
  }
  Node wipers("Wipers");
  wipers.Comp("Animator", {{"parameters", J::array({"WiperOn", "WiperOff"})}});
  // Each blade hangs from a pivot at its foot; the sweep turns the pivots across the glass.
  wipers.Comp("WiperSweep", {{"sweepAngle", 95}, {"period", 1.2}});
  for (auto [name, x] : std::vector<std::pair<std::string, double>>{{"PivotL", -0.95}, {"PivotR", 0.1}}) {
    Node pivot(name);
    pivot.Pos({x, 1.74, 3.94}).Rot({0, 0, 5});
    pivot.Child(Box("Blade", {0.45, 0, 0}, {0.9, 0.04, 0.03}, "TruckChassis"));
    wipers.Child(std::move(pivot));
  }
  t.Child(std::move(wipers));
}

// The tractor's people, cameras, listener, engine sound, smoke and wash foam. In the cab the
// driver sits on the left seat behind the wheel, companions on the right one; their legs go
// down into the floor, so head and shoulders show in the windows.
void AddCrewCamerasAndEffects(Node& t) {
  Node driver = PersonObject("Driver", kDriverAt, 0, "ShirtWhite");
  t.Child(std::move(driver));
  const V3 companionAt{-kDriverAt.x, kDriverAt.y, kDriverAt.z};
  Node seats("SittingCompanions");
  seats.Child(PersonObject("Companion0", companionAt, 0, "ShirtRed").Active(false));
  seats.Child(PersonObject("Companion1", companionAt, 0, "ShirtGreen").Active(false));
  seats.Child(PersonObject("Companion2", companionAt, 0, "ShirtYellow").Active(false));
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
  controller["trailerHitch"] = Arr({0, kCouplingHeight, kHitchZ});
  controller["driverSeat"] = Arr(kDriverEye);
  t.Comp("VehicleController", controller);
  t.Child(Box("Chassis", {0, -0.05, -0.2}, {1.1, 0.35, 7.6}, "TruckChassis"));
  AddCab(t);
  t.Child(Box("Grille", {0, 1.0, 3.91}, {1.5, 0.9, 0.04}, "TruckGrille"));
  t.Child(Box("Bumper", {0, 0.1, 3.95}, {2.5, 0.4, 0.3}, "TruckGrille"));
  t.Child(Box("StepL", {-1.2, 0.05, 2.0}, {0.3, 0.12, 0.7}, "TruckChrome"));
  t.Child(Box("StepR", {1.2, 0.05, 2.0}, {0.3, 0.12, 0.7}, "TruckChrome"));
  t.Child(Box("FenderRear", {0, 0.45, -2.25}, {2.5, 0.08, 2.5}, "TruckChassis"));
  t.Child(Cyl("FifthWheel", {0, 0.3, kHitchZ}, {1.0, 0.12, 1.0}, "TruckGrille", {}));
  t.Child(Cyl("FuelTankL", {-1.0, -0.1, 0.6}, {0.62, 1.4, 0.62}, "TruckChrome", {90, 0, 0}));
  t.Child(Cyl("FuelTankR", {1.0, -0.1, 0.6}, {0.62, 1.4, 0.62}, "TruckChrome", {90, 0, 0}));
  t.Child(Cyl("Exhaust", {1.1, 2.5, 1.5}, {0.18, 2.2, 0.18}, "TruckChrome", {}));
  t.Child(Wheel("Wheel", "WheelFL", {-1.05, -0.3, 2.9}));
  t.Child(Wheel("Wheel", "WheelFR", {1.05, -0.3, 2.9}));
  t.Child(Wheel("Wheel", "WheelRL1", {-1.0, -0.3, -1.6}));
  t.Child(Wheel("Wheel", "WheelRR1", {1.0, -0.3, -1.6}));
  t.Child(Wheel("Wheel", "WheelRL2", {-1.0, -0.3, -2.9}));
  t.Child(Wheel("Wheel", "WheelRR2", {1.0, -0.3, -2.9}));

  AddLightsMirrorsWipers(t);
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
  tr.Child(Box("Frame", {0, 0.25, 0}, {1.0, 0.3, 13.4}, "TruckChassis"));
  tr.Child(Box("Deck", {0, 0.55, 0}, {2.5, 0.2, 13.6}, "TrailerSteel"));
  tr.Child(Cyl("Kingpin", {0, 0.3, kKingpinZ}, {0.12, 0.3, 0.12}, "TruckChrome", {}));
  tr.Child(Box("LegL", {-0.9, -0.4, 3.8}, {0.14, 0.9, 0.14}, "TrailerSteel"));
  tr.Child(Box("LegR", {0.9, -0.4, 3.8}, {0.14, 0.9, 0.14}, "TrailerSteel"));
  tr.Child(Box("LegFoot", {0, -0.85, 3.8}, {2.0, 0.1, 0.35}, "TrailerSteel"));
  tr.Child(Wheel("TrailerWheel", "WheelL1", {-1.0, -0.3, kTrailerAxleZ[0]}));
  tr.Child(Wheel("TrailerWheel", "WheelR1", {1.0, -0.3, kTrailerAxleZ[0]}));
  tr.Child(Wheel("TrailerWheel", "WheelL2", {-1.0, -0.3, kTrailerAxleZ[1]}));
  tr.Child(Wheel("TrailerWheel", "WheelR2", {1.0, -0.3, kTrailerAxleZ[1]}));
  tr.Child(Box("Bumper", {0, 0.0, -6.75}, {2.4, 0.2, 0.1}, "TrailerSteel"));
  Node tl("TailLights");
  tl.Child(Box("Left", {-1.0, 0.3, -6.82}, {0.3, 0.14, 0.04}, "TruckBrake"));
  tl.Child(Box("Right", {1.0, 0.3, -6.82}, {0.3, 0.14, 0.04}, "TruckBrake"));
  tr.Child(std::move(tl));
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

Node TruckObject(int index, const TruckSettings& spec, const J& playerScript, const std::string& scriptClass,
                 bool offroad) {
  const std::string paint = "TruckPaint" + std::to_string(index);
  DefineMaterial(paint, {{"shader", "Standard"}, {"color", spec.paint}});
  Node t = Node::FromTemplate("Truck", "Truck" + std::to_string(index));
  TuneTruck(t, spec, offroad);
  if (!scriptClass.empty()) t.Comp(scriptClass, playerScript);
  PaintCab(t, paint);
  if (spec.bonnet) {
    // A long nose ahead of the cab: the cab moves back, the bonnet and grille stand in front.
    t.Child(Box("Bonnet", {0, 1.05, 4.7}, {2.2, 1.5, 1.6}, paint));
    t.Child(Node("Grille").Pos({0, 1.0, 5.51}));
    t.Child(Node("Bumper").Pos({0, 0.1, 5.55}));
    Node head("HeadLights");
    head.Pos({0, 0, 1.6});
    t.Child(std::move(head));
  }
  return t;
}

void PaintCab(Node& truck, const std::string& material) {
  for (const char* part : {"Cab", "Roof", "CabRoof", "CabBack", "CabSideL", "CabSideR", "PillarL", "PillarR"}) {
    Node p(part);
    p.Comp("MeshRenderer", {{"materials", J::array({Mat(material)})}});
    truck.Child(std::move(p));
  }
}

Node TrailerObject(const std::string& name, TrailerKind kind, V3 pos, double yaw, bool active, bool kinematic) {
  Node t = Node::FromTemplate("Trailer", name);
  t.Pos(pos).Yaw(yaw).Active(active);
  if (kinematic) t.Comp("Rigidbody", {{"isKinematic", true}});
  switch (kind) {
    case TrailerKind::Container:
      t.Child(Piece("Load", "box", {0, 1.95, -0.2}, {2.45, 2.6, 12.2}, name == "T1" ? "ContainerBlue" : "ContainerRed"));
      break;
    case TrailerKind::Box: {
      Node load("Load");
      load.Pos({0, 2.0, 0}).Comp("MeshRenderer", {{"mesh", MeshJ("box", {2.5, 2.7, 13.5})},
                                                {"materials", J::array({Mat("BoxWhite")})}});
      t.Child(std::move(load));
      break;
    }
    case TrailerKind::Flatbed:
      for (int i = 0; i < 4; ++i)
        t.Child(Piece("Pallet" + std::to_string(i), "box", {0, 1.15, 4.2 - i * 3.0}, {2.2, 1.0, 2.2}, "Bricks"));
      break;
    case TrailerKind::Tanker:
      t.Child(Cyl("Tank", {0, 1.9, -0.3}, {2.4, 12.0, 2.4}, "TrailerTank", {90, 0, 0}));
      break;
    case TrailerKind::Logs:
      for (int i = 0; i < 3; ++i)
        t.Child(Cyl("Log" + std::to_string(i), {-0.7 + 0.7 * i, 1.1, -0.3}, {0.6, 12.0, 0.6}, "Timber", {90, 0, 0}));
      t.Child(Cyl("Log3", {-0.35, 1.65, -0.3}, {0.6, 12.0, 0.6}, "Timber", {90, 0, 0}));
      t.Child(Cyl("Log4", {0.35, 1.65, -0.3}, {0.6, 12.0, 0.6}, "Timber", {90, 0, 0}));
      break;
  }
  return t;
}

}  // namespace worldgen
