// Trees of a few kinds, bushes, hedges, rocks and hay bales. Origin on the ground.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

// The weights 0.55 and 0.45 add up to 1, so the mix runs from a to b without overshooting while
// both noises stay within 0 to 1. Halving x and y as integers gives each 2 by 2 block of texels
// one random value, which reads as leaf-sized specks over the smooth patches.
int LeavesImage(Model& m, Rgb a, Rgb b, std::uint32_t seed) {
  return m.AddImage("leaves", 64, 64, [=](int x, int y) {
    const double n = 0.55 * Smooth(x, y, 8, 64, seed) + 0.45 * Rand(x / 2, y / 2, seed + 1);
    return Mix(a, b, n);
  });
}
// Dividing y by 4 as an integer makes rows 0 to 3 share one smooth value, rows 4 to 7 the next, so
// the pattern stretches along the trunk. The noise seeds are fixed; callers vary just the tint.
int BarkImage(Model& m, Rgb tint) {
  return m.AddImage("bark", 32, 64, [=](int x, int y) {
    return Shade(tint, 0.75 + 0.25 * Smooth(x, y / 4, 4, 32, 91) * (0.9 + 0.1 * Rand(x, y, 92)));
  });
}

// Everything scales from height, which is nominal. At 9 the trunk value is 3.6 and r is 2.7, so
// the main crown is centred at 6.03 and tops out near 8.3. The bark profile runs on 1.2 past the
// trunk value, to 4.8, and so ends inside the crown.
void BuildBroadleaf(Model& m, double height, Rgb leaf, std::uint32_t seed) {
  const int bark = Foliage(m, "Bark", BarkImage(m, {0.4, 0.3, 0.22}));
  const int leaves = Foliage(m, "Leaves", LeavesImage(m, Shade(leaf, 0.7), leaf, seed), {1, 1, 1}, 0.9);
  Shaper s(m, OneNode(m, "Tree"), bark);
  const double trunk = height * 0.4;
  s.Lathe({{0.22, 0}, {0.16, 0.4}, {0.14, trunk}, {0.06, trunk + 1.2}}, 6);
  for (int k = 0; k < 2; ++k) {
    const double a = k * 2.1 + seed;
    // Each limb starts at nine tenths of the trunk height, on the axis inside the wood, so its
    // joint is hidden. The seed turns the pair, in radians, so that trees differ.
    s.Limb({0, trunk * 0.9, 0}, {std::cos(a) * height * 0.18, trunk + height * 0.15, std::sin(a) * height * 0.18}, 0.08, 0.04, 4);
  }
  Shaper c(m, OneNode(m, "Tree"), leaves);
  const double r = height * 0.3;
  c.UvScale(0.5, 0.5);
  c.Ellipsoid({0, trunk + r * 0.9, 0}, {r, r * 0.85, r}, 9, 6);
  // Streets hold hundreds of trees: a few coarse clumps read as a crown from the road.
  for (int k = 0; k < 3; ++k) {
    // A step of 2.09 is about a third of a turn in radians, spacing the three clumps evenly; k % 2
    // lifts just the middle one.
    const double a = k * 2.09 + seed * 0.7;
    c.Ellipsoid({std::cos(a) * r * 0.55, trunk + r * (0.6 + 0.25 * (k % 2)), std::sin(a) * r * 0.55}, {r * 0.6, r * 0.55, r * 0.6}, 7, 5);
  }
}

void BuildConifer(Model& m, double height) {
  const int bark = Foliage(m, "Bark", BarkImage(m, {0.35, 0.25, 0.18}));
  const int needles = Foliage(m, "Needles", LeavesImage(m, {0.08, 0.2, 0.1}, {0.16, 0.32, 0.16}, 93), {1, 1, 1}, 0.9);
  Shaper s(m, OneNode(m, "Tree"), bark);
  s.Lathe({{0.2, 0}, {0.15, 0.5}, {0.05, height * 0.9}}, 6);
  Shaper c(m, OneNode(m, "Tree"), needles);
  c.UvScale(0.5, 0.5);
  const int tiers = 4;
  for (int k = 0; k < tiers; ++k) {
    // Tiers overlap: at height 11 the first spans 1.98 to 5.94 and the second starts at 4.07. With
    // more tiers, r would turn negative from k = 6.
    const double base = height * (0.18 + 0.19 * k), r = height * (0.26 - 0.05 * k), h = height * 0.36;
    c.Lathe({{0, base - 0.2}, {r, base}, {r * 0.85, base + 0.1}, {0, base + h}}, 10);
  }
}

void BuildPoplar(Model& m, double height) {
  const int bark = Foliage(m, "Bark", BarkImage(m, {0.55, 0.5, 0.42}));
  const int leaves = Foliage(m, "Leaves", LeavesImage(m, {0.18, 0.32, 0.12}, {0.35, 0.5, 0.2}, 94), {1, 1, 1}, 0.9);
  Shaper s(m, OneNode(m, "Tree"), bark);
  s.Lathe({{0.18, 0}, {0.12, 1.0}, {0.05, height * 0.8}}, 6);
  Shaper c(m, OneNode(m, "Tree"), leaves);
  c.UvScale(0.5, 0.5);
  // Centre 0.58 plus half-height 0.42 puts the tip exactly at height; at 12 the crown runs from
  // 1.92 to 12.
  c.Ellipsoid({0, height * 0.58, 0}, {height * 0.12, height * 0.42, height * 0.12}, 8, 7);
}

void BuildBush(Model& m) {
  const int leaves = Foliage(m, "Leaves", LeavesImage(m, {0.15, 0.3, 0.1}, {0.3, 0.45, 0.18}, 95), {1, 1, 1}, 0.9);
  Shaper c(m, m.AddNode("Bush"), leaves);
  // The clumps dip 5 to 10 cm below the ground, so no gap shows underneath.
  c.Ellipsoid({0, 0.6, 0}, {0.9, 0.7, 0.9}, 10, 6);
  c.Ellipsoid({0.6, 0.45, 0.3}, {0.55, 0.5, 0.55}, 8, 5);
  c.Ellipsoid({-0.5, 0.4, -0.3}, {0.5, 0.45, 0.5}, 8, 5);
}

void BuildHedge(Model& m) {
  const int leaves = Foliage(m, "Leaves", LeavesImage(m, {0.12, 0.26, 0.09}, {0.26, 0.4, 0.15}, 96), {1, 1, 1}, 0.9);
  Shaper c(m, m.AddNode("Hedge"), leaves);
  c.UvScale(0.5, 0.5).Box({0, 0.6, 0}, {0.9, 1.2, 6.0}, 0.3);
}

void BuildRock(Model& m, double size, std::uint32_t seed) {
  const int rock = m.AddImage("rock", 64, 64, [=](int x, int y) {
    return Shade(Rgb{0.5, 0.48, 0.45}, 0.7 + 0.3 * Smooth(x, y, 16, 64, seed) * (0.85 + 0.15 * Rand(x, y, seed + 1)));
  });
  const int mat = Foliage(m, "Rock", rock, {1, 1, 1}, 0.95);
  Shaper s(m, m.AddNode("Rock"), mat);
  // A rounded lump leaning to one side, a smaller one against it.
  s.Push();
  // Push and Pop confine this turn to the large lump. Seed 3 gives a heading of 120 degrees.
  s.Turn({8, seed * 40.0, 12});
  s.Box({0, size * 0.35, 0}, {size * 1.3, size * 0.8, size}, size * 0.3, 2);
  s.Pop();
  s.Box({size * 0.6, size * 0.2, size * 0.3}, {size * 0.6, size * 0.45, size * 0.5}, size * 0.15);
}

void BuildHayBale(Model& m) {
  const int hay = m.AddImage("hay", 64, 64, [](int x, int y) {
    return Mix(Rgb{0.72, 0.6, 0.3}, Rgb{0.88, 0.78, 0.45}, 0.5 * Rand(x, y / 3, 97) + 0.5 * Smooth(x, y, 8, 64, 98));
  });
  const int mat = Foliage(m, "Hay", hay);
  Shaper s(m, m.AddNode("Bale"), mat);
  s.Push();
  // The lathe builds along +y. Turning by -90 about z lays that axis along +x, and the -0.6 shift
  // centres the 1.2 m length. The 0.75 lift equals the radius, so the bale rests on the ground.
  s.Move({-0.6, 0.75, 0}).Turn({0, 0, -90});
  s.Lathe({{0, 0}, {0.65, 0}, {0.75, 0.08}, {0.75, 1.12}, {0.65, 1.2}, {0, 1.2}}, 14);
  s.Pop();
}

void BuildFence(Model& m) {
  const int wood = Solid(m, "Wood", {0.5, 0.38, 0.26}, 0.9);
  Shaper s(m, m.AddNode("Fence"), wood);
  // The bound 2.41 leaves room for rounding in the repeated 2.4 steps, so the third post is kept.
  for (double z = -2.4; z <= 2.41; z += 2.4) s.Box({0, 0.6, z}, {0.12, 1.2, 0.12});
  for (double y : {0.45, 0.95}) s.Box({0, y, 0}, {0.05, 0.12, 5.0});
}

}  // namespace

void AddNatureModels(std::vector<ModelSpec>& out) {
  // Lambdas bind the extra arguments because a spec's builder receives just the Model; builders
  // without any are passed by name.
  out.push_back({"tree_oak", 1500, [](Model& m) { BuildBroadleaf(m, 9, {0.3, 0.48, 0.18}, 1); }});
  out.push_back({"tree_lime", 1500, [](Model& m) { BuildBroadleaf(m, 7, {0.38, 0.52, 0.2}, 2); }});
  out.push_back({"tree_pine", 1500, [](Model& m) { BuildConifer(m, 11); }});
  out.push_back({"tree_poplar", 1500, [](Model& m) { BuildPoplar(m, 12); }});
  out.push_back({"bush", 800, BuildBush});
  out.push_back({"hedge", 400, BuildHedge});
  out.push_back({"rock", 800, [](Model& m) { BuildRock(m, 1.6, 3); }});
  out.push_back({"haybale", 400, BuildHayBale});
  out.push_back({"fence", 200, BuildFence});
}

}  // namespace worldgen::models
