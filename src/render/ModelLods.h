#pragma once
// Coarser versions of a model's mesh for drawing it far away: index lists over the same vertices,
// made once per primitive by simplifying it, so any model (generated or made in a modelling tool)
// gets them without an artist drawing them.
#include <cstdint>
#include <vector>

#include "runtime/ModelCache.h"

namespace truck::render {

struct LodLevel {
  std::vector<std::uint32_t> indices;  // triangles over the primitive's own vertices
  float error = 0;                     // m in the primitive's space: how far the surface may stray
};

// The primitive's coarser levels, each with at most about half the triangles of the one before,
// coarsest last; empty when the mesh is already too small to be worth it.
std::vector<LodLevel> BuildLods(const ModelPrimitive& p);

// Whether every triangle's three corners read one place of the picture: its colours can be read
// per vertex.
bool OneColourPerFace(const ModelPrimitive& p);

}  // namespace truck::render
