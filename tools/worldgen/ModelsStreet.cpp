// Street furniture: lamp posts, traffic lights, benches, bins, bollards, a bus shelter, road
// signs, barriers and the docks' containers. Origin on the ground; the lit parts are nodes of
// their own ("Red", "Amber", "Green") so the scenes can switch them.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

void BuildLampPost(Model& m) {
  const int steel = Solid(m, "Steel", {0.3, 0.31, 0.33}, 0.5, 0.5);
  const int lamp = Glow(m, "Lamp", {0.95, 0.93, 0.85}, {0.9, 0.85, 0.7});
  Shaper s(m, m.AddNode("LampPost"), steel);
  // 9 m tapered post on a base, the arm reaching 1.5 m over the road (+z).
  s.Lathe({{0, 0}, {0.2, 0}, {0.2, 0.6}, {0.12, 0.7}, {0.06, 9.0}, {0, 9.0}}, 6);
  // The arm's tip at z 1.6 ends inside the lamp head, which covers z 1.4 to 2.1, so the joint
  // needs no extra piece.
  s.Limb({0, 8.6, 0}, {0, 8.9, 1.6}, 0.06, 0.05, 4);
  s.Box({0, 8.85, 1.75}, {0.4, 0.15, 0.7}, 0.05);
  s.Mat(lamp);
  Shaper& l = s;
  // The name l refers to the same shaper, so the panel takes the lamp material set above and stays
  // in the LampPost node. Its top, at 8.775, meets the underside of the head.
  l.Box({0, 8.76, 1.75}, {0.32, 0.03, 0.6});
}

// Each lamp is drawn twice: a dim lens that belongs to the pole's node, and a glowing disc in a
// node named after the colour. Hiding the glow node therefore leaves an unlit lens in view.
void BuildTrafficLight(Model& m) {
  const int steel = Solid(m, "Steel", {0.22, 0.23, 0.25}, 0.5, 0.4);
  const int housing = Solid(m, "Housing", {0.1, 0.1, 0.11}, 0.6);
  Shaper s(m, m.AddNode("Pole"), steel);
  s.Cylinder({0, 0, 0}, 0.07, 3.0, 10);
  s.Mat(housing).Box({0, 2.55, 0.15}, {0.34, 0.95, 0.26}, 0.04);
  s.Box({0, 2.55, 0.29}, {0.44, 1.05, 0.02});
  const std::vector<std::tuple<const char*, double, Rgb>> lamps = {
      {"Red", 2.85, {0.9, 0.1, 0.05}}, {"Amber", 2.55, {0.95, 0.6, 0.05}}, {"Green", 2.25, {0.1, 0.85, 0.3}}};
  for (const auto& [name, y, c] : lamps) {
    // The conversion to std::string is needed because two C strings cannot be joined with +.
    const int off = Solid(m, std::string(name) + "Lens", Shade(c, 0.35), 0.3);
    const int on = Glow(m, std::string(name) + "On", c, c);
    s.Mat(off).Push();
    s.Move({0, y, 0.3}).Turn({90, 0, 0});
    s.Cylinder({0, 0, 0}, 0.11, 0.02, 12);
    s.Pop();
    Shaper l(m, m.AddNode(name), on);
    l.Push();
    // The glow disc sits 5 mm ahead of the dim lens, so their faces do not coincide, and its
    // smaller radius leaves 1 cm of lens showing as a rim. Turning by 90 about x points the
    // cylinder's axis along +z.
    l.Move({0, y, 0.305}).Turn({90, 0, 0});
    l.Cylinder({0, 0, 0}, 0.1, 0.02, 12);
    l.Pop();
  }
}

void BuildBench(Model& m) {
  const int wood = Solid(m, "Wood", {0.55, 0.38, 0.22}, 0.8);
  const int iron = Solid(m, "Iron", {0.15, 0.16, 0.17}, 0.5, 0.5);
  Shaper s(m, m.AddNode("Bench"), wood);
  for (double z : {-0.15, 0.0, 0.15}) s.Box({0, 0.45, z}, {1.8, 0.04, 0.12});
  for (double y : {0.65, 0.8}) s.Box({0, y, -0.27}, {1.8, 0.1, 0.03});
  s.Mat(iron);
  for (double x : {-0.8, 0.8}) {
    s.Box({x, 0.22, 0}, {0.05, 0.44, 0.45});
    // The uprights end at 0.85, level with the top edge of the upper back slat.
    s.Box({x, 0.6, -0.27}, {0.05, 0.5, 0.04});
  }
}

void BuildBin(Model& m) {
  const int green = Solid(m, "Bin", {0.15, 0.3, 0.2}, 0.6, 0.2);
  Shaper s(m, m.AddNode("Bin"), green);
  s.Lathe({{0, 0}, {0.22, 0}, {0.25, 0.8}, {0.27, 0.82}, {0.27, 0.9}, {0, 0.95}}, 12);
}

void BuildBollard(Model& m) {
  const int steel = Solid(m, "Steel", {0.25, 0.25, 0.27}, 0.5, 0.4);
  const int band = Solid(m, "Band", {0.9, 0.72, 0.1}, 0.6);
  Shaper s(m, m.AddNode("Bollard"), steel);
  s.Lathe({{0, 0}, {0.1, 0}, {0.1, 0.75}, {0.08, 0.85}, {0, 0.88}}, 10);
  // The band's radius is 2 mm larger than the post's, or the two surfaces would coincide. It must
  // stay below 0.75, where the post begins to narrow.
  s.Mat(band).Lathe({{0.102, 0.55}, {0.102, 0.68}}, 10);
}

void BuildShelter(Model& m) {
  const int steel = Solid(m, "Steel", {0.3, 0.32, 0.35}, 0.5, 0.5);
  const int glass = Glass(m);
  const int ad = m.AddImage("poster", 64, 128, [](int x, int y) {
    const double t = y / 128.0;
    Rgb c = Mix(Rgb{0.9, 0.5, 0.15}, Rgb{0.2, 0.35, 0.7}, t);
    if (x > 10 && x < 54 && y > 80 && y < 100) c = Rgb{0.9, 0.9, 0.85};
    return c;
  });
  Shaper s(m, m.AddNode("Shelter"), steel);
  for (double x : {-1.6, 1.6})
    for (double z : {-0.6, 0.6}) s.Box({x, 1.25, z}, {0.08, 2.5, 0.08});
  s.Box({0, 2.55, 0}, {3.5, 0.1, 1.6}, 0.04);
  s.Mat(glass).Box({0, 1.35, -0.6}, {3.2, 2.0, 0.02});
  // The scales are one over the panel's 1.2 by 2.0 m face, so the poster fills it once. The scale
  // stays set on the shaper, which is why the next line puts it back to 1 before the seat is
  // drawn.
  s.Mat(Textured(m, "Poster", ad)).UvScale(1 / 1.2, 1 / 2.0).Box({1.6, 1.35, 0}, {0.04, 2.0, 1.2});
  s.UvScale(1, 1).Mat(steel).Box({0, 0.45, -0.4}, {2.4, 0.05, 0.35});
}

void BuildSign(Model& m) {
  const int steel = Solid(m, "Steel", {0.5, 0.5, 0.52}, 0.4, 0.6);
  const int face = m.AddImage("sign", 64, 64, [](int x, int y) {
    // The centre of a 64-texel image lies at 31.5, between two texels, which keeps the disc
    // symmetric. The tests go from the outside in: corners beyond 31 take the steel grey, 25 to 31
    // is the red ring, and inside it the bar covers 36 by 10 texels.
    const double d = std::hypot(x - 31.5, y - 31.5);
    if (d > 31) return Rgb{0.5, 0.5, 0.52};
    if (d > 25) return Rgb{0.75, 0.1, 0.08};
    return (std::fabs(x - 31.5) < 18 && std::fabs(y - 31.5) < 5) ? Rgb{0.75, 0.1, 0.08} : Rgb{0.9, 0.9, 0.88};
  });
  Shaper s(m, m.AddNode("Sign"), steel);
  s.Cylinder({0, 0, 0}, 0.04, 2.6, 8);
  s.Mat(Textured(m, "Face", face)).UvScale(1 / 0.7, 1 / 0.7).Box({0, 2.3, 0.05}, {0.7, 0.7, 0.03});
}

void BuildBarrier(Model& m) {
  const int stripes = m.AddImage("stripes", 64, 16, [](int x, int) {
    // Columns 0 to 15 are pale, 16 to 31 red, and so on. The 64 columns hold two full pairs, so
    // the image repeats without a seam.
    return ((x / 16) % 2) ? Rgb{0.85, 0.1, 0.08} : Rgb{0.9, 0.88, 0.85};
  });
  const int board = Textured(m, "Board", stripes);
  const int foot = Solid(m, "Foot", {0.15, 0.15, 0.16}, 0.8);
  Shaper s(m, m.AddNode("Barrier"), board);
  // One repeat per metre gives the 2 m board eight stripes, while 1 / 0.25 fits the image once
  // into its height.
  s.UvScale(1 / 1.0, 1 / 0.25).Box({0, 0.9, 0}, {2.0, 0.25, 0.04});
  s.UvScale(1, 1).Mat(foot);
  for (double x : {-0.9, 0.9}) {
    s.Box({x, 0.45, 0}, {0.06, 0.9, 0.06});
    s.Box({x, 0.05, 0}, {0.2, 0.1, 0.6});
  }
}

}  // namespace

// This builder is outside the unnamed namespace, so other source files can call it. The rib image
// is near white and colour is passed as its tint. The cosine repeats every 16 texels, giving four
// ribs that join up at the image's edges.
void BuildShippingContainer(Model& m, Rgb colour, double length) {
  const int ribs = m.AddImage("corrugated", 64, 64, [](int x, int y) {
    return Shade(Rgb{0.92, 0.92, 0.92}, (0.72 + 0.28 * std::cos(x * 2 * 3.14159265358979 / 16)) * (0.95 + 0.05 * Rand(x, y, 99)));
  });
  const int steel = Textured(m, "Container", ribs, colour, 0.6);
  const int dark = Solid(m, "Corners", {0.15, 0.15, 0.16}, 0.6);
  Shaper s(m, m.AddNode("Container"), steel);
  s.Box({0, 1.3, 0}, {2.44, 2.6, length});
  s.Mat(dark);
  // The corner blocks project 3 cm at the sides and 4 cm at the ends, but finish flush with the
  // floor and roof. At length 12.2 their centres are at z 6.05 either way, and they reach 6.14
  // against the box's 6.1.
  for (double x : {-1.17, 1.17})
    for (double y : {0.07, 2.53})
      for (double z : {-length / 2 + 0.05, length / 2 - 0.05}) s.Box({x, y, z}, {0.16, 0.14, 0.18});
}

void AddStreetModels(std::vector<ModelSpec>& out) {
  out.push_back({"lamppost", 600, BuildLampPost});
  out.push_back({"trafficlight", 600, BuildTrafficLight});
  out.push_back({"bench", 400, BuildBench});
  out.push_back({"bin", 200, BuildBin});
  out.push_back({"bollard", 200, BuildBollard});
  out.push_back({"busshelter", 600, BuildShelter});
  out.push_back({"roadsign", 300, BuildSign});
  out.push_back({"barrier", 300, BuildBarrier});
  out.push_back({"container_blue", 400, [](Model& m) { BuildShippingContainer(m, {0.15, 0.32, 0.6}, 12.2); }});
  out.push_back({"container_red", 400, [](Model& m) { BuildShippingContainer(m, {0.65, 0.16, 0.12}, 12.2); }});
  out.push_back({"container_green", 400, [](Model& m) { BuildShippingContainer(m, {0.2, 0.42, 0.28}, 12.2); }});
  out.push_back({"container_silver", 400, [](Model& m) { BuildShippingContainer(m, {0.66, 0.68, 0.7}, 12.2); }});
}

}  // namespace worldgen::models
