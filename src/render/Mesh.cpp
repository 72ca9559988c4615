/*
 * Each builder fills a fresh MeshData with vertices and the triangle indices into them, and
 * MakeShape picks a builder by enum value. Flat faces go through Quad and Triangle, which append
 * to the mesh they are given and share no vertices between faces, so edges stay hard. The
 * cylinder's wall, the sphere and the height field set a normal per vertex instead, which makes
 * them shade as curved surfaces.
 */
#include "render/Mesh.h"

// Every triangle winds counter-clockwise seen from outside (right-handed reading of the
// coordinates); the renderer culls by that.

#include <cmath>

#include "render/HeightFieldLevels.h"

namespace truck::render {
namespace {
constexpr float kPi = 3.14159265358979f;

// The corners must run counter-clockwise round the face, because triangles a-b-c and a-c-d keep
// the order given. `base` is read before the pushes, so the indices fit whatever the mesh already
// holds: a second quad starts at 4 and adds 4, 5, 6, 4, 6, 7. The normal is taken as passed and
// has to agree with the winding.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a.x, a.y, a.z, n.x, n.y, n.z, 0, 0});
  m.vertices.push_back({b.x, b.y, b.z, n.x, n.y, n.z, 1, 0});
  m.vertices.push_back({c.x, c.y, c.z, n.x, n.y, n.z, 1, 1});
  m.vertices.push_back({d.x, d.y, d.z, n.x, n.y, n.z, 0, 1});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a.x, a.y, a.z, n.x, n.y, n.z, 0, 0});
  m.vertices.push_back({b.x, b.y, b.z, n.x, n.y, n.z, 1, 0});
  m.vertices.push_back({c.x, c.y, c.z, n.x, n.y, n.z, 0, 1});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}
}  // namespace

MeshData MakeBox() {
  MeshData m;
  const float h = 0.5f;
  Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData MakeCylinder(int segments) {
  MeshData m;
  // Fewer than three sides would enclose no volume.
  if (segments < 3) segments = 3;
  const float r = 0.5f, h = 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    const Vec3 p0{r * std::cos(a0), 0, r * std::sin(a0)}, p1{r * std::cos(a1), 0, r * std::sin(a1)};
    // Neighbouring segments repeat their shared corners, so the texture seam can have u = 1 on one
    // side and u = 0 on the other. With the caps that makes 10 vertices a segment, 120 for the
    // default 12.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n0 = p0.Normalized(), n1 = p1.Normalized();
    const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    m.vertices.push_back({p0.x, -h, p0.z, n0.x, 0, n0.z, u0, 0});
    m.vertices.push_back({p1.x, -h, p1.z, n1.x, 0, n1.z, u1, 0});
    m.vertices.push_back({p1.x, h, p1.z, n1.x, 0, n1.z, u1, 1});
    m.vertices.push_back({p0.x, h, p0.z, n0.x, 0, n0.z, u0, 1});
    // The angle grows from +X towards +Z, so the four corners run clockwise seen from outside; the
    // indices reverse them.
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    Triangle(m, {0, h, 0}, {p1.x, h, p1.z}, {p0.x, h, p0.z}, {0, 1, 0});
    Triangle(m, {0, -h, 0}, {p0.x, -h, p0.z}, {p1.x, -h, p1.z}, {0, -1, 0});
  }
  return m;
}

MeshData MakeSphere(int rings, int segments) {
  MeshData m;
  if (rings < 2) rings = 2;
  if (segments < 3) segments = 3;
  // Both loops run one step past the cell count: the last row is the lower pole, and the last
  // column repeats the first with u = 1 instead of 0. The default 7 x 12 gives 8 x 13 = 104
  // vertices.
  for (int ring = 0; ring <= rings; ++ring) {
    const float theta = kPi * ring / rings;
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * kPi * s / segments;
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      m.vertices.push_back({n.x * 0.5f, n.y * 0.5f, n.z * 0.5f, n.x, n.y, n.z,
                            static_cast<float>(s) / segments, 1.0f - static_cast<float>(ring) / rings});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int ring = 0; ring < rings; ++ring)
    for (int s = 0; s < segments; ++s) {
      // `a` is the cell's corner nearer the top pole and `b` the one below it, a full row of
      // segments + 1 vertices later.
      const std::uint32_t a = ring * stride + s, b = a + stride;
      // At the poles one triangle of each cell has two corners on the pole: no area, skipped.
      if (ring > 0) m.indices.insert(m.indices.end(), {a, a + 1, b});
      if (ring + 1 < rings) m.indices.insert(m.indices.end(), {a + 1, b + 1, b});
    }
  return m;
}

MeshData MakePlane() {
  MeshData m;
  Quad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

MeshData MakeRamp() {
  MeshData m;
  const float h = 0.5f;
  // The surface climbs along (0, 1, 1), so its outward normal is the perpendicular (0, 1, -1),
  // about (0, 0.71, -0.71) at unit length.
  const Vec3 slope = Vec3{0, 1, -1}.Normalized();
  // Low edge at -Z on the ground, high edge at +Z at the top.
  Quad(m, {-h, h, h}, {h, h, h}, {h, -h, -h}, {-h, -h, -h}, slope);
  Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  Triangle(m, {h, -h, h}, {h, -h, -h}, {h, h, h}, {1, 0, 0});
  Triangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-1, 0, 0});
  return m;
}

MeshData MakeHeightField(const std::vector<float>& heights, int columns, int rows) {
  if (!IsHeightGrid(heights, columns, rows)) return MakePlane();
  MeshData m;
  auto at = [&](int x, int z) { return heights[static_cast<std::size_t>(z) * columns + x]; };
  // Needs at least two samples each way, or these divide by zero. Three columns give dx = 0.5.
  const float dx = 1.0f / (columns - 1), dz = 1.0f / (rows - 1);
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) {
      // Central differences give smooth shading across cells.
      const float hl = at(x > 0 ? x - 1 : x, z), hr = at(x < columns - 1 ? x + 1 : x, z);
      const float hd = at(x, z > 0 ? z - 1 : z), hu = at(x, z < rows - 1 ? z + 1 : z);
      // An edge sample has a neighbour on one side, so its difference spans one cell, not two.
      // Heights 0, 1, 4 with dx = 0.5 give slopes of 2 at the left edge and 4 in the middle.
      const float sx = (x > 0 && x < columns - 1) ? 2 * dx : dx;
      const float sz = (z > 0 && z < rows - 1) ? 2 * dz : dz;
      const Vec3 n = Vec3{-(hr - hl) / sx, 1, -(hu - hd) / sz}.Normalized();
      m.vertices.push_back({-0.5f + x * dx, at(x, z), -0.5f + z * dz, n.x, n.y, n.z, x * dx, z * dz});
    }
  // Vertices were pushed row by row, so sample (x, z) sits at z * columns + x, and the indices
  // have to follow that layout.
  m.indices = HeightFieldIndices(columns, rows, 0);
  return m;
}

MeshData MakeShape(Shape shape) {
  switch (shape) {
    case Shape::Box: return MakeBox();
    case Shape::Cylinder: return MakeCylinder();
    case Shape::Sphere: return MakeSphere();
    case Shape::Plane: return MakePlane();
    case Shape::Ramp: return MakeRamp();
    // No heights reach this function, so a flat patch stands in; real terrain comes from
    // MakeHeightField.
    case Shape::HeightField: return MakePlane();
    case Shape::Mesh: return MakeBox();  // a model's primitive comes with its own vertices
  }
  // Reached just for a value outside the enum.
  return MakeBox();
}

}  // namespace truck::render
