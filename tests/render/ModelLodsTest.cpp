// Coarser levels of a model's mesh: fewer triangles level by level, over the mesh's own vertices,
// with a growing error, and never a colour smeared from one palette place to another.
#include <gtest/gtest.h>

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
