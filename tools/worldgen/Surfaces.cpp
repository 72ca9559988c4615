#include "Surfaces.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979;

// Fractal noise over three octaves that tiles over `size`.
double Fbm(int x, int y, int size, std::uint32_t seed) {
  return 0.5 * Smooth(x, y, size / 8, size, seed) + 0.3 * Smooth(x, y, size / 32, size, seed + 1) +
         0.2 * Smooth(x, y, size / 128 > 0 ? size / 128 : 1, size, seed + 2);
}

// A thin dark line where a band of noise crosses its middle: cracks in asphalt and concrete.
double Crack(int x, int y, int size, std::uint32_t seed) {
  const double n = Smooth(x, y, size / 4, size, seed) + 0.3 * Smooth(x, y, size / 32, size, seed + 1);
  return std::max(0.0, 1 - std::fabs(n - 0.65) * 110);
}

}  // namespace

Rgb WornAsphaltAt(int x, int y, int size) {
  const double n = 0.5 * Smooth(x, y, size / 16, size, 1) + 0.3 * Rand(x, y, 2) + 0.2 * Smooth(x, y, size / 4, size, 201);
  Rgb c = Mix({0.17, 0.17, 0.18}, {0.29, 0.29, 0.3}, n);
  if (Rand(x, y, 3) > 0.985) c = {0.45, 0.44, 0.42};
  // Repair patches (darker, sharper-edged), oil stains and cracks: worn, not new.
  const int px = x * 4 / size, py = y * 4 / size;
  if (Rand(px, py, 202) > 0.75) {
    const double fx = double(x * 4 % size) / size, fy = double(y * 4 % size) / size;
    if (fx > 0.2 && fx < 0.2 + 0.5 * Rand(px, py, 203) && fy > 0.3 && fy < 0.55) c = Shade(c, 0.72);
  }
  const double oil = Smooth(x, y, size / 8, size, 204);
  if (oil > 0.78) c = Shade(c, 1 - (oil - 0.78) * 2.5);
  return Mix(c, {0.1, 0.1, 0.1}, 0.4 * Crack(x, y, size, 205));
}

std::vector<unsigned char> PaintPixels(int w, int h, const std::function<Rgb(int, int)>& paint) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = paint(x, y);
      unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 1.0) * 255 + 0.5);
      p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 1.0) * 255 + 0.5);
      p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 1.0) * 255 + 0.5);
    }
  return px;
}

bool WritePicture(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& paint) {
  const auto px = PaintPixels(w, h, paint);
  if (!stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3)) {
    std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteSurfaceTextures(const std::string& contentDir) {
  const std::string dir = contentDir + "/textures/";
  bool ok = true;
  constexpr int S = 256, L = 512;  // px; every surface tiles

  // A 12 m carriageway across (u) by 24 m along (v): polished wheel paths in each lane, worn
  // edge lines, the centre line dashed 3 m on and 9 m off, cracks along the kerbs.
  ok &= WritePicture(dir + "road_worn.png", L, L, [](int x, int y) {
    Rgb c = WornAsphaltAt(x, y, L);
    const double m = x * 12.0 / L, along = y * 24.0 / L;
    for (double lane : {1.6, 4.4, 7.6, 10.4}) c = Shade(c, 1 - 0.12 * std::exp(-std::pow((m - lane) / 0.35, 2)));
    const Rgb paint{0.82, 0.82, 0.78};
    const double wear = 0.55 + 0.4 * Smooth(x, y, 32, L, 211);
    if ((m > 0.3 && m < 0.45) || (m > 11.55 && m < 11.7)) c = Mix(c, paint, wear);
    if (std::fabs(m - 6) < 0.07 && std::fmod(along, 12.0) < 3) c = Mix(c, paint, wear);
    if (m < 0.3 || m > 11.7) c = Shade(c, 0.85);
    return c;
  });
  ok &= WritePicture(dir + "asphalt_worn.png", L, L, [](int x, int y) { return WornAsphaltAt(x, y, L); });

  // Concrete slabs 4 m square with joints, stains and hairline cracks (one tile 8 m).
  ok &= WritePicture(dir + "concrete_slabs.png", S, S, [](int x, int y) {
    const double n = 0.6 * Fbm(x, y, S, 221) + 0.4 * Rand(x, y, 222);
    Rgb c = Shade(Mix({0.55, 0.55, 0.53}, {0.66, 0.66, 0.63}, n), 0.92 + 0.08 * Rand(x / 128, y / 128, 223));
    if (x % 128 < 2 || y % 128 < 2) c = Shade(c, 0.65);
    if (Smooth(x, y, 64, S, 224) > 0.75) c = Shade(c, 0.88);
    return Mix(c, {0.35, 0.35, 0.35}, 0.3 * Crack(x, y, S, 225));
  });

  // Plaster render, 2 m a tile: a soft mottling and a few hairline cracks.
  ok &= WritePicture(dir + "plaster.png", S, S, [](int x, int y) {
    const double n = 0.7 * Fbm(x, y, S, 231) + 0.3 * Rand(x, y, 232);
    Rgb c = Mix({0.78, 0.74, 0.66}, {0.88, 0.84, 0.76}, n);
    return Mix(c, {0.6, 0.57, 0.52}, 0.2 * Crack(x, y, S, 233));
  });

  // Clay roof tiles: rows of rounded tiles, each row's shadow under the next.
  ok &= WritePicture(dir + "rooftiles.png", S, S, [](int x, int y) {
    const int row = y / 32, xx = (x + (row % 2) * 16) % 32, yy = y % 32;
    const double curve = 0.72 + 0.28 * std::sin(xx * kPi / 32);
    const double tone = 0.85 + 0.15 * Rand((x + (row % 2) * 16) / 32, row, 241);
    return Shade(Mix(Rgb{0.56, 0.24, 0.15}, Rgb{0.66, 0.33, 0.2}, Rand(x, y, 242) * 0.5), curve * tone * (yy > 27 ? 0.6 : 1.0));
  });

  // Meadow grass: mottled greens with dry patches and clover, 4 m a tile.
  ok &= WritePicture(dir + "meadow.png", S, S, [](int x, int y) {
    const double n = 0.5 * Fbm(x, y, S, 251) + 0.5 * Rand(x, y / 2, 252);
    Rgb c = Mix({0.2, 0.34, 0.13}, {0.36, 0.52, 0.2}, n);
    const double dry = Smooth(x, y, 64, S, 253);
    if (dry > 0.68) c = Mix(c, {0.55, 0.52, 0.3}, (dry - 0.68) * 2.5);
    return c;
  });

  // Gravel: packed stones in greys and ochres, each a cell round a jittered centre, dark gaps
  // where two cells meet.
  ok &= WritePicture(dir + "gravel.png", S, S, [](int x, int y) {
    constexpr int cell = 8, n = S / cell;
    double d1 = 1e9, d2 = 1e9;
    int best = 0;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        const int cx = x / cell + i, cy = y / cell + j, wx = (cx % n + n) % n, wy = (cy % n + n) % n;
        const double px = (cx + 0.2 + 0.6 * Rand(wx, wy, 263)) * cell, py = (cy + 0.2 + 0.6 * Rand(wx, wy, 264)) * cell;
        const double d = std::hypot(x - px, y - py);
        if (d < d1) {
          d2 = d1;
          d1 = d;
          best = wy * n + wx;
        } else if (d < d2) {
          d2 = d;
        }
      }
    const double stone = Rand(best, 0, 261), edge = std::min(1.0, (d2 - d1) / 2.0);
    const Rgb c = Mix(Mix(Rgb{0.5, 0.47, 0.42}, Rgb{0.7, 0.66, 0.58}, stone), Rgb{0.6, 0.52, 0.38}, Rand(best, 1, 262) * 0.4);
    return Shade(c, (0.45 + 0.55 * edge) * (0.9 + 0.1 * (1 - d1 / cell)));
  });

  // Rock: layered strata with fractures and lichen.
  ok &= WritePicture(dir + "rock.png", S, S, [](int x, int y) {
    const double n = Fbm(x, y, S, 271), strata = 0.5 + 0.5 * std::sin((y + 12 * n) * 2 * kPi / 32);
    Rgb c = Mix({0.4, 0.38, 0.36}, {0.6, 0.58, 0.54}, 0.6 * n + 0.4 * strata);
    if (Smooth(x, y, 16, S, 272) > 0.75) c = Mix(c, {0.45, 0.5, 0.3}, 0.4);
    return Mix(c, {0.22, 0.21, 0.2}, 0.5 * Crack(x, y, S, 273));
  });

  // Water: deep blue-green with ripples and pale glints.
  ok &= WritePicture(dir + "water.png", S, S, [](int x, int y) {
    const double n = Fbm(x, y, S, 281), ripple = 0.5 + 0.5 * std::sin((y + 10 * n) * 2 * kPi / 16 + x * 2 * kPi / S);
    Rgb c = Mix({0.12, 0.26, 0.32}, {0.24, 0.42, 0.5}, 0.5 * n + 0.35 * ripple);
    if (ripple > 0.96 && n > 0.55) c = Mix(c, {0.7, 0.78, 0.8}, 0.5);
    return c;
  });

  // A farm track 4 m across (u): two worn ruts, grass up the middle and at the edges.
  ok &= WritePicture(dir + "farmtrack.png", S, S, [](int x, int y) {
    const double u = double(x) / S, n = Fbm(x, y, S, 291);
    Rgb c = Mix({0.42, 0.34, 0.24}, {0.56, 0.46, 0.33}, n);
    const double rut = std::exp(-std::pow((u - 0.25) / 0.07, 2)) + std::exp(-std::pow((u - 0.75) / 0.07, 2));
    c = Mix(c, {0.34, 0.27, 0.19}, std::min(1.0, rut) * 0.55);
    const double middle = std::exp(-std::pow((u - 0.5) / 0.08, 2)), edge = std::max(0.0, std::fabs(u - 0.5) - 0.4) / 0.1;
    const double grass = std::min(1.0, middle + edge) * (0.5 + 0.5 * Rand(x, y, 292));
    c = Mix(c, Mix(Rgb{0.25, 0.38, 0.15}, Rgb{0.4, 0.5, 0.22}, Rand(x, y / 2, 293)), grass);
    if (Rand(x, y, 294) > 0.985) c = {0.62, 0.6, 0.56};
    return c;
  });
  return ok;
}

}  // namespace worldgen
