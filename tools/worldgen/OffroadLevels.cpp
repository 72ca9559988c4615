// What each offroad level owns (Levels/L1 .. L5): start and coupling poses, route arrows with
// their ground paths, the mission triggers in driving order, checkpoints, torque zones, traffic,
// the two people of the second level's cutscene, and the cutscene timelines with their cameras.
#include <cmath>
#include <map>

#include "CutsceneCamera.h"
#include "Offroad.h"

namespace worldgen::offroad {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kChevronSpacing = 20;  // m between route chevrons
constexpr double kFirstChevron = 10;    // m along the path to the first
constexpr double kRouteSpeed = 28;      // km/h the autopilot keeps on the valley tracks
constexpr double kClimbSpeed = 20;      // km/h on the spur
constexpr double kTurnRadius = 20;      // m, lane paths round junction corners
constexpr double kTrafficSpeed = 25;    // km/h

// Slot indexes and paths below are the offroad scene's names.
using namespace offroadscene;

// Layout data gives only x and z; the height comes from the ground, so objects follow the terrain
// when it is reshaped.
V3 OnGround(double x, double z, double above = 0) { return {x, GroundAt(x, z) + above, z}; }

Node Pose(const std::string& name, double x, double z, double yaw, double ride = kRideHeight) {
  // The ride height lifts the pose, so it marks a vehicle's origin, not the point under its
  // wheels.
  return Marker(name, OnGround(x, z, ride), yaw);
}

// A trigger across the road at (x, z): its x size spans the road, z runs along it.
Node RoadTrigger(const std::string& name, const std::string& tag, double x, double z, V3 size) {
  // The heading comes from the nearest track, so a trigger beside a junction may align with the
  // other road; its position decides.
  V3 h = TrackHeadingAt(x, z);
  Node n = TriggerBox(name, tag, OnGround(x, z), size);
  n.Yaw(Yaw(h.x, h.z));
  return n;
}

Node Checkpoint(const std::string& name, double x, double z) {
  V3 h = TrackHeadingAt(x, z);
  Node c = Node::FromTemplate("OffroadCheckpoint", name);
  c.Pos(OnGround(x, z)).Yaw(Yaw(h.x, h.z));
  return c;
}

Node CheckpointGroup(const std::string& name, const std::vector<std::pair<double, double>>& at, bool active) {
  Node g(name);
  // Numbering follows the list, so callers pass the points in driving order.
  g.Active(active);
  for (std::size_t i = 0; i < at.size(); ++i)
    g.Child(Checkpoint("CheckPoint" + std::to_string(i), at[i].first, at[i].second));
  return g;
}

// A route arrow: chevrons every 20 m along its path, and the path itself as a RoutePath.
// Corners are (x, r, z): r > 0 rounds that corner with its own radius (hairpins).
Node Arrow(int slot, const std::vector<V3>& corners, double radius, const std::string& target,
           const std::string& targetTag, double speed = kRouteSpeed) {
  std::vector<V3> pts = RoundedPath(corners, radius);
  J points = J::array();
  for (const V3& p : pts) points.push_back(Arr(p));
  Node a("Arrow" + std::to_string(slot));
  a.Active(false).Comp("RoutePath", {{"points", points}, {"target", target}, {"targetTag", targetTag}, {"speedLimit", speed}});
  int k = 0;
  for (const Station& st : Stations(pts, kChevronSpacing, kFirstChevron)) {
    Node c = Node::FromTemplate("OffroadChevron", "Chevron" + std::to_string(k++));
    c.Pos(OnGround(st.at.x, st.at.z, 0.02)).Yaw(st.heading);
    a.Child(std::move(c));
  }
  return a;
}

// ---------------------------------------------------------------- traffic

// An out-and-back loop on a north-south track at x = roadX between zLow and zHigh, turning on
// pads whose centres lie at padX (west or east of the road).
std::vector<V3> OutAndBack(double roadX, double zLow, double zHigh, double padX) {
  std::vector<V3> p;
  // The lanes lie 2 m either side of the centreline. For roadX = -60, northbound cars keep x =
  // -58, the line the player's northbound routes also use, and southbound cars x = -62.
  const double r = 8, north = roadX + 2, south = roadX - 2;
  bool west = padX < roadX;
  p.push_back(OnGround(north, zLow + 14));
  p.push_back(OnGround(north, zHigh - 22));
  // north end: enter heading north, sweep half a circle, leave heading south
  double a0 = west ? 0 : 180, dir = west ? 1 : -1;
  // Seven points 30 degrees apart. With the pad at x = -75 and zHigh = 600 they run from (-67,
  // 600) over (-75, 608) to (-83, 600). A pad to the east mirrors this, still passing through the
  // far north side.
  for (int s = 0; s <= 6; ++s) {
    double a = (a0 + dir * 30 * s) * kPi / 180;
    p.push_back(OnGround(padX + r * std::cos(a), zHigh + r * std::sin(a)));
  }
  p.push_back(OnGround(south, zHigh - 22));
  p.push_back(OnGround(south, zLow + 22));
  double b0 = west ? 0 : 180, bdir = west ? -1 : 1;
  // The south turn bulges towards lower z and ends on the pad's far side; the loop then closes to
  // the first point. The path has 18 points in total.
  for (int s = 0; s <= 6; ++s) {
    double a = (b0 + bdir * 30 * s) * kPi / 180;
    p.push_back(OnGround(padX + r * std::cos(a), zLow + r * std::sin(a)));
  }
  return p;
}

struct CarSpec {
  std::string model;  // "tractor", "pickup", "quad", "logger", "jeep"
  double length, width, height, mass;
  std::string paint;
};

CarSpec Car(const std::string& model) {
  if (model == "tractor") return {model, 4.2, 2.2, 2.6, 4500, "OffroadTractor"};
  if (model == "quad") return {model, 2.2, 1.2, 1.2, 400, "OffroadDumpYellow"};
  if (model == "logger") return {model, 9.5, 2.5, 3.0, 9000, "OffroadSteel"};
  if (model == "jeep") return {model, 4.2, 1.9, 1.9, 1900, "OffroadOlive"};
  // An unlisted model name gets the pickup's figures but keeps its own name.
  return {model, 5.2, 2.0, 1.9, 2200, "OffroadPickup"};
}

Node TrafficCar(const std::string& name, const std::string& model, const J& waypoints,
                const std::vector<V3>& path, int startIndex) {
  CarSpec s = Car(model);
  V3 at = path[static_cast<std::size_t>(startIndex)];
  V3 next = path[static_cast<std::size_t>(startIndex + 1) % path.size()];
  double wheelR = model == "tractor" ? 0.75 : model == "quad" ? 0.3 : model == "logger" ? 0.55 : 0.4;
  Node car(name);
  car.Pos({at.x, at.y + wheelR + 0.5, at.z}).Yaw(Yaw(next.x - at.x, next.z - at.z));
  car.Comp("Rigidbody", {{"mass", s.mass}, {"drag", 0.05}, {"angularDrag", 0.5}, {"interpolation", 1}});
  car.Comp("BoxCollider", {{"size", Arr({s.width, 0.8, s.length})}, {"center", Arr({0, 0.2, 0})}});
  car.Comp("VehicleController", {{"engineTorque", s.mass * 0.12}, {"maxspeed", 40}, {"brakeTorque", s.mass * 1.2}});
  // The loop starts at the waypoint after the car's place, so two cars share one path.
  J from = J::array();
  for (std::size_t i = 0; i < waypoints.size(); ++i)
    from.push_back(waypoints[(i + static_cast<std::size_t>(startIndex) + 1) % waypoints.size()]);
  car.Comp("Autopilot", {{"waypoints", from}, {"loop", true}, {"targetSpeed", kTrafficSpeed},
                         {"cornerSpeed", 10}, {"reachDistance", 7}});
  double hl = s.length / 2 - wheelR - 0.2, hw = s.width / 2 - 0.1;
  int w = 0;
  for (double z : {hl, -hl})
    for (double x : {-hw, hw}) {
      Node wheel("Wheel" + std::to_string(w++));
      wheel.Pos({x, -0.3, z});
      wheel.Comp("WheelCollider", {{"radius", wheelR}, {"suspensionDistance", 0.3}, {"suspensionSpring", s.mass * 18},
                                   {"suspensionDamper", s.mass * 1.8}});
      Node tyre = Piece("Tyre", "cylinder", {0, 0, 0}, {wheelR * 2, 0.35, wheelR * 2}, "OffroadTyre");
      tyre.Rot({0, 0, 90});
      wheel.Child(std::move(tyre));
      car.Child(std::move(wheel));
    }
  // body by model; a modelled body stands on the ground under the wheels, its own wheels left
  // out for the turning tyres above
  double base = 0.3;
  if (model == "tractor" || model == "jeep" || model == "pickup") {
    Node body = ModelNode("Model", model == "tractor" ? "farm_tractor" : model, {0, -0.3 - wheelR, 0});
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) body.Child(Node(w).Active(false));
    car.Child(std::move(body));
  } else if (model == "logger") {
    car.Child(ModelNode("Model", "logger_truck", {0, -0.3 - wheelR, 0}));
  } else if (model == "quad") {
    car.Child(Piece("Body", "box", {0, base + 0.3, 0}, {1.0, 0.5, 1.8}, s.paint));
    car.Child(Piece("Rider", "box", {0, base + 1.0, -0.2}, {0.45, 0.9, 0.35}, "OffroadShirt"));
  } else {
    car.Child(Piece("Body", "box", {0, base + 0.4, 0}, {s.width, 0.8, s.length}, s.paint));
    car.Child(Piece("Cab", "box", {0, base + 1.15, model == "jeep" ? -0.2 : 0.6}, {s.width - 0.1, 0.7, 2.0}, "OffroadGlass"));
  }
  return car;
}

Node TrafficGroup(const std::string& level, const std::vector<std::pair<std::string, std::vector<V3>>>& loops,
                  const std::vector<std::pair<std::string, int>>& cars) {
  // cars[i] = (model, loop index); two cars on one loop start on opposite sides
  Node g("Traffic");
  g.Active(false);
  std::vector<J> refs;
  for (std::size_t l = 0; l < loops.size(); ++l) {
    Node path("Path" + std::to_string(l));
    J r = J::array();
    for (std::size_t i = 0; i < loops[l].second.size(); ++i) {
      path.Child(Marker("P" + std::to_string(i), loops[l].second[i]));
      r.push_back(level + "/Traffic/Path" + std::to_string(l) + "/P" + std::to_string(i));
    }
    refs.push_back(r);
    g.Child(std::move(path));
  }
  std::map<int, int> used;
  for (std::size_t c = 0; c < cars.size(); ++c) {
    int l = cars[c].second;
    const auto& path = loops[static_cast<std::size_t>(l)].second;
    int start = used[l]++ == 0 ? 0 : static_cast<int>(path.size() / 2);
    g.Child(TrafficCar(loops[static_cast<std::size_t>(l)].first + std::to_string(c), cars[c].first,
                       refs[static_cast<std::size_t>(l)], path, start));
  }
  return g;
}

// ---------------------------------------------------------------- cutscene timelines

struct Key {
  double x, h, z;  // position: h metres above the ground at (x, z)
};
struct Stop {
  Key at, look;  // where the camera stands on reaching the stop, and what it looks at there
};

// A timeline with its camera "Cam" moving through `stops` over `duration` seconds, and a
// letterbox of its own.
Node Timeline(int slot, double duration, const std::vector<Stop>& stops, std::vector<Node> actors = {}) {
  const std::string path = TimelinePath(slot);
  Node tl("TL" + std::to_string(slot));
  tl.Active(false).Comp("PlayableDirector", {{"duration", duration}, {"playOnAwake", true}});
  std::vector<CameraKey> shot;
  for (const Stop& s : stops) shot.push_back({OnGround(s.at.x, s.at.z, s.at.h), OnGround(s.look.x, s.look.z, s.look.h)});
  Node keysNode("Keys");
  Node cam("Cam");
  CutsceneCamera(cam, keysNode, path + "/Keys", shot, duration,
                 {{"fieldOfView", 55}, {"depth", 1}, {"nearClipPlane", 0.3}, {"farClipPlane", 600}});
  tl.Child(std::move(cam)).Child(std::move(keysNode));
  Node box("Letterbox");
  box.Comp("CanvasScaler", {{"referenceResolution", Arr({1920, 1080})}, {"screenMatchMode", "Expand"}});
  for (auto [bar, y] : {std::pair{"Top", 480.0}, {"Bottom", -480.0}}) {
    Node b(bar);
    b.Pos({0, y, 0}).Comp("UIRect", {{"size", Arr({1920, 120})}}).Comp("Image", {{"color", Col(0, 0, 0)}});
    box.Child(std::move(b));
  }
  tl.Child(std::move(box));
  for (auto& a : actors) tl.Child(std::move(a));
  return tl;
}

Node TorqueZone(const std::string& name, const std::string& tag, double x, double z) {
  // 10 m across the road, 6 m high and 8 m along it.
  return RoadTrigger(name, tag, x, z, {10, 6, 8});
}

// ---------------------------------------------------------------- the five levels

Node Level1() {
  const std::string L = LevelRoot(0);
  Node l("L1");
  l.Active(false);
  l.Child(Pose("Start", -58, -215, 0));
  l.Child(Pose("TrailerStart", -58, -215 - kCouplingOffset, 0));
  Node arrows("Arrows");
  // Valley Road north, the spur approach, climb A, hairpin H1, climb B, hairpin H2, climb C, lodge.
  arrows.Child(Arrow(kL1DeliveryArrow,
                     {{-58, 0, -215}, {-58, 32, -138}, {-373, 23, -138}, {-373, 23, -92}, {-143, 27, -92},
                      {-143, 27, -38}, {-345, 0, -38}},
                     30, DeliveryTrigger(0), "OFL1Destination", kClimbSpeed));
  l.Child(std::move(arrows));
  l.Child(CheckpointGroup("Checkpoints", {{-60, -190}, {-250, -140}, {-260, -90}, {-235, -40}}, false));
  Node torque("Torque");
  torque.Child(TorqueZone("FootA", "L1Torqueup", -155, -140));
  torque.Child(TorqueZone("ApexH1", "L1TorqueDown", -375, -115));
  torque.Child(TorqueZone("FootB", "L1Torqueup", -345, -90));
  torque.Child(TorqueZone("ApexH2", "L1TorqueDown", -145, -65));
  torque.Child(TorqueZone("FootC", "L1Torqueup", -175, -40));
  torque.Child(TorqueZone("Top", "L1TorqueDown", -302, -40));
  l.Child(std::move(torque));
  l.Child(TriggerBox("OFL1Destination", "OFL1Destination", OnGround(-345, -40), {14, 5, 14}));
  l.Child(TrafficGroup(L, {{"Valley", OutAndBack(-60, -125, 600, -75)}}, {{"tractor", 0}, {"pickup", 0}}));
  Node tls("Timelines");
  tls.Child(Timeline(kL1IntroTimeline, 58,
                     {{{0, 120, -700}, {0, 0, -200}},
                      {{120, 45, -260}, {-60, 2, -220}},
                      {{-250, 50, -190}, {-260, 20, -90}},
                      {{-120, 25, -165}, {-58, 2, -215}},
                      {{-40, 6, -195}, {-58, 2, -215}}}));
  tls.Child(Timeline(kL1DeliveryTimeline, 6, {{{-325, 6, -20}, {-345, 2, -40}}, {{-365, 10, -15}, {-345, 2, -40}}}));
  l.Child(std::move(tls));
  return l;
}

Node Level2() {
  const std::string L = LevelRoot(1);
  Node l("L2");
  l.Active(false);
  l.Child(Pose("Start", 198, 300, 180));
  l.Child(Pose("TrailerPose", 320, 120, 270));
  l.Child(Pose("CoupleTruck", 320 - kCouplingOffset, 120, 270));
  Node arrows("Arrows");
  Node a1 = Arrow(kL2TrailerArrow, {{198, 0, 300}, {198, 0, 88}, {260, 0, 88}, {300, 0, 105}}, kTurnRadius,
                  L2PickUpTrigger(), "TrailerL2");
  a1.Child(TriggerBox("TrailerL2", "TrailerL2", OnGround(300, 105), {12, 4, 12}));
  arrows.Child(std::move(a1));
  // One path through both legs after the pick-up: to the cutscene point, then over the ford.
  Node a2 = Arrow(kL2DeliveryArrow,
                  {{312, 0, 120}, {270, 0, 120}, {262, 0, 92}, {198, 0, 92}, {198, 0, -318}, {35, 0, -318},
                   {-58, 0, -318}, {-58, 0, 152}, {-130, 0, 152}},
                  kTurnRadius, DeliveryTrigger(1), "OFL2Destination");
  a2.Child(TriggerBox("L2Cutscene", "L2Cutscene", OnGround(35, -320), {8, 5, 12}));
  arrows.Child(std::move(a2));
  l.Child(std::move(arrows));
  l.Child(CheckpointGroup("Checkpoints", {{200, 0}, {200, -200}, {-60, -150}, {-60, 50}}, false));
  l.Child(TriggerBox("OFL2Destination", "OFL2Destination", OnGround(-130, 150), {14, 5, 14}));
  l.Child(TrafficGroup(L, {{"Farm", OutAndBack(200, 140, 700, 215)}, {"Valley", OutAndBack(-60, 185, 700, -75)}},
                       {{"tractor", 0}, {"quad", 1}}));
  // The jeep stuck in the ford, shown during the cutscene.
  Node jeep("StuckJeep");
  jeep.Active(false).Pos({0, -0.2, -322}).Rot({4, 65, -6});
  jeep.json()["model"] = "jeep";
  l.Child(std::move(jeep));
  // The two people who set off after the cutscene, one running and one crawling out.
  Node people("People");
  Node paths("Paths");
  auto person = [&](const std::string& name, const std::vector<std::pair<double, double>>& at, double speed) {
    Node p = Node::FromTemplate("OffroadPerson", name);
    p.Active(false).Pos(OnGround(at[0].first, at[0].second)).Yaw(Yaw(at[1].first - at[0].first, at[1].second - at[0].second));
    Node marks(name);
    J refs = J::array();
    for (std::size_t i = 1; i < at.size(); ++i) {
      marks.Child(Marker("P" + std::to_string(i), OnGround(at[i].first, at[i].second)));
      refs.push_back(L + "/People/Paths/" + name + "/P" + std::to_string(i));
    }
    // Off in the data: the cutscene sets them off when it hands back.
    p.Comp("WaypointFollower", {{"enabled", false}, {"waypoints", refs}, {"speed", speed}});
    paths.Child(std::move(marks));
    return p;
  };
  people.Child(person("Runner", {{-5, -325}, {-40, -340}, {-100, -340}, {-100, -100}}, 3.5));
  people.Child(person("Crawler", {{0, -314}, {14, -300}}, 0.3));
  people.Child(std::move(paths));
  l.Child(std::move(people));
  Node tls("Timelines");
  tls.Child(Timeline(kL2IntroTimeline, 15, {{{260, 40, 380}, {198, 2, 300}}, {{185, 4, 285}, {198, 2, 300}}}));
  tls.Child(Timeline(kL2FordTimeline, 34,
                     {{{60, 8, -300}, {0, 0, -322}}, {{10, 3, -340}, {0, 1, -322}}, {{50, 12, -345}, {25, 1, -318}}}));
  tls.Child(Timeline(kL2DeliveryTimeline, 6.5, {{{-110, 6, 170}, {-130, 2, 152}}, {{-150, 10, 175}, {-130, 2, 152}}}));
  l.Child(std::move(tls));
  return l;
}

Node Level3() {
  const std::string L = LevelRoot(2);
  Node l("L3");
  l.Active(false);
  l.Child(Pose("Start", 460, 482, 270));
  Node arrows("Arrows");
  arrows.Child(Arrow(kL3DeliveryArrow,
                     {{460, 0, 482}, {198, 0, 482}, {198, 0, 402}, {-58, 0, 402}, {-58, 0, 522}, {-190, 0, 522}},
                     kTurnRadius, DeliveryTrigger(2), "OFL3Destination"));
  l.Child(std::move(arrows));
  // On in the data: nothing in the missions switches this group.
  l.Child(CheckpointGroup("Checkpoints", {{200, 440}, {0, 400}, {-60, 460}}, true));
  l.Child(TriggerBox("OFL3Destination", "OFL3Destination", OnGround(-190, 520), {14, 5, 14}));
  l.Child(TrafficGroup(L, {{"Valley", OutAndBack(-60, -660, 340, -75)}}, {{"logger", 0}, {"jeep", 0}}));
  Node tls("Timelines");
  tls.Child(Timeline(kL3IntroTimeline, 11.5, {{{520, 35, 560}, {460, 2, 482}}, {{445, 5, 490}, {460, 2, 482}}}));
  tls.Child(Timeline(kL3DeliveryTimeline, 16.3,
                     {{{-170, 8, 545}, {-195, 2, 522}}, {{-205, 4, 545}, {-195, 2, 522}}, {{-215, 12, 500}, {-195, 1, 522}}}));
  l.Child(std::move(tls));
  return l;
}

Node Level4() {
  const std::string L = LevelRoot(3);
  Node l("L4");
  l.Active(false);
  l.Child(Pose("Start", 198, -380, 180));
  l.Child(Pose("TrailerPose", 270, -660, 90));
  l.Child(Pose("CoupleTruck", 270 + kCouplingOffset, -660, 90));
  Node arrows("Arrows");
  Node a4 = Arrow(kL4TrailerArrow, {{198, 0, -380}, {198, 0, -652}, {262, 0, -652}, {275, 0, -646}}, kTurnRadius,
                  L4PickUpTrigger(), "TrailerL4");
  a4.Child(TriggerBox("TrailerL4", "TrailerL4", OnGround(275, -646), {12, 4, 12}));
  arrows.Child(std::move(a4));
  arrows.Child(Arrow(kL4DeliveryArrow,
                     {{278, 0, -660}, {330, 0, -660}, {420, 0, -700}, {540, 0, -640}, {600, 0, -520},
                      {590, 0, -420}, {572, 0, -400}, {565, 0, -380}},
                     30, DeliveryTrigger(3), "OFL4Destination"));
  l.Child(std::move(arrows));
  l.Child(CheckpointGroup("Checkpoints", {{380, -682}, {480, -670}, {570, -580}, {595, -470}}, false));
  l.Child(TriggerBox("OFL4Destination", "OFL4Destination", OnGround(565, -380), {14, 5, 14}));
  // The reserve's own traffic circles the game drive, clear of the track the player takes.
  std::vector<V3> drive;
  for (int a = 0; a < 360; a += 20) {
    double q = a * kPi / 180;
    drive.push_back(OnGround(460 + 50 * std::cos(q), -560 + 50 * std::sin(q)));
  }
  l.Child(TrafficGroup(L, {{"GameDrive", drive}}, {{"jeep", 0}, {"pickup", 0}}));
  Node tls("Timelines");
  tls.Child(Timeline(kL4IntroTimeline, 11.55, {{{150, 30, -460}, {198, 2, -380}}, {{210, 4, -395}, {198, 2, -380}}}));
  tls.Child(Timeline(kL4DeliveryTimeline, 8.5, {{{540, 6, -360}, {565, 2, -382}}, {{590, 12, -355}, {565, 2, -382}}}));
  l.Child(std::move(tls));
  return l;
}

Node Level5() {
  const std::string L = LevelRoot(4);
  Node l("L5");
  l.Active(false);
  l.Child(Pose("Start", -180, 148, 90));
  l.Child(Pose("TrailerPose", -250, 650, 90));
  l.Child(Pose("CoupleTruck", -250 + kCouplingOffset, 650, 90));
  Node arrows("Arrows");
  Node a6 = Arrow(kL5TrailerArrow, {{-180, 0, 148}, {-58, 0, 148}, {-58, 0, 662}, {-235, 0, 664}}, kTurnRadius,
                  L5PickUpTrigger(), "TrailerL5");
  a6.Child(TriggerBox("TrailerL5", "TrailerL5", OnGround(-235, 664), {12, 4, 12}));
  arrows.Child(std::move(a6));
  arrows.Child(Arrow(kL5DeliveryArrow,
                     {{-242, 0, 650}, {-200, 0, 658}, {-62, 0, 658}, {-62, 0, 398}, {198, 0, 398}, {198, 0, 328},
                      {300, 0, 328}},
                     kTurnRadius, DeliveryTrigger(4), "OFL5Destination"));
  l.Child(std::move(arrows));
  l.Child(CheckpointGroup("Checkpoints", {{-110, 660}, {-60, 520}, {100, 400}, {200, 365}}, false));
  l.Child(TriggerBox("OFL5Destination", "OFL5Destination", OnGround(300, 330), {14, 5, 14}));
  l.Child(TrafficGroup(L, {{"Valley", OutAndBack(-60, -660, 100, -75)}, {"Farm", OutAndBack(200, 440, 700, 215)}},
                       {{"logger", 0}, {"tractor", 1}}));
  Node tls("Timelines");
  tls.Child(Timeline(kL5IntroTimeline, 8.5, {{{-220, 20, 190}, {-180, 2, 148}}, {{-165, 4, 160}, {-180, 2, 148}}}));
  tls.Child(Timeline(kL5DeliveryTimeline, 9, {{{280, 6, 345}, {294, 2, 329}}, {{320, 14, 350}, {294, 2, 329}}}));
  l.Child(std::move(tls));
  return l;
}

}  // namespace

Node LevelsNode() {
  Node levels(kLevels);
  levels.Child(Level1()).Child(Level2()).Child(Level3()).Child(Level4()).Child(Level5());
  return levels;
}

}  // namespace worldgen::offroad
