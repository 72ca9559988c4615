// The valley's farmland: a patchwork of wheat, ploughed soil and pasture draped over the ground,
// hedges along the parcels' edges. One model with a node per surface, so the whole patchwork
// draws in four calls; the scene gives each node its textured material.
#include <cmath>
#include <map>
#include <utility>

#include "Gltf.h"
#include "Noise.h"
#include "Offroad.h"

namespace worldgen::offroad {
namespace {

constexpr double kDrapeLift = 0.12;      // m above the ground: clear of its depth far away
constexpr double kFieldMargin = 6;       // m a parcel keeps from a road edge, yard or bank top
constexpr double kHedgeMargin = 9;       // m a hedge keeps from them: a trailer cutting a corner misses it
constexpr double kMaxFieldSlope = 0.16;  // steeper cells stay rough grass
constexpr double kHedgeHeight = 1.7;     // m
constexpr double kHedgeHalfWidth = 0.6;  // m
constexpr double kHedgeSink = 0.3;       // m below the ground, so slopes show no gap under it
constexpr double kCropTile = 6;          // m per texture repeat of a parcel
constexpr double kHedgeTile = 3;         // m per texture repeat of a hedge
constexpr int kMinParcel = 6, kParcelSpread = 8;  // cells: parcels are 60..130 m a side
constexpr std::uint32_t kSeed = 617;

enum class Crop { Grass, Wheat, Soil, Pasture };
constexpr const char* kNodes[] = {"", "Wheat", "Soil", "Pasture"};

int Samples() { return kGroundSamples; }
double X(int ix) { return -kValleyExtent + ix * kGroundCell; }
double H(int ix, int iz) { return GroundGrid()[static_cast<std::size_t>(iz * Samples() + ix)]; }

// Grid lines where one parcel ends and the next begins.
std::vector<int> Bounds(std::uint32_t seed) {
  std::vector<int> b{0};
  while (b.back() < Samples() - 1)
    b.push_back(std::min(Samples() - 1, b.back() + kMinParcel + static_cast<int>(Rand(static_cast<int>(b.size()), 0, seed) * kParcelSpread)));
  return b;
}

// Open, gently sloping valley floor: not the reserve's savannah, the spur or the rim hills.
bool Farmland(int ix, int iz, double margin) {
  const double x = X(ix), z = X(iz);
  if ((x > 280 && z < -280) || (x > -430 && x < -110 && z > -200 && z < 30)) return false;
  if (std::abs(z) > 690 || x < -250 || x > 550) return false;
  return OpenGroundDistance(x, z) > margin;
}

bool FieldCell(int ix, int iz) {
  for (int k = 0; k < 4; ++k)
    if (!Farmland(ix + k % 2, iz + k / 2, kFieldMargin)) return false;
  const double gx = (H(ix + 1, iz) - H(ix, iz)) / kGroundCell, gz = (H(ix, iz + 1) - H(ix, iz)) / kGroundCell;
  return std::hypot(gx, gz) <= kMaxFieldSlope;
}

// The ground's own normal at a sample (central differences, as the ground is shaded).
V3 GroundNormal(int ix, int iz) {
  const int l = std::max(ix - 1, 0), r = std::min(ix + 1, Samples() - 1);
  const int d = std::max(iz - 1, 0), u = std::min(iz + 1, Samples() - 1);
  return {-(H(r, iz) - H(l, iz)) / ((r - l) * kGroundCell), 1, -(H(ix, u) - H(ix, d)) / ((u - d) * kGroundCell)};
}

// One parcel's cells as a drape over the ground, split as the ground's cells are.
void Drape(gltf::Primitive& p, int x0, int x1, int z0, int z1, bool rowsAlongX) {
  std::map<std::pair<int, int>, std::uint32_t> index;
  auto vertex = [&](int ix, int iz) {
    auto [it, added] = index.try_emplace({ix, iz}, 0);
    if (added) {
      const double x = X(ix), z = X(iz);
      it->second = p.Vertex({x, H(ix, iz) + kDrapeLift, z}, GroundNormal(ix, iz), (rowsAlongX ? z : x) / kCropTile,
                            (rowsAlongX ? x : z) / kCropTile);
    }
    return it->second;
  };
  for (int iz = z0; iz < z1; ++iz)
    for (int ix = x0; ix < x1; ++ix) {
      if (!FieldCell(ix, iz)) continue;
      const std::uint32_t a = vertex(ix, iz), b = vertex(ix + 1, iz), c = vertex(ix, iz + 1), d = vertex(ix + 1, iz + 1);
      p.Triangle(a, c, b);
      p.Triangle(b, c, d);
    }
}

// A hedge along one cell edge, (ix, iz) to (ix + dx, iz + dz): two sides and a top on the ground,
// a cap where the row begins or ends.
void HedgeSegment(gltf::Primitive& p, int ix, int iz, int dx, int dz, bool capStart, bool capEnd) {
  const V3 side{static_cast<double>(dz), 0, static_cast<double>(dx)};  // across the row
  const V3 a{X(ix), H(ix, iz), X(iz)}, b{X(ix + dx), H(ix + dx, iz + dz), X(iz + dz)};
  const double len = kGroundCell / kHedgeTile, up = (kHedgeHeight + kHedgeSink) / kHedgeTile;
  auto at = [&](V3 q, double s, double h) { return V3{q.x + side.x * s * kHedgeHalfWidth, q.y + h, q.z + side.z * s * kHedgeHalfWidth}; };
  auto quad = [&](V3 q0, V3 q1, V3 q2, V3 q3, V3 n, double u1, double v1) {
    const std::uint32_t i0 = p.Vertex(q0, n, 0, 0), i1 = p.Vertex(q1, n, u1, 0), i2 = p.Vertex(q2, n, u1, v1), i3 = p.Vertex(q3, n, 0, v1);
    p.Triangle(i0, i1, i2);
    p.Triangle(i0, i2, i3);
  };
  for (double s : {-1.0, 1.0})
    quad(at(a, s, -kHedgeSink), at(b, s, -kHedgeSink), at(b, s, kHedgeHeight), at(a, s, kHedgeHeight), side * s, len, up);
  quad(at(a, -1, kHedgeHeight), at(b, -1, kHedgeHeight), at(b, 1, kHedgeHeight), at(a, 1, kHedgeHeight), {0, 1, 0}, len, 0.4);
  const V3 along{static_cast<double>(dx), 0, static_cast<double>(dz)};
  if (capStart) quad(at(a, -1, -kHedgeSink), at(a, 1, -kHedgeSink), at(a, 1, kHedgeHeight), at(a, -1, kHedgeHeight), along * -1, 0.4, up);
  if (capEnd) quad(at(b, -1, -kHedgeSink), at(b, 1, -kHedgeSink), at(b, 1, kHedgeHeight), at(b, -1, kHedgeHeight), along, 0.4, up);
}

bool HedgeEdge(int ix, int iz, int dx, int dz) {
  return ix + dx < Samples() && iz + dz < Samples() && Farmland(ix, iz, kHedgeMargin) &&
         Farmland(ix + dx, iz + dz, kHedgeMargin);
}

// Hedges along the parcel lines of one direction; `lines` are the grid lines across it.
void Hedges(gltf::Primitive& p, const std::vector<int>& lines, bool alongZ, std::uint32_t seed) {
  for (std::size_t li = 1; li + 1 < lines.size(); ++li) {
    const int line = lines[li];
    for (int k = 0; k + 1 < Samples(); ++k) {
      // A parcel edge of each pair of parcels is hedged or left open, as farms are.
      if (Rand(static_cast<int>(li), k / kMinParcel, seed) < 0.35) continue;
      const int ix = alongZ ? line : k, iz = alongZ ? k : line, dx = alongZ ? 0 : 1, dz = alongZ ? 1 : 0;
      if (!HedgeEdge(ix, iz, dx, dz)) continue;
      const bool before = k > 0 && HedgeEdge(ix - dx, iz - dz, dx, dz) && Rand(static_cast<int>(li), (k - 1) / kMinParcel, seed) >= 0.35;
      const bool after = HedgeEdge(ix + dx, iz + dz, dx, dz) && Rand(static_cast<int>(li), (k + 1) / kMinParcel, seed) >= 0.35;
      HedgeSegment(p, ix, iz, dx, dz, !before, !after);
    }
  }
}

}  // namespace

bool FieldsModel(const std::string& contentDir) {
  gltf::Model m(kFieldsModel);
  const char* names[] = {kNodes[1], kNodes[2], kNodes[3], kHedgesNode};
  int nodes[4], mats[4];
  for (int k = 0; k < 4; ++k) {
    gltf::Material mat;
    mat.name = names[k];
    nodes[k] = m.AddNode(names[k]);
    mats[k] = m.AddMaterial(mat);
  }
  // Each node holds one primitive: its drape (wheat, soil, pasture) or the hedges.
  auto prim = [&](int k) -> gltf::Primitive& { return m.node(nodes[k]).prims[mats[k]]; };
  std::map<Crop, gltf::Primitive*> drapes{{Crop::Wheat, &prim(0)}, {Crop::Soil, &prim(1)}, {Crop::Pasture, &prim(2)}};
  gltf::Primitive& hedges = prim(3);
  const std::vector<int> xs = Bounds(kSeed), zs = Bounds(kSeed + 1);
  for (std::size_t j = 0; j + 1 < zs.size(); ++j)
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const double r = Rand(static_cast<int>(i), static_cast<int>(j), kSeed + 2);
      const Crop crop = r < 0.3 ? Crop::Grass : r < 0.6 ? Crop::Wheat : r < 0.82 ? Crop::Soil : Crop::Pasture;
      if (crop == Crop::Grass) continue;
      Drape(*drapes[crop], xs[i], xs[i + 1], zs[j], zs[j + 1], Rand(static_cast<int>(i), static_cast<int>(j), kSeed + 3) < 0.5);
    }
  Hedges(hedges, xs, true, kSeed + 4);
  Hedges(hedges, zs, false, kSeed + 5);
  return WriteModelFile(contentDir, m);
}

Node FieldsNode() {
  Node fields("Fields");
  fields.json()["model"] = kFieldsModel;
  const std::pair<const char*, const char*> looks[] = {
      {"Wheat", "OffroadWheat"}, {"Soil", "OffroadSoil"}, {"Pasture", "OffroadPasture"}, {kHedgesNode, "OffroadHedge"}};
  for (const auto& [node, material] : looks) {
    Node part(node);
    // The drapes lie on the ground: nothing of theirs would fall anywhere but under them.
    J r = {{"materials", J::array({Mat(material)})}};
    if (std::string(node) != kHedgesNode) r["castShadows"] = false;
    fields.Child(std::move(part.Comp("MeshRenderer", std::move(r))));
  }
  return fields;
}

}  // namespace worldgen::offroad
