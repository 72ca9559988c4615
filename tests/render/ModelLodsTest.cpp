// Coarser levels of a model's mesh: fewer triangles level by level, over the mesh's own vertices,
// with a growing error, and never a colour smeared from one palette place to another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/Mesh.h"
#include "render/ModelLods.h"

namespace truck::render {
namespace {

ModelPrimitive FromMesh(const MeshData& m, float u, float v) {
  ModelPrimitive p;
  for (const Vertex& x : m.vertices) p.vertices.insert(p.vertices.end(), {x.px, x.py, x.pz, x.nx, x.ny, x.nz, u, v});
  p.indices = m.indices;
  return p;
}

void Append(ModelPrimitive& to, const ModelPrimitive& from, float dx) {
  const auto base = static_cast<std::uint32_t>(to.vertices.size() / 8);
  for (std::size_t i = 0; i < from.vertices.size(); i += 8) {
    to.vertices.insert(to.vertices.end(), from.vertices.begin() + static_cast<std::ptrdiff_t>(i),
                       from.vertices.begin() + static_cast<std::ptrdiff_t>(i + 8));
    to.vertices[to.vertices.size() - 8] += dx;
  }
  for (std::uint32_t i : from.indices) to.indices.push_back(base + i);
}

TEST(ModelLods, LevelsHalveTheTrianglesOverTheSameVerticesWithAGrowingError) {
  const ModelPrimitive sphere = FromMesh(MakeSphere(24, 32), 0.5f, 0.5f);
  const auto levels = BuildLods(sphere);
  ASSERT_GE(levels.size(), 2u);
  std::size_t before = sphere.indices.size();
  float error = 0;
  for (const LodLevel& l : levels) {
    ASSERT_EQ(l.indices.size() % 3, 0u);
    EXPECT_LE(l.indices.size(), before * 3 / 4);
    EXPECT_GT(l.indices.size(), 0u);
    EXPECT_GE(l.error, error);
    EXPECT_LT(l.error, 0.5f) << "a unit sphere's level strays less than its radius";
    for (std::uint32_t i : l.indices) ASSERT_LT(i, sphere.vertices.size() / 8);
    before = l.indices.size();
    error = l.error;
  }
}

TEST(ModelLods, APalettePlaceStaysOnItsTrianglesAndSmallMeshesKeepNoLevels) {
  // Two spheres side by side painted from two places of a palette picture.
  ModelPrimitive two = FromMesh(MakeSphere(16, 24), 0.25f, 0.25f);
  Append(two, FromMesh(MakeSphere(16, 24), 0.75f, 0.75f), 0.6f);
  const auto levels = BuildLods(two);
  ASSERT_FALSE(levels.empty());
  for (const LodLevel& l : levels)
    for (std::size_t t = 0; t < l.indices.size(); t += 3) {
      const float* a = &two.vertices[l.indices[t] * 8 + 6];
      for (int k = 1; k < 3; ++k) {
        const float* b = &two.vertices[l.indices[t + static_cast<std::size_t>(k)] * 8 + 6];
        ASSERT_EQ(std::memcmp(a, b, 2 * sizeof(float)), 0) << "a triangle mixes two colours";
      }
    }
  EXPECT_TRUE(BuildLods(FromMesh(MakeBox(), 0.5f, 0.5f)).empty());
}

// A flat part dropped by a coarse level counts as straying by its size, so it stays until it is
// that small on screen (the surface-plane measure alone says nought for anything flat): a long
// narrow strip, one colour, as a river's water is.
TEST(ModelLods, AFlatPartALevelDropsStraysByItsSize) {
  ModelPrimitive strip;
  constexpr int kLength = 60;  // 1 m cells, 1 m wide
  for (int z = 0; z <= 1; ++z)
    for (int x = 0; x <= kLength; ++x) strip.vertices.insert(strip.vertices.end(), {float(x), 0, float(z), 0, 1, 0, 0.5f, 0.5f});
  for (int x = 0; x < kLength; ++x) {
    const auto a = static_cast<std::uint32_t>(x), b = a + 1, c = a + kLength + 1, d = c + 1;
    strip.indices.insert(strip.indices.end(), {a, c, b, b, c, d});
  }
  const auto levels = BuildLods(strip);
  ASSERT_FALSE(levels.empty());
  for (const LodLevel& l : levels) {
    float area = 0;
    for (std::size_t t = 0; t + 2 < l.indices.size(); t += 3) {
      const float* a = &strip.vertices[l.indices[t] * 8];
      const float* b = &strip.vertices[l.indices[t + 1] * 8];
      const float* c = &strip.vertices[l.indices[t + 2] * 8];
      area += std::abs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])) / 2;
    }
    if (area < kLength * 0.1f) {
      EXPECT_GE(l.error, kLength * 0.5f) << "a level without the strip must not pass for exact";
    }
  }
}

// A picture spread over the faces keeps its corners in place unless its material lets them merge.
TEST(ModelLods, OnlyAPictureWithoutFeaturesMayHaveItsCornersMerged) {
  ModelPrimitive spread = FromMesh(MakeSphere(24, 32), 0, 0);
  for (std::size_t i = 0; i < spread.vertices.size(); i += 8) {  // u, v from the position
    spread.vertices[i + 6] = spread.vertices[i] + 0.5f;
    spread.vertices[i + 7] = spread.vertices[i + 1] + 0.5f;
  }
  ModelPrimitive foliage = spread;
  foliage.farMerge = true;
  const auto kept = BuildLods(spread), merged = BuildLods(foliage);
  ASSERT_FALSE(merged.empty());
  const std::size_t keptLast = kept.empty() ? spread.indices.size() : kept.back().indices.size();
  EXPECT_LT(merged.back().indices.size(), keptLast / 2) << "leaves should merge into few triangles far away";
}

}  // namespace
}  // namespace truck::render
