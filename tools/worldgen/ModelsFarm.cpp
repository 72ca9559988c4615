// The valley's working props: the camp's ridge tent, log piles by the tracks and the loads the
// offroad trailers carry (logs, steel beams). Origin on the ground or, for a load, at the
// trailer's origin where the load's object sits.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

struct Log {
  double x, y, radius;  // centre across and up (m)
};

int BarkLog(Model& m) {
  const int bark = m.AddImage("bark", 32, 64, [](int x, int y) {
    const double furrow = 0.75 + 0.25 * Smooth(x, y / 4, 4, 32, 101);
    return Shade(Rgb{0.36, 0.27, 0.19}, furrow * (0.9 + 0.1 * Rand(x, y, 102)));
  });
  return Textured(m, "Bark", bark, {1, 1, 1}, 0.9);
}

// Logs lying along z from z0 to z1, the sawn ends pale with their rings.
void AddLogs(Model& m, const std::vector<Log>& logs, double z0, double z1) {
  const int bark = BarkLog(m);
  const int ends = m.AddImage("logend", 32, 32, [](int x, int y) {
    const double r = std::hypot(x - 15.5, y - 15.5);
    return Shade(Rgb{0.78, 0.64, 0.42}, (r > 14 ? 0.55 : 0.85 + 0.15 * std::cos(r * 1.3)) * (0.95 + 0.05 * Rand(x, y, 103)));
  });
  const int end = Textured(m, "LogEnd", ends, {1, 1, 1}, 0.9);
  Shaper s(m, OneNode(m, "Logs"), bark);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const Log& l = logs[i];
    // Not sawn to one length: each log a little longer or shorter at one end.
    const double lo = -(z1 - z0) / 2, hi = (z1 - z0) / 2 + 0.15 * std::sin(static_cast<double>(i) * 2.3);
    s.Push();
    s.Move({l.x, l.y, (z0 + z1) / 2}).Turn({90, 0, 0});
    s.Mat(bark).UvScale(1, 0.5).Lathe({{l.radius, lo}, {l.radius * 0.96, hi}}, 10);
    s.UvScale(1 / (2 * l.radius), 1 / (2 * l.radius)).Mat(end);
    s.Lathe({{0, lo}, {l.radius, lo}}, 10);
    s.Lathe({{l.radius * 0.96, hi}, {0, hi}}, 10);
    s.UvScale(1, 1);
    s.Pop();
  }
}

// A ridge tent 6 m wide, 5 m long, 2.5 m high, its door flap to +z, guy ropes to pegs.
void BuildTent(Model& m) {
  const int canvas = Solid(m, "Canvas", {0.7, 0.64, 0.45}, 0.9);
  const int dark = Solid(m, "Door", {0.25, 0.22, 0.16}, 0.9);
  const int pole = Solid(m, "Pole", {0.4, 0.3, 0.2}, 0.8);
  Shaper s(m, OneNode(m, "Tent"), canvas);
  s.Push();
  s.Turn({0, 90, 0});
  s.Extrude({{-3, 0}, {3, 0}, {0, 2.5}}, -2.5, 2.5);
  s.Pop();
  s.Mat(dark).Extrude({{2.51, 0}, {2.52, 0}, {2.52, 1.8}}, -0.7, 0.7);
  s.Mat(pole);
  for (int end = -1; end <= 1; end += 2) {
    s.Cylinder({0, 0, end * 2.5}, 0.04, 2.75, 4);
    s.Limb({0, 2.5, end * 2.5}, {0, 0.05, end * 4.0}, 0.01, 0.01, 3);
  }
  for (int side = -1; side <= 1; side += 2)
    for (double z : {-1.8, 0.0, 1.8}) s.Limb({side * 2.2, 0.55, z}, {side * 3.6, 0.05, z}, 0.01, 0.01, 3);
}

// Four steel I-beams 12.5 m long side by side on a flatbed's deck.
void BuildBeams(Model& m) {
  const int steel = Solid(m, "Steel", {0.38, 0.4, 0.43}, 0.5, 0.5);
  const int rust = Solid(m, "Rust", {0.45, 0.28, 0.18}, 0.9);
  Shaper s(m, OneNode(m, "Beams"), steel);
  for (int i = 0; i < 4; ++i) {
    const double x = -0.75 + 0.5 * i, y = 0.85, z = -0.3;
    s.Mat(steel);
    for (int f = -1; f <= 1; f += 2) s.Box({x, y + f * 0.18, z}, {0.35, 0.04, 12.5});
    s.Box({x, y, z}, {0.04, 0.32, 12.5});
    s.Mat(rust);
    for (int end = -1; end <= 1; end += 2) s.Box({x, y, z + end * 6.249}, {0.34, 0.38, 0.01});
  }
  // Two lashing straps over the load.
  s.Mat(Solid(m, "Strap", {0.85, 0.55, 0.1}, 0.8));
  for (double z : {-4.0, 3.4}) s.Box({0, 1.06, z}, {1.9, 0.02, 0.06});
}

}  // namespace

void AddFarmModels(std::vector<ModelSpec>& out) {
  out.push_back({"tent", 300, BuildTent});
  // A pile by a track: three logs of 0.7 m under two, 6 m long.
  out.push_back({"log_pile", 600, [](Model& m) {
                   AddLogs(m, {{-0.7, 0.35, 0.35}, {0, 0.35, 0.35}, {0.7, 0.35, 0.35}, {-0.35, 0.95, 0.35}, {0.35, 0.95, 0.35}}, -3, 3);
                 }});
  // The log trailer's load, where its load object stands on the deck.
  out.push_back({"log_load", 600, [](Model& m) {
                   AddLogs(m, {{-0.7, 1.1, 0.3}, {0, 1.1, 0.3}, {0.7, 1.1, 0.3}, {-0.35, 1.65, 0.3}, {0.35, 1.65, 0.3}}, -6.3, 5.7);
                 }});
  out.push_back({"steel_beams", 400, BuildBeams});
}

}  // namespace worldgen::models
