// The valley's farmland: a patchwork of wheat, ploughed soil and pasture draped over the ground,
// hedges along the parcels' edges, rough heath on the spur's steep sides. One model with a node
// per surface and quarter of the valley; the scene gives each node its textured material.
#include <cmath>
#include <map>
#include <string>
#include <tuple>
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
constexpr double kHedgeSink = 0.5;       // m below the ground, so a segment over a swell shows no gap
constexpr double kCropTile = 6;          // m per texture repeat of a parcel
constexpr double kHedgeTile = 3;         // m per texture repeat of a hedge
constexpr int kMinParcel = 6, kParcelSpread = 8;  // cells: parcels are 60..130 m a side
constexpr std::uint32_t kSeed = 617;

enum class Crop { Grass, Wheat, Soil, Pasture };
constexpr int kHedgeKind = 4, kRoughKind = 5;  // after the crops
constexpr const char* kNodes[] = {"", "Wheat", "Soil", "Pasture", "Hedges", "Rough"};
constexpr const char* kMaterials[] = {"", "OffroadWheat", "OffroadSoil", "OffroadPasture", "OffroadHedge", "OffroadRough"};
constexpr double kRoughSlope = 0.2;   // the spur's ground this steep is heath, not meadow
constexpr double kRoughMargin = 4;    // m it keeps from the climbs' edges
constexpr int kPatchesPerSide = 2;  // nodes per kind and side of the valley: views cull them, few draw calls
constexpr int kHedgeCells = 2;      // cells a hedge segment spans
constexpr double kOpenSides = 0.35; // the share of parcel sides left without a hedge

std::string PartName(int kind, int patch) {
  return kNodes[kind] + std::to_string(patch / kPatchesPerSide) + std::to_string(patch % kPatchesPerSide);
}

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

double CellSlope(int ix, int iz) {
  return std::hypot(H(ix + 1, iz) - H(ix, iz), H(ix, iz + 1) - H(ix, iz)) / kGroundCell;
}

// The ground's own normal at a sample (central differences, as the ground is shaded).
V3 GroundNormal(int ix, int iz) {
  const int l = std::max(ix - 1, 0), r = std::min(ix + 1, Samples() - 1);
  const int d = std::max(iz - 1, 0), u = std::min(iz + 1, Samples() - 1);
  return {-(H(r, iz) - H(l, iz)) / ((r - l) * kGroundCell), 1, -(H(ix, u) - H(ix, d)) / ((u - d) * kGroundCell)};
}

// Which of a cell's two triangles a surface covers: bit 0 the one at its (x0, z0) corner, bit
// 1 the one at its (x1, z1) corner.
using Cover = int (*)(int ix, int iz);

// The spur's steep sides between and below its climbs, triangle by triangle, so the heath's
// edge follows the slope rather than the grid's squares.
int RoughCell(int ix, int iz) {
  if (X(ix) < -520 || X(ix) > -60 || X(iz) < -280 || X(iz) > 120) return 0;
  auto slope = [](int x, int z) {
    const V3 n = GroundNormal(x, z);
    return std::hypot(n.x, n.z);
  };
  auto open = [](int x, int z) { return OpenGroundDistance(X(x), X(z)) > kRoughMargin; };
  const double sa = slope(ix, iz), sb = slope(ix + 1, iz), sc = slope(ix, iz + 1), sd = slope(ix + 1, iz + 1);
  const bool b = open(ix + 1, iz), c = open(ix, iz + 1);
  int cover = 0;
  if (b && c && open(ix, iz) && sa + sb + sc >= 3 * kRoughSlope) cover |= 1;
  if (b && c && open(ix + 1, iz + 1) && sb + sc + sd >= 3 * kRoughSlope) cover |= 2;
  return cover;
}

int FieldCell(int ix, int iz) {
  for (int k = 0; k < 4; ++k)
    if (!Farmland(ix + k % 2, iz + k / 2, kFieldMargin)) return 0;
  return CellSlope(ix, iz) <= kMaxFieldSlope ? 3 : 0;
}

// The geometry of one surface kind in one quarter of the valley: a node of its own, so a view draws only
// the patches it sees and far ones from their coarser levels.
using Parts = std::map<std::pair<int, int>, gltf::Primitive>;  // (kind, patch)
int PatchOf(int ix, int iz) {
  const int cells = (Samples() - 1) / kPatchesPerSide;
  return std::min(iz / cells, kPatchesPerSide - 1) * kPatchesPerSide + std::min(ix / cells, kPatchesPerSide - 1);
}

// One parcel's cells as a drape over the ground, split as the ground's cells are.
void Drape(Parts& parts, int kind, int x0, int x1, int z0, int z1, bool rowsAlongX, Cover covers) {
  std::map<std::tuple<int, int, int>, std::uint32_t> index;
  auto vertex = [&](gltf::Primitive& p, int patch, int ix, int iz) {
    auto [it, added] = index.try_emplace({patch, ix, iz}, 0);
    if (added) {
      const double x = X(ix), z = X(iz);
      it->second = p.Vertex({x, H(ix, iz) + kDrapeLift, z}, GroundNormal(ix, iz), (rowsAlongX ? z : x) / kCropTile,
                            (rowsAlongX ? x : z) / kCropTile);
    }
    return it->second;
  };
  for (int iz = z0; iz < z1; ++iz)
    for (int ix = x0; ix < x1; ++ix) {
      const int cover = covers(ix, iz);
      if (!cover) continue;
      const int patch = PatchOf(ix, iz);
      gltf::Primitive& p = parts[{kind, patch}];
      const std::uint32_t b = vertex(p, patch, ix + 1, iz), c = vertex(p, patch, ix, iz + 1);
      if (cover & 1) p.Triangle(vertex(p, patch, ix, iz), c, b);
      if (cover & 2) p.Triangle(b, c, vertex(p, patch, ix + 1, iz + 1));
    }
}

// A hedge from grid sample (ix, iz) to (ix + dx, iz + dz): two sides and a top on the ground,
// a cap where the row begins or ends.
void HedgeSegment(gltf::Primitive& p, int ix, int iz, int dx, int dz, bool capStart, bool capEnd) {
  const V3 side{dz != 0 ? 1.0 : 0.0, 0, dx != 0 ? 1.0 : 0.0};  // across the row
  const V3 a{X(ix), H(ix, iz), X(iz)}, b{X(ix + dx), H(ix + dx, iz + dz), X(iz + dz)};
  const double len = std::hypot(b.x - a.x, b.z - a.z) / kHedgeTile, up = (kHedgeHeight + kHedgeSink) / kHedgeTile;
  auto at = [&](V3 q, double s, double h) { return V3{q.x + side.x * s * kHedgeHalfWidth, q.y + h, q.z + side.z * s * kHedgeHalfWidth}; };
  auto quad = [&](V3 q0, V3 q1, V3 q2, V3 q3, V3 n, double u1, double v1) {
    const std::uint32_t i0 = p.Vertex(q0, n, 0, 0), i1 = p.Vertex(q1, n, u1, 0), i2 = p.Vertex(q2, n, u1, v1), i3 = p.Vertex(q3, n, 0, v1);
    p.Triangle(i0, i1, i2);
    p.Triangle(i0, i2, i3);
  };
  for (double s : {-1.0, 1.0})
    quad(at(a, s, -kHedgeSink), at(b, s, -kHedgeSink), at(b, s, kHedgeHeight), at(a, s, kHedgeHeight), side * s, len, up);
  quad(at(a, -1, kHedgeHeight), at(b, -1, kHedgeHeight), at(b, 1, kHedgeHeight), at(a, 1, kHedgeHeight), {0, 1, 0}, len, 0.4);
  const V3 along = V3{b.x - a.x, 0, b.z - a.z} * (1 / std::hypot(b.x - a.x, b.z - a.z));
  if (capStart) quad(at(a, -1, -kHedgeSink), at(a, 1, -kHedgeSink), at(a, 1, kHedgeHeight), at(a, -1, kHedgeHeight), along * -1, 0.4, up);
  if (capEnd) quad(at(b, -1, -kHedgeSink), at(b, 1, -kHedgeSink), at(b, 1, kHedgeHeight), at(b, -1, kHedgeHeight), along, 0.4, up);
}

// Hedges along the parcel lines of one direction (`lines` are the grid lines across it), in
// runs of kHedgeCells cells: a parcel's side is hedged or left open, as farms are.
void Hedges(Parts& parts, int kind, const std::vector<int>& lines, bool alongZ, std::uint32_t seed) {
  const int step = kHedgeCells;
  auto hedged = [&](std::size_t li, int k) {
    const int line = lines[li], ix = alongZ ? line : k, iz = alongZ ? k : line;
    const int ex = alongZ ? ix : ix + step, ez = alongZ ? iz + step : iz;
    return k >= 0 && ex < Samples() && ez < Samples() && Rand(static_cast<int>(li), k / kMinParcel, seed) >= kOpenSides &&
           Farmland(ix, iz, kHedgeMargin) && Farmland(ex, ez, kHedgeMargin) &&
           Farmland((ix + ex) / 2, (iz + ez) / 2, kHedgeMargin);
  };
  for (std::size_t li = 1; li + 1 < lines.size(); ++li)
    for (int k = 0; k + step < Samples(); k += step) {
      if (!hedged(li, k)) continue;
      const int ix = alongZ ? lines[li] : k, iz = alongZ ? k : lines[li];
      HedgeSegment(parts[{kind, PatchOf(ix, iz)}], ix, iz, alongZ ? 0 : step, alongZ ? step : 0, !hedged(li, k - step),
                   !hedged(li, k + step));
    }
}

Parts MakeParts() {
  Parts parts;
  const std::vector<int> xs = Bounds(kSeed), zs = Bounds(kSeed + 1);
  for (std::size_t j = 0; j + 1 < zs.size(); ++j)
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const double r = Rand(static_cast<int>(i), static_cast<int>(j), kSeed + 2);
      const Crop crop = r < 0.3 ? Crop::Grass : r < 0.6 ? Crop::Wheat : r < 0.82 ? Crop::Soil : Crop::Pasture;
      if (crop == Crop::Grass) continue;
      Drape(parts, static_cast<int>(crop), xs[i], xs[i + 1], zs[j], zs[j + 1],
            Rand(static_cast<int>(i), static_cast<int>(j), kSeed + 3) < 0.5, FieldCell);
    }
  Drape(parts, kRoughKind, 0, Samples() - 1, 0, Samples() - 1, false, RoughCell);
  Hedges(parts, kHedgeKind, xs, true, kSeed + 4);
  Hedges(parts, kHedgeKind, zs, false, kSeed + 5);
  return parts;
}

// The model's nodes and the scene's overrides of them come from the same list.
const Parts& FieldParts() {
  static const Parts parts = MakeParts();
  return parts;
}

}  // namespace

bool FieldsModel(const std::string& contentDir) {
  gltf::Model m(kFieldsModel);
  std::map<int, int> mats;
  for (int kind = 1; kind <= kRoughKind; ++kind) {
    gltf::Material mat;
    mat.name = kNodes[kind];
    mats[kind] = m.AddMaterial(mat);
  }
  for (const auto& [key, prim] : FieldParts()) {
    const int node = m.AddNode(PartName(key.first, key.second));
    m.node(node).prims[mats[key.first]] = prim;
  }
  return WriteModelFile(contentDir, m);
}

Node FieldsNode() {
  Node fields("Fields");
  fields.json()["model"] = kFieldsModel;
  for (const auto& entry : FieldParts()) {
    const auto [kind, patch] = entry.first;
    J r = {{"materials", J::array({Mat(kMaterials[kind])})}};
    // A drape lies on the ground: its shadow would fall only under itself; a hedge's shadow
    // costs a draw per node in the shadow pass for a strip a metre wide.
    r["castShadows"] = false;
    Node part(PartName(kind, patch));
    fields.Child(std::move(part.Comp("MeshRenderer", std::move(r))));
  }
  return fields;
}

}  // namespace worldgen::offroad
