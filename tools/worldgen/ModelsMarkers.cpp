// What marks the way and the yards' entrances: gates and barriers, checkpoint arches, route
// chevrons and the instruction board. A part the scenes reach (a yard gate's frame, bar and
// post, which they widen) is a node named and placed as the scene's object was, its shape
// centred on the node; the rest is one node, so every copy of a model shares its draw calls.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

constexpr double kPi = 3.14159265358979;

// Red and white hazard stripes, 0.5 m each along a board.
int Stripes(Model& m) {
  return m.AddImage("stripes", 64, 16, [](int x, int) {
    return ((x / 32) % 2) ? Rgb{0.8, 0.12, 0.08} : Rgb{0.88, 0.86, 0.82};
  });
}

// A sliding yard gate leaf, 6 m wide: a yellow frame with uprights, the striped mid bar and its
// post at the hinge end. The scenes widen Frame and Bar by scaling them across.
void BuildGateLeaf(Model& m) {
  const int yellow = Solid(m, "Yellow", {0.9, 0.72, 0.1}, 0.6);
  const int steel = Solid(m, "Steel", {0.4, 0.42, 0.45}, 0.5, 0.4);
  const int stripes = Textured(m, "Stripes", Stripes(m));
  Shaper f(m, m.AddNode("Frame", -1, {0, 1.1, 0}), yellow);
  f.Box({0, 0, 0}, {6, 0.15, 0.12});
  f.Box({0, -0.95, 0}, {6, 0.1, 0.08});
  for (int k = 0; k < 7; ++k) f.Box({-2.85 + k * 0.95, -0.48, 0}, {0.06, 0.95, 0.05});
  Shaper b(m, m.AddNode("Bar", -1, {0, 0.5, 0}), stripes);
  b.UvScale(1, 1 / 0.2).Box({0, 0, 0}, {6, 0.2, 0.09});
  Shaper p(m, m.AddNode("Post", -1, {-2.9, 0.7, 0}), steel);
  p.Box({0, 0.05, 0}, {0.2, 1.5, 0.2});
  p.Box({0, 0.84, 0}, {0.26, 0.08, 0.26});
  p.Mat(yellow).Box({0, -0.62, 0}, {0.34, 0.16, 0.34});
}

// A track's gate: posts 17 m apart beyond the embankments, two five-bar leaves swung open along
// the verge (`striped`: the roadworks' red and white boards on steel posts instead).
void BuildTrackGate(Model& m, bool striped) {
  const int post = striped ? Solid(m, "Steel", {0.4, 0.42, 0.45}, 0.5, 0.4) : Solid(m, "Post", {0.42, 0.3, 0.2}, 0.9);
  const int leaf = striped ? Textured(m, "Stripes", Stripes(m)) : Solid(m, "Timber", {0.62, 0.5, 0.34}, 0.9);
  const int metal = Solid(m, "Hinge", {0.2, 0.2, 0.22}, 0.6);
  const int node = OneNode(m, "Gate");
  for (int side = -1; side <= 1; side += 2) {
    Shaper p(m, node, post);
    p.Move({side * 8.5, 1.5, 0});
    p.Box({0, 0, 0}, {0.4, 3, 0.4});
    p.Box({0, 1.55, 0}, {0.5, 0.1, 0.5});
    Shaper l(m, node, leaf);
    l.Move({side * 8.3, 1.1, 2.6});
    if (striped) {
      l.UvScale(1, 1 / 0.3);
      for (double y : {-0.4, 0.4}) l.Box({0, y, 0}, {0.06, 0.3, 5});
      l.UvScale(1, 1).Mat(metal);
      for (double z : {-2.2, 2.2}) l.Box({0, 0, z}, {0.05, 1.2, 0.06});
    } else {
      for (int k = 0; k < 5; ++k) l.Box({0, -0.55 + k * 0.275, 0}, {0.08, 0.1, 5});
      for (double z : {-2.45, 2.45}) l.Box({0, 0, z}, {0.09, 1.2, 0.1});
      l.Push();
      l.Turn({std::atan2(1.1, 4.8) * 180 / kPi, 0, 0});
      l.Box({0, 0, 0}, {0.07, 0.1, 5.0});
      l.Pop();
      l.Mat(metal);
      for (double y : {-0.4, 0.4}) l.Box({0, y, -2.5}, {0.12, 0.08, 0.12});
    }
  }
}

// A checkpoint arch: two posts `span` apart and a beam `height` up, glowing in `colour`, dark
// bands on the beam's faces. One node, "Arch".
void BuildArch(Model& m, double span, double height, double thick, Rgb colour) {
  const int glow = Glow(m, "Arch", colour, Shade(colour, 0.6));
  const int band = Solid(m, "Band", {0.12, 0.12, 0.13}, 0.8);
  const int base = Solid(m, "Base", {0.3, 0.3, 0.32}, 0.7);
  Shaper s(m, OneNode(m, "Arch"), glow);
  for (int side = -1; side <= 1; side += 2) {
    s.Mat(glow).Box({side * span / 2, height / 2, 0}, {thick, height, thick}, thick * 0.3);
    s.Mat(base).Box({side * span / 2, 0.15, 0}, {thick * 2, 0.3, thick * 2});
  }
  s.Mat(glow).Box({0, height, 0}, {span + thick, thick * 1.5, thick}, thick * 0.3);
  s.Mat(band);
  for (int face = -1; face <= 1; face += 2) s.Box({0, height, face * (thick / 2 + 0.01)}, {span * 0.8, thick * 0.5, 0.02});
}

// A route chevron on the track: a V of two glowing plates pointing along +z.
void BuildChevron(Model& m) {
  const int glow = Glow(m, "Chevron", {1, 0.85, 0.1}, {0.6, 0.45, 0});
  Shaper s(m, OneNode(m, "Chevron"), glow);
  for (int side = -1; side <= 1; side += 2) {
    s.Push();
    s.Move({side * 0.55, 0.08, 0}).Turn({0, -side * 35.0, 0});
    s.Box({0, 0, 0}, {0.35, 0.05, 1.6});
    s.Pop();
  }
}

// The yard's barrier arm raised upright beside its post.
void BuildBarrierArm(Model& m) {
  const int steel = Solid(m, "Steel", {0.4, 0.42, 0.45}, 0.5, 0.4);
  const int stripes = Textured(m, "Stripes", Stripes(m));
  Shaper p(m, OneNode(m, "Barrier"), steel);
  p.Box({0, 0.6, 0}, {0.4, 1.2, 0.4}, 0.05);
  p.Box({0, 1.22, 0}, {0.46, 0.06, 0.46});
  p.Mat(stripes).UvScale(1 / 0.15, 1).Box({0, 3.5, 0}, {0.15, 6, 0.15});
}

// A roadside board on two posts: a printed notice with a yellow stripe.
void BuildBillboard(Model& m) {
  const int steel = Solid(m, "Steel", {0.45, 0.46, 0.48}, 0.5, 0.4);
  const int notice = m.AddImage("notice", 128, 64, [](int x, int y) {
    if (x < 3 || x > 124 || y < 3 || y > 60) return Rgb{0.85, 0.85, 0.82};
    const int row = (y - 10) / 12, col = (x - 10) / 9;
    const bool text = y > 10 && y < 50 && (y - 10) % 12 < 7 && x > 10 && x < 118 && (Hash(col, row, 111) % 4) != 0;
    return text ? Rgb{0.9, 0.88, 0.8} : Rgb{0.1, 0.2, 0.45};
  });
  const int board = Textured(m, "Notice", notice);
  const int yellow = Solid(m, "Yellow", {0.9, 0.72, 0.1}, 0.6);
  Shaper s(m, OneNode(m, "Board"), steel);
  for (int side = -1; side <= 1; side += 2) s.Box({side * 4.0, 4, 0}, {0.3, 8, 0.3});
  s.Mat(board).UvScale(1 / 10.0, 1 / 3.0).Box({0, 8, 0}, {10, 3, 0.3});
  s.UvScale(1, 1).Mat(yellow).Box({0, 6.8, 0.2}, {9, 0.3, 0.1});
}

}  // namespace

void AddMarkerModels(std::vector<ModelSpec>& out) {
  out.push_back({"gate_leaf", 600, BuildGateLeaf});
  out.push_back({"gate_track", 600, [](Model& m) { BuildTrackGate(m, false); }});
  out.push_back({"gate_roadworks", 600, [](Model& m) { BuildTrackGate(m, true); }});
  out.push_back({"checkpoint_city_ring", 600, [](Model& m) { BuildArch(m, 13, 6, 0.4, {1, 0.85, 0.1}); }});
  out.push_back({"checkpoint_city_passed", 600, [](Model& m) { BuildArch(m, 13, 6, 0.4, {0.2, 0.85, 0.3}); }});
  out.push_back({"checkpoint_ring", 600, [](Model& m) { BuildArch(m, 10, 5, 0.3, {1, 0.9, 0.15}); }});
  out.push_back({"checkpoint_passed", 600, [](Model& m) { BuildArch(m, 10, 5, 0.3, {0.2, 0.9, 0.3}); }});
  out.push_back({"chevron", 100, BuildChevron});
  out.push_back({"barrier_arm", 300, BuildBarrierArm});
  out.push_back({"billboard", 300, BuildBillboard});
}

}  // namespace worldgen::models
