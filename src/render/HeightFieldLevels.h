#pragma once
// Coarser meshes of a height field for the distance: level L keeps every 2^L-th sample inside
// the patch and every sample along its border, so patches drawn at different levels still meet
// along the same edge and no crack opens between them. All levels share the full grid's
// vertices; only their triangles differ.
#include <cstdint>
#include <vector>

namespace truck::render {

constexpr int kHeightFieldLevels = 4;  // full detail, then every 2nd, 4th and 8th sample

// Whether `heights` holds a grid of columns x rows samples, at least 2 x 2.
bool IsHeightGrid(const std::vector<float>& heights, int columns, int rows);
// The levels a columns x rows grid has: a level's cells must tile the grid, at least two a side
// (so no cell touches two opposite borders).
int HeightFieldLevelCount(int columns, int rows);
// Triangles of `level` over the grid's vertices (row-major along +Z), wound as level 0's.
std::vector<std::uint32_t> HeightFieldIndices(int columns, int rows, int level);
// A level's error is told per block of kHeightFieldBlock x kHeightFieldBlock cells (the last
// ones along a side may be smaller), so a patch is judged by where its errors lie, not by its
// worst one at its nearest point. Blocks run along +X, their rows along +Z.
constexpr int kHeightFieldBlock = 8;
struct HeightFieldBlocks {
  int across = 0, down = 0;      // blocks along X and along Z
  std::vector<float> low, high;  // each block's height range
};
HeightFieldBlocks MeasureHeightFieldBlocks(const std::vector<float>& heights, int columns, int rows);
// The block a sample's column or row falls in.
int HeightFieldBlockOf(int sample, int samples);
// How far (in height units) the triangles stray from the samples they leave out, per block: the
// most any of its samples lies above or below the surface drawn over it.
std::vector<float> HeightFieldErrors(const std::vector<float>& heights, int columns, int rows,
                                     const std::vector<std::uint32_t>& indices);

}  // namespace truck::render
