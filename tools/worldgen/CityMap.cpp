#include "CityMap.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "SceneNames.h"
#include "Trucks.h"

namespace worldgen {
namespace {

// Street grid (m): N-S streets at x = kX0 + i * kPitch, E-W streets at z = kZ0 + j * kPitch.
constexpr double kPitch = 120, kX0 = -480, kNx = 10, kZ0 = -480, kNz = 9;
constexpr double kRoad = 12, kWalk = 3, kKerb = 0.15, kCorner = 15;  // m: carriageway, sidewalk, kerb height, kerb radius
constexpr double kPlinthHalf = (kPitch - kRoad - 2 * kWalk) / 2;     // 51 m
constexpr double kWallHeight = 1.2, kWallThick = 0.4;
constexpr double kContainerHeight = 2.6;  // m, a standard box
constexpr double kGateway = 12;  // m wide openings in the block walls

double StreetX(int i) { return kX0 + i * kPitch; }
double StreetZ(int j) { return kZ0 + j * kPitch; }

void DefineCityMaterials() {
  auto tex = [](const std::string& name, const std::string& t, double su, double sv) {
    DefineMaterial(name, {{"shader", "Standard"}, {"color", Col(1, 1, 1)},
                          {"textures", J::array({{{"name", "_MainTex"}, {"value", t}, {"scale", J::array({R(su), R(sv)})}}})}});
  };
  auto solid = [](const std::string& n, J c) { DefineMaterial(n, {{"shader", "Standard"}, {"color", c}}); };
  tex("CityGround", "asphalt", 116, 106);
  tex("CityRoadNS", "road", 1, 9);      // a 108 m street segment, 12 m per tile
  tex("CityRoadEW", "road", 1, 9);
  tex("CityZebra", "zebra", 1, 1);
  tex("CitySidewalk", "pavement", 27, 27);
  tex("CityGrass", "grass", 20, 20);
  tex("CityYard", "concrete", 25, 25);
  tex("CityBrickWall", "brick", 26, 1);
  tex("CityFacade", "facade", 4, 4);
  tex("CityShed", "corrugated", 12, 2);
  solid("CityWater", Col(0.12, 0.3, 0.45));
  solid("CityHedge", Col(0.18, 0.38, 0.16));
  solid("CityKerb", Col(0.7, 0.7, 0.68));
  solid("CitySteel", Col(0.42, 0.44, 0.47));
  solid("CityYellow", Col(0.95, 0.75, 0.1));
  solid("CityCanopy", Col(0.9, 0.9, 0.92));
  solid("CityRoof", Col(0.3, 0.3, 0.33));
  solid("CityTrunk", Col(0.4, 0.28, 0.16));
  solid("CityLeaves", Col(0.2, 0.45, 0.18));
  solid("CityLampPost", Col(0.25, 0.26, 0.28));
  DefineMaterial("CityLamp", {{"shader", "Standard"}, {"color", Col(1, 1, 0.85)},
                              {"colors", J::array({{{"name", "_EmissionColor"}, {"value", Col(1, 0.9, 0.6)}}})},
                              {"keywords", J::array({"_EMISSION"})}});
  for (auto& [n, c] : std::vector<std::pair<std::string, J>>{{"CarRed", Col(0.7, 0.1, 0.1)},     {"CarBlue", Col(0.15, 0.3, 0.7)},
                                                            {"CarWhite", Col(0.9, 0.9, 0.9)},   {"CarGreen", Col(0.2, 0.5, 0.3)},
                                                            {"CarSilver", Col(0.6, 0.62, 0.65)}, {"CarBlack", Col(0.1, 0.1, 0.12)}})
    solid(n, c);
  for (auto& [n, c] : std::vector<std::pair<std::string, J>>{{"BuildingCream", Col(0.9, 0.85, 0.75)},
                                                            {"BuildingGrey", Col(0.7, 0.72, 0.75)},
                                                            {"BuildingSand", Col(0.85, 0.72, 0.55)},
                                                            {"BuildingBlue", Col(0.62, 0.7, 0.8)}})
    DefineMaterial(n, {{"shader", "Standard"}, {"color", c},
                       {"textures", J::array({{{"name", "_MainTex"}, {"value", "facade"}, {"scale", J::array({4, 4})}}})}});
}

Node Box(const std::string& name, V3 pos, V3 size, const std::string& mat, bool collider = false) {
  return Piece(name, "box", pos, size, mat, collider);
}

// A wall segment between two points on the ground (static collider).
Node Wall(const std::string& name, double x0, double z0, double x1, double z1, const std::string& mat = "CityBrickWall",
          double height = kWallHeight) {
  const double dx = x1 - x0, dz = z1 - z0, len = std::sqrt(dx * dx + dz * dz);
  Node w = Box(name, {(x0 + x1) / 2, height / 2, (z0 + z1) / 2}, {kWallThick, height, len}, mat, true);
  w.Yaw(std::atan2(dx, dz) * 180 / 3.14159265358979);
  return w;
}

struct Gateway {
  char side;   // 'W', 'E', 'S', 'N'
  double at;   // z for W/E, x for S/N
  double width = kGateway;
};

// Walls along the plinth edge of an area (x0..x1, z0..z1), open at its gateways, with the
// corners cut on the diagonal so a turning trailer clears them.
void AreaWalls(Node& parent, const std::string& name, double x0, double x1, double z0, double z1,
               const std::vector<Gateway>& gates, const std::string& mat = "CityBrickWall") {
  const double c = kCorner - kWalk;  // chamfer legs, m
  int k = 0;
  auto edge = [&](char side, double a0, double a1, auto place) {
    std::vector<std::pair<double, double>> open;
    for (const auto& g : gates)
      if (g.side == side) open.push_back({g.at - g.width / 2, g.at + g.width / 2});
    std::sort(open.begin(), open.end());
    double from = a0;
    for (auto [o0, o1] : open) {
      if (o0 > from + 0.5) place(from, o0);
      from = std::max(from, o1);
    }
    if (a1 > from + 0.5) place(from, a1);
  };
  edge('S', x0 + c, x1 - c, [&](double a, double b) { parent.Child(Wall(name + "Wall" + std::to_string(k++), a, z0, b, z0, mat)); });
  edge('N', x0 + c, x1 - c, [&](double a, double b) { parent.Child(Wall(name + "Wall" + std::to_string(k++), a, z1, b, z1, mat)); });
  edge('W', z0 + c, z1 - c, [&](double a, double b) { parent.Child(Wall(name + "Wall" + std::to_string(k++), x0, a, x0, b, mat)); });
  edge('E', z0 + c, z1 - c, [&](double a, double b) { parent.Child(Wall(name + "Wall" + std::to_string(k++), x1, a, x1, b, mat)); });
  parent.Child(Wall(name + "Wall" + std::to_string(k++), x0, z0 + c, x0 + c, z0, mat));
  parent.Child(Wall(name + "Wall" + std::to_string(k++), x1 - c, z0, x1, z0 + c, mat));
  parent.Child(Wall(name + "Wall" + std::to_string(k++), x0, z1 - c, x0 + c, z1, mat));
  parent.Child(Wall(name + "Wall" + std::to_string(k++), x1 - c, z1, x1, z1 - c, mat));
}

// A raised area (sidewalk ring around a plinth) of half sizes hx, hz: a cross of two slabs and
// rounded corners, so the kerb follows the 15 m corner radius.
// The ground material `mat` with its picture repeated at the size it has on a whole block, over a
// piece `sx` × `sz` m (a material's scale counts repeats over the piece it is on).
std::string TiledOver(const std::string& mat, double sx, double sz) {
  struct Tile {
    const char* material;
    const char* texture;
    double metres;
  };
  static const Tile tiles[] = {{"CitySidewalk", "pavement", 4}, {"CityGrass", "grass", 5.1}, {"CityYard", "concrete", 4.08},
                               {"CityGround", "asphalt", 10}};
  for (const Tile& t : tiles) {
    if (mat != t.material) continue;
    const double su = R(sx / t.metres), sv = R(sz / t.metres);
    std::ostringstream name;
    name << mat << "_" << su << "x" << sv;
    DefineMaterial(name.str(), {{"shader", "Standard"}, {"color", Col(1, 1, 1)},
                                {"textures", J::array({{{"name", "_MainTex"}, {"value", t.texture}, {"scale", J::array({su, sv})}}})}});
    return name.str();
  }
  return mat;
}

// A raised area with rounded corners: two crossing slabs carry the colliders, so wheels climb the
// kerb instead of sinking into the pavement; what is drawn covers the area once, not twice where
// the slabs cross, and with `ring` > 0 only a band of that width along the edge, the inside being
// hidden under another area laid on top (a sidewalk round a plinth).
void RaisedArea(Node& parent, const std::string& name, double cx, double cz, double hx, double hz,
                const std::string& mat, double top, double radius, double ring = 0) {
  const double r = radius;
  Node a(name + "A"), b(name + "B");
  a.Pos({cx, top / 2, cz});
  b.Pos({cx, top / 2, cz});
  a.Comp("MeshCollider", SlabCollider({2 * hx, top, 2 * (hz - r)}));
  b.Comp("MeshCollider", SlabCollider({2 * (hx - r), top - 0.002, 2 * hz}));
  auto drawn = [&](Node& on, const std::string& part, double x, double z, double sx, double sz, double height) {
    on.Child(Box(name + part, {x - cx, 0, z - cz}, {sx, height, sz}, TiledOver(mat, sx, sz)));
  };
  if (ring > 0) {
    for (double s : {-1.0, 1.0}) {
      drawn(a, s < 0 ? "West" : "East", cx + s * (hx - ring / 2), cz, ring, 2 * (hz - r), top);
      drawn(b, s < 0 ? "South" : "North", cx, cz + s * (hz - ring / 2), 2 * (hx - r), ring, top - 0.002);
    }
  } else {
    drawn(a, "Middle", cx, cz, 2 * hx, 2 * (hz - r), top);
    for (double s : {-1.0, 1.0})
      drawn(b, s < 0 ? "South" : "North", cx, cz + s * (hz - r / 2), 2 * (hx - r), r, top - 0.002);
  }
  parent.Child(std::move(a));
  parent.Child(std::move(b));
  int k = 0;
  for (double sx : {-1.0, 1.0})
    for (double sz : {-1.0, 1.0}) {
      Node cyl = Piece(name + "Corner" + std::to_string(k++), "cylinder", {cx + sx * (hx - r), (top - 0.004) / 2, cz + sz * (hz - r)},
                       {2 * r, top - 0.004, 2 * r}, mat);
      cyl.json()["components"][0]["MeshRenderer"]["mesh"]["segments"] = 16;
      parent.Child(std::move(cyl));
    }
}

enum class Use { Grass, Yard };

struct Area {
  std::string name;
  double x0, x1, z0, z1;  // plinth
  std::vector<Gateway> gates;
  Use use = Use::Yard;
};

// The facilities of the city plan (plinth ranges and gateways).
const std::vector<Area>& Facilities() {
  static const std::vector<Area> list = {
      // the pick-up legs turn right just outside the west gateway: wide enough for the rig's swing
      {"TruckPark", -231, -129, -231, -129, {{'W', -180, 20}, {'E', -180, 20}}},
      {"WarehouseYard", 9, 231, -231, -129, {{'W', -180}, {'S', 120}, {'E', -205}}},
      // the east gateway is entered straight out of a left turn: wide, so a truck's nose clears its
      // north post
      {"BuildingSupplies", -471, -369, 129, 231, {{'E', 180, 18}, {'N', -420}}},
      {"ConstructionSite", -351, -249, 369, 471, {{'N', -300}}, Use::Grass},
      {"ServiceYard", -351, -249, 9, 111, {{'N', -300}}},
      {"FreightTerminal", 489, 591, -231, -129, {{'W', -180}, {'N', 540}}},
      {"RailCargoYard", 369, 471, -351, -249, {{'S', 420}, {'N', 440}}},
      {"Workshop", 369, 471, 249, 351, {{'S', 420}, {'N', 420}}},
      {"Factory", 249, 351, 369, 471, {{'N', 300}}},
      {"DistributionCentre", 489, 591, 249, 471, {{'E', 300}}},
      {"ColdStore", 489, 591, -111, -9, {{'W', -60}}},
      {"FuelStation", -111, -9, -111, -9, {{'N', -60, 60}}},
  };
  return list;
}

// Is block (i, j) (its centre at StreetX(i)+60, StreetZ(j)+60) part of a facility?
const Area* FacilityAt(double cx, double cz) {
  for (const auto& a : Facilities())
    if (cx > a.x0 && cx < a.x1 && cz > a.z0 && cz < a.z1) return &a;
  return nullptr;
}

bool StreetClosed(bool northSouth, double line, double a, double b) {
  // street x 120 between z -240 and -120 is inside the warehouse yard; z 360 between x 480 and
  // 600 inside the distribution centre
  if (northSouth && line == 120 && a >= -240 && b <= -120) return true;
  if (!northSouth && line == 360 && a >= 480 && b <= 600) return true;
  return false;
}

Node Streets() {
  Node s("Streets");
  // street segments between junctions, with lane markings
  for (int i = 0; i < kNx; ++i)
    for (int j = 0; j + 1 < kNz; ++j) {
      const double x = StreetX(i), z0 = StreetZ(j), z1 = StreetZ(j + 1);
      if (StreetClosed(true, x, z0, z1)) continue;
      s.Child(Piece("NS" + std::to_string(i) + "_" + std::to_string(j), "plane", {x, 0.01, (z0 + z1) / 2},
                    {kRoad, 1, kPitch - kRoad}, "CityRoadNS"));
    }
  for (int j = 0; j < kNz; ++j)
    for (int i = 0; i + 1 < kNx; ++i) {
      const double z = StreetZ(j), x0 = StreetX(i), x1 = StreetX(i + 1);
      if (StreetClosed(false, z, x0, x1)) continue;
      Node p = Piece("EW" + std::to_string(j) + "_" + std::to_string(i), "plane", {(x0 + x1) / 2, 0.01, z},
                     {kRoad, 1, kPitch - kRoad}, "CityRoadEW");
      p.Yaw(90);
      s.Child(std::move(p));
    }
  // zebra crossings on Main Street and the streets around the truck park and the yard
  const std::vector<std::pair<double, double>> zebras = {{-240, -165}, {0, -15}, {-120, 15}, {240, -15}, {0, -225}, {360, 15}};
  int k = 0;
  for (auto [x, z] : zebras) {
    Node zb = Piece("Zebra" + std::to_string(k++), "plane", {x, 0.015, z}, {kRoad, 1, 4}, "CityZebra");
    s.Child(std::move(zb));
  }
  return s;
}

Node Blocks() {
  Node b("Blocks");
  std::set<std::string> drawn;
  for (int i = 0; i + 1 < kNx; ++i)
    for (int j = 0; j + 1 < kNz; ++j) {
      const double cx = StreetX(i) + kPitch / 2, cz = StreetZ(j) + kPitch / 2;
      const std::string name = "B" + std::to_string(i) + "_" + std::to_string(j);
      const Area* f = FacilityAt(cx, cz);
      // a facility over two blocks is drawn once
      if (f && !drawn.insert(f->name).second) continue;
      Node blk(name);
      if (f) {
        const double hx = (f->x1 - f->x0) / 2 + kWalk, hz = (f->z1 - f->z0) / 2 + kWalk;
        const double mx = (f->x0 + f->x1) / 2, mz = (f->z0 + f->z1) / 2;
        RaisedArea(blk, "Walk", mx, mz, hx, hz, "CitySidewalk", kKerb, kCorner, kWalk);
        RaisedArea(blk, "Plinth", mx, mz, hx - kWalk, hz - kWalk, f->use == Use::Yard ? "CityYard" : "CityGrass", kKerb + 0.01,
                   kCorner - kWalk);
        AreaWalls(blk, "", f->x0, f->x1, f->z0, f->z1, f->gates);
        blk.json()["name"] = f->name;
      } else {
        RaisedArea(blk, "Walk", cx, cz, kPlinthHalf + kWalk, kPlinthHalf + kWalk, "CitySidewalk", kKerb, kCorner, kWalk);
        RaisedArea(blk, "Plinth", cx, cz, kPlinthHalf, kPlinthHalf, "CityGrass", kKerb + 0.01, kCorner - kWalk);
        // a hedge all round with one gateway to the south: a closed block even when its
        // buildings are hidden
        AreaWalls(blk, "", cx - kPlinthHalf, cx + kPlinthHalf, cz - kPlinthHalf, cz + kPlinthHalf, {{'S', cx}}, "CityHedge");
      }
      b.Child(std::move(blk));
    }
  return b;
}

}  // namespace

double CityGroundY(double x, double z) {
  if (z < -489 && z > -540) return kKerb;
  for (const auto& a : Facilities())
    if (x >= a.x0 && x <= a.x1 && z >= a.z0 && z <= a.z1) return kKerb + 0.01;
  const double bx = std::floor((x - kX0) / kPitch), bz = std::floor((z - kZ0) / kPitch);
  if (bx < 0 || bx >= kNx - 1 || bz < 0 || bz >= kNz - 1) return 0;
  const double cx = kX0 + bx * kPitch + kPitch / 2, cz = kZ0 + bz * kPitch + kPitch / 2;
  const double dx = std::abs(x - cx), dz = std::abs(z - cz);
  if (dx <= kPlinthHalf && dz <= kPlinthHalf) return kKerb + 0.01;
  if (dx <= kPlinthHalf + kWalk && dz <= kPlinthHalf + kWalk) return kKerb;
  return 0;
}

void AddCityTemplates(SceneFile& scene) {
  DefineCityMaterials();
  // Scenery keeps to two objects a piece, a model drawn from one node (the district holds
  // thousands of them and every object costs at load): a 9 m street light with its arm over
  // the road, trees, parked cars, the blocks' buildings (each instance names its own kind).
  auto modelled = [&](const std::string& name, const std::string& model) {
    Node n(name);
    n.json()["model"] = model;
    scene.Template(name, std::move(n));
  };
  modelled("StreetLight", "lamppost");
  modelled("Tree", "tree_lime");
  modelled("ParkedCar", "car_parked_red");
  modelled("Building", "building_block_shops");
  Node gate("GateLeaf");
  gate.Comp("Animator", {{"parameters", J::array({"Open", "Close"})}});
  gate.json()["model"] = "gate_leaf";  // its Frame, Bar and Post
  scene.Template("GateLeaf", std::move(gate));
}

Node GateLeaf(const std::string& name, V3 pos, double yaw, double width) {
  Node g = Node::FromTemplate("GateLeaf", name);
  g.Pos(pos).Yaw(yaw);
  if (width != 6) {
    g.Child(Node("Frame").Scale({width / 6, 1, 1}));
    g.Child(Node("Bar").Scale({width / 6, 1, 1}));
    g.Child(Node("Post").Pos({-width / 2 + 0.1, 0.7, 0}));
  }
  return g;
}

namespace {

// Docks: the quay strip south of Harbour Road, walled, with the West Terminal gate.
Node DocksNode() {
  Node docks("Docks");
  docks.Child(Box("Quay", {60, kKerb / 2, -514.5}, {1080, kKerb, 51}, "CityYard").Comp("MeshCollider", SlabCollider({1080, kKerb, 51})));
  {
    Node fence("Fence");
    const double gz = -489, gx = -60;
    fence.Child(Wall("FenceW", -480, gz, gx - 6, gz, "CitySteel", 2));
    fence.Child(Wall("FenceE", gx + 6, gz, 600, gz, "CitySteel", 2));
    fence.Child(Wall("FenceWestEnd", -480, gz, -480, -540, "CitySteel", 2));
    fence.Child(Wall("FenceEastEnd", 600, gz, 600, -540, "CitySteel", 2));
    docks.Child(std::move(fence));
  }
  docks.Child(Box("QuayKerb", {60, 0.3, -540.3}, {1080, 0.6, 0.6}, "CityKerb", true));
  // quay cranes and container stacks; the cranes' legs stand 4 m either side of the quay lane
  // (z -525) where the first level's truck and trailer are set down under the first crane
  for (double x : {-40.0, 60.0, 300.0}) {
    Node crane("Crane" + std::to_string(static_cast<int>(x)));
    crane.Pos({x, 0, -525});
    crane.json()["model"] = "crane_quay";
    docks.Child(std::move(crane));
  }
  // container stacks: the bottom row stops trucks, the row above only shows
  const char* boxes[] = {"container_blue", "container_red", "container_green", "container_silver"};
  auto stack = [&](int n, int colour, V3 at, bool collider, double yaw) {
    const std::string name = "Stack" + std::to_string(n), model = boxes[colour % 4];
    const V3 base{0, -kContainerHeight / 2, 0};
    if (collider)
      docks.Child(ColliderBox(name, at, yaw == 0 ? V3{2.45, 2.6, 12.2} : V3{12.2, 2.6, 2.45}).Child(ModelNode("Container", model, base, yaw)));
    else
      docks.Child(ModelNode(name, model, at + base, yaw));
  };
  int k = 0;
  for (double x = 100; x <= 560; x += 40)
    for (int layer = 0; layer < 2; ++layer) {
      const int n = k++;
      stack(n, n + layer, {x, 1.45 + kContainerHeight * layer, -520}, layer == 0, 0);
    }
  for (double x = -440; x <= -140; x += 50) {
    const int n = k++;
    stack(n, n, {x, 1.45, -515}, true, 90);
  }
  return docks;
}

// The wash hall, 16 x 30 m at (-300,55), doors at both ends (z 40 and 70).
Node WashHallNode() {
  Node wash("WashHall");
  wash.Child(ColliderBox("West", {-308, 4, 55}, {0.5, 8, 30}));
  wash.Child(ColliderBox("East", {-292, 4, 55}, {0.5, 8, 30}));
  wash.Child(ModelNode("Hall", "warehouse_wash", {-300, 0, 55}));
  {
    Node washer("Pressurewasher");
    washer.Pos({-308, 0, 55});
    washer.Comp("AudioSource", {{"clip", "washer"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.8}, {"spatialBlend", 1}});
    washer.json()["model"] = "pressure_washer";
    Node spray("Spray");  // the wash finish turns it off
    spray.Pos({1.4, 1.3, 1.0});
    spray.Comp("ParticleSystem", {{"emissionRate", 40}, {"startLifetime", 0.8}, {"startColor", Col(0.85, 0.92, 1, 0.7)}});
    washer.Child(std::move(spray));
    wash.Child(std::move(washer));
    Node fp("Firstperson");
    fp.Active(false).Pos({-306, 1.7, 62});
    fp.Rot({-std::atan2(-0.2, std::hypot(6.0, -7.0)) * 180 / 3.14159265358979, std::atan2(6.0, -7.0) * 180 / 3.14159265358979, 0});
    fp.Comp("Camera", {{"fieldOfView", 60}, {"depth", 1}, {"nearClipPlane", 0.1}, {"farClipPlane", 300}});
    fp.Comp("AudioListener");
    wash.Child(std::move(fp));
    Node pl("PointLight");
    pl.Active(false).Pos({-300, 7, 55});
    pl.Comp("Light", {{"type", 1}, {"color", Col(1, 0.95, 0.85)}, {"intensity", 1.5}, {"range", 25}});
    wash.Child(std::move(pl));
  }
  return wash;
}

// Facilities' buildings (colliders, always on).
Node FacilitiesNode() {
  Node fac("Facilities");
  // warehouse hall x 60..180, z -160..-131 with a 10 m door at (120,-160)
  Node hall("WarehouseHall");
  hall.Child(ColliderBox("Back", {120, 5, -131}, {120, 10, 0.5}));
  hall.Child(ColliderBox("West", {60, 5, -145.5}, {0.5, 10, 29}));
  hall.Child(ColliderBox("East", {180, 5, -145.5}, {0.5, 10, 29}));
  hall.Child(ColliderBox("FrontW", {87.5, 5, -160}, {55, 10, 0.5}));
  hall.Child(ColliderBox("FrontE", {152.5, 5, -160}, {55, 10, 0.5}));
  hall.Child(ModelNode("Hall", "warehouse_hall", {120, 0, -145.5}, 180));
  fac.Child(std::move(hall));
  // loading bays on the yard's south fence
  for (int b = 0; b < 4; ++b)
    fac.Child(ColliderBox("Dock" + std::to_string(b), {150.0 + b * 18, 0.6, -226}, {14, 1.2, 6})
                  .Child(ModelNode("Bay", "loading_bay", {0, -0.6, 0})));
  fac.Child(WashHallNode());
  // workshop drive-through hall x 400..440, z 290..345
  Node shop("WorkshopHall");
  shop.Child(ColliderBox("West", {400, 5, 317.5}, {0.5, 10, 55}));
  shop.Child(ColliderBox("East", {440, 5, 317.5}, {0.5, 10, 55}));
  shop.Child(ModelNode("Hall", "warehouse_workshop", {420, 0, 317.5}, 180));
  fac.Child(std::move(shop));
  // fuel station canopy with four pumps (pull-in lane z -15)
  Node fuel("FuelStation");
  fuel.Child(ModelNode("Canopy", "fuel_station", {-60, 0, -22}));
  for (int p = 0; p < 4; ++p) fuel.Child(ColliderBox("Pump" + std::to_string(p), {-75.0 + p * 10, 0.95, -22}, {1, 1.6, 0.6}));
  fuel.Child(ColliderBox("Shop", {-35, 2.5, -35}, {18, 5, 10}).Child(ModelNode("Building", "building_fuelshop", {0, -2.5, 0})));
  fac.Child(std::move(fuel));
  // terminals' and factories' sheds along their back walls
  // Sheds: the collider box with the model standing in it.
  auto shed = [&](const std::string& name, const std::string& model, V3 at, V3 size, double yaw) {
    fac.Child(ColliderBox(name, at, size).Child(ModelNode("Building", model, {0, -size.y / 2, 0}, yaw)));
  };
  shed("FreightShed", "warehouse_freight", {540, 5, -215}, {70, 10, 20}, 0);
  shed("RailShed", "warehouse_rail", {395, 5, -300}, {30, 10, 80}, 0);
  for (int r = 0; r < 2; ++r)
    fac.Child(Box("Rail" + std::to_string(r), {455.0 + r * 2, 0.2, -300}, {0.12, 0.1, 100}, "CitySteel"));
  shed("FactoryHall", "warehouse_factory", {300, 8, 400}, {80, 16, 40}, 180);
  fac.Child(ColliderBox("FactoryChimney", {330, 20, 400}, {3, 40, 3}).Child(ModelNode("Stack", "chimney")));
  shed("DistributionHall", "warehouse_distribution", {530, 6, 430}, {90, 12, 60}, 180);
  shed("ColdStoreHall", "warehouse_coldstore", {575, 5, -60}, {30, 10, 80}, 0);
  shed("SuppliesShed", "warehouse_supplies", {-450, 4, 180}, {30, 8, 80}, 0);
  for (int p = 0; p < 6; ++p)
    fac.Child(ColliderBox("BrickPallets" + std::to_string(p), {-400.0 + (p % 3) * 8, 0.7, 140.0 + (p / 3) * 6}, {2.2, 1.1, 2.2})
                  .Child(ModelNode("Pallet", "pallet_bricks")));
  // construction site: crane and a fenced pit (visual)
  Node site("ConstructionSite");
  site.Child(ModelNode("Crane", "crane_tower", {-330, 0, 440}));
  site.Child(Box("Pit", {-320, 0.2, 400}, {30, 0.1, 30}, "Timber"));
  site.Child(Box("PitFence", {-320, 1, 385}, {30, 2, 0.1}, "CityYellow"));
  fac.Child(std::move(site));
  // truck park: twelve parked tractors along the aisle, models standing on their wheels
  const char* parkedModels[] = {"truck_cabover_parked", "truck_longnose_parked", "truck_heavy_parked"};
  for (int p = 0; p < 12; ++p) {
    const double x = -220 + (p % 6) * 15, z = p < 6 ? -205 : -155;
    Node parked("ParkedTruck" + std::to_string(p));
    parked.Pos({x, 0, z});
    parked.Comp("BoxCollider", {{"size", Arr({2.5, 3.5, 8})}, {"center", Arr({0, 1.75, 0})}});
    const bool facingSouth = p >= 6;  // the rows face each other across the aisle
    Node truck("Truck");
    truck.json()["model"] = parkedModels[p % 3];
    parked.Child(std::move(truck.Pos({0, kRideHeight, 0}).Yaw(facingSouth ? 180 : 0)));
    fac.Child(std::move(parked));
  }
  return fac;
}

// Fail volumes: the harbour water and the strips beyond the edge walls.
Node FailNode() {
  Node fail("Fail");
  auto failBox = [](const std::string& name, double x0, double x1, double z0, double z1, double y0, double y1) {
    Node f = TriggerBox(name, "fail", {(x0 + x1) / 2, y0, (z0 + z1) / 2}, {x1 - x0, y1 - y0, z1 - z0});
    return f;
  };
  fail.Child(failBox("Harbour", -540, 660, -638, -542, -21, 1));
  fail.Child(failBox("OutWest", -540, -500, -540, 540, -20, 10));
  fail.Child(failBox("OutEast", 620, 660, -540, 540, -20, 10));
  fail.Child(failBox("OutNorth", -540, 660, 500, 540, -20, 10));
  return fail;
}

}  // namespace

// The asphalt between the blocks and the roads: the junctions and the margin round the street
// grid. The ground's collider spans everything; drawn whole it would lie under every block and
// road, a layer of hidden pixels as big as the town.
void GroundPieces(Node& ground, std::pair<double, double> at, double hx, double hz) {
  const auto [gx, gz] = at;
  auto piece = [&](const std::string& name, double x0, double x1, double z0, double z1) {
    const double sx = x1 - x0, sz = z1 - z0;
    ground.Child(Box(name, {(x0 + x1) / 2 - gx, -0.5, (z0 + z1) / 2 - gz}, {sx, 1, sz}, TiledOver("CityGround", sx, sz)));
  };
  for (int i = 0; i < kNx; ++i)
    for (int j = 0; j < kNz; ++j)
      piece("Junction" + std::to_string(i) + "_" + std::to_string(j), StreetX(i) - kRoad / 2, StreetX(i) + kRoad / 2,
            StreetZ(j) - kRoad / 2, StreetZ(j) + kRoad / 2);
  const double west = StreetX(0) - kRoad / 2, east = StreetX(kNx - 1) + kRoad / 2;
  const double south = StreetZ(0) - kRoad / 2, north = StreetZ(kNz - 1) + kRoad / 2;
  piece("MarginWest", gx - hx, west, gz - hz, gz + hz);
  piece("MarginEast", east, gx + hx, gz - hz, gz + hz);
  piece("MarginSouth", west, east, gz - hz, south);
  piece("MarginNorth", west, east, north, gz + hz);
}

Node CityWorld() {
  Node w("World");
  Node ground("Ground");
  ground.Pos({60, 0, -10});
  ground.Comp("MeshCollider", PlaneCollider(1160, 1060, 120));
  GroundPieces(ground, {60, -10}, 580, 530);
  w.Child(std::move(ground));
  w.Child(Streets());
  w.Child(Blocks());

  w.Child(DocksNode());

  // Harbour water beyond the quay.
  w.Child(Box("Harbour", {60, -1.2, -590}, {1200, 0.2, 96}, "CityWater"));

  // Edge walls: the city ends 20 m beyond its outer streets.
  Node edge("EdgeWalls");
  edge.Child(Wall("West", -499, -540, -499, 500, "CityBrickWall", 3));
  edge.Child(Wall("East", 619, -540, 619, 500, "CityBrickWall", 3));
  edge.Child(Wall("North", -499, 499, 619, 499, "CityBrickWall", 3));
  w.Child(std::move(edge));

  w.Child(FacilitiesNode());

  w.Child(FailNode());
  return w;
}

std::string EnvPartPath(int slot) { return std::string(cityscene::kEnv) + "/EnvParts/" + kEnvPartNames[slot]; }

Node CityEnvironment() {
  Node env(cityscene::kEnv);
  env.Active(false);
  Node parts("EnvParts");
  const double ranges[3][2] = {{-480, -120}, {-120, 240}, {240, 600}};
  const char* blocks[] = {"building_block_low", "building_block_shops", "building_block_flats", "building_block_offices",
                          "building_block_tower"};
  const char* trees[] = {"tree_lime", "tree_oak", "tree_lime", "tree_poplar"};
  const char* cars[] = {"car_parked_red", "car_parked_blue", "car_parked_silver", "car_parked_green"};
  for (int d = 0; d < 3; ++d) {
    Node part(kEnvPartNames[d]);
    int k = 0;
    for (int i = 0; i + 1 < kNx; ++i)
      for (int j = 0; j + 1 < kNz; ++j) {
        const double cx = StreetX(i) + kPitch / 2, cz = StreetZ(j) + kPitch / 2;
        if (cx < ranges[d][0] || cx > ranges[d][1]) continue;
        const unsigned h = static_cast<unsigned>(i * 31 + j * 17);
        if (!FacilityAt(cx, cz)) {
          // four buildings of varying height on the plinth, set back from the hedge
          for (int q = 0; q < 4; ++q) {
            const double bx = cx + (q % 2 ? 24 : -24), bz = cz + (q < 2 ? 22 : -22);
            const double height = 8 + ((h + q * 7) % 5) * 5;
            Node b = Node::FromTemplate("Building", "Building" + std::to_string(k++));
            b.Pos({bx, kKerb, bz});
            // The building of that height, its front (door, shop windows) to the nearer street.
            b.json()["model"] = blocks[static_cast<int>(height - 8) / 5];
            if (q >= 2) b.Yaw(180);
            part.Child(std::move(b));
          }
        }
        // trees on the south and north sidewalks, street lights on the east and west ones
        for (int t = 0; t < 4; ++t) {
          Node tree = Node::FromTemplate("Tree", "Tree" + std::to_string(k++));
          tree.Pos({cx - 36 + t * 24, kKerb, cz - kPlinthHalf - 1.5});
          tree.json()["model"] = trees[(h + t) % 4];
          part.Child(std::move(tree));
        }
        for (int t = 0; t < 3; ++t) {
          Node l1 = Node::FromTemplate("StreetLight", "Light" + std::to_string(k++));
          l1.Pos({cx - kPlinthHalf - 2.2, kKerb, cz - 36 + t * 36}).Yaw(270);
          part.Child(std::move(l1));
          Node l2 = Node::FromTemplate("StreetLight", "Light" + std::to_string(k++));
          l2.Pos({cx + kPlinthHalf + 2.2, kKerb, cz - 36 + t * 36}).Yaw(90);
          part.Child(std::move(l2));
        }
        // two cars parked on the plinth by the south gateway
        if (!FacilityAt(cx, cz))
          for (int c = 0; c < 2; ++c) {
            Node car = Node::FromTemplate("ParkedCar", "Car" + std::to_string(k++));
            car.Pos({cx + 12 + c * 3, kKerb, cz - 40});
            car.json()["model"] = cars[(h + c) % 4];
            part.Child(std::move(car));
          }
      }
    parts.Child(std::move(part));
  }
  env.Child(std::move(parts));
  return env;
}

}  // namespace worldgen
