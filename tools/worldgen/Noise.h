#pragma once
// Hash-based value noise and colour helpers for generated pictures: the same pixels on every
// machine (no library random numbers).
#include <cstdint>

namespace worldgen {

inline std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
inline double Rand(int x, int y, std::uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / double(0xffffff); }
// Smooth noise with period `cell` pixels that tiles over `size`.
inline double Smooth(int x, int y, int cell, int size, std::uint32_t seed) {
  const int n = size / cell;
  const double fx = double(x) / cell, fy = double(y) / cell;
  const int x0 = int(fx), y0 = int(fy);
  const double tx = fx - x0, ty = fy - y0;
  auto at = [&](int i, int j) { return Rand(((i % n) + n) % n, ((j % n) + n) % n, seed); };
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

struct Rgb {
  double r, g, b;
};
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Shade(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

}  // namespace worldgen
