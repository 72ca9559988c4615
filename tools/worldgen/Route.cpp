/*
 * Works on polylines in the ground plane: lengths, turn angles and headings come from x and z
 * alone. RoundTurns replaces sharp corners with points along an arc and returns an ordinary path,
 * which the other functions can measure, search for a heading, sample at even spacing or turn into
 * JSON. They share no state.
 */
#include "Route.h"

#include <algorithm>
#include <cmath>

namespace worldgen {
namespace {
constexpr double kPi = 3.14159265358979;
constexpr double kSharpTurn = 30;  // degrees: smaller changes of direction are not rounded
constexpr double kArcStep = 15;    // degrees between the points of an arc

double Len(V3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
V3 Unit(V3 v) {
  const double l = Len(v);
  return l > 0 ? V3{v.x / l, 0, v.z / l} : V3{};
}
}  // namespace

Path RoundTurns(const Path& c, double rightRadius, double leftRadius) {
  if (c.size() < 3) return c;
  Path out{c.front()};
  for (std::size_t i = 1; i + 1 < c.size(); ++i) {
    const V3 a = c[i - 1], b = c[i], n = c[i + 1];
    const V3 d1 = Unit(b - a), d2 = Unit(n - b);
    const double cross = d1.x * d2.z - d1.z * d2.x;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const double dot = std::clamp(d1.x * d2.x + d1.z * d2.z, -1.0, 1.0);
    const double turn = std::acos(dot);  // radians
    if (turn * 180 / kPi < kSharpTurn) {
      out.push_back(b);
      continue;
    }
    // x east, z north: a negative cross product turns clockwise, to the right
    double r = cross < 0 ? rightRadius : leftRadius;
    const double t = std::tan(turn / 2);
    const double room = std::min(Len(b - a), Len(n - b)) * 0.5;
    // Each arc may use at most half of the shorter leg, so arcs at neighbouring corners cannot
    // overlap. For a 90 degree turn between legs of 10 and 40 m, room is 5 and t is 1, so the
    // radius is capped at 5 m.
    r = std::min(r, room / t);
    const double cut = r * t;  // distance from the corner to where the arc starts
    const V3 p0 = b - d1 * cut;
    // centre of the arc: to the side the path turns to
    const V3 side = cross < 0 ? V3{d1.z, 0, -d1.x} : V3{-d1.z, 0, d1.x};
    const V3 centre = p0 + side * r;
    // A 90 degree turn gives 6 steps, hence 7 points with both ends of the arc.
    const int steps = std::max(2, static_cast<int>(std::ceil(turn * 180 / kPi / kArcStep)));
    const double a0 = std::atan2(p0.z - centre.z, p0.x - centre.x);
    const double sweep = cross < 0 ? -turn : turn;
    for (int s = 0; s <= steps; ++s) {
      const double ang = a0 + sweep * s / steps;
      out.push_back({centre.x + r * std::cos(ang), b.y, centre.z + r * std::sin(ang)});
    }
  }
  out.push_back(c.back());
  return out;
}

double PathLength(const Path& p) {
  double l = 0;
  for (std::size_t i = 1; i < p.size(); ++i) l += Len(p[i] - p[i - 1]);
  return l;
}

double HeadingNear(const Path& p, double x, double z) {
  double best = 1e18, heading = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const V3 a = p[i - 1], b = p[i], d = b - a;
    const double l2 = d.x * d.x + d.z * d.z;
    // A repeated point has no direction and would divide by zero below.
    if (l2 <= 0) continue;
    const double t = std::clamp(((x - a.x) * d.x + (z - a.z) * d.z) / l2, 0.0, 1.0);
    const double px = a.x + d.x * t - x, pz = a.z + d.z * t - z;
    const double dist = px * px + pz * pz;
    if (dist < best) {
      best = dist;
      heading = std::atan2(d.x, d.z) * 180 / kPi;
    }
  }
  return heading;
}

std::vector<Station> Stations(const Path& p, double step, double skipStart) {
  std::vector<Station> out;
  double next = skipStart, walked = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const V3 a = p[i - 1], b = p[i];
    const double l = Len(b - a);
    // The distance left over carries into the next segment, so spacing ignores corners: with
    // skipStart 5, step 10 and segments of 12 and 20 m, stations fall at 5, 15 and 25 m. The step
    // must be positive or this loop never ends.
    while (l > 0 && next <= walked + l) {
      const double t = (next - walked) / l;
      out.push_back({a + (b - a) * t, std::atan2(b.x - a.x, b.z - a.z) * 180 / kPi});
      next += step;
    }
    walked += l;
  }
  return out;
}

J PathJson(const Path& p) {
  J a = J::array();
  for (const auto& v : p) a.push_back(Arr(v));
  return a;
}

}  // namespace worldgen
