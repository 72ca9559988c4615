// The yards' machines and goods: a counterbalance forklift, a terminal tractor (yard shunter)
// and a stack of wrapped goods pallets. Origin on the ground at the middle, the front (forks,
// cab) facing +z; one node each, as nothing reaches into them.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

// A 3 m forklift: chassis and counterweight in `paint`, the overhead guard over the seat, the
// mast with its carriage and forks lowered in front.
void BuildForklift(Model& m, Rgb paint) {
  const int body = Solid(m, "Body", paint, 0.6);
  const int dark = Solid(m, "Trim", {0.16, 0.16, 0.17}, 0.7);
  const int steel = Solid(m, "Steel", {0.42, 0.43, 0.45}, 0.5, 0.4);
  const int seat = Solid(m, "Seat", {0.1, 0.1, 0.1}, 0.9);
  const WheelMats w = WheelMaterials(m);
  const int node = OneNode(m, "Forklift");
  Shaper s(m, node, body);
  s.Box({0, 0.7, -0.2}, {1.15, 0.8, 2.0}, 0.08);
  s.Box({0, 0.85, -1.15}, {1.15, 1.0, 0.5}, 0.12);  // counterweight
  s.Mat(seat).Box({0, 1.2, -0.45}, {0.5, 0.12, 0.5});
  s.Box({0, 1.5, -0.68}, {0.5, 0.5, 0.1});
  s.Mat(dark);
  for (int sx = -1; sx <= 1; sx += 2) {
    s.Limb({sx * 0.5, 1.1, 0.45}, {sx * 0.5, 2.15, 0.3}, 0.035, 0.035, 4);
    s.Limb({sx * 0.5, 1.25, -0.85}, {sx * 0.5, 2.15, -0.85}, 0.035, 0.035, 4);
  }
  s.Box({0, 2.17, -0.28}, {1.1, 0.06, 1.25});
  s.Limb({0, 1.15, 0.25}, {0, 1.45, 0.1}, 0.02, 0.02, 4);
  s.Push();
  s.Move({0, 1.47, 0.08}).Turn({-60, 0, 0});
  s.Cylinder({0, 0, 0}, 0.15, 0.03, 8);
  s.Pop();
  // Mast, carriage and forks.
  s.Mat(steel);
  for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 0.35, 1.25, 0.95}, {0.1, 2.4, 0.12});
  for (double y : {0.3, 1.3, 2.4}) s.Box({0, y, 0.95}, {0.8, 0.08, 0.1});
  s.Mat(dark).Box({0, 0.45, 1.06}, {1.0, 0.5, 0.06});
  for (int sx = -1; sx <= 1; sx += 2) {
    s.Box({sx * 0.3, 0.45, 1.1}, {0.12, 0.55, 0.05});
    s.Box({sx * 0.3, 0.2, 1.65}, {0.12, 0.05, 1.1});
  }
  s.Mat(Glow(m, "Beacon", {0.95, 0.6, 0.1}, {0.6, 0.35, 0}));
  s.Cylinder({0, 2.2, -0.7}, 0.07, 0.1, 8);
  for (int sx = -1; sx <= 1; sx += 2) {
    AddWheel(m, node, 0.31, 0.24, false, w.tyre, w.rim, w.hub, 8, {sx * 0.5, 0.31, 0.55});
    AddWheel(m, node, 0.25, 0.2, false, w.tyre, w.rim, w.hub, 8, {sx * 0.5, 0.25, -0.85});
  }
}

// A 6 m terminal tractor: the one-seat cab to the left, the engine beside it, the lifting
// fifth wheel behind, twin rear wheels.
void BuildYardShunter(Model& m, Rgb paint) {
  const int body = Solid(m, "Body", paint, 0.6);
  const int dark = Solid(m, "Trim", {0.16, 0.16, 0.17}, 0.7);
  const int steel = Solid(m, "Steel", {0.42, 0.43, 0.45}, 0.5, 0.4);
  const int glass = Glass(m);
  const WheelMats w = WheelMaterials(m);
  const int node = OneNode(m, "Shunter");
  Shaper s(m, node, dark);
  for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 0.45, 0.85, -0.1}, {0.2, 0.32, 5.6});  // frame rails
  s.Box({0, 0.75, 2.75}, {2.3, 0.35, 0.2});                                                // bumper
  s.Mat(body).Box({-0.35, 2.05, 1.75}, {1.7, 1.9, 1.9}, 0.1, 2);                           // cab
  s.Box({0.75, 1.35, 1.85}, {0.8, 0.9, 1.7}, 0.08);                                        // engine cover
  s.Mat(glass).Box({-0.35, 2.45, 2.71}, {1.5, 0.9, 0.04});
  for (int sx = -1; sx <= 1; sx += 2) s.Box({-0.35 + sx * 0.86, 2.45, 1.75}, {0.04, 0.9, 1.5});
  s.Box({-0.35, 2.45, 0.79}, {1.4, 0.8, 0.04});
  s.Mat(steel);
  s.Cylinder({0, 1.05, -1.4}, 0.48, 0.12, 14);  // fifth wheel
  s.Box({0, 0.98, -1.4}, {1.6, 0.1, 1.1});
  for (int sx = -1; sx <= 1; sx += 2) s.Limb({sx * 0.4, 0.9, -0.5}, {sx * 0.4, 1.02, -1.1}, 0.06, 0.06, 4);
  s.Cylinder({0.95, 1.6, 1.0}, 0.07, 1.8, 6);  // exhaust stack
  s.Mat(dark);
  for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 1.05, 1.15, -1.65}, {0.5, 0.06, 1.3});  // mudguards
  s.Mat(Glow(m, "Beacon", {0.95, 0.6, 0.1}, {0.6, 0.35, 0}));
  s.Cylinder({-0.35, 3.0, 1.75}, 0.09, 0.14, 8);
  for (int sx = -1; sx <= 1; sx += 2) {
    AddWheel(m, node, 0.5, 0.3, false, w.tyre, w.rim, w.hub, 12, {sx * 1.0, 0.5, 1.9});
    AddWheel(m, node, 0.5, 0.55, true, w.tyre, w.rim, w.hub, 12, {sx * 0.95, 0.5, -1.65});
  }
}

// Four pallets of shrink-wrapped cartons, two by two: 2.2 m square, 1.1 m high each, 2.4 m
// apart along x (the first on the origin).
void BuildPalletStack(Model& m) {
  const int wrap = m.AddImage("cartons", 64, 64, [](int x, int y) {
    const bool seam = x % 32 < 1 || y % 21 < 1;
    const double sheen = 0.9 + 0.1 * Smooth(x, y, 16, 64, 121);
    return Shade(seam ? Rgb{0.48, 0.36, 0.22} : Rgb{0.7, 0.55, 0.36}, sheen);
  });
  const int cartons = Textured(m, "Cartons", wrap, {1, 1, 1}, 0.8);
  const int wood = Solid(m, "Pallet", {0.62, 0.48, 0.3}, 0.9);
  Shaper s(m, OneNode(m, "Pallets"), wood);
  for (int i = 0; i < 4; ++i) {
    const double x = (i % 2) * 2.4, y = 0.05 + (i / 2) * 1.2;
    s.Mat(wood).Box({x, y + 0.02, 0}, {2.2, 0.04, 2.2});
    for (double z : {-0.95, 0.0, 0.95}) s.Box({x, y + 0.1, z}, {2.2, 0.12, 0.2});
    s.Box({x, y + 0.18, 0}, {2.2, 0.03, 2.2});
    s.Mat(cartons).UvScale(1 / 1.1, 1 / 0.9).Box({x, y + 0.65, 0}, {2.1, 0.9, 2.1});
    s.UvScale(1, 1);
  }
}

}  // namespace

void AddYardModels(std::vector<ModelSpec>& out) {
  out.push_back({"forklift", 1500, [](Model& m) { BuildForklift(m, {0.75, 0.16, 0.1}); }});
  out.push_back({"yard_shunter", 2500, [](Model& m) { BuildYardShunter(m, {0.9, 0.7, 0.1}); }});
  out.push_back({"pallet_stack", 400, BuildPalletStack});
}

}  // namespace worldgen::models
