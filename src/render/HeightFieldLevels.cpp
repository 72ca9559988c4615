#include "render/HeightFieldLevels.h"

#include <algorithm>
#include <cmath>

namespace truck::render {
namespace {

// One coarse cell of `step` samples a side at (x0, z0). A side on the patch's border keeps all
// its samples; the cell is then a fan from a corner that lies on no such side.
void AddCell(std::vector<std::uint32_t>& out, int columns, int rows, int x0, int z0, int step) {
  const int x1 = x0 + step, z1 = z0 + step;
  auto id = [&](int x, int z) { return static_cast<std::uint32_t>(z * columns + x); };
  // Sides in the order the ring runs (the winding of level 0's triangles): west up +Z, north
  // along +X, east down -Z, south back along -X.
  const bool fine[4] = {step > 1 && x0 == 0, step > 1 && z1 == rows - 1, step > 1 && x1 == columns - 1,
                        step > 1 && z0 == 0};
  if (!fine[0] && !fine[1] && !fine[2] && !fine[3]) {
    const std::uint32_t a = id(x0, z0), b = id(x1, z0), c = id(x0, z1), d = id(x1, z1);
    out.insert(out.end(), {a, c, b, b, c, d});
    return;
  }
  const int corner[4][2] = {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};  // side k runs from corner k
  std::vector<std::uint32_t> ring;
  int apex = 0;
  for (int k = 0; k < 4; ++k) {
    if (!fine[k] && !fine[(k + 3) % 4]) apex = static_cast<int>(ring.size());
    const int n = fine[k] ? step : 1;
    const int* from = corner[k];
    const int* to = corner[(k + 1) % 4];
    for (int i = 0; i < n; ++i)
      ring.push_back(id(from[0] + (to[0] - from[0]) * i / n, from[1] + (to[1] - from[1]) * i / n));
  }
  std::rotate(ring.begin(), ring.begin() + apex, ring.end());
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
}

}  // namespace

bool IsHeightGrid(const std::vector<float>& heights, int columns, int rows) {
  return columns >= 2 && rows >= 2 && heights.size() >= static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
}

int HeightFieldLevelCount(int columns, int rows) {
  int levels = 1;
  while (levels < kHeightFieldLevels) {
    const int step = 1 << levels;
    if ((columns - 1) % step || (rows - 1) % step || (columns - 1) / step < 2 || (rows - 1) / step < 2) break;
    ++levels;
  }
  return levels;
}

std::vector<std::uint32_t> HeightFieldIndices(int columns, int rows, int level) {
  const int step = 1 << std::clamp(level, 0, HeightFieldLevelCount(columns, rows) - 1);
  std::vector<std::uint32_t> out;
  for (int z = 0; z + 1 < rows; z += step)
    for (int x = 0; x + 1 < columns; x += step) AddCell(out, columns, rows, x, z, step);
  return out;
}

int HeightFieldBlockOf(int sample, int samples) {
  return std::min(sample, samples - 2) / kHeightFieldBlock;  // the far border sample closes the last block
}

HeightFieldBlocks MeasureHeightFieldBlocks(const std::vector<float>& heights, int columns, int rows) {
  HeightFieldBlocks b;
  if (!IsHeightGrid(heights, columns, rows)) return b;
  b.across = HeightFieldBlockOf(columns - 1, columns) + 1;
  b.down = HeightFieldBlockOf(rows - 1, rows) + 1;
  b.low.assign(static_cast<std::size_t>(b.across * b.down), heights[0]);
  b.high = b.low;
  // A block's range takes its border samples on every side, which it shares with its neighbours.
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) {
      const float h = heights[static_cast<std::size_t>(z) * columns + x];
      for (int bz = HeightFieldBlockOf(std::max(z - 1, 0), rows); bz <= HeightFieldBlockOf(z, rows); ++bz)
        for (int bx = HeightFieldBlockOf(std::max(x - 1, 0), columns); bx <= HeightFieldBlockOf(x, columns); ++bx) {
          const auto k = static_cast<std::size_t>(bz * b.across + bx);
          b.low[k] = std::min(b.low[k], h);
          b.high[k] = std::max(b.high[k], h);
        }
    }
  return b;
}

std::vector<float> HeightFieldErrors(const std::vector<float>& heights, int columns, int rows,
                                     const std::vector<std::uint32_t>& indices) {
  const int across = HeightFieldBlockOf(columns - 1, columns) + 1, down = HeightFieldBlockOf(rows - 1, rows) + 1;
  std::vector<float> worst(static_cast<std::size_t>(across * down), 0.0f);
  auto at = [&](int x, int z) { return heights[static_cast<std::size_t>(z) * columns + x]; };
  // Every sample under each triangle's footprint against the plane through its corners.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    int px[3], pz[3];
    float ph[3];
    for (int k = 0; k < 3; ++k) {
      px[k] = static_cast<int>(indices[t + k]) % columns;
      pz[k] = static_cast<int>(indices[t + k]) / columns;
      ph[k] = at(px[k], pz[k]);
    }
    const int area = (px[1] - px[0]) * (pz[2] - pz[0]) - (px[2] - px[0]) * (pz[1] - pz[0]);
    if (!area) continue;
    for (int z = std::min({pz[0], pz[1], pz[2]}); z <= std::max({pz[0], pz[1], pz[2]}); ++z)
      for (int x = std::min({px[0], px[1], px[2]}); x <= std::max({px[0], px[1], px[2]}); ++x) {
        // Barycentric weights times the doubled area, all of one sign inside.
        const int w1 = (x - px[0]) * (pz[2] - pz[0]) - (px[2] - px[0]) * (z - pz[0]);
        const int w2 = (px[1] - px[0]) * (z - pz[0]) - (x - px[0]) * (pz[1] - pz[0]);
        const int w0 = area - w1 - w2;
        const bool inside = area > 0 ? w0 >= 0 && w1 >= 0 && w2 >= 0 : w0 <= 0 && w1 <= 0 && w2 <= 0;
        if (!inside) continue;
        const float drawn = (ph[0] * w0 + ph[1] * w1 + ph[2] * w2) / static_cast<float>(area);
        float& block = worst[static_cast<std::size_t>(HeightFieldBlockOf(z, rows) * across + HeightFieldBlockOf(x, columns))];
        block = std::max(block, std::fabs(drawn - at(x, z)));
      }
  }
  return worst;
}

}  // namespace truck::render
