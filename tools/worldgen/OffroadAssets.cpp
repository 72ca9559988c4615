// The offroad valley's own art: ground textures (grass, rutted dirt track, gravel, rock, water),
// farm and animal textures, the two music tracks and the animal calls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <vector>

#include <filesystem>
#include <fstream>

#include "Assets.h"
#include "Gltf.h"
#include "Noise.h"
#include "Offroad.h"
#include "Surfaces.h"

namespace worldgen::offroad {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSize = 128;      // px, every offroad texture is square
constexpr int kRate = kSoundRate;

// Tileable value noise with `cell` pixels per lattice step.
double Noise(int x, int y, int cell, std::uint32_t seed) { return Smooth(x, y, cell, kSize, seed); }
double Fbm(int x, int y, std::uint32_t seed) {
  return 0.5 * Noise(x, y, 32, seed) + 0.3 * Noise(x, y, 16, seed + 1) + 0.2 * Noise(x, y, 4, seed + 2);
}

bool Png(const std::string& dir, const std::string& name, const std::function<Rgb(int, int)>& paint) {
  return WritePicture(dir + "/textures/" + name + ".png", kSize, kSize, paint);
}

bool Textures(const std::string& dir) {
  bool ok = true;
  ok &= Png(dir, "offroad_grass", [](int x, int y) {
    double n = Fbm(x, y, 11), blade = Rand(x, y, 12);
    return Mix({0.25, 0.42, 0.16}, {0.42, 0.55, 0.22}, n * 0.8 + blade * 0.2);
  });
  // Across u, 8 m of drivable width: grass verges, then a 4 m farm track of two worn ruts a
  // wheel track apart with grass up the crown between them; the ruts run along v.
  ok &= Png(dir, "offroad_track", [](int x, int y) {
    double u = double(x) / kSize, n = Fbm(x, y, 21), edge = 0.04 * (Noise(x, y, 16, 24) - 0.5);
    Rgb dirt = Mix({0.45, 0.36, 0.26}, {0.58, 0.47, 0.34}, n);
    double rut = std::exp(-std::pow((u - 0.375) / 0.035, 2)) + std::exp(-std::pow((u - 0.625) / 0.035, 2));
    Rgb c = Mix(dirt, {0.34, 0.27, 0.19}, std::min(1.0, rut) * 0.6);
    Rgb grass = Mix({0.24, 0.42, 0.15}, {0.4, 0.55, 0.2}, n * 0.8 + Rand(x, y, 22) * 0.2);
    double crown = std::max(0.0, 1 - std::abs(u - 0.5) / 0.05);
    double verge = std::clamp((std::abs(u - 0.5) - 0.22 + edge) / 0.05, 0.0, 1.0);
    c = Mix(c, grass, std::max(verge, crown * (0.6 + 0.4 * Rand(x, y, 25))));
    if (verge < 1 && Rand(x, y, 23) > 0.994) c = Mix(c, {0.6, 0.58, 0.54}, 0.6);  // a stone
    return c;
  });
  // The parcels: drilled wheat rows across u, ploughed furrows with clods, grazed pasture.
  ok &= Png(dir, "offroad_wheat", [](int x, int y) {
    double n = Fbm(x, y, 121), ear = Rand(x, y / 2, 122), row = 0.5 + 0.5 * std::sin(x * 2 * kPi / 8);
    Rgb c = Mix({0.66, 0.54, 0.26}, {0.86, 0.74, 0.42}, 0.55 * n + 0.25 * ear + 0.2 * row);
    return Noise(x, y, 32, 123) > 0.78 ? Mix(c, {0.6, 0.58, 0.3}, 0.35) : c;  // greener, later patches
  });
  ok &= Png(dir, "offroad_soil", [](int x, int y) {
    double n = Fbm(x, y, 131), furrow = 0.5 + 0.5 * std::sin((x + 3 * Noise(x, y, 16, 132)) * 2 * kPi / 12);
    Rgb c = Mix({0.3, 0.21, 0.14}, {0.47, 0.35, 0.23}, 0.45 * furrow + 0.4 * n + 0.15 * Rand(x, y, 133));
    return Rand(x / 2, y / 2, 134) > 0.97 ? Mix(c, {0.55, 0.5, 0.42}, 0.5) : c;  // a stone turned up
  });
  ok &= Png(dir, "offroad_pasture", [](int x, int y) {
    double n = Fbm(x, y, 141), blade = Rand(x, y, 142);
    Rgb c = Mix({0.2, 0.33, 0.12}, {0.33, 0.45, 0.17}, n * 0.75 + blade * 0.25);
    return Noise(x, y, 16, 143) > 0.75 ? Mix(c, {0.5, 0.5, 0.28}, 0.4) : c;  // grazed, dry patches
  });
  ok &= Png(dir, "offroad_rough", [](int x, int y) {
    double n = Fbm(x, y, 161), tuft = Rand(x, y, 162), patch = Noise(x, y, 32, 163);
    Rgb c = Mix({0.26, 0.3, 0.14}, {0.42, 0.42, 0.22}, 0.6 * n + 0.4 * tuft);
    return patch > 0.6 ? Mix(c, {0.42, 0.34, 0.21}, std::min(1.0, (patch - 0.6) * 2.5)) : c;  // bracken, bare earth
  });
  ok &= Png(dir, "offroad_hedge", [](int x, int y) {
    double n = Fbm(x, y, 151), leaf = Rand(x / 2, y / 2, 152);
    Rgb c = Mix({0.1, 0.22, 0.07}, {0.24, 0.4, 0.13}, 0.6 * n + 0.4 * leaf);
    return leaf > 0.93 ? Mix(c, {0.05, 0.1, 0.04}, 0.6) : c;  // gaps between the leaves
  });
  ok &= Png(dir, "offroad_gravel", [](int x, int y) {
    double n = Noise(x, y, 4, 31), s = Rand(x / 2, y / 2, 32);
    return Mix({0.5, 0.47, 0.42}, {0.72, 0.69, 0.63}, 0.6 * n + 0.4 * s);
  });
  ok &= Png(dir, "offroad_rock", [](int x, int y) {
    double n = Fbm(x, y, 41), crack = Noise(x, y * 3 % kSize, 8, 42);
    Rgb c = Mix({0.42, 0.4, 0.38}, {0.62, 0.6, 0.56}, n);
    return crack > 0.8 ? Mix(c, {0.25, 0.24, 0.23}, 0.6) : c;
  });
  ok &= Png(dir, "offroad_water", [](int x, int y) {
    double n = Fbm(x, y, 51), ripple = 0.5 + 0.5 * std::sin((y + 6 * n) * 2 * kPi / 16);
    return Mix({0.16, 0.32, 0.42}, {0.3, 0.5, 0.6}, 0.5 * n + 0.3 * ripple);
  });
  ok &= Png(dir, "offroad_planks", [](int x, int y) {
    int plank = y / 16;
    double grain = Noise(x, y * 8 % kSize, 8, 61 + plank), seam = (y % 16 == 0) ? 0.5 : 1.0;
    Rgb c = Mix({0.42, 0.3, 0.18}, {0.6, 0.45, 0.28}, grain * 0.7 + Rand(plank, 0, 62) * 0.3);
    return Rgb{c.r * seam, c.g * seam, c.b * seam};
  });
  ok &= Png(dir, "offroad_boards", [](int x, int y) {
    double seam = (x % 16 == 0) ? 0.55 : 1.0, grain = Noise(x * 6 % kSize, y, 8, 71);
    double k = (0.85 + 0.15 * grain) * seam;
    return Rgb{k, k, k};
  });
  ok &= Png(dir, "offroad_hay", [](int x, int y) {
    double straw = Noise(x, y * 5 % kSize, 4, 81), n = Rand(x, y, 82);
    return Mix({0.7, 0.58, 0.28}, {0.9, 0.8, 0.45}, 0.7 * straw + 0.3 * n);
  });
  ok &= Png(dir, "offroad_bark", [](int x, int y) {
    double ridge = Noise(x * 4 % kSize, y, 8, 91);
    return Mix({0.28, 0.19, 0.12}, {0.48, 0.35, 0.22}, ridge);
  });
  ok &= Png(dir, "offroad_barrier", [](int x, int y) {
    bool red = ((x + y) / 16) % 2 == 0;
    return red ? Rgb{0.85, 0.12, 0.1} : Rgb{0.95, 0.95, 0.92};
  });
  ok &= Png(dir, "offroad_zebra", [](int x, int y) {
    double wob = 6 * Noise(x, y, 32, 101), s = std::sin((x + wob) * 2 * kPi / 14);
    return s > 0.1 ? Rgb{0.08, 0.08, 0.08} : Rgb{0.93, 0.92, 0.88};
  });
  ok &= Png(dir, "offroad_giraffe", [](int x, int y) {
    double cellular = Noise(x, y, 16, 111), lines = Noise(x, y, 8, 112);
    return std::abs(cellular - lines) < 0.08 ? Rgb{0.95, 0.88, 0.7} : Rgb{0.72, 0.45, 0.18};
  });
  return ok;
}

// ---------------------------------------------------------------- sounds

bool Wav(const std::string& dir, const std::string& name, double seconds, const std::function<double(double)>& wave) {
  return WriteWav(dir + "/sounds", name, seconds, wave);
}

double Hiss(double t, std::uint32_t seed) { return Rand(static_cast<int>(t * kRate), 0, seed) * 2 - 1; }
// Fades in and out over `edge` seconds, so clips start and end without a click.
double Env(double t, double len, double edge) {
  // With len 1.6 and edge 0.05, t = 0.025 gives 0.5. Beyond the end the value is clamped to 0.
  return std::clamp(std::min(t, len - t) / edge, 0.0, 1.0);
}
double Tone(double t, double f) { return std::sin(2 * kPi * f * t); }
// A call that repeats: `count` bursts of `burst` seconds every `every` seconds.
double Bursts(double t, int count, double every, double burst) {
  // k is the slot and u the time inside it. With 2 bursts every 0.55 s lasting 0.45 s, t = 0.775
  // is the peak of the second, and t = 0.5 falls in the gap.
  int k = static_cast<int>(t / every);
  double u = t - k * every;
  return k < count && u < burst ? std::sin(kPi * u / burst) : 0;
}

// A folk tune over a drone: eight bars on a pentatonic scale, looping seamlessly.
double Tune(double t, double root, const int* melody, int notes, double beat) {
  static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  // Melody entries are indices into `scale`, so they must stay within 0 to 7. Index 5 means 12
  // semitones, which doubles a root of 196 Hz to 392 Hz.
  int i = static_cast<int>(t / beat) % notes;
  double u = std::fmod(t, beat);
  double f = root * std::pow(2.0, scale[melody[i]] / 12.0);
  double pluck = std::exp(-3.5 * u) * (Tone(t, f) + 0.3 * Tone(t, 2 * f) + 0.1 * Tone(t, 3 * f));
  double drone = 0.18 * (Tone(t, root / 2) + 0.5 * Tone(t, root * 0.75));
  return 0.45 * pluck + drone;
}

bool Sounds(const std::string& dir) {
  bool ok = true;
  static const int melodyA[] = {0, 2, 3, 2, 4, 3, 2, 0, 1, 2, 4, 5, 4, 2, 1, 0};
  static const int melodyB[] = {5, 4, 2, 4, 3, 2, 0, 2, 3, 4, 5, 7, 5, 4, 2, 3};
  // 16 notes of 0.5 s fill the 8 s exactly once. The drone at 98 and 147 Hz completes whole cycles
  // in that time, so it joins up at the loop point.
  ok &= Wav(dir, "offroad_music", 8.0, [](double t) { return 0.7 * Tune(t, 196, melodyA, 16, 0.5); });
  ok &= Wav(dir, "offroad_music_l3", 8.0, [](double t) { return 0.6 * Tune(t, 220, melodyB, 16, 0.5); });
  ok &= Wav(dir, "offroad_goat", 1.2, [](double t) {
    double vib = 1 + 0.06 * Tone(t, 28);
    return 0.5 * Bursts(t, 2, 0.55, 0.45) * (Tone(t, 420 * vib) + 0.5 * Tone(t, 840 * vib) + 0.2 * Hiss(t, 1));
  });
  ok &= Wav(dir, "offroad_goat2", 1.4, [](double t) {
    double vib = 1 + 0.08 * Tone(t, 24);
    return 0.5 * Bursts(t, 3, 0.45, 0.35) * (Tone(t, 360 * vib) + 0.5 * Tone(t, 720 * vib) + 0.2 * Hiss(t, 2));
  });
  ok &= Wav(dir, "offroad_wings", 1.5, [](double t) {
    double flap = 0.5 + 0.5 * Tone(t, 9);
    return 0.5 * flap * Hiss(t, 3) * Env(t, 1.5, 0.2);
  });
  ok &= Wav(dir, "offroad_pigeon", 1.6, [](double t) {
    return 0.5 * Bursts(t, 3, 0.5, 0.4) * Tone(t, 320 + 40 * Tone(t, 6));
  });
  ok &= Wav(dir, "offroad_giraffe", 1.0, [](double t) {
    return 0.5 * Env(t, 1.0, 0.15) * (0.6 * Tone(t, 90) + 0.4 * Hiss(t, 4)) * (0.6 + 0.4 * Tone(t, 3));
  });
  ok &= Wav(dir, "offroad_hen", 1.4, [](double t) {
    return 0.4 * Bursts(t, 5, 0.26, 0.12) * (Tone(t, 900 + 300 * Tone(t, 12)) + 0.3 * Hiss(t, 5));
  });
  ok &= Wav(dir, "offroad_sparrow", 1.2, [](double t) {
    return 0.35 * Bursts(t, 8, 0.14, 0.07) * Tone(t, 3800 + 900 * Tone(t, 40));
  });
  ok &= Wav(dir, "offroad_flock", 2.0, [](double t) {
    double chirps = Bursts(t, 20, 0.09, 0.05) * Tone(t, 4200 + 700 * Tone(t, 33));
    return 0.3 * chirps + 0.25 * (0.5 + 0.5 * Tone(t, 11)) * Hiss(t, 6) * Env(t, 2.0, 0.3);
  });
  ok &= Wav(dir, "offroad_rooster", 1.6, [](double t) {
    // The frequency steps from 600 to 800, slides from 750 to 660 between 0.6 and 1.2 s, then
    // holds 500.
    double f = t < 0.3 ? 600 : t < 0.6 ? 800 : t < 1.2 ? 750 - 150 * (t - 0.6) : 500;
    return 0.45 * Env(t, 1.6, 0.05) * (Tone(t, f) + 0.4 * Tone(t, 2 * f) + 0.15 * Hiss(t, 7));
  });
  ok &= Wav(dir, "offroad_elephant", 1.6, [](double t) {
    double f = 450 + 250 * std::sin(kPi * t / 1.6);
    return 0.45 * Env(t, 1.6, 0.1) * (Tone(t, f) + 0.6 * Tone(t, 1.5 * f) + 0.3 * Hiss(t, 8));
  });
  ok &= Wav(dir, "offroad_deer", 0.9, [](double t) {
    // Tone multiplies the frequency by t, so the heard pitch drops by 600 Hz per second, twice the
    // rate written here.
    return 0.4 * Bursts(t, 2, 0.45, 0.3) * (Tone(t, 700 - 300 * t) + 0.2 * Hiss(t, 9));
  });
  ok &= Wav(dir, "offroad_zebra", 1.2, [](double t) {
    return 0.4 * Bursts(t, 4, 0.28, 0.2) * (Tone(t, 500 + 200 * Tone(t, 18)) + 0.4 * Hiss(t, 10));
  });
  return ok;
}

// ---------------------------------------------------------------- the river's water

// The water surface as one strip along the channel (y 0 = the water level), reaching under the
// banks so the ground, not the strip's edge, draws the shore.
constexpr double kWaterStation = 8;     // m between cross-sections along the river
constexpr double kWaterUnderBank = 6;   // m the strip reaches beyond the water's edge
constexpr double kWaterUv = 160;        // m per texture unit (the scene's water repeats 20 times a unit)

bool RiverModel(const std::string& dir) {
  gltf::Model m(kRiverModel);
  gltf::Material water;
  water.name = "Water";
  water.color = {0.2, 0.38, 0.46, 1};
  const int mat = m.AddMaterial(water);
  std::vector<int> nodes;
  for (int k = 0; k < kRiverPieces; ++k) nodes.push_back(m.AddNode(RiverPiece(k)));
  const int stations = static_cast<int>(2 * kValleyExtent / kWaterStation), perPiece = (stations + kRiverPieces - 1) / kRiverPieces;
  for (int k = 0; k < kRiverPieces; ++k) {
    gltf::Primitive& strip = m.node(nodes[static_cast<std::size_t>(k)]).prims[mat];
    for (int i = k * perPiece, first = i; i <= std::min(stations, (k + 1) * perPiece); ++i) {
      // Never wider than the ford's wet width: its carved approaches lie just under the water's
      // level, and water over them would draw a pond with straight sides.
      const double z = -kValleyExtent + i * kWaterStation, x = RiverX(z);
      const double half = std::min(RiverHalfWidth(z) + kWaterUnderBank, kFordHalfWidth);
      for (double side : {-1.0, 1.0})
        strip.Vertex({x + side * half, 0, z}, {0, 1, 0}, (x + side * half) / kWaterUv, z / kWaterUv);
      if (i > first) {
        const std::uint32_t a = 2 * static_cast<std::uint32_t>(i - 1 - first), b = a + 1, c = a + 2, d = a + 3;
        strip.Triangle(a, c, b);
        strip.Triangle(b, c, d);
      }
    }
  }
  return WriteModelFile(dir, m);
}

}  // namespace

bool WriteModelFile(const std::string& dir, const gltf::Model& model) {
  std::error_code ec;
  std::filesystem::create_directories(dir + "/models", ec);
  const auto bytes = model.Glb();
  const std::string path = dir + "/models/" + model.name() + ".glb";
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
  return static_cast<bool>(f);
}

bool WriteOffroadAssets(const std::string& contentDir) {
  return Textures(contentDir) && Sounds(contentDir) && RiverModel(contentDir) && FieldsModel(contentDir);
}

}  // namespace worldgen::offroad
