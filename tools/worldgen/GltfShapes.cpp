/*
 * Turns simple solids into indexed triangles. Each shape method computes points, normals and
 * texture coordinates in local space, sends them through Vertex, which applies the current
 * transform, and joins the returned indices with Triangle. Box, Extrude and Quad lay out their own
 * vertices, while Limb, Ellipsoid and Cylinder only place a profile and hand it to Lathe. Move,
 * Turn and Size change the current transform for whatever is drawn afterwards, so the calls that
 * place a part come before its shape, between a Push and its matching Pop.
 */
#include "GltfShapes.h"

#include <algorithm>
#include <cmath>

namespace worldgen::gltf {
namespace {

constexpr double kPi = 3.14159265358979;

double Len(V3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// A zero vector comes back unchanged, which avoids a division by zero.
V3 Unit(V3 v) {
  const double l = Len(v);
  return l > 0 ? v * (1 / l) : v;
}
double Get(V3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
void Set(V3& v, int i, double k) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = k; }

}  // namespace

// Only the transform is saved: the node, material and texture scale set in between stay in force
// after Pop.
void Shaper::Push() { stack_.push_back(top_); }
// Needs an earlier Push still open, since reading the back of an empty stack is undefined.
void Shaper::Pop() {
  top_ = stack_.back();
  stack_.pop_back();
}

// Multiplies on the right, so the newest step acts first on a point: Move then Size scales about
// the moved origin, while Size then Move scales the offset too.
void Shaper::Apply(const Affine& b) {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      // The implied bottom row of b is 0 0 0 1, so the old translation enters the last column
      // only.
      double s = j == 3 ? top_.m[i][3] : 0;
      for (int k = 0; k < 3; ++k) s += top_.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  top_ = r;
}

Shaper& Shaper::Move(V3 d) {
  Affine t;
  t.m[0][3] = d.x;
  t.m[1][3] = d.y;
  t.m[2][3] = d.z;
  Apply(t);
  return *this;
}

Shaper& Shaper::Turn(V3 e) {
  const auto q = Quaternion(e);
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  Affine r;
  const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                          {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                          {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j];
  Apply(r);
  return *this;
}

Shaper& Shaper::Size(V3 s) {
  Affine t;
  t.m[0][0] = s.x;
  t.m[1][1] = s.y;
  t.m[2][2] = s.z;
  Apply(t);
  return *this;
}

V3 Shaper::Point(V3 p) const {
  const auto& m = top_.m;
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Stretching by (2, 1, 1) gives cofactors 1, 2, 2 on the diagonal, so the direction (1, 1, 0)
// becomes (1, 2, 0) before Unit and stays square to the stretched surface. There is no division by
// the determinant, so a shape flattened along one axis still gets a normal.
V3 Shaper::Normal(V3 n) const {
  // The inverse transpose of the linear part, up to scale: its cofactor matrix.
  const auto& m = top_.m;
  double c[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Taking the indices in cyclic order builds the alternating cofactor signs in.
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      c[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
    }
  return Unit({c[0][0] * n.x + c[0][1] * n.y + c[0][2] * n.z, c[1][0] * n.x + c[1][1] * n.y + c[1][2] * n.z,
               c[2][0] * n.x + c[2][1] * n.y + c[2][2] * n.z});
}

void Shaper::Box(V3 c, V3 size, double bevel, int steps) {
  const V3 h = size * 0.5;
  // Bevels under 3 cm do not show at a viewing distance; they would only cost triangles.
  const double r = bevel < 0.03 || model_.lowDetail ? 0 : std::min({bevel, h.x * 0.95, h.y * 0.95, h.z * 0.95});
  // Grid coordinates along one axis of half-length `half`: the corner arcs and the flat middle.
  auto grid = [&](double half) {
    std::vector<double> g;
    if (r <= 0) return std::vector<double>{-half, half};
    // With half 1, r 0.1 and one step the grid is -1, -0.9, 0.9, 1. A bevelled box needs steps of
    // at least 1, because the angle is divided by it.
    for (int k = steps; k >= 0; --k) g.push_back(-((half - r) + r * std::sin(k * kPi / 2 / steps)));
    for (int k = 0; k <= steps; ++k) g.push_back((half - r) + r * std::sin(k * kPi / 2 / steps));
    return g;
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const auto gu = grid(Get(h, ua)), gv = grid(Get(h, va));
      // Faces do not share vertices, so an unbevelled box keeps hard edges.
      std::vector<std::uint32_t> ids;
      for (double v : gv)
        for (double u : gu) {
          V3 q;
          Set(q, axis, sign * Get(h, axis));
          Set(q, ua, u);
          Set(q, va, v);
          V3 inner = q, n{};
          // The nearest point of the box shrunk by r. Pushing out from it by r rounds edges and
          // corners: with half sizes 1 and r 0.1, (1, 1, 0) has inner point (0.9, 0.9, 0) and
          // lands near (0.971, 0.971, 0). The neighbouring face reaches the same point and normal,
          // so the bevel closes without a gap.
          for (int i = 0; i < 3; ++i) Set(inner, i, std::clamp(Get(q, i), -(Get(h, i) - r), Get(h, i) - r));
          V3 d = q - inner;
          if (r > 0 && Len(d) > 1e-9) {
            n = Unit(d);
            q = inner + n * r;
          } else {
            Set(n, axis, sign);
          }
          // Texture metres on the face, so tiling pictures keep their scale on any box: on the
          // sides u runs to the right as seen from outside and v down from the top edge.
          double tu, tv;
          if (axis == 1) {
            tu = q.x + h.x;
            tv = sign * q.z + h.z;
          } else if (axis == 0) {
            tu = sign * q.z + h.z;
            tv = h.y - q.y;
          } else {
            tu = -sign * q.x + h.x;
            tv = h.y - q.y;
          }
          ids.push_back(Vertex(c + q, n, tu, tv));
        }
      const std::size_t nu = gu.size();
      for (std::size_t j = 0; j + 1 < gv.size(); ++j)
        for (std::size_t i = 0; i + 1 < nu; ++i) {
          const auto a = ids[j * nu + i], b = ids[j * nu + i + 1], cc = ids[(j + 1) * nu + i + 1], d = ids[(j + 1) * nu + i];
          Prim().Triangle(a, b, cc);
          Prim().Triangle(a, cc, d);
        }
    }
}

// The profile must not be empty, as its widest point is read without a check.
void Shaper::Lathe(const std::vector<P2>& p, int segmentsWanted, double arc) {
  const int segments = Seg(segmentsWanted);
  const std::size_t n = p.size();
  // Normals in the profile plane (radius, height) per point, from the segments either side.
  std::vector<P2> nrm(n);
  auto segNormal = [&](std::size_t i) -> P2 {
    const double dr = p[i + 1].a - p[i].a, dy = p[i + 1].b - p[i].b, l = std::hypot(dr, dy);
    // A rising side gives (1, 0), pointing away from the axis; a profile running downwards would
    // turn it inwards. A doubled point makes a zero segment that adds nothing, so each copy keeps
    // the normal of its own side and the crease stays sharp.
    return l > 1e-9 ? P2{dy / l, -dr / l} : P2{0, 0};
  };
  for (std::size_t i = 0; i < n; ++i) {
    P2 s{0, 0};
    if (i > 0) {
      const P2 a = segNormal(i - 1);
      s = {s.a + a.a, s.b + a.b};
    }
    if (i + 1 < n) {
      const P2 b = segNormal(i);
      s = {s.a + b.a, s.b + b.b};
    }
    // The sum is left unnormalised because Normal brings it to unit length.
    nrm[i] = s;
  }
  std::vector<double> along(n, 0);
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + std::hypot(p[i].a - p[i - 1].a, p[i].b - p[i - 1].b);
  const double full = arc * kPi / 180;
  const double circumference = 2 * kPi * std::max(0.05, std::max_element(p.begin(), p.end(), [](P2 a, P2 b) { return a.a < b.a; })->a);
  std::vector<std::vector<std::uint32_t>> ring(n);
  for (std::size_t i = 0; i < n; ++i)
    for (int s = 0; s <= segments; ++s) {
      const double t = full * s / segments, cs = std::cos(t), sn = std::sin(t);
      ring[i].push_back(Vertex({p[i].a * sn, p[i].b, p[i].a * cs}, {nrm[i].a * sn, nrm[i].b, nrm[i].a * cs},
                               circumference * s / segments, along[i]));
    }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (std::hypot(p[i + 1].a - p[i].a, p[i + 1].b - p[i].b) < 1e-9) continue;
    for (int s = 0; s < segments; ++s) {
      const auto a = ring[i][s], b = ring[i][s + 1], c = ring[i + 1][s + 1], d = ring[i + 1][s];
      // On the axis a ring shrinks to a point, so the triangle with two corners there would have
      // no area and is left out.
      if (p[i].a > 1e-9) Prim().Triangle(a, b, c);
      if (p[i + 1].a > 1e-9) Prim().Triangle(a, c, d);
    }
  }
}

void Shaper::Extrude(const std::vector<P2>& p, double x0, double x1, double bevel) {
  const std::size_t n = p.size();
  double cz = 0, cy = 0;
  for (const auto& q : p) {
    cz += q.a / n;
    cy += q.b / n;
  }
  // The profile shrunk towards its centre by `bevel` for the rounded end rings.
  auto inset = [&](const P2& q) {
    const double dz = q.a - cz, dy = q.b - cy, l = std::hypot(dz, dy);
    // Moves the point along the line to the centre, not square to the edges; one nearer than
    // `bevel` lands on the centre itself.
    const double k = l > bevel ? (l - bevel) / l : 0;
    return P2{cz + dz * k, cy + dy * k};
  };
  // The width test keeps the two inner rings in order along x.
  const bool round = bevel > 0 && !model_.lowDetail && x1 - x0 > 2 * bevel;
  struct Ring {
    double x;
    bool in;
    double nx;
  };
  std::vector<Ring> rings = round ? std::vector<Ring>{{x0, true, -1}, {x0 + bevel, false, 0}, {x1 - bevel, false, 0}, {x1, true, 1}}
                                  : std::vector<Ring>{{x0, false, 0}, {x1, false, 0}};
  for (std::size_t e = 0; e < n; ++e) {
    const P2 a = p[e], b = p[(e + 1) % n];
    const double dz = b.a - a.a, dy = b.b - a.b, l = std::hypot(dz, dy);
    if (l < 1e-9) continue;
    // Outward normal of this edge in the (z, y) plane, whichever way the profile runs.
    P2 en{dy / l, -dz / l};
    const P2 mid{(a.a + b.a) / 2 - cz, (a.b + b.b) / 2 - cy};
    // The centre must lie on the inner side of the edge for this test, which a convex profile
    // ensures.
    if (en.a * mid.a + en.b * mid.b < 0) en = {-en.a, -en.b};
    std::vector<std::uint32_t> ia, ib;
    for (const auto& r : rings) {
      const P2 pa = r.in ? inset(a) : a, pb = r.in ? inset(b) : b;
      // An end ring's -1 or 1 beside the unit edge normal tilts the shading 45 degrees towards the
      // cap. Vertices are made per edge, so the profile's own corners stay hard.
      const V3 nn{r.nx, en.b, en.a};
      ia.push_back(Vertex({r.x, pa.b, pa.a}, nn, r.x, 0));
      ib.push_back(Vertex({r.x, pb.b, pb.a}, nn, r.x, l));
    }
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
      Prim().Triangle(ia[k], ib[k], ib[k + 1]);
      Prim().Triangle(ia[k], ib[k + 1], ia[k + 1]);
    }
  }
  for (int side = 0; side < 2; ++side) {
    const Ring& r = side == 0 ? rings.front() : rings.back();
    std::vector<std::uint32_t> ids;
    for (const auto& q : p) {
      const P2 s = r.in ? inset(q) : q;
      ids.push_back(Vertex({r.x, s.b, s.a}, {side == 0 ? -1.0 : 1.0, 0, 0}, s.a, s.b));
    }
    // A fan from the first point, which covers the cap properly only for a convex profile.
    for (std::size_t i = 1; i + 1 < n; ++i) Prim().Triangle(ids[0], ids[i], ids[i + 1]);
  }
}

void Shaper::Limb(V3 a, V3 b, double ra, double rb, int segments) {
  const V3 d = b - a;
  const double l = Len(d);
  if (l < 1e-9) return;
  const V3 u = Unit(d);
  // The turn that takes +y onto the limb's direction: pitch about x, then yaw about y.
  const double pitch = std::acos(std::clamp(u.y, -1.0, 1.0)) * 180 / kPi;
  const double yaw = std::atan2(u.x, u.z) * 180 / kPi;
  Push();
  Move(a).Turn({pitch, yaw, 0});
  const double k = 0.7071;
  // The caps reach past both ends, so the whole length is l + ra + rb; 0.7071 puts their middle
  // ring at 45 degrees.
  Lathe({{0, -ra}, {ra * k, -ra * k}, {ra, 0}, {rb, l}, {rb * k, l + rb * k}, {0, l + rb}}, segments);
  Pop();
}

void Shaper::Ellipsoid(V3 c, V3 radii, int segments, int rings) {
  std::vector<P2> prof;
  for (int i = 0; i <= rings; ++i) {
    const double t = -kPi / 2 + kPi * i / rings;
    prof.push_back({std::cos(t), std::sin(t)});
  }
  // The cosine leaves a tiny radius at the poles; zero puts them exactly on the axis.
  prof.front().a = 0;
  prof.back().a = 0;
  Push();
  // The unit sphere is scaled first and then moved, so the radii do not affect the centre.
  Move(c).Size(radii);
  Lathe(prof, segments);
  Pop();
}

void Shaper::Cylinder(V3 base, double radius, double height, int segments) {
  Push();
  Move(base);
  // The doubled rim points separate the flat shading of the discs from the round side.
  Lathe({{0, 0}, {radius, 0}, {radius, 0}, {radius, height}, {radius, height}, {0, height}}, segments);
  Pop();
}

void Shaper::Quad(V3 o, V3 eu, V3 ev) {
  // The cross product eu x ev: edges along +x and +y face +z, and swapping them turns the quad
  // round.
  const V3 n{eu.y * ev.z - eu.z * ev.y, eu.z * ev.x - eu.x * ev.z, eu.x * ev.y - eu.y * ev.x};
  const auto a = Vertex(o, n, 0, 0), b = Vertex(o + eu, n, 1, 0), c = Vertex(o + eu + ev, n, 1, 1), d = Vertex(o + ev, n, 0, 1);
  Prim().Triangle(a, b, c);
  Prim().Triangle(a, c, d);
}

}  // namespace worldgen::gltf
