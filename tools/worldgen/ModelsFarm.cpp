// The valley's working props: the camp's ridge tent, log piles by the tracks and the loads the
// offroad trailers carry (logs, steel beams). Origin on the ground or, for a load, at the
// trailer's origin where the load's object sits.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

constexpr double kTwoPi = 6.28318530717959;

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

// Logs lying along z from z0 to z1 in node `node`, the sawn ends pale with their rings.
void AddLogs(Model& m, const std::vector<Log>& logs, double z0, double z1, const std::string& node = "Logs") {
  const int bark = BarkLog(m);
  const int ends = m.AddImage("logend", 32, 32, [](int x, int y) {
    const double r = std::hypot(x - 15.5, y - 15.5);
    return Shade(Rgb{0.78, 0.64, 0.42}, (r > 14 ? 0.55 : 0.85 + 0.15 * std::cos(r * 1.3)) * (0.95 + 0.05 * Rand(x, y, 103)));
  });
  const int end = Textured(m, "LogEnd", ends, {1, 1, 1}, 0.9);
  Shaper s(m, OneNode(m, node), bark);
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

// A road cone 0.8 m high with its reflective bands, standing on a square foot.
void BuildCone(Model& m) {
  const int orange = Glow(m, "Cone", {1, 0.45, 0.05}, {0.35, 0.12, 0});
  const int band = Solid(m, "Band", {0.85, 0.85, 0.82}, 0.8);
  const int foot = Solid(m, "Foot", {0.12, 0.12, 0.12}, 0.9);
  Shaper s(m, OneNode(m, "Cone"), foot);
  s.Box({0, 0.02, 0}, {0.42, 0.04, 0.42});
  s.Mat(orange).Lathe({{0.17, 0.04}, {0.03, 0.8}, {0, 0.8}}, 10);
  s.Mat(band);
  for (double y : {0.3, 0.5}) s.Lathe({{0.17 - 0.14 * y / 0.76 + 0.005, y}, {0.17 - 0.14 * (y + 0.08) / 0.76 + 0.005, y + 0.08}}, 10);
}

// The village well: a stone ring 2 m across and 1 m high, two posts with a little roof, the
// winch and its bucket. Origin at the middle of the ring, half way up (where its collider sits).
void BuildWell(Model& m) {
  const int stone = m.AddImage("stone", 64, 32, [](int x, int y) {
    const int course = y / 8, shifted = x + (course % 2) * 6, stone = shifted / 12;
    if (y % 8 < 1 || shifted % 12 < 1) return Rgb{0.4, 0.38, 0.35};
    return Shade(Rgb{0.68, 0.65, 0.6}, 0.8 + 0.2 * Rand(stone, course, 131));
  });
  const int wall = Textured(m, "Stone", stone);
  const int wood = Solid(m, "Wood", {0.45, 0.32, 0.2}, 0.9);
  const int roof = Solid(m, "Roof", {0.4, 0.2, 0.14}, 0.85);
  const int water = Solid(m, "Water", {0.12, 0.18, 0.2}, 0.9);
  Shaper s(m, OneNode(m, "Well"), wall);
  s.UvScale(1 / 1.6, 1).Lathe({{1.0, -0.5}, {1.0, 0.5}, {1.0, 0.5}, {0.75, 0.5}, {0.75, 0.5}, {0.75, -0.2}}, 14);
  s.UvScale(1, 1).Mat(water).Lathe({{0.75, -0.2}, {0, -0.2}}, 14);
  s.Mat(wood);
  for (int side = -1; side <= 1; side += 2) s.Box({side * 0.9, 1.2, 0}, {0.15, 1.9, 0.15});
  s.Push();
  s.Move({0, 1.0, 0}).Turn({0, 0, 90});
  s.Cylinder({0, -0.9, 0}, 0.08, 1.8, 8);
  s.Pop();
  s.Lathe({{0.15, 0.45}, {0.18, 0.75}, {0.18, 0.75}, {0, 0.75}}, 8);  // bucket on the rim
  s.Mat(roof).Extrude({{-0.9, 2.05}, {0.9, 2.05}, {0, 2.6}}, -1.2, 1.2);
}

// The mill's undershot wheel, 6 m across and 0.8 m wide, its axle along x: two rims with
// spokes and the paddles between them.
void BuildMillWheel(Model& m) {
  const int wood = Solid(m, "Wood", {0.38, 0.27, 0.17}, 0.9);
  const int iron = Solid(m, "Iron", {0.2, 0.2, 0.21}, 0.6, 0.4);
  Shaper s(m, OneNode(m, "Wheel"), wood);
  s.Push();
  s.Turn({0, 0, 90});
  for (double y : {-0.4, 0.32}) s.Lathe({{2.7, y}, {3.0, y}, {3.0, y}, {3.0, y + 0.08}, {3.0, y + 0.08}, {2.7, y + 0.08}, {2.7, y + 0.08}, {2.7, y}}, 16);
  s.Mat(iron).Cylinder({0, -0.6, 0}, 0.2, 1.2, 8);
  s.Pop();
  s.Mat(wood);
  for (int k = 0; k < 16; ++k) {
    const double a = k * kTwoPi / 16, c = std::cos(a), sn = std::sin(a);
    s.Push();
    s.Turn({a * 180 / kTwoPi * 2, 0, 0});
    s.Box({0, 2.85, 0}, {0.8, 0.5, 0.06});
    s.Pop();
    if (k % 2 == 0)
      for (double x : {-0.36, 0.36}) s.Limb({x, 0, 0}, {x, 2.7 * c, 2.7 * sn}, 0.05, 0.05, 4);
  }
}

// A quarry's loading hopper, 6 x 7 x 6 m: a steel bin on four legs with the chute below.
// Origin on the ground at the middle.
void BuildHopper(Model& m) {
  const int steel = Solid(m, "Steel", {0.5, 0.45, 0.38}, 0.6, 0.3);
  const int dark = Solid(m, "Trim", {0.22, 0.22, 0.23}, 0.7);
  const int rust = Solid(m, "Rust", {0.5, 0.32, 0.2}, 0.9);
  Shaper s(m, OneNode(m, "Hopper"), dark);
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sz = -1; sz <= 1; sz += 2) s.Box({sx * 2.6, 2.5, sz * 2.6}, {0.35, 5, 0.35});
  s.Box({0, 4.0, 0}, {5.6, 0.25, 5.6});
  // A four-sided lathe turned by 45 degrees: the bin square with the legs.
  const double corner = 2.9 * std::sqrt(2.0);
  s.Push();
  s.Turn({0, 45, 0});
  s.Mat(steel).Lathe({{0.85, 3.6}, {corner, 5.2}, {corner, 5.2}, {corner, 7.0}, {corner, 7.0}, {corner - 0.3, 7.0}}, 4);
  s.Mat(dark);
  for (double y : {5.2, 7.0}) s.Lathe({{corner + 0.07, y - 0.1}, {corner + 0.07, y + 0.05}}, 4);
  s.Pop();
  s.Mat(rust).Box({0, 3.1, 0.6}, {1.2, 1.0, 1.8});
  s.Mat(dark);
  s.Limb({2.8, 0, 2.8}, {2.8, 7.2, 2.8}, 0.04, 0.04, 3);
}

// A 9.5 m logging truck with its load: a red cab over the front axle, the bed with stakes on
// each side and three logs on it; the scene's turning tyres stand in for its wheels. Origin on
// the ground at the middle.
void BuildLogger(Model& m) {
  const int cab = Solid(m, "Cab", {0.62, 0.2, 0.12}, 0.5);
  const int steel = Solid(m, "Steel", {0.38, 0.4, 0.43}, 0.5, 0.5);
  const int dark = Solid(m, "Trim", {0.14, 0.14, 0.15}, 0.7);
  const int glass = Glass(m);
  AddLogs(m, {{-0.7, 2.1, 0.35}, {0, 2.1, 0.35}, {0.7, 2.1, 0.35}}, -4.2, 2.2, "Logger");
  Shaper s(m, OneNode(m, "Logger"), cab);
  s.Box({0, 2.35, 3.4}, {2.4, 2.2, 2.2}, 0.12, 2);
  s.Mat(glass).Box({0, 2.8, 4.51}, {2.1, 0.9, 0.04});
  for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 1.21, 2.8, 3.5}, {0.04, 0.8, 1.2});
  s.Mat(dark).Box({0, 1.6, 4.52}, {1.6, 0.6, 0.04});   // grille
  s.Box({0, 1.1, 4.55}, {2.4, 0.3, 0.2});              // bumper
  for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 0.5, 0.9, 0}, {0.2, 0.3, 9.0});  // frame rails
  s.Mat(steel).Box({0, 1.55, -1.0}, {2.4, 0.3, 6.6});  // bed
  for (int sx = -1; sx <= 1; sx += 2)
    for (int k = 0; k < 4; ++k) s.Box({sx * 1.15, 2.3, -3.8 + k * 1.9}, {0.1, 1.2, 0.1});
  s.Box({0, 2.5, 2.3}, {2.4, 1.6, 0.12});              // headboard behind the cab
  s.Mat(dark).Cylinder({1.0, 3.4, 2.6}, 0.07, 1.2, 6);  // exhaust stack
}

// A farm's dovecote, 4 x 6 x 4 m: whitewashed walls with rows of pigeon holes and ledges near
// the top, a pyramid roof with its lantern, a door at the foot (+z).
void BuildDovecote(Model& m) {
  const int holes = m.AddImage("dovecote", 64, 64, [](int x, int y) {
    const bool hole = y > 8 && y < 40 && (y % 16) > 8 && (x % 16) > 5 && (x % 16) < 11;
    if (hole) return Rgb{0.1, 0.09, 0.08};
    if (y > 8 && y < 40 && y % 16 == 15) return Rgb{0.55, 0.5, 0.44};  // ledge under a row
    return Shade(Rgb{0.88, 0.86, 0.8}, 0.92 + 0.08 * Smooth(x, y, 16, 64, 151));
  });
  const int wall = Textured(m, "Wall", holes);
  const int roof = Solid(m, "Roof", {0.55, 0.22, 0.15}, 0.85);
  const int wood = Solid(m, "Door", {0.35, 0.25, 0.17}, 0.9);
  Shaper s(m, OneNode(m, "Dovecote"), wall);
  s.UvScale(1 / 4.0, 1 / 6.0).Box({0, 3, 0}, {4, 6, 4});  // one picture a side: holes up top
  s.UvScale(1, 1).Mat(roof).Push();
  s.Turn({0, 45, 0});
  s.Lathe({{3.1, 5.9}, {0.35, 7.7}, {0.35, 7.7}, {0, 7.7}}, 4);
  s.Pop();
  s.Mat(wall).Box({0, 8.0, 0}, {0.6, 0.6, 0.6});
  s.Mat(roof).Push();
  s.Turn({0, 45, 0});
  s.Lathe({{0.5, 8.3}, {0, 8.8}}, 4);
  s.Pop();
  s.Mat(wood).Box({0, 1.0, 2.03}, {0.9, 2.0, 0.06});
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
  out.push_back({"traffic_cone", 200, BuildCone});
  out.push_back({"logger_truck", 1500, BuildLogger});
  out.push_back({"building_dovecote", 300, BuildDovecote});
  out.push_back({"well", 600, BuildWell});
  out.push_back({"mill_wheel", 1200, BuildMillWheel});
  out.push_back({"quarry_hopper", 600, BuildHopper});
  out.push_back({"container_short_blue", 400, [](Model& m) { BuildShippingContainer(m, {0.2, 0.38, 0.62}, 6.0); }});
  out.push_back({"container_short_red", 400, [](Model& m) { BuildShippingContainer(m, {0.62, 0.18, 0.14}, 6.0); }});
}

}  // namespace worldgen::models
