#pragma once
// Shapes added to a node of a generated model: bevelled boxes, shapes turned on a lathe, side
// profiles extruded across, limbs between two points. A shaper keeps a transform stack, so parts
// are placed the way they are described (move, turn, then the shape at its own origin).
#include <algorithm>
#include <utility>
#include <vector>

#include "Gltf.h"

namespace worldgen::gltf {

struct P2 {
  double a, b;  // lathe: radius, height; extrusion: z, y
};

class Shaper {
 public:
  Shaper(Model& model, int node, int material) : model_(model), node_(node), material_(material) {}
  // Segments round a shape at the model's detail.
  int Seg(int segments) const { return model_.lowDetail ? std::max(6, segments / 2) : segments; }
  Shaper& Mat(int material) {
    material_ = material;
    return *this;
  }
  Shaper& Node(int node) {
    node_ = node;
    return *this;
  }
  // Texture coordinates per metre of surface (tiling pictures), 1 by default.
  Shaper& UvScale(double u, double v) {
    us_ = u;
    vs_ = v;
    return *this;
  }
  void Push();
  void Pop();
  Shaper& Move(V3 d);
  Shaper& Turn(V3 euler);  // degrees, the scenes' order
  Shaper& Size(V3 s);

  // A box centred on `c` with its edges rounded by `bevel` metres in `steps` facets.
  void Box(V3 c, V3 size, double bevel = 0, int steps = 1);
  // A surface of revolution about the local y axis: the profile runs from bottom to top as
  // (radius, height); a point given twice makes a crease. `arc` < 360 leaves it open.
  void Lathe(const std::vector<P2>& profile, int segments, double arc = 360);
  // A convex side profile (z, y) extruded from x0 to x1, its long edges rounded by `bevel`.
  void Extrude(const std::vector<P2>& profile, double x0, double x1, double bevel = 0);
  // A tapered rod with rounded ends from a to b.
  void Limb(V3 a, V3 b, double ra, double rb, int segments = 8);
  void Ellipsoid(V3 c, V3 radii, int segments = 12, int rings = 8);
  // A cylinder standing on `base` along the local y axis.
  void Cylinder(V3 base, double radius, double height, int segments = 12);
  // A flat quad facing the local normal (for signs and lenses): corner, two edges.
  void Quad(V3 corner, V3 edgeU, V3 edgeV);

 private:
  struct Affine {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  };
  V3 Point(V3 p) const;
  V3 Normal(V3 n) const;
  Primitive& Prim() { return model_.node(node_).prims[material_]; }
  std::uint32_t Vertex(V3 p, V3 n, double u, double v) { return Prim().Vertex(Point(p), Normal(n), u * us_, v * vs_); }
  void Apply(const Affine& b);

  Model& model_;
  int node_, material_;
  double us_ = 1, vs_ = 1;
  Affine top_;
  std::vector<Affine> stack_;
};

}  // namespace worldgen::gltf
