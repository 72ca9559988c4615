// The coarse meshes of a height field: watertight, wound as the full mesh, meeting any neighbour
// along the full border, and honest about how far they stray from the samples.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "render/HeightFieldLevels.h"
#include "render/Mesh.h"

namespace truck::render {
namespace {

constexpr int kSamples = 41;  // a shipped patch's side: 40 cells, every level fits

std::vector<float> Flat(float h = 0) { return std::vector<float>(kSamples * kSamples, h); }

TEST(HeightFieldLevels, LevelsNeedWholeCellsAndTwoASide) {
  const struct { int columns, rows, levels; } cases[] = {
      {41, 41, 4}, {9, 9, 3}, {17, 9, 3}, {10, 10, 1}, {5, 41, 2}, {2, 2, 1}, {3, 3, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(HeightFieldLevelCount(c.columns, c.rows), c.levels) << c.columns << "x" << c.rows;
}

// Every level covers the square once with the full mesh's winding, and its only open edges are
// the unit segments between neighbouring border samples: no hole inside, and a neighbour at any
// level meets it along the same edge.
TEST(HeightFieldLevels, EveryLevelIsWatertightAndKeepsTheWholeBorder) {
  const int columns = kSamples, rows = 17;
  for (int level = 0; level < HeightFieldLevelCount(columns, rows); ++level) {
    const std::vector<std::uint32_t> idx = HeightFieldIndices(columns, rows, level);
    ASSERT_EQ(idx.size() % 3, 0u);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;  // directed edge -> uses
    long long twiceArea = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const int x[3] = {int(idx[t] % columns), int(idx[t + 1] % columns), int(idx[t + 2] % columns)};
      const int z[3] = {int(idx[t] / columns), int(idx[t + 1] / columns), int(idx[t + 2] / columns)};
      const long long a = (x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0]);
      EXPECT_LT(a, 0) << "level " << level << " triangle " << t / 3 << " is degenerate or turned round";
      twiceArea += a;
      for (int k = 0; k < 3; ++k) ++edges[{idx[t + k], idx[t + (k + 1) % 3]}];
    }
    EXPECT_EQ(twiceArea, -2LL * (columns - 1) * (rows - 1)) << "level " << level;
    int open = 0;
    for (const auto& [e, uses] : edges) {
      EXPECT_EQ(uses, 1) << "level " << level << " has an edge twice";
      if (edges.count({e.second, e.first})) continue;
      ++open;
      const int ax = int(e.first % columns), az = int(e.first / columns);
      const int bx = int(e.second % columns), bz = int(e.second / columns);
      const bool onBorder = (ax == bx && (ax == 0 || ax == columns - 1)) || (az == bz && (az == 0 || az == rows - 1));
      EXPECT_TRUE(onBorder && std::abs(ax - bx) + std::abs(az - bz) == 1)
          << "level " << level << " open edge (" << ax << "," << az << ")-(" << bx << "," << bz << ")";
    }
    EXPECT_EQ(open, 2 * (columns - 1) + 2 * (rows - 1)) << "level " << level;
  }
}

TEST(HeightFieldLevels, FullDetailIsTheMeshAsBefore) {
  std::vector<float> h = Flat();
  h[5 * kSamples + 7] = 3;
  const MeshData m = MakeHeightField(h, kSamples, kSamples);
  ASSERT_EQ(m.vertices.size(), static_cast<std::size_t>(kSamples * kSamples));
  EXPECT_FLOAT_EQ(m.vertices[5 * kSamples + 7].py, 3);
  EXPECT_EQ(m.indices, HeightFieldIndices(kSamples, kSamples, 0));
  EXPECT_EQ(m.indices.size(), static_cast<std::size_t>(40 * 40 * 6));
  for (float e : HeightFieldErrors(h, kSamples, kSamples, m.indices)) EXPECT_EQ(e, 0);
}

// A bump on a sample that a level leaves out counts in its own block only; a tilted plane costs
// nothing. Blocks' height ranges take the samples on their borders.
TEST(HeightFieldLevels, ErrorsAreToldWhereTheyLie) {
  std::vector<float> h(kSamples * kSamples);
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x) h[z * kSamples + x] = 0.5f * x - 0.25f * z;
  for (int level = 1; level < kHeightFieldLevels; ++level)
    for (float e : HeightFieldErrors(h, kSamples, kSamples, HeightFieldIndices(kSamples, kSamples, level)))
      EXPECT_NEAR(e, 0, 1e-4f) << "a plane at level " << level;

  h = Flat();
  h[21 * kSamples + 19] = 2;  // dropped by every coarse level; block (2, 2)
  for (int level = 1; level < kHeightFieldLevels; ++level) {
    const std::vector<float> e = HeightFieldErrors(h, kSamples, kSamples, HeightFieldIndices(kSamples, kSamples, level));
    ASSERT_EQ(e.size(), 25u);
    for (int b = 0; b < 25; ++b) EXPECT_FLOAT_EQ(e[b], b == 2 * 5 + 2 ? 2.0f : 0.0f) << "level " << level << " block " << b;
  }
}

}  // namespace
}  // namespace truck::render
