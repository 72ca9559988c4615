/*
 * Builds the five levels of the city scene as node trees and collects, field by field, the object
 * paths its controller looks up by index. The code registers shared templates for chevrons,
 * checkpoints and traffic cars, and the level builders make copies of them under new names. One
 * Slots object passes through these builders, so an object and the slot naming it are written side
 * by side. Within a level the route legs come first, because their rounded paths later give the
 * checkpoints their headings. References are plain strings made from node names, so renaming a
 * node means changing whatever points at it.
 */
#include "CityLevels.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CityMap.h"
#include "CutsceneCamera.h"
#include "Route.h"
#include "SceneNames.h"
#include "Trucks.h"

namespace worldgen {
namespace {

// Slot indexes and paths below are the city scene's names.
using namespace cityscene;

constexpr double kPi = 3.14159265358979;
// These radii shape the route legs; the traffic loops pass RoundTurns their own 9 m.
constexpr double kRightTurn = 20, kLeftTurn = 24;  // m: lane radii of the rounded route turns
constexpr double kArrowSpacing = 20;                // m between the chevrons of a route arrow
constexpr double kLegSpeed = 40;                    // km/h the autopilot keeps on a leg's straights
constexpr double kTrafficSpeed = 30;                // km/h of the traffic loops
constexpr double kWalkSpeed = 1.4;                  // m/s

// Index slots of the controller's arrays, filled as the levels are built; gaps stay null.
class Slots {
 public:
  // Stores a value in a slot and grows the array with nulls as needed: slot 3 of an empty array
  // makes four entries, the first three null. A second Set on the same slot replaces the value.
  // The index must be zero or more.
  void Set(const std::string& field, int index, J value) {
    auto& v = arrays_[field];
    if (static_cast<int>(v.size()) <= index) v.resize(index + 1, nullptr);
    v[index] = std::move(value);
    // The insert succeeds on a field's first use, and that is when the name joins names_; later
    // calls add nothing.
    if (order_.insert({field, static_cast<int>(order_.size())}).second) names_.push_back(field);
  }
  // Guarantees a minimum length and leaves a longer array as it is, so it can run before or after
  // Set. A field that has no Set call still comes out as an array of nulls.
  void Length(const std::string& field, int length) {
    auto& v = arrays_[field];
    if (static_cast<int>(v.size()) < length) v.resize(length, nullptr);
    if (order_.insert({field, static_cast<int>(order_.size())}).second) names_.push_back(field);
  }
  // Emits the fields in the order they were first used. Assigning by name replaces an entry that
  // `out` already holds, so an array must not share its name with one of the single fields that
  // AddCityLevels puts there first.
  void Into(J& out) const {
    for (const auto& n : names_) out[n] = J(arrays_.at(n));
  }

 private:
  std::map<std::string, std::vector<J>> arrays_;
  // Serves as the set of names already seen; names_ keeps their order, which the sorted map above
  // would lose.
  std::map<std::string, int> order_;
  std::vector<std::string> names_;
};

// Takes the height from the town's ground at this spot, so an object follows a change of terrain;
// `above` is added on top of it.
V3 Ground(double x, double z, double above = 0) { return {x, CityGroundY(x, z) + above, z}; }

std::string NameOf(const Node& n) { return n.json()["name"].get<std::string>(); }
// The path of a level's object, Levels/L{k}.
std::string LevelPath(const Node& level) { return std::string(kLevels) + "/" + NameOf(level); }
// Adds `child` to the level and names it in slot `slot` of the controller's array `field`.
void Place(Node& level, Slots& slots, const std::string& field, int slot, Node child) {
  // Must come before the move below, since the path is made from the child's name.
  slots.Set(field, slot, LevelPath(level) + "/" + NameOf(child));
  level.Child(std::move(child));
}

// A level's route leg: the arrow object with its path and chevrons, and the triggers it guards.
struct Leg {
  // Used both for the arrow's name and for its slot in the controller's "Arrows" array.
  int arrow;
  // Corners are given in plan: ArrowNode drops their y and takes the ground's height instead.
  Path corners;
  std::string target;     // trigger name (child of the arrow) or a full path
  std::string targetTag;
  // These become children of the arrow, so they are inactive as long as the arrow is.
  std::vector<Node> triggers;
};

// Turns a leg into an inactive arrow object. `rounded` is an output: the caller gets the smoothed
// path, the same one the autopilot's points and the chevrons use, to derive checkpoint headings
// from it.
Node ArrowNode(const std::string& levelPath, const Leg& leg, Path& rounded) {
  Path pts;
  for (const auto& c : leg.corners) pts.push_back(Ground(c.x, c.z));
  rounded = RoundTurns(pts, kRightTurn, kLeftTurn);
  const std::string name = ArrowName(leg.arrow);
  Node a(name);
  a.Active(false);
  // A slash marks a full path. "L1Trailer" has none and becomes a child of this arrow, while the
  // fifth level's trailer trigger sits under the trailer and is passed as a full path.
  const std::string target = leg.target.find('/') == std::string::npos ? levelPath + "/" + name + "/" + leg.target : leg.target;
  a.Comp("RoutePath", {{"points", PathJson(rounded)}, {"target", target}, {"targetTag", leg.targetTag}, {"speedLimit", kLegSpeed}});
  int k = 0;
  // The chevrons start 12 m along the rounded path, which keeps the first one clear of the point
  // where the leg begins.
  for (const auto& s : Stations(rounded, kArrowSpacing, 12)) {
    Node c = Node::FromTemplate("Chevron", "Chevron" + std::to_string(k++));
    // The 3 cm lift keeps the plate from lying in the same plane as the road surface.
    c.Pos({s.at.x, s.at.y + 0.03, s.at.z}).Yaw(s.heading);
    a.Child(std::move(c));
  }
  for (const auto& t : leg.triggers) a.Child(t);
  return a;
}

// A trigger standing on the ground; `along` is the size along the direction of travel.
Node Trigger(const std::string& name, const std::string& tag, double x, double z, double across, double height,
             double along, double heading) {
  // The box is not rotated; its x and z sizes are swapped instead, so headings should be near a
  // compass axis. For 270, 270 + 45 = 315, and 315 mod 180 = 135, which is at least 90: the length
  // goes on x. For 180 the remainder is 45 and the length stays on z.
  const bool eastWest = std::fmod(std::fabs(heading) + 45, 180) >= 90;
  const V3 size = eastWest ? V3{along, height, across} : V3{across, height, along};
  return TriggerBox(name, tag, Ground(x, z), size);
}

Node Checkpoint(const std::string& name, double x, double z, double heading) {
  Node c = Node::FromTemplate("Checkpoint", name);
  c.Pos(Ground(x, z)).Yaw(heading);
  return c;
}

// Traffic: cars on looping autopilots around blocks (clockwise, in the lane by the block).
struct Loop {
  // x0 must be below x1 and z0 below z1, or the ring would no longer run clockwise in the lane
  // beside the block.
  double x0, x1, z0, z1;  // street centrelines around the block
  int cars = 2;
};
Node TrafficGroup(const std::string& name, const std::vector<Loop>& loops) {
  Node g(name);
  g.Active(false);
  const char* paints[] = {"car_parked_blue", "car_parked_silver", "car_parked_green", "car_parked_silver", "car_parked_red",
                          "car_parked_blue"};
  for (std::size_t l = 0; l < loops.size(); ++l) {
    const auto& L = loops[l];
    // Corners lie 3 m inside the centrelines, the lane next to the block. The first two corners
    // are repeated at the end so that the four turns of the block are inner points of the path and
    // get rounded; an end point has no turn to round.
    const Path corners = {{L.x0 + 3, 0, L.z0 + 3}, {L.x0 + 3, 0, L.z1 - 3}, {L.x1 - 3, 0, L.z1 - 3},
                          {L.x1 - 3, 0, L.z0 + 3}, {L.x0 + 3, 0, L.z0 + 3}, {L.x0 + 3, 0, L.z1 - 3}};
    Path ring = RoundTurns(corners, 9, 9);
    // the closed ring: drop the repeated start and the lead-in
    Path loop(ring.begin() + 1, ring.end() - 1);
    // Markers are siblings of the cars under the group, so a car reaches them with "../". Their
    // names carry the loop number to stay distinct when a group holds several loops.
    std::vector<std::string> refs;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const std::string m = "Loop" + std::to_string(l) + "P" + std::to_string(i);
      g.Child(Marker(m, loop[i]));
      refs.push_back("../" + m);
    }
    // The walk further down adds up the stretches between consecutive points; the closing straight
    // from the last point back to the first is not among them, and no car is placed there.
    const double len = PathLength(loop);
    for (int c = 0; c < L.cars; ++c) {
      // spread the cars evenly along the ring
      const auto st = Stations(loop, len / L.cars, 5 + c * len / L.cars);
      // Just the first station matters: it is the car's own start, 5 m plus its share of the
      // length. With two cars on a 400 m path they would start at 5 m and 205 m. If there is no
      // station the car falls back to the loop's first point, heading 0.
      const Station s = st.empty() ? Station{loop.front(), 0} : st.front();
      std::size_t next = 0;
      double walked = 0;
      // Finds the first marker at or beyond the car's start distance, so that its autopilot does
      // not turn back for one it has already passed. If none is reached, `next` stays 0, the
      // marker that follows round the ring.
      for (std::size_t i = 1; i < loop.size(); ++i) {
        walked += std::hypot(loop[i].x - loop[i - 1].x, loop[i].z - loop[i - 1].z);
        if (walked >= 5 + c * len / L.cars) {
          next = i;
          break;
        }
      }
      J wps = J::array();
      // Rotates the list to begin at `next`. With five markers and next = 3 the order is 3, 4, 0,
      // 1, 2.
      for (std::size_t i = 0; i < refs.size(); ++i) wps.push_back(refs[(next + i) % refs.size()]);
      Node car = Node::FromTemplate("TrafficCar", "Car" + std::to_string(l) + "_" + std::to_string(c));
      car.Pos({s.at.x, 0.7, s.at.z}).Yaw(s.heading);
      // The waypoints differ from car to car; looping, speeds and reach distance are set on the
      // Autopilot in the TrafficCar template.
      car.Comp("Autopilot", {{"waypoints", wps}});
      // Has the same name as the body child in the TrafficCar template and gives just the model,
      // so the two names must stay equal.
      Node body("Body");
      // Two paints per loop, taken in turn: loop 0 gets entries 0 and 1, loop 1 gets 2 and 3, and
      // the index wraps after six.
      body.json()["model"] = paints[(l * 2 + c) % 6];
      car.Child(std::move(body));
      g.Child(std::move(car));
    }
  }
  return g;
}

// Walkers on the sidewalk ring of a block (street centrelines), spread round it.
Node WalkerGroup(const std::string& name, double x0, double x1, double z0, double z1, int count, bool active = false) {
  Node g(name);
  g.Active(active);
  const double in = 7.5;  // m from the centreline to the middle of the sidewalk
  // Corners run in the same clockwise order as the traffic, at a fixed height of 0.15 rather than
  // one looked up from the ground.
  const Path ring = {{x0 + in, 0.15, z0 + in}, {x0 + in, 0.15, z1 - in}, {x1 - in, 0.15, z1 - in}, {x1 - in, 0.15, z0 + in}};
  J refs = J::array();
  for (int i = 0; i < 4; ++i) {
    g.Child(Marker("P" + std::to_string(i), ring[i]));
  }
  const char* shirts[] = {"ShirtBlue", "ShirtRed", "ShirtGreen", "ShirtYellow", "ShirtWhite", "ShirtOrange"};
  for (int w = 0; w < count; ++w) {
    // Each walker starts on the side between two neighbouring corners. The first four take one
    // side each at 20% of its length, the next four the same sides at 80%. A ninth would stand
    // exactly on the first, so use at most eight per group.
    const int from = w % 4, to = (from + 1) % 4;
    const double t = 0.2 + 0.6 * ((w / 4) % 2);
    const V3 at = ring[from] + (ring[to] - ring[from]) * t;
    Node p = PersonObject("Walker" + std::to_string(w), at, 0, shirts[w % 6]);
    J wp = J::array();
    // The list begins with the corner ahead. Walker 5 starts between P1 and P2 and gets P2, P3,
    // P0, P1, so it keeps going forward round the block.
    for (int i = 0; i < 4; ++i) wp.push_back("../P" + std::to_string((to + i) % 4));
    p.Comp("WaypointFollower", {{"waypoints", wp}, {"speed", kWalkSpeed}, {"loop", true}});
    g.Child(std::move(p));
  }
  return g;
}

// Standing figures. In `at`, x and z are the place but y is the heading in degrees, not a height:
// {120, 180, -171} is a person at (120, -171) facing 180. The height comes from the ground.
Node PeopleGroup(const std::string& name, const std::vector<V3>& at, bool active, const std::string& shirt = "ShirtOrange") {
  Node g(name);
  g.Active(active);
  for (std::size_t i = 0; i < at.size(); ++i) g.Child(PersonObject("Person" + std::to_string(i), Ground(at[i].x, at[i].z), at[i].y, shirt));
  return g;
}

// A cutscene: its timeline object and its camera moving through the keys.
struct Key {
  // Seconds on the cutscene's own clock. A shot may start later than 0, since its length is taken
  // as the difference between its last and first key.
  double t;
  V3 at;
  // False keeps looking at the previous key's target, so a key that just moves the camera can
  // leave out lookAt. The first key of a shot should set it.
  bool look = false;
  V3 lookAt{};
};
constexpr int kNoTimeline = -1;  // a camera-only shot
// Adds an inactive timeline, an inactive camera and the camera's keys to the level, and fills the
// "Timelines" and "LevelCamera" slots. `keys` must not be empty. `duration` goes to the timeline
// alone; the camera's time comes from the keys, so for a full cutscene the two should agree.
void Cutscene(Node& level, Slots& slots, int timeline, int camera, double duration, const std::vector<Key>& keys) {
  if (timeline >= 0) {
    Node tl("Timeline" + std::to_string(timeline));
    tl.Active(false);
    tl.Comp("PlayableDirector", {{"duration", duration}});
    level.Child(std::move(tl));
    slots.Set("Timelines", timeline, LevelPath(level) + "/Timeline" + std::to_string(timeline));
  }
  const std::string lp = LevelPath(level);
  // the keys stay put while the camera travels along them
  const std::string keysName = "CamKeys" + std::to_string(camera);
  Node k(keysName);
  std::vector<CameraKey> shot;
  V3 look = keys[0].lookAt;
  for (const auto& key : keys) {
    // Carries the last target forward. In the first level's intro the second and third keys name
    // no target, so the camera keeps facing (-160, 2, -180), the spot where the truck starts.
    if (key.look) look = key.lookAt;
    shot.push_back({key.at, look});
  }
  Node cam("Cam" + std::to_string(camera));
  cam.Active(false);
  // Needs both nodes and the final path of the keys, so it runs before they are moved into the
  // level. A shot keyed from 40 to 55 gets a length of 15 s.
  CutsceneCamera(cam, k, lp + "/" + keysName, shot, keys.back().t - keys.front().t,
                 {{"fieldOfView", 55}, {"depth", 1}, {"farClipPlane", 600}});
  level.Child(std::move(k));
  level.Child(std::move(cam));
  slots.Set("LevelCamera", camera, lp + "/Cam" + std::to_string(camera));
}

// Registers the leaf in "Animations" but, unlike Place, does not add it: the caller must pass the
// result to level.Child, or the slot names an object that does not exist. The y of `pos` is
// ignored in favour of the ground's height.
Node Gate(Node& level, Slots& slots, int index, const std::string& name, V3 pos, double yaw, double width) {
  Node g = GateLeaf(name, Ground(pos.x, pos.z), yaw, width);
  slots.Set("Animations", index, LevelPath(level) + "/" + name);
  return g;
}

// Adds a leg's arrow to the level and remembers its path for checkpoint headings.
void AddLeg(Node& level, Slots& slots, const Leg& leg, std::vector<Path>& paths) {
  Path rounded;
  level.Child(ArrowNode(LevelPath(level), leg, rounded));
  // ArrowPath and the name given in ArrowNode have to lead to the same object, so a leg must be
  // added to the level its arrow number belongs to.
  slots.Set("Arrows", leg.arrow, ArrowPath(leg.arrow));
  paths.push_back(rounded);
}

// Gives a checkpoint the direction of travel of the route passing it. It chooses the path that has
// the segment midpoint nearest to the point and asks that path for its heading there. With no
// paths it returns 0.
double HeadingOn(const std::vector<Path>& paths, double x, double z) {
  double best = 1e18, heading = 0;
  for (const auto& p : paths)
    for (std::size_t i = 1; i < p.size(); ++i) {
      const V3 a = p[i - 1], b = p[i];
      // The distance to the segment's start counts for a hundredth, enough to decide between
      // midpoints that are equally far away. On a full tie the earlier segment wins, because the
      // test below is strict.
      const double d = std::hypot((a.x + b.x) / 2 - x, (a.z + b.z) / 2 - z) + std::hypot(a.x - x, a.z - z) * 0.01;
      if (d < best) {
        best = d;
        heading = HeadingNear(p, x, z);
      }
    }
  return heading;
}

// Builds a level's checkpoints and fills their slot; the caller adds the group to the level. Call
// it after the AddLeg calls, since `paths` supplies the headings. The checkpoint at (120, -300)
// lies by the first level's southbound lane at x = 117 and so faces 180.
Node CheckpointGroup(Node& level, Slots& slots, int index, const std::vector<std::pair<double, double>>& at,
                     const std::vector<Path>& paths, bool active = false) {
  Node g("Checkpoints" + std::to_string(index));
  g.Active(active);
  int k = 0;
  for (auto [x, z] : at) g.Child(Checkpoint("CheckPoint" + std::to_string(k++), x, z, HeadingOn(paths, x, z)));
  slots.Set("Checkpoints", index, LevelPath(level) + "/" + NameOf(g));
  return g;
}

// A prop vehicle without physics (yard machines, parked rigs, cutscene lorries).
Node PropVehicle(const std::string& name, V3 pos, double yaw, const std::string& paint, double length, bool active) {
  Node v(name);
  v.Active(active).Pos(pos).Yaw(yaw);
  // `length` picks a model and does not scale it: 9 and up gives a truck, up to 4 a forklift, and
  // between them a shunter. `paint` matters just for the trucks.
  if (length >= 9) {
    // Rigs and lorries: a parked tractor model on its wheels, in the paint's kind.
    Node truck("Truck");
    truck.json()["model"] = paint == "TruckPaint1"  ? "truck_longnose_parked"
                            : paint == "CityYellow" ? "truck_heavy_parked"
                                                    : "truck_cabover_parked";
    // The parent stands on the ground, so the truck model is raised by the ride height to rest on
    // its wheels.
    v.Child(std::move(truck.Pos({0, kRideHeight, 0})));
    return v;
  }
  // Yard machines: a forklift, else a yard shunter.
  v.json()["model"] = length <= 4 ? "forklift" : "yard_shunter";
  return v;
}

// With the default `spatial` of 0 the sound is plain 2D and does not fade with distance.
Node Sound(const std::string& name, const std::string& clip, bool loop, bool awake, double volume, double spatial = 0) {
  Node s(name);
  s.Comp("AudioSource", {{"clip", clip}, {"loop", loop}, {"playOnAwake", awake}, {"volume", volume}, {"spatialBlend", spatial}});
  return s;
}

// Poses/: where each level starts the truck and where its trailer, coupling and drop-off stand.
Node PosesNode(Slots& s) {
  Node poses(kPoses);
  // Adds a marker at ride height above the ground and enters its path under the same field and
  // index, so a pose and its slot cannot drift apart.
  auto pose = [&](const std::string& field, int idx, double x, double z, double yaw) {
    const std::string name = field + std::to_string(idx);
    poses.Child(Marker(name, Ground(x, z, kRideHeight), yaw));
    s.Set(field, idx, std::string(kPoses) + "/" + name);
  };
  pose("LevelPosition", kL1StartPose, -160, -180, 90);
  pose("LevelPosition", kL2StartPose, -200, -180, 270);
  pose("LevelPosition", kL3StartPose, 270, -483, 90);
  pose("LevelPosition", kWorkshopTruckPose, 420, 320, 0);
  pose("LevelPosition", kL4StartPose, 540, -150, 0);
  pose("LevelPosition", kL5StartPose, -175, -180, 270);
  pose("TrailerPosition", kL1TrailerPose, 120, -178, 180);
  pose("TrailerPosition", kL2TrailerPose, -420, 185, 0);
  pose("TrailerPosition", kL3TrailerPose, 540, -195, 0);
  pose("TrailerPosition", kWorkshopTrailerPose, 420, 320 - kCouplingOffset, 0);
  pose("TrailerPosition", kL4TrailerPose, 445, -300, 0);
  pose("TrailerPosition", kL5TrailerPose, 180, -205, 90);
  // A coupling pose is the trailer's pose moved kCouplingOffset forward along its heading. Forward
  // is -z at yaw 180, +z at yaw 0 and +x at yaw 90, which is why the sign and the axis change from
  // line to line. If a trailer pose moves, its coupling pose must move with it.
  pose("AttachmentPosition", kL1CouplingPose, 120, -178 - kCouplingOffset, 180);
  pose("AttachmentPosition", kL2CouplingPose, -420, 185 + kCouplingOffset, 0);
  pose("AttachmentPosition", kL3CouplingPose, 540, -195 + kCouplingOffset, 0);
  pose("AttachmentPosition", kL4CouplingPose, 445, -300 + kCouplingOffset, 0);
  pose("AttachmentPosition", kL5CouplingPose, 180 + kCouplingOffset, -205, 90);
  // The delivery pair follows the same rule: at yaw 90 the truck stands kCouplingOffset further
  // along +x than its trailer.
  pose("DestPositions", kL1DeliveryTruckPose, -40 + kCouplingOffset, -525, 90);
  pose("DestPositions", kL1DeliveryTrailerPose, -40, -525, 90);
  pose("DestPositions", kWashBayPose, -300, 55, 180);
  pose("DestPositions", kL2DropTrailerPose, -300, 410, 180);
  pose("DestPositions", kL2DropTruckPose, -280, 430, 0);
  return poses;
}

// Trailers/T1..T5, standing kinematic until their pick-up.
Node TrailersNode(Slots& s) {
  Node trailers(kTrailers);
  // Trailer slot n is the trailer of level n + 1.
  auto trailer = [&](int n, TrailerKind kind, double x, double z, double yaw) {
    const std::string name = "T" + std::to_string(n + 1);
    Node t = TrailerObject(name, kind, Ground(x, z, kRideHeight), yaw, false, true);
    s.Set("Trailers", n, TrailerRoot(n));
    // TrailerCom and CoupledTrailerCom take the level number, counted from 1, while TrailerRoot
    // takes the slot, counted from 0. Each trailer fills two entries, one for COM and one for
    // COMLoaded.
    s.Set("TrailerCOMs", TrailerCom(n + 1), TrailerRoot(n) + "/COM");
    s.Set("TrailerCOMs", CoupledTrailerCom(n + 1), TrailerRoot(n) + "/COMLoaded");
    return t;
  };
  // This trailer starts at z = -145, 33 m behind its pose at -178 and on the far side of the hall
  // door at -160. The other four stand right on their TrailerPosition pose, so change both places
  // together.
  trailers.Child(trailer(kL1Trailer, TrailerKind::Container, 120, -145, 180));
  trailers.Child(trailer(kL2Trailer, TrailerKind::Flatbed, -420, 185, 0));
  trailers.Child(trailer(kL3Trailer, TrailerKind::Box, 540, -195, 0));
  trailers.Child(trailer(kL4Trailer, TrailerKind::Tanker, 445, -300, 0));
  {
    Node t5 = trailer(kL5Trailer, TrailerKind::Container, 180, -205, 90);
    // The fifth level's pick-up trigger exists once this trailer is shown (a static collider:
    // it has no body of its own). World (185,-190) in the trailer's frame, heading east.
    Node trig = TriggerBox("L5Trailer", "L5Trailer", {-15, -kRideHeight, 5}, {10, 4, 12});
    // At yaw 90 the trailer's forward axis is world +x and its right axis world -z. From (180,
    // -205) to (185, -190) is 5 m east and 15 m north, hence z = 5 and x = -15; minus the ride
    // height brings the box down to the ground.
    t5.Child(std::move(trig));
    trailers.Child(std::move(t5));
  }
  return trailers;
}

// Levels/L1 .. L5, one function each: the route legs with their triggers, gates, checkpoints,
// traffic and people, props and the cutscenes, each filling its controller slots.
Node Level1(Slots& s, J& single) {
  Node L("L1");
  L.Active(false);
  std::vector<Path> paths;
  const double h1 = 90;  // heading into the yard
  // The leg starts at the level's truck pose and ends at its pick-up trigger. Streets lie on
  // multiples of 120 and the route keeps 3 m to the right of the centreline: x = -117 going north,
  // z = -3 going east, x = -3 going south.
  AddLeg(L, s, {kL1TrailerArrow, {{-160, 0, -180}, {-117, 0, -180}, {-117, 0, -3}, {-3, 0, -3}, {-3, 0, -180}, {9, 0, -182}, {100, 0, -182}},
                "L1Trailer", "L1Trailer", {Trigger("L1Trailer", "L1Trailer", 100, -182, 12, 4, 12, h1)}},
         paths);
  // A field of its own on the controller rather than an array slot, so it goes into `single`.
  single["l1Trigger"] = L1PickUpTrigger();
  // Starts at the trailer and runs through the yard gate and the destination gate to the drop-off.
  // The gate triggers are 50 m long in the direction of travel, against 10 m for the drop-off
  // itself.
  AddLeg(L, s,
         {kL1DeliveryArrow,
          {{120, 0, -186}, {120, 0, -231}, {117, 0, -245}, {117, 0, -357}, {-243, 0, -357}, {-243, 0, -483}, {-63, 0, -483},
           {-60, 0, -489}, {-60, 0, -518}},
          "DestinationL1", "DestinationL1",
          {Trigger("L1Gate", "L1Gate", 120, -231, 12, 5, 50, 180), Trigger("L1Dest", "L1Dest", -60, -489, 12, 5, 50, 180),
           Trigger("DestinationL1", "DestinationL1", -60, -518, 14, 4, 10, 180)}},
         paths);
  // Two 6 m leaves on either side of x = 120, each with its own slot; the destination gate below
  // is a single 12 m leaf.
  L.Child(Gate(L, s, kL1GateWest, "GateL1W", {117, 0, -231}, 0, 6));
  L.Child(Gate(L, s, kL1GateEast, "GateL1E", {123, 0, -231}, 0, 6));
  L.Child(Gate(L, s, kL1DestGate, "GateL1Dest", {-60, 0, -489}, 0, 12));
  L.Child(Gate(L, s, kL1YardDoor, "HallDoor", {120, 0, -160}, 0, 10));
  // Checkpoints sit on the street's centreline while the route runs 3 m beside it; their 12 m wide
  // trigger reaches 6 m to both sides and so covers the lane.
  L.Child(CheckpointGroup(L, s, kL1Checkpoints, {{120, -300}, {-60, -360}, {-240, -420}, {-150, -480}}, paths));
  Place(L, s, "Traffic", kL1Traffic, TrafficGroup("Traffic0", {{-120, 0, -360, -240}, {-240, -120, -480, -360}}));
  Place(L, s, "WalkingPopulation", kL1Walkers, WalkerGroup("Walkers0", 0, 120, -360, -240, 6));
  Place(L, s, "AnimatedPersons", kL1YardWorkers, PeopleGroup("YardWorkers", {{110, 0, -170}, {120, 180, -171}, {130, 90, -169}}, false));
  Place(L, s, "AnimatedPersons", kL1DeliveryWorkers, PeopleGroup("DockWorkers", {{-30, 0, -533}, {-25, 270, -534}, {-20, 180, -532}}, false, "ShirtYellow"));
  {
    Node pallets("PalletStack");
    pallets.Pos(Ground(95, -165));
    pallets.json()["model"] = "pallet_stack";
    Place(L, s, "Items", kL1YardCargo, std::move(pallets));
  }
  // A length of 9 is just enough for the truck branch, and with CityYellow that gives the
  // truck_heavy_parked model.
  Place(L, s, "Vehicles", kL1DockVehicle, PropVehicle("ReachStacker", Ground(-15, -532), 270, "CityYellow", 9, false));
  {
    Node puffs("ExhaustPuffs");
    puffs.Active(false).Pos({-180, 3, -200});
    puffs.Comp("ParticleSystem", {{"emissionRate", 8}, {"startLifetime", 4}, {"startColor", Col(0.5, 0.5, 0.5, 0.6)}});
    Place(L, s, "Particles", kL1ExhaustPuffs, std::move(puffs));
  }
  Cutscene(L, s, kL1IntroTimeline, kL1IntroCamera, 20, {{0, {-260, 60, -290}, true, {-160, 2, -180}}, {10, {-200, 14, -205}}, {20, {-138, 4, -188}}});
  Cutscene(L, s, kL1PickUpTimeline, kL1PickUpCamera, 18, {{0, {96, 5, -210}, true, {120, 2, -176}}, {9, {146, 4, -205}, true, {120, 2, -179}},
                            {18, {130, 14, -225}, true, {120, 1, -182}}});
  Cutscene(L, s, kL1DeliveryTimeline, kL1DeliveryCamera, 15.5, {{0, {-10, 5, -526}, true, {-36, 2, -525}}, {8, {-16, 8, -522}, true, {-36, 2, -526}},
                              {15.5, {5, 14, -518}, true, {-36, 1, -525}}});
  return L;
}

// Three legs: to the trailer, to the drop-off, and then to the wash bay without the trailer. The
// order of the AddLeg calls does not matter to the slots, but they must come before
// CheckpointGroup.
Node Level2(Slots& s) {
  Node L("L2");
  L.Active(false);
  std::vector<Path> paths;
  AddLeg(L, s, {kL2TrailerArrow, {{-200, 0, -180}, {-237, 0, -180}, {-237, 0, 123}, {-357, 0, 123}, {-357, 0, 180}, {-369, 0, 182}, {-400, 0, 183}},
                "L2Trailer", "L2Trailer", {Trigger("L2Trailer", "L2Trailer", -400, 183, 12, 4, 12, 270)}},
         paths);
  AddLeg(L, s,
         {kL2DeliveryArrow,
          {{-420, 0, 193}, {-420, 0, 231}, {-417, 0, 237}, {-357, 0, 237}, {-357, 0, 357}, {-237, 0, 357}, {-237, 0, 483},
           {-303, 0, 483}, {-300, 0, 471}, {-300, 0, 438}},
          "DestinationL2", "DestinationL2",
          {Trigger("L2Gate", "L2Gate", -420, 231, 12, 5, 50, 0), Trigger("L2Dest", "L2Dest", -300, 471, 12, 5, 50, 180),
           Trigger("DestinationL2", "DestinationL2", -300, 438, 14, 4, 10, 180)}},
         paths);
  // Starts at (-280, 430), the pose the truck has after the drop-off, and ends at a trigger short
  // of the wash bay pose at (-300, 55). Moving either pose means moving this leg's ends.
  AddLeg(L, s,
         {kWashBayArrow,
          {{-280, 0, 430}, {-280, 0, 455}, {-300, 0, 471}, {-297, 0, 483}, {-363, 0, 483}, {-363, 0, 117}, {-303, 0, 117},
           {-300, 0, 111}, {-300, 0, 92}},
          "Workshopwash", "Workshopwash", {Trigger("Workshopwash", "Workshopwash", -300, 92, 12, 4, 8, 180)}},
         paths);
  L.Child(Gate(L, s, kL2Gate, "GateL2", {-420, 0, 231}, 0, 12));
  L.Child(Gate(L, s, kL2DestGateWest, "GateL2DestW", {-303, 0, 471}, 0, 6));
  L.Child(Gate(L, s, kL2DestGateEast, "GateL2DestE", {-297, 0, 471}, 0, 6));
  L.Child(CheckpointGroup(L, s, kL2Checkpoints, {{-360, 300}, {-300, 360}, {-240, 420}, {-360, 420}, {-360, 200}}, paths));
  Place(L, s, "Traffic", kL2Traffic, TrafficGroup("Traffic1", {{-360, -240, 120, 240}, {-360, -240, 360, 480}}));
  Place(L, s, "WalkingPopulation", kL2Walkers, WalkerGroup("Walkers1", -360, -240, 240, 360, 5));
  {
    // people crossing at the zebra by the truck park
    Node g("Crossing");
    g.Active(false);
    g.Child(Marker("P0", {-250, 0.15, -165}));
    g.Child(Marker("P1", {-230, 0.15, -165}));
    for (int i = 0; i < 3; ++i) {
      // The three start 5 m apart in x and 0.8 m in z, so they do not walk in one line. Even ones
      // head for P1 first and odd ones for P0, which makes them cross in both directions.
      Node p = PersonObject("Walker" + std::to_string(i), {-249.0 + i * 5, 0.15, -165.0 + i * 0.8}, 90, i % 2 ? "ShirtRed" : "ShirtBlue");
      p.Comp("WaypointFollower", {{"waypoints", J::array({i % 2 ? "../P0" : "../P1", i % 2 ? "../P1" : "../P0"})}, {"speed", kWalkSpeed}, {"loop", true}});
      g.Child(std::move(p));
    }
    Place(L, s, "WalkingPopulation", kL2CrossingWalkers, std::move(g));
  }
  Place(L, s, "WalkingPopulation", kL2DropWalkers, WalkerGroup("Walkers3", -480, -360, 360, 480, 6));
  {
    Node sparkle("Sparkle");
    sparkle.Active(false).Pos({-300, 2, 55});
    sparkle.Comp("ParticleSystem", {{"emissionRate", 30}, {"startLifetime", 1.5}, {"startColor", Col(0.8, 0.95, 1, 0.9)}});
    Place(L, s, "Particles", kWashSparkle, std::move(sparkle));
  }
  Cutscene(L, s, kL2IntroTimeline, kL2IntroCamera, 13.3, {{0, {-262, 3, -150}, true, {-240, 1.5, -165}}, {3.8, {-225, 6, -160}, true, {-200, 2, -180}},
                              {13.3, {-185, 4, -172}, true, {-200, 2, -180}}});
  Cutscene(L, s, kWashTimeline, kWashCamera, 7, {{0, {-294.5, 3.5, 42}, true, {-300, 1.5, 55}}, {7, {-305.5, 5.5, 43}, true, {-300, 1.5, 56}}});
  return L;
}

// Here the delivery is split by a stop: the second leg passes the Damage trigger and ends at the
// workshop, and the third starts from the workshop's truck pose at (420, 320).
Node Level3(Slots& s) {
  Node L("L3");
  L.Active(false);
  std::vector<Path> paths;
  AddLeg(L, s, {kL3TrailerArrow, {{270, 0, -483}, {483, 0, -483}, {483, 0, -183}, {489, 0, -181}, {525, 0, -180}}, "L3Trailer", "L3Trailer",
                {Trigger("L3Trailer", "L3Trailer", 525, -180, 12, 4, 12, 90)}},
         paths);
  AddLeg(L, s,
         {kWorkshopArrow,
          {{540, 0, -187}, {540, 0, -129}, {540, 0, -117}, {483, 0, -117}, {483, 0, 40}, {483, 0, 243}, {423, 0, 243}, {420, 0, 249},
           {420, 0, 262}},
          "Workshop", "Workshop",
          {Trigger("L3Gate", "L3Gate", 540, -129, 12, 5, 50, 0), Trigger("Damage", "Damage", 480, 40, 12, 4, 8, 0),
           Trigger("Workshop", "Workshop", 420, 262, 12, 4, 8, 0)}},
         paths);
  AddLeg(L, s,
         {kL3DeliveryArrow,
          {{420, 0, 320}, {420, 0, 351}, {423, 0, 357}, {483, 0, 357}, {483, 0, 483}, {297, 0, 483}, {300, 0, 471}, {300, 0, 440}},
          "DestinationL3", "DestinationL3",
          {Trigger("L3Dest", "L3Dest", 300, 471, 12, 5, 50, 180), Trigger("DestinationL3", "DestinationL3", 300, 440, 14, 4, 10, 180)}},
         paths);
  L.Child(Gate(L, s, kL3Gate, "GateL3", {540, 0, -129}, 0, 12));
  L.Child(Gate(L, s, kL3DestGate, "GateL3Dest", {300, 0, 471}, 0, 12));
  L.Child(CheckpointGroup(L, s, kL3Checkpoints, {{510, -120}, {480, -40}, {480, 160}, {480, 420}, {390, 480}}, paths));
  Place(L, s, "Traffic", kL3Traffic, TrafficGroup("Traffic2", {{360, 480, -120, 0}, {360, 480, 360, 480}}));
  Place(L, s, "Traffic", kL3BreakdownTraffic, TrafficGroup("Traffic3", {{480, 600, -360, -240}}));
  Place(L, s, "WalkingPopulation", kL3Walkers, WalkerGroup("Walkers4", 360, 480, 0, 120, 5));
  // Active from the start within their level, unlike the worker groups of the first level.
  Place(L, s, "AnimatedPersons", kWorkshopMechanics, PeopleGroup("Mechanics", {{410, 90, 305}, {430, 270, 318}, {415, 180, 330}}, true, "ShirtBlue"));
  Cutscene(L, s, kL3IntroTimeline, kL3IntroCamera, 11.5, {{0, {330, 32, -505}, true, {270, 2, -483}}, {11.5, {294, 5, -478}, true, {268, 2, -483}}});
  Cutscene(L, s, kBreakdownTimeline, kBreakdownCamera, 8, {{0, {500, 22, 125}, true, {483, 1, 70}}, {8, {470, 12, 110}, true, {483, 1, 65}}});
  Cutscene(L, s, kWorkshopTimeline, kWorkshopCamera, 30, {{0, {410, 5, 298}, true, {420, 2, 315}}, {15, {405, 4, 320}, true, {420, 1.5, 313}},
                            {30, {420, 9, 342}, true, {420, 2, 314}}});
  Cutscene(L, s, kL3DeliveryTimeline, kL3DeliveryCamera, 5.5, {{0, {322, 5, 432}, true, {300, 2, 436}}, {5.5, {318, 9, 462}}});
  return L;
}

// The pick-up leg loops round the blocks and enters the yard from the south, so its trigger has
// heading 0 and lies 20 m west of the trailer.
Node Level4(Slots& s) {
  Node L("L4");
  L.Active(false);
  std::vector<Path> paths;
  AddLeg(L, s,
         {kL4TrailerArrow, {{540, 0, -150}, {540, 0, -117}, {357, 0, -117}, {357, 0, -363}, {420, 0, -363}, {420, 0, -351}, {425, 0, -305}},
          "L4Trailer", "L4Trailer", {Trigger("L4Trailer", "L4Trailer", 425, -305, 10, 4, 12, 0)}},
         paths);
  AddLeg(L, s,
         {kL4DeliveryArrow,
          {{445, 0, -292}, {440, 0, -249}, {443, 0, -243}, {603, 0, -243}, {603, 0, 300}, {591, 0, 302}, {555, 0, 300}},
          "DestinationL4", "DestinationL4",
          {Trigger("L4Gate", "L4Gate", 440, -249, 12, 5, 50, 0), Trigger("L4Dest", "L4Dest", 591, 300, 12, 5, 50, 270),
           Trigger("DestinationL4", "DestinationL4", 555, 300, 14, 4, 10, 270)}},
         paths);
  L.Child(Gate(L, s, kL4Gate, "GateL4", {440, 0, -249}, 0, 12));
  // This gate crosses an east-west drive, so its leaves are turned by 90 and placed 3 m either
  // side of z = 300.
  L.Child(Gate(L, s, kL4DestGateNorth, "GateL4DestN", {591, 0, 303}, 90, 6));
  L.Child(Gate(L, s, kL4DestGateSouth, "GateL4DestS", {591, 0, 297}, 90, 6));
  L.Child(CheckpointGroup(L, s, kL4Checkpoints, {{520, -240}, {600, -60}, {600, 180}}, paths));
  Place(L, s, "Traffic", kL4Traffic, TrafficGroup("Traffic4", {{480, 600, -240, -120}, {480, 600, 0, 120}}));
  Place(L, s, "WalkingPopulation", kL4Walkers, WalkerGroup("Walkers5", 360, 480, -360, -240, 5));
  {
    Node g("Walkers6");
    g.Active(false);
    g.Child(Marker("P0", {608, 0.15, -200}));
    g.Child(Marker("P1", {608, 0.15, 100}));
    for (int i = 0; i < 4; ++i) {
      // Walkers start 60 m apart, at z = -170, -110, -50 and 10, inside the stretch from P0 to P1.
      // Neighbours set off in opposite directions.
      Node p = PersonObject("Walker" + std::to_string(i), {608, 0.15, -170.0 + i * 60}, 0, i % 2 ? "ShirtGreen" : "ShirtWhite");
      p.Comp("WaypointFollower", {{"waypoints", J::array({i % 2 ? "../P0" : "../P1", i % 2 ? "../P1" : "../P0"})}, {"speed", kWalkSpeed}, {"loop", true}});
      g.Child(std::move(p));
    }
    Place(L, s, "WalkingPopulation", kL4LateWalkers, std::move(g));
  }
  Cutscene(L, s, kL4IntroTimeline, kL4IntroCamera, 14, {{0, {600, 40, -240}, true, {540, 2, -150}}, {14, {556, 5, -128}}});
  Cutscene(L, s, kL4DeliveryTimeline, kL4DeliveryCamera, 9, {{0, {580, 5, 272}, true, {555, 2, 296}}, {9, {530, 10, 274}, true, {555, 2, 298}}});
  return L;
}

Node Level5(Slots& s, J& single) {
  Node L("L5");
  L.Active(false);
  const std::string lp = LevelPath(L);
  std::vector<Path> paths;
  // one arrow through the cutscene point and on to the trailer
  AddLeg(L, s,
         {kL5TrailerArrow,
          {{-175, 0, -180}, {-237, 0, -180}, {-237, 0, -3}, {-3, 0, -3}, {-3, 0, -140}, {-3, 0, -180}, {9, 0, -182}, {175, 0, -182},
           {185, 0, -190}},
          TrailerRoot(kL5Trailer) + "/L5Trailer", "L5Trailer", {Trigger("CutsceneL5", "CutsceneL5", 0, -140, 12, 4, 8, 180)}},
         paths);
  single["l5CutSceneTrigger"] = L5CutsceneTrigger();
  AddLeg(L, s,
         {kL5DeliveryArrow,
          {{188, 0, -205}, {231, 0, -205}, {237, 0, -205}, {237, 0, -363}, {483, 0, -363}, {483, 0, -63}, {489, 0, -61}, {530, 0, -60}},
          "DestinationL5", "DestinationL5",
          {Trigger("L5Gate", "L5Gate", 231, -205, 12, 5, 50, 90), Trigger("DestinationL5", "DestinationL5", 530, -60, 14, 4, 10, 90)}},
         paths);
  L.Child(Gate(L, s, kL5Gate, "GateL5", {231, 0, -205}, 90, 12));
  // Two groups, one for each leg, with separate slots. Both search the paths of both legs, so they
  // come after the second AddLeg.
  L.Child(CheckpointGroup(L, s, kL5IntroCheckpoints, {{-240, -90}, {-180, 0}, {0, -70}}, paths));
  L.Child(CheckpointGroup(L, s, kL5Checkpoints, {{240, -300}, {300, -360}, {480, -200}}, paths));
  Place(L, s, "Traffic", kL5Traffic, TrafficGroup("Traffic5", {{240, 360, -360, -240}, {360, 480, -240, -120}}));
  Place(L, s, "WalkingPopulation", kL5Walkers, WalkerGroup("Walkers7", 240, 360, -360, -240, 5));
  Place(L, s, "WarehousePopulation", kL5WarehouseWorkers, PeopleGroup("WarehouseWorkers", {{60, 0, -165}, {85, 90, -166}, {110, 180, -164}, {130, 270, -165}, {155, 0, -166}, {180, 90, -165}}, true));
  Place(L, s, "WarehousePopulation", kL5BayCrew, PeopleGroup("BayCrew", {{215, 0, -215}, {220, 90, -214}, {225, 180, -216}, {228, 270, -215}, {230, 0, -212}}, false, "ShirtYellow"));
  {
    Node shunter = PropVehicle("YardShunter", Ground(120, -165), 135, "CityYellow", 6, false);
    L.Child(Marker("ShunterEnd", Ground(160, -215)));
    // Uses a full path, as the marker belongs to the level. From (120, -165) to (160, -215) is
    // about 64 m, or 32 s at speed 2; the forklift's 34 m at 1.5 take about 23 s.
    shunter.Comp("WaypointFollower", {{"waypoints", J::array({lp + "/ShunterEnd"})}, {"speed", 2}});
    Place(L, s, "Vehicles", kL5YardShunter, std::move(shunter));
    Node fork = PropVehicle("Forklift", Ground(150, -170), 150, "CarRed", 3, false);
    L.Child(Marker("ForkliftEnd", Ground(172, -196)));
    fork.Comp("WaypointFollower", {{"waypoints", J::array({lp + "/ForkliftEnd"})}, {"speed", 1.5}});
    Place(L, s, "Vehicles", kL5Forklift, std::move(fork));
    // The one vehicle here that is shown from the start; the others wait, inactive, to be switched
    // on.
    Place(L, s, "Vehicles", kL5ParkedRig, PropVehicle("ParkedRig", Ground(185, -205), 90, "TruckPaint1", 14, true));
    Place(L, s, "Vehicles", kL5Lorry1, PropVehicle("Lorry1", Ground(60, -215), 90, "BoxWhite", 10, false));
    Place(L, s, "Vehicles", kL5Lorry2, PropVehicle("Lorry2", Ground(80, -215), 90, "ContainerRed", 10, false));
    // stand-ins at the cutscene's end, shown by the skip
    L.Child(PropVehicle("ShunterParked", Ground(160, -215), 135, "CityYellow", 6, false));
    // This and the parked shunter use the same coordinates as the end markers above. Keep them
    // equal, or a skipped cutscene would leave the machines somewhere other than a played one.
    L.Child(PropVehicle("ForkliftParked", Ground(172, -196), 150, "CarRed", 3, false));
    L.Child(PersonObject("Marshal", Ground(195, -195), 270, "ShirtYellow").Active(false));
    Node arm("BarrierArm");
    arm.Active(false).Pos(Ground(231, -199));
    arm.json()["model"] = "barrier_arm";
    L.Child(std::move(arm));
    // the controller's l5 array, in this order
    const char* standIns[] = {"ShunterParked", "ForkliftParked", "Marshal", "BarrierArm"};
    // The index is the object's meaning for the controller, so a new entry belongs at the end of
    // the list.
    for (int i = 0; i < 4; ++i) s.Set("l5", i, lp + "/" + standIns[i]);
  }
  {
    Node board("Billboard");
    board.Pos({0, 0, -150});
    board.json()["model"] = "billboard";
    Place(L, s, "Instructions", kL5Billboard, std::move(board));
  }
  Cutscene(L, s, kL5IntroTimeline, kL5IntroCamera, 9.5, {{0, {-150, 20, -150}, true, {-175, 2, -180}}, {9.5, {-195, 4, -172}, true, {-178, 2, -180}}});
  Cutscene(L, s, kL5CutsceneTimeline, kL5CutsceneCamera, 61.5, {{0, {-10, 13, -168}, true, {60, 2, -180}}, {20, {100, 25, -232}, true, {150, 2, -190}},
                                {40, {200, 8, -225}, true, {180, 2, -205}}, {50, {125, 10, -185}, true, {0, 2, -140}},
                                {61.5, {14, 6, -160}, true, {0, 2, -140}}});
  // extra shots of the fifth level's cutscene: cameras only, switched off at its end
  Cutscene(L, s, kNoTimeline, kL5CutsceneShot2Camera, 20, {{20, {170, 3, -193}, true, {180, 1.5, -205}}, {40, {190, 3, -193}}});
  // Key times follow the main cutscene's clock: this shot covers 40 to 55 and the one before it 20
  // to 40. The duration passed has no effect without a timeline; the keys set the 15 s.
  Cutscene(L, s, kNoTimeline, kL5CutsceneShot3Camera, 15, {{40, {225, 6, -225}, true, {200, 2, -200}}, {55, {230, 10, -185}, true, {150, 2, -180}}});
  Cutscene(L, s, kL5DeliveryTimeline, kL5DeliveryCamera, 9, {{0, {505, 6, -40}, true, {523, 2, -60}}, {9, {548, 12, -30}, true, {523, 2, -60}}});
  return L;
}

// Audio/: the city's own sounds.
Node AudioNode(Slots& s) {
  Node audio(kAudio);
  // Reads the source's name for the slot before the move into the Audio node.
  auto sound = [&](int slot, Node source) {
    s.Set("GameSounds", slot, std::string(kAudio) + "/" + NameOf(source));
    audio.Child(std::move(source));
  };
  sound(kDropChime, Sound("AirBrakeChime", "airbrake", false, false, 1));
  // Points at an object built elsewhere in the scene, so nothing is added to Audio for this slot.
  s.Set("GameSounds", kWashSound, kPressureWasher);
  sound(kDrivingSound, Sound("DrivingLoop", "drive_loop", true, true, 0.5));
  sound(kBreakdownSound, Sound("Breakdown", "breakdown", false, false, 1));
  sound(kAmbienceSound, Sound("CityAmbience", "city_ambience", true, true, 0.4));
  return audio;
}

// Slots that name objects outside the levels (the HUD, the town's parts) and the arrays'
// lengths.
void SetSceneSlots(Slots& s) {
  // Level slots are filled from LevelRoot, which has to give the same paths as the nodes L1 to L5
  // built above.
  for (int k = 0; k < kLevelCount; ++k) s.Set("Levels", k, LevelRoot(k));
  for (int k = 0; k < kLevelCount; ++k) s.Set("LevelSliders", k, playscene::LevelBanner(k));
  for (int part : {kEnvWest, kEnvCentral, kEnvEast}) s.Set("EnvParts", part, EnvPartPath(part));
  s.Set("Buttons", kWashButton, playscene::kWash);
  s.Set("Buttons", kRinseButton, playscene::kRinse);
  // unused slots stay null, arrays one past the highest index any operation uses
  s.Length("LevelCamera", kLevelCameraCount);
  s.Length("Particles", kL1ExhaustPuffs + 1);
  s.Length("AnimatedPersons", kWorkshopMechanics + 1);
  s.Length("Instructions", kL5Billboard + 1);
  s.Length("WarehousePopulation", kL5BayCrew + 1);
}

}  // namespace

void AddCityLevelTemplates(SceneFile& scene) {
  // The Standard shader ignores _EmissionColor unless the _EMISSION keyword is on, so the two
  // entries belong together.
  DefineMaterial("RouteArrow", {{"shader", "Standard"}, {"color", Col(1, 0.85, 0.1)},
                                {"colors", J::array({{{"name", "_EmissionColor"}, {"value", Col(0.6, 0.45, 0)}}})},
                                {"keywords", J::array({"_EMISSION"})}});
  DefineMaterial("CheckpointRing", {{"shader", "Standard"}, {"color", Col(1, 0.85, 0.1, 0.9)}});
  DefineMaterial("CheckpointPassed", {{"shader", "Standard"}, {"color", Col(0.2, 0.85, 0.3, 0.9)}});
  DefineMaterial("Billboard", {{"shader", "Standard"}, {"color", Col(0.1, 0.2, 0.45)}});
  // A chevron plate on the road pointing the way: a low yellow wedge rising in the direction of
  // travel (one object: a route carries hundreds).
  Node ch("Chevron");
  // Raised by 0.06, half of the 0.12 height, so that the wedge's underside lies at the node's
  // origin and ArrowNode can place it by ground height.
  ch.Comp("MeshRenderer", Renderer("ramp", {1.8, 0.12, 2.4}, "RouteArrow", {0, 0.06, 0}));
  scene.Template("Chevron", std::move(ch));
  // A checkpoint gate across the road: its trigger, the yellow arch (child 0) and the green
  // arch shown once passed (child 1).
  Node cp("Checkpoint");
  cp.Tag("CheckPoint");
  // Centred 3 m up with a height of 6, the box reaches from the road to 6 m; it is 12 m wide and 4
  // m deep along the route.
  cp.Comp("BoxCollider", {{"size", Arr({12, 6, 4})}, {"center", Arr({0, 3, 0})}, {"isTrigger", true}});
  for (auto [name, mat, on] : std::vector<std::tuple<std::string, std::string, bool>>{{"Ring", "CheckpointRing", true},
                                                                                     {"Passed", "CheckpointPassed", false}}) {
    Node arch(name);
    arch.Active(on);
    // The material name serves here to choose the arch's model.
    arch.json()["model"] = mat == "CheckpointRing" ? "checkpoint_city_ring" : "checkpoint_city_passed";
    cp.Child(std::move(arch));
  }
  scene.Template("Checkpoint", std::move(cp));
  // A traffic car: a small raycast vehicle on a looping autopilot; the trigger ahead of it is
  // what makes it stop for the player's truck or trailer.
  Node w("CarWheel");
  w.Comp("WheelCollider", {{"radius", 0.33}, {"suspensionDistance", 0.2}, {"suspensionSpring", 35000}, {"suspensionDamper", 3500}});
  scene.Template("CarWheel", std::move(w));
  Node car("TrafficCar");
  car.Comp("Rigidbody", {{"mass", 1300}, {"drag", 0.01}, {"angularDrag", 0.5}, {"interpolation", 1},
                         {"automaticCenterOfMass", false}, {"centerOfMass", Arr({0, -0.1, 0})}});
  car.Comp("BoxCollider", {{"size", Arr({1.8, 0.9, 4.3})}, {"center", Arr({0, 0.25, 0})}});
  // A second box collider beside the solid one, hence AddComp. It spans z = 2.5 to 8.5 while the
  // solid box ends at 2.15, so it begins 0.35 m ahead of the car and does not overlap it.
  car.AddComp("BoxCollider", {{"size", Arr({2.6, 2, 6})}, {"center", Arr({0, 0.6, 5.5})}, {"isTrigger", true}});
  car.Comp("VehicleController", {{"engineRunning", true}, {"engineTorque", 260}, {"maxspeed", 45}, {"steerAngle", 35},
                                 {"brakeTorque", 2500}});
  // The waypoints are missing here on purpose of reuse: TrafficGroup gives them to each car. The
  // target speed stays well below the controller's maxspeed of 45.
  car.Comp("Autopilot", {{"loop", true}, {"targetSpeed", kTrafficSpeed}, {"cornerSpeed", 12}, {"reachDistance", 6}});
  car.Comp("TrafficStop");
  // The car's model, wheels and all, on the ground under the body that rides on the wheels.
  Node body("Body");
  body.json()["model"] = "car_parked_red";
  // Puts the model's base where the tyres meet the road. The wheels sit 0.1 below the origin, a
  // quarter of the 1300 kg presses the spring by about 0.09 (3190 / 35000), leaving 0.11 of its
  // 0.2 travel, and the radius adds 0.33: about 0.54. Changing mass, spring or radius shifts this
  // height.
  car.Child(std::move(body.Pos({0, -0.55, 0})));
  car.Child(Node::FromTemplate("CarWheel", "WheelFL").Pos({-0.8, -0.1, 1.35}));
  car.Child(Node::FromTemplate("CarWheel", "WheelFR").Pos({0.8, -0.1, 1.35}));
  car.Child(Node::FromTemplate("CarWheel", "WheelRL").Pos({-0.8, -0.1, -1.35}));
  car.Child(Node::FromTemplate("CarWheel", "WheelRR").Pos({0.8, -0.1, -1.35}));
  scene.Template("TrafficCar", std::move(car));
}

// Builds the city's level objects into the scene and returns the controller's fields: two single
// triggers plus the slot arrays. The fields hold paths, so the caller must put them on the
// controller of this same scene.
J AddCityLevels(SceneFile& scene) {
  Slots s;
  J single = J::object();
  scene.Add(PosesNode(s));
  scene.Add(TrailersNode(s));
  // The five levels have to sit directly under this node, because LevelPath builds their paths
  // from its name.
  Node levels(cityscene::kLevels);
  levels.Child(Level1(s, single));
  levels.Child(Level2(s));
  levels.Child(Level3(s));
  levels.Child(Level4(s));
  levels.Child(Level5(s, single));
  scene.Add(std::move(levels));
  scene.Add(AudioNode(s));
  SetSceneSlots(s);

  J fields = single;
  // Runs last, after the builders and SetSceneSlots; a slot set later would not reach the result,
  // since Into copies the arrays.
  s.Into(fields);
  return fields;
}

}  // namespace worldgen
