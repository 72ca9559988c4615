// Semi-trailers on one 13.6 m chassis, in the scenes' "Trailer" template metres: origin at the
// coupling height (1.15 m above the ground), kingpin at z 5.8, landing legs at z 3.8, the axles
// at the rear. Node names are the template's (WheelL1 ... LegL, TailLights).
#include <cmath>

#include "Models.h"
#include "Trucks.h"

namespace worldgen::models {
namespace {

constexpr double kHalfLength = 6.8, kHalfWidth = 1.25;
// This must match the top of the deck box in AddChassis, centred at 0.55 and 0.2 thick. Stakes,
// headboard and logs are all placed from it.
constexpr double kDeckTop = 0.65;
// Wheel centre minus radius gives -1.15, the ground level below the origin, so a change to one
// needs a change to the other.
constexpr double kWheelRadius = 0.5, kWheelY = -0.65;
constexpr double kWheelMount = -0.3;
// The third axle continues the spacing of the first two: for positions a and b, 2b - a is b plus
// the same step again.
constexpr double kAxles[3] = {kTrailerAxleZ[0], kTrailerAxleZ[1], 2 * kTrailerAxleZ[1] - kTrailerAxleZ[0]};  // the scenes' wheel objects; the tyre hangs below (see the tractors)

// The integers are material handles made once per model by TrailerMaterials. AddChassis returns
// the set so that the load builders reuse them instead of creating duplicates.
struct TrailerMats {
  int steel, dark, chrome, red, amber, redGlow, deck;
  WheelMats wheel;
};

TrailerMats TrailerMaterials(Model& m) {
  TrailerMats k{};
  k.steel = Solid(m, "TrailerSteel", {0.35, 0.36, 0.38}, 0.6, 0.3);
  k.dark = Solid(m, "Chassis", {0.12, 0.12, 0.13}, 0.7);
  k.chrome = Solid(m, "Chrome", {0.78, 0.8, 0.83}, 0.2, 0.9);
  k.red = Solid(m, "RedLens", {0.6, 0.06, 0.05}, 0.2);
  k.amber = Glow(m, "Marker", {1, 0.7, 0.2}, {0.6, 0.35, 0.05});
  k.redGlow = Glow(m, "TailLamp", {0.9, 0.08, 0.05}, {0.7, 0.04, 0.02});
  const int planks = m.AddImage("deck", 64, 64, [](int x, int y) {
    // Integer division gives four planks, 16 texels wide. Their tone depends on the plank number
    // alone, so it is constant across each one. The grain noise is sampled four times faster in x,
    // wrapped to 0 to 63, which draws it out along the plank. The first column of each plank is
    // darkened as the seam.
    const int plank = x / 16;
    const double tone = 0.8 + 0.2 * Rand(plank, 0, 61);
    const double grain = 0.9 + 0.1 * Smooth(x * 4 % 64, y, 8, 64, 62);
    return Shade(Rgb{0.5, 0.37, 0.24}, (x % 16 == 0 ? 0.5 : tone * grain));
  });
  k.deck = Textured(m, "Deck", planks, {1, 1, 1}, 0.9);
  k.wheel = WheelMaterials(m);
  return k;
}

// Chassis, deck, legs, axles, guards and lamps shared by every kind.
TrailerMats AddChassis(Model& m, bool deck) {
  const TrailerMats k = TrailerMaterials(m);
  const int frame = m.AddNode("Frame");
  Shaper s(m, frame, k.dark);
  for (int side = -1; side <= 1; side += 2) s.Box({side * 0.5, 0.25, 0}, {0.14, 0.4, 2 * kHalfLength - 0.2});
  for (double z = -6.0; z <= 6.0; z += 2.0) s.Box({0, 0.3, z}, {1.0, 0.2, 0.12});
  // Side underrun guards between the legs and the wheels, mudguards over the axles.
  for (int side = -1; side <= 1; side += 2) {
    for (double y : {-0.05, 0.25}) s.Mat(k.steel).Box({side * (kHalfWidth - 0.05), y, 1.85}, {0.05, 0.12, 3.1});
    for (double z = 0.5; z <= 3.2; z += 0.9) s.Mat(k.dark).Box({side * (kHalfWidth - 0.1), 0.1, z}, {0.12, 0.4, 0.08});
    // The 4 m guard is centred on the middle axle. With axles 1.3 m apart the outer tyres reach
    // 1.8 m from that centre, so it covers all three. Its underside clears the tyre tops, at
    // -0.15, by 17.5 cm.
    s.Mat(k.dark).Box({side * 1.0, 0.05, kAxles[1]}, {0.66, 0.05, 4.0});
    // The loop places lamps at -1.7, -3.0 and -4.3; the next step, -5.6, is past the bound.
    for (double z = -1.7; z >= -5.5; z -= 1.3) s.Mat(k.amber).Box({side * (kHalfWidth + 0.01), 0.45, z}, {0.02, 0.06, 0.1});
  }
  const int deckNode = m.AddNode("Deck");
  Shaper d(m, deckNode, deck ? k.deck : k.steel);
  d.Box({0, 0.55, 0}, {2 * kHalfWidth, 0.2, 2 * kHalfLength}, 0.04);
  Shaper kp(m, m.AddNode("Kingpin"), k.chrome);
  kp.Cylinder({0, 0.05, 5.8}, 0.06, 0.3, 8);
  kp.Mat(k.steel).Box({0, 0.4, 5.8}, {1.8, 0.08, 1.6});
  for (int side = -1; side <= 1; side += 2) {
    Shaper l(m, m.AddNode(side < 0 ? "LegL" : "LegR"), k.steel);
    // The upper tube ends at -0.55 while the thinner lower one starts at -0.25, so they overlap by
    // 30 cm like a telescopic leg. The foot's underside, at -0.89, hangs 26 cm above the ground.
    l.Box({side * 0.9, -0.15, 3.8}, {0.16, 0.8, 0.16});
    l.Mat(k.dark).Box({side * 0.9, -0.55, 3.8}, {0.12, 0.6, 0.12});
    l.Mat(k.steel).Box({side * 0.9, 0.25, 3.8}, {0.3, 0.2, 0.3});
  }
  Shaper foot(m, m.AddNode("LegFoot"), k.dark);
  foot.Box({0, -0.85, 3.8}, {2.0, 0.08, 0.35});
  foot.Mat(k.steel).Limb({-0.9, -0.1, 3.8}, {0.9, -0.1, 3.8}, 0.03, 0.03, 6);
  foot.Box({0.95, 0.05, 3.8}, {0.06, 0.3, 0.06});  // the crank
  // The two axles the scenes' wheels hang from and a third behind them, 1.3 m apart.
  const std::vector<std::pair<std::string, double>> axles = {{"1", kAxles[0]}, {"2", kAxles[1]}, {"3", kAxles[2]}};
  for (const auto& [n, z] : axles)
    for (int side = -1; side <= 1; side += 2) {
      const int mount = m.AddNode((side < 0 ? "WheelL" : "WheelR") + n, -1, {side * 1.0, kWheelMount, z});
      // The offset is relative to the mount: -0.3 plus -0.35 brings the tyre to kWheelY. Changing
      // kWheelMount moves the mount and leaves the tyre's height as it is.
      const int w = m.AddNode("Tyre", mount, {0, kWheelY - kWheelMount, 0});
      AddWheel(m, w, kWheelRadius, 0.55, true, k.wheel.tyre, k.wheel.rim, k.wheel.hub, 12);
    }
  Shaper b(m, m.AddNode("Bumper"), k.steel);
  b.Box({0, -0.45, -6.75}, {2.4, 0.15, 0.12});
  for (int side = -1; side <= 1; side += 2) b.Box({side * 0.9, -0.1, -6.7}, {0.1, 0.6, 0.1});
  b.Mat(k.dark).Box({0, 0.25, -6.78}, {2.45, 0.25, 0.06});
  const int tl = m.AddNode("TailLights");
  for (int side = -1; side <= 1; side += 2) {
    // The glow and the plain red lens share a node here, so switching Left or Right affects both.
    // They protrude 2.5 cm behind the dark panel, which ends at -6.81.
    Shaper t(m, m.AddNode(side < 0 ? "Left" : "Right", tl), k.redGlow);
    t.Box({side * 1.0, 0.25, -6.82}, {0.34, 0.16, 0.03});
    t.Mat(k.red).Box({side * 0.6, 0.25, -6.82}, {0.2, 0.16, 0.03});
  }
  return k;
}

int CorrugatedImage(Model& m) {
  return m.AddImage("corrugated", 64, 64, [](int x, int y) {
    const double rib = 0.72 + 0.28 * std::cos(x * 2 * 3.14159265358979 / 16);
    return Shade(Rgb{0.92, 0.92, 0.92}, rib * (0.95 + 0.05 * Rand(x, y, 63)));
  });
}

void BuildContainer(Model& m) {
  const TrailerMats k = AddChassis(m, false);
  const int img = CorrugatedImage(m);
  const int box = Textured(m, "Container", img, {0.15, 0.32, 0.6}, 0.6);
  Shaper s(m, m.AddNode("Container"), box);
  // The box's floor is at 0.75, 10 cm above the deck, and 1.3 is half its height. With the centre
  // at -0.1 it spans z -6.2 to 6.0, and the castings and door bars below are placed from those
  // ends.
  s.UvScale(1, 1).Box({0, 0.75 + 1.3, -0.1}, {2.44, 2.6, 12.2});
  // Corner castings, the top rails and the doors' locking bars.
  s.Mat(k.dark);
  for (double x : {-1.17, 1.17})
    for (double y : {0.82, 3.28})
      for (double z : {-6.15, 5.95}) s.Box({x, y, z}, {0.16, 0.14, 0.18});
  s.Mat(k.steel);
  for (double x : {-0.9, -0.35, 0.35, 0.9}) s.Limb({x, 0.85, -6.22}, {x, 3.2, -6.22}, 0.025, 0.025, 5);
  s.Mat(k.dark).Box({0, 2.05, -6.21}, {0.03, 2.5, 0.02});
}

void BuildBox(Model& m) {
  const TrailerMats k = AddChassis(m, false);
  const int white = Solid(m, "Box", {0.9, 0.9, 0.88}, 0.5);
  const int stripe = Solid(m, "Stripe", {0.75, 0.12, 0.1}, 0.5);
  Shaper s(m, m.AddNode("Body"), white);
  s.Box({0, 0.65 + 1.35, 0}, {2.5, 2.7, 13.5}, 0.06);
  // The stripes lie just outside the wall at 1.25, so they do not share its surface.
  for (int side = -1; side <= 1; side += 2) s.Mat(stripe).Box({side * 1.255, 1.3, -0.5}, {0.01, 0.3, 11.0});
  s.Mat(k.steel).Box({0, 2.0, -6.76}, {0.04, 2.6, 0.02});
}

void BuildTanker(Model& m) {
  const TrailerMats k = AddChassis(m, false);
  const int tank = Solid(m, "Tank", {0.85, 0.86, 0.88}, 0.25, 0.7);
  Shaper s(m, m.AddNode("Tank"), tank);
  s.Push();
  // Turning by 90 about x points the lathe's axis along +z, so profile heights become distances
  // forward from -6.3 and the tank runs from z -6.45 to 5.85. With radius 1.2 about a centre at
  // 1.9, its belly clears the deck by 5 cm.
  s.Move({0, 1.9, -6.3}).Turn({90, 0, 0});
  s.Lathe({{0, -0.15}, {0.8, -0.05}, {1.15, 0.2}, {1.2, 0.5}, {1.2, 11.5}, {1.15, 11.8}, {0.8, 12.05}, {0, 12.15}}, 22);
  s.Pop();
  s.Mat(k.dark);
  for (double z : {-4.0, 0.0, 4.0}) s.Box({0, 3.15, z}, {0.6, 0.15, 0.6});
  for (int side = -1; side <= 1; side += 2) s.Mat(k.steel).Limb({side * 0.5, 3.25, -5.5}, {side * 0.5, 3.25, 5.0}, 0.03, 0.03, 5);
  s.Mat(k.steel).Box({0, 1.0, -6.4}, {0.8, 0.3, 0.3});
}

void BuildFlatbed(Model& m, bool logs) {
  const TrailerMats k = AddChassis(m, true);
  // Stakes every 1.2 m along both edges; a log trailer's are taller and carries its logs.
  Shaper s(m, m.AddNode("Stakes"), k.dark);
  const double h = logs ? 1.7 : 0.9;
  for (double z = -6.0; z <= 6.0; z += 1.2)
    for (int side = -1; side <= 1; side += 2) s.Box({side * 1.18, kDeckTop + h / 2, z}, {0.08, h, 0.1});
  s.Mat(k.steel).Box({0, kDeckTop + 1.0, 6.6}, {2.5, 2.0, 0.1});  // headboard
  // A plain flatbed stops here and has no Logs node, which is why its entry in AddTrailerModels
  // lists just the stakes to merge.
  if (!logs) return;
  const int bark = m.AddImage("bark", 64, 64, [](int x, int y) {
    const double n = 0.6 * Smooth(x, y * 4 % 64, 8, 64, 64) + 0.4 * Rand(x, y, 65);
    return Mix(Rgb{0.25, 0.17, 0.1}, Rgb{0.45, 0.33, 0.2}, n);
  });
  const int wood = Textured(m, "Bark", bark);
  const int end = Solid(m, "LogEnd", {0.78, 0.62, 0.4});
  Shaper l(m, m.AddNode("Logs"), wood);
  const double r = 0.22;
  int i = 0;
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 5 - row; ++c, ++i) {
      // Rows hold 5, 4 and 3 logs. Subtracting (4 - row) / 2 centres each row, so upper logs lie
      // over the gaps: the first row starts at c - 2, the second at c - 1.5. A row rises 1.75 r,
      // slightly more than the 1.72 r at which logs spaced 2.04 r apart would touch.
      const double x = (c - (4 - row) / 2.0) * 2 * r * 1.02, y = kDeckTop + r + row * r * 1.75;
      // The counter i runs on across rows, giving lengths of 12.4, 12.1 and 11.8 in turn. Every
      // second log is also set back 10 cm, so the ends look uneven.
      const double len = 12.4 - 0.3 * (i % 3);
      l.Push();
      l.Move({x, y, -len / 2 - 0.1 * (i % 2)}).Turn({90, 0, 0});
      // The bark surface is left open at both ends because the cut faces need another material.
      // The two caps that follow run outward at the start and inward at the far end, the same
      // order as a closed profile.
      l.Mat(wood).Lathe({{r, 0}, {r, len}}, 8);
      l.Mat(end).Lathe({{0, 0}, {r, 0}}, 8);
      l.Lathe({{r, len}, {0, len}}, 8);
      l.Pop();
    }
  l.Mat(k.dark);
  for (double z : {-4.0, 0.0, 4.0}) l.Limb({-1.2, kDeckTop + 1.6, z}, {1.2, kDeckTop + 1.6, z}, 0.02, 0.02, 4);
}

// The deck, the legs' foot, the bumper and a load nothing reaches draw with the frame; the
// wheels, legs, kingpin, lamps and the scenes' repainted box stay parts of their own.
std::function<void(Model&)> Merged(std::function<void(Model&)> build, std::vector<std::string> load) {
  // The closure owns its builder and names, so it stays valid after Merged returns. The build must
  // run first, since the merge refers to nodes it creates. The list is assembled afresh on every
  // call, leaving the stored names unchanged.
  return [build = std::move(build), load = std::move(load)](Model& m) {
    build(m);
    std::vector<std::string> parts = {"Deck", "LegFoot", "Bumper"};
    parts.insert(parts.end(), load.begin(), load.end());
    MergeStatic(m, "Frame", parts);
  };
}

}  // namespace

void AddTrailerModels(std::vector<ModelSpec>& out) {
  // The names given here must match those the builders pass to AddNode. An empty list still merges
  // the deck, foot and bumper, and leaves Container or Body as a separate node.
  out.push_back({"trailer_container", 5000, Merged(BuildContainer, {})});
  out.push_back({"trailer_box", 5000, Merged(BuildBox, {})});
  out.push_back({"trailer_tanker", 5000, Merged(BuildTanker, {"Tank"})});
  out.push_back({"trailer_flatbed", 5000, Merged([](Model& m) { BuildFlatbed(m, false); }, {"Stakes"})});
  out.push_back({"trailer_logs", 5000, Merged([](Model& m) { BuildFlatbed(m, true); }, {"Stakes", "Logs"})});
}

}  // namespace worldgen::models
