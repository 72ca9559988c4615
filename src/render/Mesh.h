#pragma once
// Primitive meshes on the CPU: unit-sized shapes that a renderer's sizes scale (box 1x1x1,
// sphere and cylinder of diameter 1 and height 1, plane 1x1 facing up, ramp rising along +Z,
// height-field patch over a 1x1 square). All are centred on the origin except the plane (y = 0)
// and the height field (heights as given).
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace truck::render {

struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
};

enum class Shape { Box, Cylinder, Sphere, Plane, Ramp, HeightField, Mesh };  // Mesh: a model's primitive

MeshData MakeBox();
MeshData MakeCylinder(int segments = 12);
MeshData MakeSphere(int rings = 7, int segments = 12);
MeshData MakePlane();
MeshData MakeRamp();
// `heights` holds columns x rows samples, row-major along +Z; fewer than 2x2 gives a flat plane.
MeshData MakeHeightField(const std::vector<float>& heights, int columns, int rows);
MeshData MakeShape(Shape shape);

}  // namespace truck::render
