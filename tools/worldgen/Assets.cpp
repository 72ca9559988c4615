#include "Assets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "Noise.h"
#include "Surfaces.h"
#include "Weather.h"

namespace worldgen {
namespace {

using Painter = std::function<Rgb(int x, int y)>;

bool WritePng(const std::string& dir, const std::string& name, int w, int h, const Painter& paint) {
  return WritePicture(dir + "/" + name + ".png", w, h, paint);
}

// Fine grain of asphalt: dark with light stones.
Rgb AsphaltAt(int x, int y, int size) {
  const double n = 0.6 * Smooth(x, y, 16, size, 1) + 0.4 * Rand(x, y, 2);
  Rgb c = Mix({0.17, 0.17, 0.18}, {0.29, 0.29, 0.3}, n);
  if (Rand(x, y, 3) > 0.985) c = {0.45, 0.44, 0.42};
  return c;
}

}  // namespace

bool WriteTextures(const std::string& contentDir) {
  const std::string dir = contentDir + "/textures";
  constexpr int S = 256;  // pixels; every texture tiles
  bool ok = true;

  ok &= WriteSkyTextures(contentDir);
  ok &= WritePng(dir, "asphalt", S, S, [&](int x, int y) { return AsphaltAt(x, y, S); });

  // One 12 m carriageway across (u), 12 m along (v): edge lines, a dashed centre line.
  ok &= WritePng(dir, "road", S, S, [&](int x, int y) {
    Rgb c = AsphaltAt(x, y, S);
    const double m = x * 12.0 / S;  // metres across
    const double along = y * 12.0 / S;
    const Rgb paint{0.86, 0.86, 0.82};
    if ((m > 0.35 && m < 0.5) || (m > 11.5 && m < 11.65)) c = Mix(c, paint, 0.9);
    if (std::fabs(m - 6) < 0.08 && along < 6) c = Mix(c, paint, 0.9);
    return c;
  });

  // Zebra crossing: bars 0.5 m wide, 0.5 m apart, across 12 m.
  ok &= WritePng(dir, "zebra", S, S, [&](int x, int y) {
    Rgb c = AsphaltAt(x, y, S);
    const double m = x * 12.0 / S;
    if (std::fmod(m, 1.0) < 0.5 && m > 0.5 && m < 11.5) c = Mix(c, {0.9, 0.9, 0.88}, 0.92);
    return c;
  });

  // Brick: 8 courses, staggered, grey mortar.
  ok &= WritePng(dir, "brick", S, S, [&](int x, int y) {
    const int course = y / 32, yy = y % 32;
    const int shifted = x + (course % 2) * 32;
    const int brick = (shifted / 64) % 4, xx = shifted % 64;
    if (yy < 3 || xx < 3) return Rgb(Mix({0.62, 0.6, 0.56}, {0.7, 0.68, 0.64}, Rand(x, y, 5)));
    const double tone = 0.82 + 0.18 * Rand(brick, course, 6);
    return Shade(Mix({0.55, 0.24, 0.16}, {0.66, 0.33, 0.22}, Rand(x, y, 7) * 0.6), tone);
  });

  ok &= WritePng(dir, "grass", S, S, [&](int x, int y) {
    const double n = 0.55 * Smooth(x, y, 32, S, 8) + 0.3 * Smooth(x, y, 8, S, 9) + 0.15 * Rand(x, y, 10);
    return Mix({0.2, 0.36, 0.13}, {0.38, 0.55, 0.22}, n);
  });

  // Sidewalk slabs, 1 m squares on a 4 m tile.
  ok &= WritePng(dir, "pavement", S, S, [&](int x, int y) {
    const double n = 0.7 + 0.3 * Smooth(x, y, 64, S, 11);
    Rgb c = Shade(Mix({0.62, 0.61, 0.58}, {0.72, 0.71, 0.68}, Rand(x / 64, y / 64, 12)), n);
    if (x % 64 < 2 || y % 64 < 2) c = Shade(c, 0.7);
    return Mix(c, {0.5, 0.5, 0.5}, 0.15 * Rand(x, y, 13));
  });

  ok &= WritePng(dir, "concrete", S, S, [&](int x, int y) {
    const double n = 0.6 * Smooth(x, y, 32, S, 14) + 0.4 * Rand(x, y, 15);
    Rgb c = Mix({0.55, 0.55, 0.53}, {0.66, 0.66, 0.63}, n);
    if (x % 128 < 1 || y % 128 < 1) c = Shade(c, 0.75);
    return c;
  });

  ok &= WritePng(dir, "dirt", S, S, [&](int x, int y) {
    const double n = 0.5 * Smooth(x, y, 32, S, 16) + 0.3 * Smooth(x, y, 8, S, 17) + 0.2 * Rand(x, y, 18);
    Rgb c = Mix({0.36, 0.27, 0.18}, {0.55, 0.43, 0.3}, n);
    if (Rand(x, y, 19) > 0.98) c = {0.6, 0.58, 0.55};
    return c;
  });

  // Corrugated metal: vertical ribs every 8 pixels.
  ok &= WritePng(dir, "corrugated", S, S, [&](int x, int y) {
    const double rib = 0.78 + 0.22 * std::cos(x * 2 * 3.14159265358979 / 8);
    return Shade(Mix({0.78, 0.8, 0.82}, {0.7, 0.72, 0.74}, Rand(x, y, 20) * 0.4), rib);
  });

  // A façade: one storey (4 m) by 4 m per tile, a window with a frame in each.
  ok &= WritePng(dir, "facade", S, S, [&](int x, int y) {
    const double u = x * 4.0 / S, v = y * 4.0 / S;
    Rgb wall = Mix({0.76, 0.72, 0.64}, {0.82, 0.78, 0.7}, 0.5 * Smooth(x, y, 32, S, 21) + 0.5 * Rand(x, y, 22) * 0.3);
    const bool window = u > 0.9 && u < 3.1 && v > 1.0 && v < 3.0;
    const bool frame = u > 0.8 && u < 3.2 && v > 0.9 && v < 3.1;
    if (window) {
      const double sky = 1 - (v - 1.0) / 2.0;
      return Mix({0.18, 0.25, 0.33}, {0.42, 0.55, 0.66}, sky * 0.7);
    }
    if (frame) return Rgb{0.3, 0.3, 0.32};
    return wall;
  });

  return ok;
}

// ---------------------------------------------------------------- sounds

namespace {

constexpr int kRate = kSoundRate;
constexpr double kPi = 3.14159265358979;

using Wave = std::function<double(double t)>;

void Put16(std::vector<unsigned char>& b, int v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool WriteWav(const std::string& dir, const std::string& name, double seconds, const Wave& wave) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<unsigned char> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + n * 2);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, kRate);
  Put32(b, kRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, n * 2);
  for (int i = 0; i < n; ++i) {
    const double s = std::clamp(wave(double(i) / kRate), -1.0, 1.0);
    Put16(b, static_cast<int>(std::lround(s * 32000)));
  }
  const std::string path = dir + "/" + name + ".wav";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool written = f && std::fwrite(b.data(), 1, b.size(), f) == b.size();
  if (f && std::fclose(f) != 0) f = nullptr;  // a failed flush loses the file's tail
  if (!written || !f) {
    std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

namespace {

// White noise from the pixel hash, one value per sample.
double Noise(double t, std::uint32_t seed) { return Rand(static_cast<int>(t * kRate), 0, seed) * 2 - 1; }
// Low-passed noise: a few samples averaged.
double Rumble(double t, std::uint32_t seed, int width) {
  const int i = static_cast<int>(t * kRate);
  double s = 0;
  for (int k = 0; k < width; ++k) s += Rand(i / width + k, 1, seed);
  return s / width * 2 - 1;
}
// Fades a clip in and out over `edge` seconds so loops and one-shots do not click.
double Edge(double t, double length, double edge) {
  return std::min({1.0, t / edge, (length - t) / edge});
}

}  // namespace

bool WriteSounds(const std::string& contentDir) {
  const std::string dir = contentDir + "/sounds";
  bool ok = true;
  // Diesel idle: a 30 Hz firing pulse with harmonics; loops seamlessly (whole periods in 2 s).
  ok &= WriteWav(dir, "engine", 2.0, [](double t) {
    const double f = 30;
    double s = 0.5 * std::sin(2 * kPi * f * t) + 0.25 * std::sin(2 * kPi * 2 * f * t) + 0.12 * std::sin(2 * kPi * 4 * f * t);
    s *= 0.75 + 0.25 * std::sin(2 * kPi * f * 0.5 * t);
    return 0.6 * s + 0.08 * Rumble(t, 30, 6);
  });
  // Tyres and wind while driving: soft low noise.
  ok &= WriteWav(dir, "drive_loop", 2.0, [](double t) { return 0.35 * Rumble(t, 31, 12) * Edge(t, 2.0, 0.05); });
  // Town: distant traffic hum with a far horn now and then.
  ok &= WriteWav(dir, "city_ambience", 4.0, [](double t) {
    double s = 0.25 * Rumble(t, 32, 20) + 0.04 * std::sin(2 * kPi * 110 * t);
    if (t > 2.2 && t < 2.6) s += 0.08 * std::sin(2 * kPi * 392 * t) * Edge(t - 2.2, 0.4, 0.05);
    return s * Edge(t, 4.0, 0.1);
  });
  // Air brake: a hiss that falls away, then a two-note chime.
  ok &= WriteWav(dir, "airbrake", 1.4, [](double t) {
    double s = t < 0.6 ? 0.5 * Noise(t, 33) * (1 - t / 0.6) : 0;
    if (t > 0.6) s += 0.4 * std::sin(2 * kPi * (t < 1.0 ? 660 : 880) * t) * std::exp(-4 * (t - (t < 1.0 ? 0.6 : 1.0)));
    return s * Edge(t, 1.4, 0.01);
  });
  // Pressure washer: a pump tone under a spray hiss.
  ok &= WriteWav(dir, "washer", 2.0, [](double t) {
    return (0.3 * Noise(t, 34) + 0.2 * std::sin(2 * kPi * 90 * t)) * Edge(t, 2.0, 0.05);
  });
  // Breakdown: a bang, then the engine coughing to a stop.
  ok &= WriteWav(dir, "breakdown", 2.5, [](double t) {
    double s = t < 0.3 ? 0.9 * Noise(t, 35) * std::exp(-12 * t) : 0;
    const double f = 30 * std::max(0.2, 1 - t / 2.5);
    s += 0.4 * std::sin(2 * kPi * f * t) * std::max(0.0, 1 - t / 2.5) * (std::sin(2 * kPi * 3 * t) > 0 ? 1 : 0.3);
    return s * Edge(t, 2.5, 0.01);
  });
  // Horn: two detuned tones.
  ok &= WriteWav(dir, "horn", 0.8, [](double t) {
    return (0.35 * std::sin(2 * kPi * 311 * t) + 0.3 * std::sin(2 * kPi * 370 * t)) * Edge(t, 0.8, 0.02);
  });
  // Button click.
  ok &= WriteWav(dir, "click", 0.08, [](double t) { return 0.6 * std::sin(2 * kPi * 1800 * t) * std::exp(-60 * t); });
  // Indicator relay: a sharp tick over a dull knock.
  ok &= WriteWav(dir, "tick", 0.05, [](double t) {
    return 0.5 * std::sin(2 * kPi * 2600 * t) * std::exp(-140 * t) + 0.3 * std::sin(2 * kPi * 700 * t) * std::exp(-70 * t);
  });
  return ok;
}

}  // namespace worldgen
