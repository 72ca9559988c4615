// What stands in the valley for every level: materials, templates, the places, the herds and
// flocks with their triggers, the gates, the fail volumes, the sounds and the camera rig.
#include <cmath>

#include "Offroad.h"
#include "Models.h"

namespace worldgen::offroad {
namespace {

// Used by House to turn its roof pitch from degrees into the radians that std::cos and std::tan
// take.
constexpr double kPi = 3.14159265358979323846;

// Base recipe of the material helpers: Textured and Glowing start from this object and add their
// own keys to it.
J Plain(double r, double g, double b) {
  J m = J::object();
  m["shader"] = "Standard";
  m["color"] = Col(r, g, b);
  return m;
}
// The same scale goes to both texture axes, so a larger number repeats the picture more often. The
// colour multiplies the texture in the Standard shader, so the default white leaves the picture as
// drawn.
J Textured(const std::string& tex, double scale, double r = 1, double g = 1, double b = 1) {
  J m = Plain(r, g, b);
  m["textures"] = J::array({J{{"name", "_MainTex"}, {"value", tex}, {"scale", Arr({scale, scale})}}});
  return m;
}
// Surface colour and emission colour are the same. The Standard shader ignores _EmissionColor
// unless the _EMISSION keyword is on, so the two entries must stay together.
J Glowing(double r, double g, double b) {
  J m = Plain(r, g, b);
  m["colors"] = J::array({J{{"name", "_EmissionColor"}, {"value", Col(r, g, b)}}});
  m["keywords"] = J::array({"_EMISSION"});
  return m;
}

// Cheap deterministic scatter.
double Hash01(int i, int salt) {
  // Multiplication binds tighter than the xor, and unsigned overflow wraps by definition, so the
  // same pair gives the same number on each run. The salt separates streams: callers use one salt
  // for x and another for z, otherwise both would move together and the scatter would fall on a
  // line.
  unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 2246822519u;
  h ^= h >> 15;
  h *= 2654435761u;
  h ^= h >> 13;
  // Keeps the low 16 bits and divides by their largest value, so the result runs from 0 to 1 with
  // both ends possible.
  return (h & 0xffff) / 65535.0;
}

Node Tree(const std::string& name, double x, double z, double scale, const std::string& tmpl = "OffroadTree") {
  Node t = Node::FromTemplate(tmpl, name);
  t.Pos({x, GroundAt(x, z), z});
  // A scale within 0.001 of 1 is left out of the node, which then keeps the template's size.
  if (std::abs(scale - 1) > 1e-3) t.Scale({scale, scale, scale});
  return t;
}

// A simple house: walls, a roof ridge of two tilted slabs, a door.
Node House(const std::string& name, double x, double z, V3 size, double yaw,
           const std::string& wall, const std::string& roof) {
  Node h(name);
  h.Pos({x, GroundAt(x, z), z}).Yaw(yaw);
  // The walls' collider, and the model of the house's kind scaled to its walls.
  h.Child(ColliderBox("Walls", {0, size.y / 2, 0}, size));
  const auto& kind = models::HouseKindFor(name, wall, roof);
  h.Child(ModelNode("Building", kind.model).Scale({size.x / kind.size.x, size.y / kind.size.y, size.z / kind.size.z}));
  return h;
}

// A fence along a polyline: posts every few metres and two rails.
Node Fence(const std::string& name, const std::vector<V3>& corners) {
  Node f(name);
  // One counter numbers rails and posts together (Rail0, Rail1, Post2, ...), so no two children of
  // the fence share a name.
  int k = 0;
  // Starts at 1 because each segment needs the corner before it; fewer than two corners give an
  // empty fence. A closed fence has to repeat its first corner at the end, as GoatPaddock does.
  for (std::size_t i = 1; i < corners.size(); ++i) {
    V3 a = corners[i - 1], b = corners[i];
    // The y of the given corners is overwritten with the ground height, which is why callers just
    // pass 0. Both are copies, so the caller's list stays as it was.
    a.y = GroundAt(a.x, a.z), b.y = GroundAt(b.x, b.z);
    V3 lo{a.x, a.y + 0.4, a.z}, hi{b.x, b.y + 0.4, b.z};
    f.Child(Beam("Rail" + std::to_string(k++), lo, hi, 0.08, 0.12, "OffroadWood", false));
    f.Child(Beam("Rail" + std::to_string(k++), {a.x, a.y + 0.9, a.z}, {b.x, b.y + 0.9, b.z}, 0.08, 0.12,
                 "OffroadWood", false));
    double len = std::hypot(b.x - a.x, b.z - a.z);
    // At least one post per segment, which also keeps the division below away from zero. A 50 m
    // side gets 12 posts, 4.17 m apart, so the spacing stretches a little to fit the side evenly.
    int posts = std::max(1, static_cast<int>(len / 4));
    for (int p = 0; p < posts; ++p) {
      // t stops short of 1, so a shared corner gets its post from the segment that starts there
      // and not a second one. In a closed fence the very first post also serves the last corner.
      double t = double(p) / posts, x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
      f.Child(Piece("Post" + std::to_string(k++), "box", {x, GroundAt(x, z) + 0.6, z}, {0.15, 1.2, 0.15},
                    "OffroadWood"));
    }
  }
  return f;
}

// A herd member: a body and a head on legs, sized by `s`. Those with a path carry a follower
// switched off in the data; the mission code switches it on at the herd's trigger.
Node Animal(const std::string& tmpl, const std::string& name, double x, double z, double yaw,
            double y = std::nan("")) {
  Node a = Node::FromTemplate(tmpl, name);
  // NaN stands for "no height given", because 0 and negative numbers are possible heights. Birds
  // on trees and roofs pass their own y; ground animals leave it out.
  a.Pos({x, std::isnan(y) ? GroundAt(x, z) : y, z}).Yaw(yaw);
  return a;
}

// Waypoint markers for one follower, as children of `holder`; returns their paths.
J PathMarkers(Node& holder, const std::string& holderPath, const std::vector<V3>& points) {
  // The order of `points` is the order of the returned paths, and so the order of the route. The
  // holders used here get no position of their own, so the points are in the same coordinates as
  // the animals.
  J refs = J::array();
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::string n = "P" + std::to_string(i);
    holder.Child(Marker(n, points[i]));
    // The path is put together as text and not checked against the tree: `holderPath` must spell
    // the place where the caller later attaches `holder`, for example
    // World/Animals/GoatPaths/Goat0, which gives .../Goat0/P0.
    refs.push_back(holderPath + "/" + n);
  }
  return refs;
}

}  // namespace

void DefineMaterials() {
  DefineMaterial("OffroadGrass", Textured("offroad_grass", 40, 0.95, 1, 0.92));
  DefineMaterial("OffroadTrack", Textured("offroad_track", 1));
  DefineMaterial("OffroadWheat", Textured("offroad_wheat", 1));
  DefineMaterial("OffroadSoil", Textured("offroad_soil", 1));
  DefineMaterial("OffroadPasture", Textured("offroad_pasture", 1));
  DefineMaterial("OffroadHedge", Textured("offroad_hedge", 1));
  DefineMaterial("OffroadRough", Textured("offroad_rough", 1));
  DefineMaterial("OffroadGravel", Textured("offroad_gravel", 8));
  DefineMaterial("OffroadRock", Textured("offroad_rock", 2));
  DefineMaterial("OffroadWater", Textured("offroad_water", 20, 0.8, 0.9, 1));
  DefineMaterial("OffroadPlanks", Textured("offroad_planks", 4));
  DefineMaterial("OffroadWood", Plain(0.45, 0.3, 0.18));
  DefineMaterial("OffroadRail", Plain(0.72, 0.74, 0.76));
  DefineMaterial("OffroadBarnRed", Textured("offroad_boards", 2, 0.72, 0.2, 0.16));
  DefineMaterial("OffroadWallWhite", Plain(0.9, 0.88, 0.82));
  DefineMaterial("OffroadStone", Textured("offroad_rock", 1, 0.85, 0.82, 0.76));
  DefineMaterial("OffroadRoofRed", Plain(0.55, 0.16, 0.12));
  DefineMaterial("OffroadRoofGrey", Plain(0.32, 0.33, 0.36));
  DefineMaterial("OffroadHay", Textured("offroad_hay", 1));
  DefineMaterial("OffroadLeaves", Plain(0.2, 0.42, 0.16));
  DefineMaterial("OffroadPine", Plain(0.12, 0.3, 0.16));
  DefineMaterial("OffroadBark", Plain(0.35, 0.24, 0.15));
  DefineMaterial("OffroadLog", Textured("offroad_bark", 1));
  DefineMaterial("OffroadTent", Plain(0.7, 0.64, 0.45));
  DefineMaterial("OffroadContainer", Plain(0.2, 0.38, 0.62));
  DefineMaterial("OffroadContainerRed", Plain(0.7, 0.28, 0.14));
  DefineMaterial("OffroadCone", Glowing(1, 0.45, 0.05));
  DefineMaterial("OffroadChevron", Glowing(1, 0.85, 0.1));
  DefineMaterial("OffroadRing", Glowing(1, 0.9, 0.15));
  DefineMaterial("OffroadPassed", Glowing(0.2, 0.9, 0.3));
  DefineMaterial("OffroadBeacon", Glowing(1, 0.55, 0.1));
  DefineMaterial("OffroadGateLeaf", Textured("offroad_barrier", 1));
  DefineMaterial("OffroadGoat", Plain(0.86, 0.84, 0.8));
  DefineMaterial("OffroadSparrow", Plain(0.5, 0.36, 0.22));
  DefineMaterial("OffroadPigeon", Plain(0.55, 0.58, 0.62));
  DefineMaterial("OffroadHen", Plain(0.95, 0.93, 0.88));
  DefineMaterial("OffroadRooster", Plain(0.6, 0.22, 0.1));
  DefineMaterial("OffroadDeer", Plain(0.62, 0.42, 0.24));
  DefineMaterial("OffroadZebra", Textured("offroad_zebra", 1));
  DefineMaterial("OffroadGiraffe", Textured("offroad_giraffe", 1));
  DefineMaterial("OffroadElephant", Plain(0.5, 0.5, 0.52));
  DefineMaterial("OffroadCow", Plain(0.25, 0.2, 0.18));
  DefineMaterial("OffroadSkin", Plain(0.85, 0.66, 0.5));
  DefineMaterial("OffroadShirt", Plain(0.2, 0.35, 0.7));
  DefineMaterial("OffroadJeans", Plain(0.18, 0.22, 0.35));
  DefineMaterial("OffroadOlive", Plain(0.33, 0.38, 0.2));
  DefineMaterial("OffroadTractor", Plain(0.15, 0.5, 0.2));
  DefineMaterial("OffroadPickup", Plain(0.75, 0.72, 0.68));
  DefineMaterial("OffroadDumpYellow", Plain(0.95, 0.7, 0.1));
  DefineMaterial("OffroadTyre", Plain(0.08, 0.08, 0.08));
  DefineMaterial("OffroadSteel", Plain(0.42, 0.44, 0.48));
  DefineMaterial("OffroadTank", Plain(0.78, 0.8, 0.82));
  DefineMaterial("OffroadGlass", Plain(0.3, 0.45, 0.55));
  DefineMaterial("OffroadHeadLight", Glowing(1, 1, 0.9));
  DefineMaterial("OffroadIndicator", Glowing(1, 0.6, 0.05));
  DefineMaterial("OffroadBrakeLight", Glowing(0.9, 0.05, 0.05));
  DefineMaterial("OffroadChrome", Plain(0.85, 0.86, 0.88));
  DefineMaterial("OffroadBlack", Plain(0.04, 0.04, 0.04));
}

void AddOffroadTemplates(SceneFile& scene) {
  auto put = [&](const std::string& name, Node n) { scene.Template(name, std::move(n)); };
  {
    // Trees are models: broadleaves along the river and round the farm, pines in the west.
    Node tree("Tree");
    tree.json()["model"] = "tree_oak";
    put("OffroadTree", std::move(tree));
    Node pine("Pine");
    pine.json()["model"] = "tree_pine";
    put("OffroadPine", std::move(pine));
  }
  {
    // The herds' and flocks' animals are models (head, body, legs, tail). A follower, off until
    // its herd runs, comes with each instance.
    auto animal = [&](const std::string& name, const std::string& model) {
      Node a(name);
      a.json()["model"] = model;
      return a;
    };
    Node goat = animal("Goat", "goat");
    goat.Comp("Animator", {{"parameters", J::array({"Run"})}});
    put("OffroadGoat", std::move(goat));
    put("OffroadDeer", animal("Deer", "deer"));
    put("OffroadZebra", animal("Zebra", "zebra"));
    put("OffroadGiraffe", animal("Giraffe", "giraffe"));
    put("OffroadElephant", animal("Elephant", "elephant"));
    put("OffroadCow", animal("Cow", "cow"));
    put("OffroadSheep", animal("Sheep", "sheep"));
    const J fly = {{"clips", J::array({J{{"name", "fly"}, {"length", 1.0}, {"loop", true}}})}, {"clip", "fly"}, {"playAutomatically", false}};
    Node sparrow = animal("Sparrow", "sparrow");
    sparrow.Comp("Animation", fly);
    put("OffroadSparrow", std::move(sparrow));
    Node pigeon = animal("Pigeon", "pigeon");
    pigeon.Comp("Animation", fly);
    put("OffroadPigeon", std::move(pigeon));
    put("OffroadHen", animal("Hen", "hen"));
    put("OffroadRooster", animal("Rooster", "rooster"));
  }
  {
    // A person (a model); the animator holds "Run" and "Crawl".
    Node p("Person");
    p.json()["model"] = "person_farmer";
    p.Comp("Animator", {{"parameters", J::array({"Run", "Crawl"})}});
    put("OffroadPerson", std::move(p));
  }
  {
    // A checkpoint: the trigger with a ring (on), the passed mark (off) and a beacon (on).
    Node c("Checkpoint");
    c.Tag("CheckPoint");
    c.Comp("BoxCollider", {{"size", Arr({10, 6, 4})}, {"center", Arr({0, 3, 0})}, {"isTrigger", true}});
    c.Child(ModelNode("Ring", "checkpoint_ring"));
    c.Child(ModelNode("Passed", "checkpoint_passed").Active(false));
    c.Child(Piece("Beacon", "sphere", {0, 6, 0}, {0.9, 0.9, 0.9}, "OffroadBeacon"));
    put("OffroadCheckpoint", std::move(c));
  }
  {
    // A route chevron: two yellow plates in a V pointing along +z, lying just above the track.
    put("OffroadChevron", ModelNode("Chevron", "chevron"));
  }
  {
    put("OffroadCone", ModelNode("Cone", "traffic_cone"));
    put("OffroadBale", ModelNode("Bale", "haybale"));
    put("OffroadLogPile", ModelNode("LogPile", "log_pile"));
  }
}

// ---------------------------------------------------------------- places

namespace {

// The farm, the paddock and orchard, the lodge, the village, the quarry and the mill.
void AddSettlements(Node& places) {
  // Farm yard: barn, hen house, pigeon loft, hay.
  Node farm("Farm");
  farm.Child(House("Barn", 335, 80, {16, 8, 24}, 0, "OffroadBarnRed", "OffroadRoofGrey"));
  farm.Child(House("HenHouse", 275, 65, {6, 3, 5}, 90, "OffroadWallWhite", "OffroadRoofRed"));
  farm.Child(House("PigeonLoft", 350, 130, {4, 6, 4}, 0, "OffroadWallWhite", "OffroadRoofRed"));
  farm.Child(House("Farmhouse", 300, 150, {12, 6, 9}, 180, "OffroadWallWhite", "OffroadRoofRed"));
  for (int i = 0; i < 6; ++i) {
    Node b = Node::FromTemplate("OffroadBale", "Bale" + std::to_string(i));
    double x = 345 + (i % 3) * 1.6, z = 105 + (i / 3) * 1.6;
    b.Pos({x, GroundAt(x, z), z});
    farm.Child(std::move(b));
  }
  // A silo by the barn and sheep grazing in the yard, seen from the farm road.
  Node silo("Silo");
  silo.json()["model"] = "silo";
  farm.Child(std::move(silo.Pos({352, GroundAt(352, 62), 62})));
  for (int i = 0; i < 8; ++i) {
    const double x = 272 + (i % 4) * 4.5 + 2 * Hash01(i, 61), z = 102 + (i / 4) * 5 + 2 * Hash01(i, 62);
    farm.Child(Animal("OffroadSheep", "Sheep" + std::to_string(i), x, z, Hash01(i, 63) * 360));
  }
  farm.Child(Fence("YardFence", {{258, 0, 95}, {258, 0, 145}, {362, 0, 145}, {362, 0, 58}, {258, 0, 58}, {258, 0, 85}}));
  places.Child(std::move(farm));
  // A field barn by the farm road where pigeons sit on the roof.
  places.Child(House("FieldBarn", 225, -100, {10, 6, 14}, 90, "OffroadBarnRed", "OffroadRoofGrey"));
  // Goat paddock.
  places.Child(Fence("GoatPaddock", {{215, 0, 0}, {265, 0, 0}, {265, 0, 40}, {215, 0, 40}, {215, 0, 0}}));
  // Orchard.
  Node orchard("Orchard");
  for (int i = 0; i < 20; ++i) {
    double x = -125 + (i % 5) * 12, z = -210 + (i / 5) * 10;
    orchard.Child(Tree("Tree" + std::to_string(i), x, z, 0.7 + 0.2 * Hash01(i, 3)));
  }
  places.Child(std::move(orchard));
  // Ridge Lodge.
  Node lodge("RidgeLodge");
  lodge.Child(House("Lodge", -360, -25, {14, 6, 8}, 180, "OffroadStone", "OffroadRoofGrey"));
  lodge.Child(House("Shed", -372, -60, {6, 3, 5}, 90, "OffroadPlanks", "OffroadRoofGrey"));
  places.Child(std::move(lodge));
  // Village round its square.
  Node village("Village");
  const double vx[] = {-190, -170, -145, -120, -195, -160, -130, -105};
  for (int i = 0; i < 8; ++i) {
    double z = i < 4 ? 190 : 110;
    village.Child(House("House" + std::to_string(i), vx[i], z, {9, 5.0 + (i % 3), 8}, i < 4 ? 180 : 0,
                        i % 2 ? "OffroadStone" : "OffroadWallWhite", i % 3 ? "OffroadRoofRed" : "OffroadRoofGrey"));
  }
  village.Child(ColliderBox("Well", {-150, GroundAt(-150, 150) + 0.5, 165}, {2, 1, 2}).Child(ModelNode("Stones", "well")));
  places.Child(std::move(village));
  // Quarry: rock faces and heaps behind the pad.
  Node quarry("Quarry");
  quarry.Child(Block("FaceNorth", 440, 528, {90, 14, 10}, "OffroadRock"));
  quarry.Child(Block("FaceEast", 489, 485, {10, 12, 80}, "OffroadRock"));
  for (int i = 0; i < 4; ++i) {
    double x = 410 + i * 18, z = 505;
    quarry.Child(Piece("Heap" + std::to_string(i), "sphere", {x, GroundAt(x, z), z}, {9, 6, 9}, "OffroadGravel"));
  }
  quarry.Child(ColliderBox("Hopper", {470, GroundAt(470, 460) + 3.5, 460}, {6, 7, 6}).Child(ModelNode("Bin", "quarry_hopper", {0, -3.5, 0})));
  places.Child(std::move(quarry));
  // Old mill by the bridge road.
  Node mill("OldMill");
  mill.Child(House("Mill", 130, 425, {10, 9, 10}, 0, "OffroadStone", "OffroadRoofGrey"));
  mill.Child(ModelNode("Wheel", "mill_wheel", {124, GroundAt(130, 425) + 3, 425}));
  places.Child(std::move(mill));
}

// The forest, the roadworks, the camps, sawmill and depot, the savannah, the trees along the
// river and the cows.
void AddWorksAndWilds(Node& places) {
  // North forest.
  Node forest("NorthForest");
  for (int i = 0; i < 40; ++i) {
    double x = -130 + Hash01(i, 1) * 60, z = 430 + Hash01(i, 2) * 110;
    if (std::abs(z - 520) < 12) continue;  // keep the roadworks track clear
    forest.Child(Tree("Pine" + std::to_string(i), x, z, 0.8 + 0.5 * Hash01(i, 5), "OffroadPine"));
  }
  for (int i = 0; i < 30; ++i) {
    double x = -40 + Hash01(i, 7) * 50, z = 440 + Hash01(i, 8) * 200;
    if (x < -50) continue;
    forest.Child(Tree("EastPine" + std::to_string(i), x + 25, z, 0.8 + 0.5 * Hash01(i, 9), "OffroadPine"));
  }
  places.Child(std::move(forest));
  // Roadworks.
  Node works("Roadworks");
  for (int i = 0; i < 8; ++i) {
    Node c = Node::FromTemplate("OffroadCone", "Cone" + std::to_string(i));
    double x = -175 - i * 8, z = 512;
    c.Pos({x, GroundAt(x, z), z});
    works.Child(std::move(c));
  }
  works.Child(Piece("GravelHeap", "sphere", {-230, GroundAt(-230, 540), 540}, {14, 7, 12}, "OffroadGravel"));
  works.Child(House("SiteHut", -240, 500, {6, 3, 4}, 90, "OffroadContainer", "OffroadRoofGrey"));
  places.Child(std::move(works));
  // Lumber camp.
  Node lumber("LumberCamp");
  for (int i = 0; i < 4; ++i) {
    Node l = Node::FromTemplate("OffroadLogPile", "Logs" + std::to_string(i));
    double x = -285 + i * 6, z = 690;
    l.Pos({x, GroundAt(x, z), z}).Yaw(90);
    lumber.Child(std::move(l));
  }
  lumber.Child(House("Cabin", -285, 630, {8, 4, 6}, 90, "OffroadPlanks", "OffroadRoofGrey"));
  for (int i = 0; i < 25; ++i) {
    double x = -320 + Hash01(i, 11) * 120, z = 710 + Hash01(i, 12) * 70;
    lumber.Child(Tree("Pine" + std::to_string(i), x, z, 0.9 + 0.4 * Hash01(i, 13), "OffroadPine"));
  }
  places.Child(std::move(lumber));
  // Sawmill at the end of its lane.
  Node saw("Sawmill");
  saw.Child(House("Shed", 330, 345, {24, 8, 14}, 180, "OffroadPlanks", "OffroadRoofGrey"));
  for (int i = 0; i < 3; ++i) {
    Node l = Node::FromTemplate("OffroadLogPile", "Logs" + std::to_string(i));
    double x = 350, z = 305 + i * 4;
    l.Pos({x, GroundAt(x, z), z}).Yaw(90);
    saw.Child(std::move(l));
  }
  places.Child(std::move(saw));
  // Supply depot.
  Node depot("SupplyDepot");
  depot.Child(House("Store", 300, -680, {20, 6, 10}, 0, "OffroadContainer", "OffroadRoofGrey"));
  for (int i = 0; i < 3; ++i)
    depot.Child(ColliderBox("Container" + std::to_string(i), {315, GroundAt(315, -635 - i * 3) + 1.3, -635 - i * 3.0}, {6, 2.6, 2.4})
                    .Child(ModelNode("Box", i % 2 ? "container_short_red" : "container_short_blue", {0, -1.3, 0}, 90)));
  places.Child(std::move(depot));
  // Reserve camp.
  Node camp("ReserveCamp");
  for (int i = 0; i < 3; ++i)
    camp.Child(House("Tent" + std::to_string(i), 530 + i * 10, -350, {6, 2.5, 5}, 180, "OffroadTent", "OffroadTent"));
  camp.Child(House("RangerHut", 590, -395, {7, 3.5, 6}, 270, "OffroadPlanks", "OffroadRoofGrey"));
  places.Child(std::move(camp));
  // Savannah: scattered wide trees and a waterhole.
  Node sav("Savannah");
  for (int i = 0; i < 18; ++i) {
    double x = 360 + Hash01(i, 21) * 320, z = -750 + Hash01(i, 22) * 340;
    if (std::abs(x - 460) < 60 && std::abs(z + 560) < 60) continue;
    Node t = Tree("Acacia" + std::to_string(i), x, z, 1);
    t.Scale({1.6, 0.8, 1.6});
    sav.Child(std::move(t));
  }
  sav.Child(Piece("Waterhole", "cylinder", {655, GroundAt(655, -500) + 0.05, -500}, {30, 0.1, 20}, "OffroadWater"));
  places.Child(std::move(sav));
  // Trees along the river and the valley edges.
  Node trees("Scatter");
  for (int i = 0; i < 50; ++i) {
    double z = -760 + i * 31;
    double x = RiverX(z) + (i % 2 ? 1 : -1) * (RiverHalfWidth(z) + 9 + 6 * Hash01(i, 31));
    if (std::abs(z + 320) < 25 || std::abs(z - 400) < 20) continue;
    trees.Child(Tree("River" + std::to_string(i), x, z, 0.8 + 0.4 * Hash01(i, 32)));
  }
  for (int i = 0; i < 30; ++i) {
    double z = -760 + i * 52, x = -500 - 200 * Hash01(i, 41);
    trees.Child(Tree("West" + std::to_string(i), x, z, 1.0, "OffroadPine"));
  }
  places.Child(std::move(trees));
  // Cows in the west meadows, for life along the valley road.
  Node cows("Cows");
  for (int i = 0; i < 6; ++i) {
    double x = -120 - Hash01(i, 51) * 80, z = -480 + Hash01(i, 52) * 120;
    cows.Child(Animal("OffroadCow", "Cow" + std::to_string(i), x, z, Hash01(i, 53) * 360));
  }
  places.Child(std::move(cows));
}

}  // namespace

Node PlacesNode() {
  Node places("Places");
  AddSettlements(places);
  AddWorksAndWilds(places);
  return places;
}

// ---------------------------------------------------------------- animals and their triggers

namespace {
Node AnimalZone(const std::string& name, const std::string& tag, double x, double z) {
  // The box is turned to the track's heading at this point, so its 10 m width lies across the
  // track and its 8 m depth along it. Move a zone along the track, not away from it, or this fit
  // is lost.
  V3 h = TrackHeadingAt(x, z);
  Node n = TriggerBox(name, tag, {x, GroundAt(x, z), z}, {10, 6, 8});
  n.Yaw(Yaw(h.x, h.z));
  return n;
}
}  // namespace

Node AnimalsNode() {
  Node animals("Animals");
  // Trigger volumes: each plays its sound once per run (the mission code turns it off).
  Node zones("Zones");
  struct Z { const char* name; const char* tag; double x, z; };
  const Z list[] = {
      {"OrchardFly", "Fly", -60, -180},          {"PastureGoats", "GoatSound", -230, -140},
      {"SpurDeer", "DeerSound", -240, -40},      {"LodgeSparrows", "Sparrow", -330, -40},
      {"FarmHens", "HenSound", 248, 90},         {"FarmRooster", "RoasterSound", 290, 100},
      {"PaddockGoats", "GoatSound2", 200, 20},   {"BarnPigeons", "PigeonSound", 200, -100},
      {"MillPigeons", "PigeonSound", 120, 400},  {"ForestDeer", "DeerSound", -60, 470},
      {"LumberSparrows", "Sparrow", -200, 660},  {"ReserveZebras", "ZebraSound", 430, -697},
      {"ReserveGiraffes", "GirraffeSound", 560, -600}, {"ReserveElephants", "ElephentSound", 597, -490},
  };
  for (const Z& z : list) zones.Child(AnimalZone(z.name, z.tag, z.x, z.z));
  animals.Child(std::move(zones));

  // Goats of the spur pasture: `Goats`; each runs its own way to (-320, -190).
  Node goats("Goats");
  Node goatPaths("GoatPaths");
  for (int i = 0; i < 8; ++i) {
    double x = -250 + (i % 4) * 5, z = -178 + (i / 4) * 5;
    Node path("Goat" + std::to_string(i));
    std::string pp = std::string(offroadscene::kAnimals) + "/GoatPaths/Goat" + std::to_string(i);
    double tx = -320 + (i % 4) * 3, tz = -190 - (i / 4) * 3;
    J refs = PathMarkers(path, pp, {{(x + tx) / 2, GroundAt((x + tx) / 2, z - 8), z - 8}, {tx, GroundAt(tx, tz), tz}});
    goatPaths.Child(std::move(path));
    Node g = Animal("OffroadGoat", "Goat" + std::to_string(i), x, z, 250 + i * 7);
    g.Comp("WaypointFollower", {{"enabled", false}, {"waypoints", refs}, {"speed", 4.0}});
    goats.Child(std::move(g));
  }
  animals.Child(std::move(goats)).Child(std::move(goatPaths));

  // Sparrows of the orchard: `Sparrow`; they fly off to (-150, 60, -320).
  Node sparrows("Sparrows");
  Node sparrowPaths("SparrowPaths");
  for (int i = 0; i < 12; ++i) {
    double x = -112 + (i % 4) * 8, z = -200 + (i / 4) * 8, y = GroundAt(x, z) + 6.5;
    Node path("Sparrow" + std::to_string(i));
    std::string pp = std::string(offroadscene::kAnimals) + "/SparrowPaths/Sparrow" + std::to_string(i);
    J refs = PathMarkers(path, pp, {{x - 10, y + 15, z - 30}, {-150.0 + (i % 4) * 4, 60.0 + (i / 4) * 2, -320.0 + (i % 3) * 4}});
    sparrowPaths.Child(std::move(path));
    Node s = Animal("OffroadSparrow", "Sparrow" + std::to_string(i), x, z, i * 30, y);
    s.Comp("WaypointFollower", {{"enabled", false}, {"waypoints", refs}, {"speed", 9.0}});
    sparrows.Child(std::move(s));
  }
  animals.Child(std::move(sparrows)).Child(std::move(sparrowPaths));

  // Pigeon flocks: the trigger that sends them up is separate from the sound trigger, since it
  // turns its own collider off inside the contact.
  auto flock = [&](const std::string& name, double tx, double tz, V3 roof, int count) {
    Node holder(name);
    std::string base = std::string(offroadscene::kAnimals) + "/" + name;
    J birds = J::array();
    Node paths("Paths");
    Node flockNode("Birds");
    for (int i = 0; i < count; ++i) {
      double x = roof.x - 4 + (i % 5) * 2, z = roof.z - 1 + (i / 5) * 2;
      Node path("Pigeon" + std::to_string(i));
      J refs = PathMarkers(path, base + "/Paths/Pigeon" + std::to_string(i),
                           {{x + 10, roof.y + 12, z + 20}, {x + 60, roof.y + 40, z + 120}});
      paths.Child(std::move(path));
      Node p = Animal("OffroadPigeon", "Pigeon" + std::to_string(i), x, z, i * 36, roof.y);
      p.Comp("WaypointFollower", {{"enabled", false}, {"waypoints", refs}, {"speed", 8.0}});
      flockNode.Child(std::move(p));
      birds.push_back(base + "/Birds/Pigeon" + std::to_string(i));
    }
    V3 h = TrackHeadingAt(tx, tz);
    Node trig = TriggerBox("Trigger", "Untagged", {tx, GroundAt(tx, tz), tz}, {10, 6, 8});
    trig.Yaw(Yaw(h.x, h.z)).Comp("OffroadAnimals", {{"Pigeon", birds}});
    holder.Child(std::move(trig)).Child(std::move(flockNode)).Child(std::move(paths));
    return holder;
  };
  animals.Child(flock("BarnFlock", 200, -85, {225, 8, -100}, 10));
  animals.Child(flock("MillFlock", 140, 400, {130, GroundAt(130, 425) + 9.5, 425}, 8));

  // Scenery herds (their triggers only play a sound).
  Node herds("Herds");
  for (int i = 0; i < 3; ++i) herds.Child(Animal("OffroadDeer", "SpurDeer" + std::to_string(i), -255 + i * 4, -62 + i, 80));
  for (int i = 0; i < 3; ++i) herds.Child(Animal("OffroadDeer", "ForestDeer" + std::to_string(i), -85 - i * 3, 470 + i * 4, 90));
  for (int i = 0; i < 8; ++i) herds.Child(Animal("OffroadHen", "Hen" + std::to_string(i), 268 + (i % 4) * 1.5, 70 + (i / 4) * 1.5, i * 45));
  herds.Child(Animal("OffroadRooster", "Rooster", 300, 140, 180));
  for (int i = 0; i < 6; ++i) herds.Child(Animal("OffroadGoat", "PaddockGoat" + std::to_string(i), 225 + (i % 3) * 12, 12 + (i / 3) * 14, i * 60));
  for (int i = 0; i < 6; ++i) herds.Child(Animal("OffroadZebra", "Zebra" + std::to_string(i), 430 + (i % 3) * 6, -740 + (i / 3) * 5, 60));
  for (int i = 0; i < 3; ++i) herds.Child(Animal("OffroadGiraffe", "Giraffe" + std::to_string(i), 615 + i * 6, -610 + i * 3, 250));
  for (int i = 0; i < 3; ++i) herds.Child(Animal("OffroadElephant", "Elephant" + std::to_string(i), 640 + i * 7, -488 - i * 4, 200));
  for (int i = 0; i < 6; ++i) herds.Child(Animal("OffroadSparrow", "LodgeBird" + std::to_string(i), -352 + i * 1.5, -30, 0, GroundAt(-352, -30) + 6.4));
  for (int i = 0; i < 6; ++i) herds.Child(Animal("OffroadSparrow", "CampBird" + std::to_string(i), -282 + i * 1.5, 630, 0, GroundAt(-282, 630) + 4.4));
  animals.Child(std::move(herds));
  return animals;
}

// ---------------------------------------------------------------- gates

Node GatesNode() {
  Node gates("Gates");
  struct G { const char* name; double x, z; };
  const G list[] = {{"FarmGate", 235, 90}, {"ReserveGate", 325, -660}, {"LumberGate", -150, 660},
                    {"LodgeGate", -320, -40}, {"RoadworksBarrier", -140, 520}};
  for (const G& g : list) {
    V3 h = TrackHeadingAt(g.x, g.z);
    double yaw = Yaw(h.x, h.z), y = GroundAt(g.x, g.z);
    // The trigger reaches 20 m either side along the road; its animator opens the leaves.
    Node trig = TriggerBox(g.name, "Gate", {g.x, y, g.z}, {12, 5, 40});
    trig.Yaw(yaw).Comp("Animator", {{"parameters", J::array({"Open", "Close"})}});
    // Posts beyond the track's embankment edges, so a trailer cutting in never catches one.
    // The model's leaves stand swung open against the fence line, so a truck passes whatever
    // the animator shows; its posts carry the colliders.
    trig.json()["model"] = std::string(g.name) == "RoadworksBarrier" ? "gate_roadworks" : "gate_track";
    trig.Child(ColliderBox("PostL", {-8.5, 1.5, 0}, {0.4, 3, 0.4}));
    trig.Child(ColliderBox("PostR", {8.5, 1.5, 0}, {0.4, 3, 0.4}));
    gates.Child(std::move(trig));
  }
  return gates;
}

// ---------------------------------------------------------------- fail volumes

Node FailNode() {
  Node fail("Fail");
  // The river channel, leaving out the ford: a truck on the ford bed or the deck stays above.
  // They reach as wide as the river winds; only the channel lies under their top.
  auto box = [&](const std::string& name, V3 centre, V3 size) {
    Node n(name);
    n.Tag("fail").Pos(centre).Comp("BoxCollider", {{"size", Arr(size)}, {"isTrigger", true}});
    return n;
  };
  fail.Child(box("RiverSouth", {0, -2.35, -568}, {80, 3.3, 464}));
  fail.Child(box("RiverNorth", {0, -2.35, 248}, {80, 3.3, 1104}));
  fail.Child(box("RimWest", {-795, 75, 0}, {10, 250, 1600}));
  fail.Child(box("RimEast", {795, 75, 0}, {10, 250, 1600}));
  fail.Child(box("RimSouth", {0, 75, -795}, {1600, 250, 10}));
  fail.Child(box("RimNorth", {0, 75, 795}, {1600, 250, 10}));
  return fail;
}

// ---------------------------------------------------------------- sound

Node AudioNode() {
  Node audio(offroadscene::kAudio);
  auto src = [](const std::string& name, const std::string& clip, bool loop, double volume) {
    Node n(name);
    n.Comp("AudioSource", {{"clip", clip}, {"volume", volume}, {"loop", loop}, {"playOnAwake", false}});
    return n;
  };
  audio.Child(src("Music", "offroad_music", true, 0.6));  // GameSounds slot kLevelMusic
  const char* names[] = {"Goats", "Wings", "Pigeons", "Giraffes", "Hens", "Sparrows", "Flock",
                         "Rooster", "Elephants", "Deer", "Zebras", "PaddockGoats"};
  const char* clips[] = {"offroad_goat", "offroad_wings", "offroad_pigeon", "offroad_giraffe",
                         "offroad_hen", "offroad_sparrow", "offroad_flock", "offroad_rooster",
                         "offroad_elephant", "offroad_deer", "offroad_zebra", "offroad_goat2"};
  for (int i = 0; i < 12; ++i) audio.Child(src(names[i], clips[i], false, 0.9));  // [1] .. [12]
  return audio;
}

}  // namespace worldgen::offroad
