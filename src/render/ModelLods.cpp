#include "render/ModelLods.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace truck::render {

namespace {
constexpr std::size_t kFloatsPerVertex = 8;  // position, normal, uv
constexpr std::size_t kMinTriangles = 48;    // smaller meshes cost less than a level switch
constexpr int kLevels = 3;
constexpr float kKeepBelow = 0.75f;  // a level must drop at least a quarter of the triangles
constexpr float kSameUv = 1e-5f;     // a triangle whose corners share one texture place is one colour
constexpr float kUvCells = 4096;     // how finely the colours' places are told apart

int FacingAxis(const ModelPrimitive& p, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  auto at = [&](std::uint32_t v) {
    const float* x = &p.vertices[v * kFloatsPerVertex];
    return Vec3{x[0], x[1], x[2]};
  };
  const Vec3 n = Cross(at(b) - at(a), at(c) - at(a));
  const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
  const int axis = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
  return axis * 2 + ((axis == 0 ? n.x : axis == 1 ? n.y : n.z) < 0 ? 1 : 0);
}

// The triangles of one colour over the vertices only they use: a simplified corner is always one
// of the group's own vertices.
struct Group {
  std::vector<std::uint32_t> indices;   // into `positions`
  std::vector<float> positions;         // xyz of the group's vertices
  std::vector<std::uint32_t> vertices;  // the primitive's vertex of each
  bool textured = false;                // its faces spread a picture rather than read one colour
};

bool SameUv(const ModelPrimitive& p, std::uint32_t a, std::uint32_t b) {
  const float* x = &p.vertices[a * kFloatsPerVertex + 6];
  const float* y = &p.vertices[b * kFloatsPerVertex + 6];
  return std::abs(x[0] - y[0]) < kSameUv && std::abs(x[1] - y[1]) < kSameUv;
}

// Triangles by colour: those whose three corners sit on one place of the texture (a colour of a
// palette picture) grouped by that place, every other triangle by the way it faces.
std::vector<Group> ByColour(const ModelPrimitive& p) {
  std::map<long long, std::vector<std::uint32_t>> byKey;
  auto uv = [&](std::uint32_t v, int k) { return p.vertices[v * kFloatsPerVertex + 6 + static_cast<std::size_t>(k)]; };
  for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) {
    const std::uint32_t a = p.indices[t], b = p.indices[t + 1], c = p.indices[t + 2];
    // A textured triangle goes with those facing the same way: a roof's corners never take a
    // wall's place in the picture.
    long long key = -1 - FacingAxis(p, a, b, c);
    if (SameUv(p, a, b) && SameUv(p, a, c)) {
      key = static_cast<long long>(std::lround(uv(a, 0) * kUvCells)) * 1000003LL +
            static_cast<long long>(std::lround(uv(a, 1) * kUvCells)) + (1LL << 40);
    }
    auto& g = byKey[key];
    g.insert(g.end(), {a, b, c});
  }
  std::vector<Group> groups;
  for (const auto& [key, indices] : byKey) {
    Group& g = groups.emplace_back();
    g.textured = key < 0 && !p.farMerge;
    std::map<std::uint32_t, std::uint32_t> local;
    for (std::uint32_t v : indices) {
      auto [it, added] = local.emplace(v, static_cast<std::uint32_t>(g.vertices.size()));
      if (added) {
        g.vertices.push_back(v);
        g.positions.insert(g.positions.end(), p.vertices.begin() + static_cast<std::ptrdiff_t>(v * kFloatsPerVertex),
                           p.vertices.begin() + static_cast<std::ptrdiff_t>(v * kFloatsPerVertex + 3));
      }
      g.indices.push_back(it->second);
    }
  }
  return groups;
}
}  // namespace

bool OneColourPerFace(const ModelPrimitive& p) {
  for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3)
    if (!SameUv(p, p.indices[t], p.indices[t + 1]) || !SameUv(p, p.indices[t], p.indices[t + 2])) return false;
  return !p.indices.empty();
}

std::vector<LodLevel> BuildLods(const ModelPrimitive& p) {
  std::vector<LodLevel> levels;
  const std::size_t vertexCount = p.vertices.size() / kFloatsPerVertex;
  if (p.indices.size() / 3 < kMinTriangles || vertexCount == 0) return levels;
  const auto groups = ByColour(p);
  std::size_t previous = p.indices.size();
  for (int level = 1; level <= kLevels; ++level) {
    const float keep = 1.0f / static_cast<float>(1 << level);  // of the full mesh's triangles
    LodLevel out;
    float worst = 0;
    // Each colour on its own: clustering vertices on a grid merges small closed parts that edge
    // collapses cannot, and inside one colour a merged corner keeps the colour it had. A picture
    // spread over a face would slide under clustering (a flat wall shows no error in its shape
    // while its texture smears), so textured faces only lose edges whose collapse keeps every
    // corner at its own place in the picture, their group's borders held where they are; unless
    // the material says its picture has nothing to keep in place (foliage).
    for (const Group& g : groups) {
      const std::size_t target = static_cast<std::size_t>(static_cast<float>(g.indices.size()) * keep) / 3 * 3;
      std::vector<std::uint32_t> part(g.indices.size());
      float error = 0;
      const std::size_t n =
          g.textured ? meshopt_simplify(part.data(), g.indices.data(), g.indices.size(), g.positions.data(),
                                        g.positions.size() / 3, 3 * sizeof(float), target, 1.0f,
                                        meshopt_SimplifyLockBorder, &error)
                     : meshopt_simplifySloppy(part.data(), g.indices.data(), g.indices.size(), g.positions.data(),
                                              g.positions.size() / 3, 3 * sizeof(float), target, 1.0f, &error);
      for (std::size_t i = 0; i < n; ++i) out.indices.push_back(g.vertices[part[i]]);
      worst = std::max(worst, error * meshopt_simplifyScale(g.positions.data(), g.positions.size() / 3,
                                                             3 * sizeof(float)));
    }
    if (out.indices.size() > previous * kKeepBelow) continue;  // try a coarser grid
    out.error = worst;
    previous = out.indices.size();
    const bool last = previous / 3 < kMinTriangles;
    levels.push_back(std::move(out));
    if (last) break;
  }
  return levels;
}

}  // namespace truck::render
