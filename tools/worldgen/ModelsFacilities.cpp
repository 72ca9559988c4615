// The city's working buildings and yard kit: steel-clad halls and sheds with dock doors, the
// fuel station's canopy, pumps and shop, quay and tower cranes, containers and pallets. Origin on
// the ground at the middle of the footprint, the front facing +z; a hall's walls stand where the
// scene's colliders are, so a truck drives in through the opening it sees.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kWallThick = 0.3;    // m, the scenes' collider walls are 0.5: drawn inside them
constexpr double kDockHeight = 1.2;   // m, a trailer's deck
constexpr double kDockDoorW = 3.0;    // m
constexpr double kDockDoorH = 3.5;    // m
constexpr double kDockPitch = 4.5;    // m between dock doors
constexpr double kRibbonHeight = 1.0; // m, the window band under the eaves

struct HallMats {
  int clad, plinth, roof, trim, yellow, dock, ribbon;
};

HallMats HallMaterials(Model& m, Rgb cladding) {
  // Trapezoidal sheet: a rib every 0.5 m (16 px on a 2 m tile, wide enough to survive the
  // smaller mip levels), faint streaks of weather.
  const int ribs = m.AddImage("cladding", 64, 64, [](int x, int y) {
    const double rib = 0.72 + 0.28 * std::cos(x * 2 * kPi / 16);
    return Shade(Rgb{0.92, 0.92, 0.92}, rib * (0.94 + 0.06 * Smooth(x, y, 16, 64, 91)));
  });
  return {Textured(m, "Cladding", ribs, cladding, 0.6),
          Solid(m, "Plinth", {0.56, 0.56, 0.54}, 0.9),
          Solid(m, "Roof", {0.36, 0.37, 0.39}, 0.7, 0.2),
          Solid(m, "Trim", {0.22, 0.23, 0.25}, 0.7),
          Solid(m, "Bumper", {0.9, 0.72, 0.1}, 0.6),
          // Plain colours (baked into the palette): each picture of a hall costs a draw call.
          Solid(m, "DockDoor", {0.3, 0.4, 0.55}, 0.6),
          Solid(m, "Ribbon", {0.22, 0.27, 0.33}, 0.8)};
}

// A wall run along x at depth z from x0 to x1 (seen from +z when `outward` is +1).
void WallRun(Shaper& s, const HallMats& k, double x0, double x1, double z, double h) {
  if (x1 - x0 < 0.05) return;
  s.Mat(k.clad).UvScale(0.5, 0.5).Box({(x0 + x1) / 2, h / 2 + 0.3, z}, {x1 - x0, h - 0.6, kWallThick});
  s.UvScale(1, 1).Mat(k.plinth).Box({(x0 + x1) / 2, 0.3, z}, {x1 - x0 + 0.02, 0.6, kWallThick + 0.1});
}

// Dock doors 3 x 3.5 m at dock height along a wall facing +z at `z`, centred at `xs`: the
// door in its frame, a concrete dock face below it, yellow bumpers either side.
void DockDoors(Shaper& s, const HallMats& k, const std::vector<double>& xs, double z) {
  for (double x : xs) {
    s.Mat(k.dock).Box({x, kDockHeight + kDockDoorH / 2, z + kWallThick / 2 + 0.03}, {kDockDoorW, kDockDoorH, 0.06});
    s.Mat(k.trim);
    s.Box({x, kDockHeight + kDockDoorH + 0.15, z + kWallThick / 2 + 0.08}, {kDockDoorW + 0.4, 0.3, 0.16});
    for (int side = -1; side <= 1; side += 2)
      s.Box({x + side * (kDockDoorW / 2 + 0.12), kDockHeight + kDockDoorH / 2, z + kWallThick / 2 + 0.08}, {0.24, kDockDoorH, 0.16});
    s.Mat(k.plinth).Box({x, kDockHeight / 2, z + kWallThick / 2 + 0.4}, {kDockDoorW + 1.2, kDockHeight, 0.8});
    s.Mat(k.yellow);
    for (int side = -1; side <= 1; side += 2) s.Box({x + side * (kDockDoorW / 2 + 0.2), 0.95, z + kWallThick / 2 + 0.88}, {0.3, 0.45, 0.16});
  }
}

// Doors spaced along a wall of length `len`, keeping `clear` metres free round the centre.
std::vector<double> DockRow(double len, int count, double clear = 0) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) {
    const double x = (i - (count - 1) / 2.0) * kDockPitch;
    const double shifted = clear > 0 ? x + (x < 0 ? -clear / 2 : clear / 2) : x;
    if (std::fabs(shifted) + kDockDoorW / 2 + 1 < len / 2) xs.push_back(shifted);
  }
  return xs;
}

struct Hall {
  double w, d, h;       // outside: across (x), along (z), to the eaves (m)
  Rgb cladding;
  double frontOpening;  // m wide, centred on the front (+z); 0 for a closed front, >= w all open
  double openingHeight; // m, the clear height under the lintel
  bool openBack;        // a drive-through: the back end open under its lintel too
  int frontDocks, sideDocks;  // dock doors on the front wall, on each long side
  bool sign;
};

void BuildHall(Model& m, const Hall& t) {
  const HallMats k = HallMaterials(m, t.cladding);
  Shaper s(m, OneNode(m, "Building"), k.clad);
  const double hw = t.w / 2, hd = t.d / 2;
  // Long sides, then the ends with their openings and lintels.
  for (int side = -1; side <= 1; side += 2) {
    s.Push();
    s.Turn({0, side * 90.0, 0});
    WallRun(s, k, -hd, hd, hw - kWallThick / 2, t.h);
    if (t.sideDocks > 0) DockDoors(s, k, DockRow(t.d, t.sideDocks), hw - kWallThick / 2);
    s.Pop();
  }
  auto end = [&](double opening, int docks) {
    const double o = std::min(opening, t.w - 2 * kWallThick) / 2;
    if (opening <= 0) {
      WallRun(s, k, -hw + kWallThick, hw - kWallThick, hd - kWallThick / 2, t.h);
    } else {
      WallRun(s, k, -hw + kWallThick, -o, hd - kWallThick / 2, t.h);
      WallRun(s, k, o, hw - kWallThick, hd - kWallThick / 2, t.h);
      s.Mat(k.clad).UvScale(0.5, 0.5).Box({0, (t.openingHeight + t.h) / 2, hd - kWallThick / 2}, {2 * o, t.h - t.openingHeight, kWallThick});
      s.UvScale(1, 1).Mat(k.trim).Box({0, t.openingHeight + 0.1, hd + 0.02}, {2 * o + 0.3, 0.2, 0.1});
      // Yellow-banded bollards guarding the opening's corners.
      for (int side = -1; side <= 1; side += 2) {
        s.Mat(k.yellow).Cylinder({side * (o - 0.3), 0, hd + 0.5}, 0.12, 1.1, 8);
        s.Mat(k.yellow).Box({side * (o + 0.05), t.openingHeight / 2, hd + 0.02}, {0.1, t.openingHeight, 0.1});
      }
    }
    if (docks > 0) DockDoors(s, k, DockRow(t.w, docks, opening > 0 ? opening + 2 : 0), hd - kWallThick / 2);
  };
  end(t.frontOpening, t.frontDocks);
  s.Push();
  s.Turn({0, 180, 0});
  end(t.openBack ? t.frontOpening : 0, 0);
  s.Pop();
  // Ribbon windows under the eaves on the long sides.
  s.Mat(k.ribbon);
  for (int side = -1; side <= 1; side += 2) s.Box({side * (hw + 0.01), t.h - 1.6, 0}, {0.04, kRibbonHeight, t.d - 2});
  // A shallow gable roof (ridge along the length), its eaves gutters and the corner trims.
  const double rise = std::min(t.w, t.d) * 0.08;
  s.Mat(k.roof).Push();
  const bool ridgeAlongZ = t.d >= t.w;
  if (ridgeAlongZ) s.Turn({0, 90, 0});
  const double across = ridgeAlongZ ? t.w : t.d, along = ridgeAlongZ ? t.d : t.w;
  s.Extrude({{-across / 2 - 0.3, t.h - 0.1}, {across / 2 + 0.3, t.h - 0.1}, {0, t.h + rise}}, -along / 2 - 0.2, along / 2 + 0.2);
  s.Mat(k.trim);
  for (int side = -1; side <= 1; side += 2) s.Box({0, t.h - 0.15, side * (across / 2 + 0.3)}, {along + 0.4, 0.25, 0.2});
  s.Pop();
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sz = -1; sz <= 1; sz += 2) s.Box({sx * (hw + 0.02), t.h / 2, sz * (hd + 0.02)}, {0.2, t.h, 0.2});
  // A door for people beside the front, with its lamp, and the name over the front.
  const double px = t.frontOpening >= t.w ? hw + 0.05 : hw - 3;
  if (t.frontOpening < t.w) {
    s.Mat(k.trim).Box({px, 1.05, hd + 0.03}, {1.0, 2.1, 0.08});
    s.Mat(k.plinth).Box({px, 2.5, hd + 0.12}, {0.4, 0.12, 0.2});
  }
  if (t.sign) {
    // On the lintel over an opening, else high on the front wall.
    const int sign = Textured(m, "Sign", SignImage(m, {0.12, 0.25, 0.45}, {0.92, 0.9, 0.85}, static_cast<std::uint32_t>(t.w * 13 + t.d)));
    const bool lintel = t.frontOpening > 0;
    const double sw = std::min(lintel ? std::min(t.frontOpening, t.w) * 0.8 : t.w * 0.5, 14.0);
    const double sh = std::min(sw / 4, lintel ? t.h - t.openingHeight - 0.6 : 2.5);
    const double y = lintel ? (t.openingHeight + t.h) / 2 : t.h - 1.0 - sh / 2;
    s.Mat(sign).UvScale(1 / sw, 1 / sh).Box({0, y, hd + 0.06}, {sw, sh, 0.1});
    s.UvScale(1, 1);
  }
}

// The fuel station: a canopy on four columns over four pump islands (pumps 10 m apart on x,
// the columns 2 m behind them), lit from below.
void BuildFuelStation(Model& m) {
  const int canopy = Solid(m, "Canopy", {0.86, 0.86, 0.84}, 0.8);
  const int fascia = Solid(m, "Fascia", {0.75, 0.14, 0.1}, 0.7);
  const int steel = Solid(m, "Steel", {0.55, 0.56, 0.58}, 0.5, 0.5);
  const int pump = Solid(m, "Pump", {0.78, 0.18, 0.12}, 0.6);
  const int dark = Solid(m, "Trim", {0.15, 0.15, 0.16}, 0.7);
  const int island = Solid(m, "Island", {0.6, 0.6, 0.58}, 0.9);
  const int light = Glow(m, "Light", {0.95, 0.95, 0.9}, {0.85, 0.85, 0.8});
  const int screen = Solid(m, "Screen", {0.15, 0.4, 0.3}, 0.8);
  Shaper s(m, OneNode(m, "Station"), canopy);
  s.Box({0, 6.0, 0}, {40, 0.6, 14});
  s.Mat(fascia).Box({0, 6.05, 7.02}, {40.1, 0.9, 0.06});
  s.Box({0, 6.05, -7.02}, {40.1, 0.9, 0.06});
  for (int side = -1; side <= 1; side += 2) s.Box({side * 20.02, 6.05, 0}, {0.06, 0.9, 14.1});
  s.Mat(light);
  for (int p = 0; p < 4; ++p) {
    const double x = -15 + p * 10;
    s.Box({x, 5.68, 0}, {6, 0.04, 0.5});
    s.Mat(steel).Box({x, 3.0, -2}, {0.4, 5.4, 0.4});
    s.Mat(island).Box({x, 0.1, -0.6}, {2.2, 0.2, 4.4});
    s.Mat(pump).Box({x, 0.95, 0}, {1.0, 1.5, 0.6});
    s.Mat(dark).Box({x, 1.75, 0}, {1.04, 0.14, 0.64});
    s.Mat(screen).Box({x, 1.25, 0.31}, {0.5, 0.3, 0.02});
    s.Box({x, 1.25, -0.31}, {0.5, 0.3, 0.02});
    s.Mat(dark);
    for (int side = -1; side <= 1; side += 2) s.Limb({x + side * 0.52, 1.4, 0}, {x + side * 0.6, 0.6, 0.1}, 0.03, 0.03, 4);
    s.Mat(light);
  }
}

// The station's shop, 18 x 10 x 5 m: glazed front to the pumps, a sign band, a flat roof.
void BuildFuelShop(Model& m) {
  const int wall = Solid(m, "Wall", {0.2, 0.34, 0.55}, 0.8);
  const int band = Solid(m, "Band", {0.75, 0.14, 0.1}, 0.7);
  const int trim = Solid(m, "Trim", {0.25, 0.26, 0.28}, 0.7);
  const int shop = m.AddImage("shopglass", 128, 64, [](int x, int y) {
    if (x % 32 < 2 || y < 3) return Rgb{0.3, 0.31, 0.33};
    Rgb c = Mix(Rgb{0.5, 0.58, 0.64}, Rgb{0.2, 0.23, 0.27}, y / 64.0);
    if (y > 36 && y < 56 && Smooth(x, y, 8, 128, 94) > 0.55) c = Mix(c, Rgb{0.8, 0.55, 0.25}, 0.45);  // shelves
    return c;
  });
  const int glass = Textured(m, "ShopGlass", shop, {1, 1, 1}, 0.5);
  const int sign = Textured(m, "Sign", SignImage(m, {0.75, 0.14, 0.1}, {0.95, 0.92, 0.85}, 57));
  Shaper s(m, OneNode(m, "Building"), wall);
  s.Box({0, 2.5, 0}, {18, 5, 10});
  s.Mat(glass).UvScale(1 / 8.0, 1 / 2.6).Box({-2, 1.55, 5.02}, {12, 2.6, 0.06});
  s.UvScale(1, 1).Mat(trim).Box({5.5, 1.1, 5.03}, {1.8, 2.2, 0.08});
  s.Mat(band).Box({0, 4.3, 5.05}, {18.1, 1.0, 0.12});
  s.Mat(sign).UvScale(1 / 8.0, 1 / 1.0).Box({-2, 4.3, 5.13}, {8, 0.8, 0.04});
  s.UvScale(1, 1).Mat(trim);
  for (int side = -1; side <= 1; side += 2) {
    s.Box({0, 5.2, side * 4.9}, {18, 0.4, 0.2});
    s.Box({side * 8.9, 5.2, 0}, {0.2, 0.4, 10});
  }
  s.Box({-5, 5.6, -2}, {2.5, 1.0, 1.8});  // the cooler plant on the roof
}

// A rail-mounted quay crane: two yellow portal legs astride the quay, the boom reaching out over
// the water (-z), the driver's cab under it and a trolley with its spreader.
void BuildQuayCrane(Model& m) {
  const int yellow = Solid(m, "Steel", {0.88, 0.68, 0.1}, 0.6, 0.2);
  const int dark = Solid(m, "Trim", {0.22, 0.22, 0.24}, 0.7);
  const int cab = Solid(m, "Cab", {0.85, 0.85, 0.82}, 0.7);
  Shaper s(m, OneNode(m, "Crane"), yellow);
  for (int side = -1; side <= 1; side += 2) {
    for (double z : {-4.0, 4.0}) s.Box({side * 8.0, 12, z}, {1.0, 24, 1.0});
    s.Box({side * 8.0, 24, 0}, {1.2, 1.2, 9.4});
    s.Limb({side * 8.0, 2, -4}, {side * 8.0, 22, 4}, 0.2, 0.2, 4);
    s.Mat(dark).Box({side * 8.0, 0.4, 0}, {1.4, 0.8, 10});  // the bogies on their rail
    s.Mat(yellow);
  }
  for (double z : {-4.0, 4.0}) s.Box({0, 14, z}, {16, 1.0, 1.0});
  s.Box({0, 24.5, -10}, {4.0, 1.6, 44});  // the boom and the backreach
  for (int side = -1; side <= 1; side += 2) s.Limb({side * 1.6, 25.3, 6}, {side * 1.2, 32, 2}, 0.25, 0.25, 4);
  s.Box({0, 32.3, 2}, {3.2, 0.8, 0.8});
  for (int side = -1; side <= 1; side += 2) s.Limb({side * 1.2, 32, 2}, {side * 1.6, 25.3, -26}, 0.1, 0.1, 4);
  s.Mat(cab).Box({0, 22.4, -4}, {3, 2.6, 3}, 0.1);
  s.Mat(Glass(m)).Box({0, 22.6, -5.52}, {2.6, 1.4, 0.04});
  s.Mat(dark).Box({0, 23.3, -18}, {3.4, 0.9, 3});   // trolley
  for (int side = -1; side <= 1; side += 2) s.Limb({side * 1.2, 23, -18}, {side * 1.0, 16, -18}, 0.03, 0.03, 4);
  s.Mat(yellow).Box({0, 15.8, -18}, {2.4, 0.4, 6.2});  // spreader
  s.Mat(Solid(m, "Counterweight", {0.45, 0.45, 0.47}, 0.9)).Box({0, 23.2, 10}, {3.6, 1.8, 3});
}

// A tower crane: lattice mast (its faces a picture), jib and counter-jib, the cab at the top.
void BuildTowerCrane(Model& m) {
  const int lattice = m.AddImage("lattice", 32, 32, [](int x, int y) {
    const bool bar = x < 3 || x > 28 || y < 3 || std::abs(x - y) < 2 || std::abs(x + y - 31) < 2;
    return bar ? Rgb{0.88, 0.68, 0.1} : Rgb{0.55, 0.6, 0.66};
  });
  const int mast = Textured(m, "Lattice", lattice, {1, 1, 1}, 0.7);
  const int yellow = Solid(m, "Steel", {0.88, 0.68, 0.1}, 0.6, 0.2);
  const int weight = Solid(m, "Counterweight", {0.5, 0.5, 0.52}, 0.9);
  Shaper s(m, OneNode(m, "Crane"), mast);
  s.UvScale(1 / 2.0, 1 / 2.0).Box({0, 20, 0}, {2, 40, 2});
  s.UvScale(1 / 1.5, 1 / 1.5).Box({15, 40, 0}, {40, 1.5, 1.5});   // jib out to +x
  s.Box({-12, 40, 0}, {14, 1.5, 1.5});                              // counter-jib
  s.UvScale(1, 1).Mat(yellow);
  s.Box({0, 0.5, 0}, {5, 1, 5});
  s.Box({0, 43.5, 0}, {1.2, 5.5, 1.2});
  s.Limb({0, 46, 0}, {30, 40.8, 0}, 0.06, 0.06, 4);
  s.Limb({0, 46, 0}, {-17, 40.8, 0}, 0.06, 0.06, 4);
  s.Box({1.6, 38.6, 0}, {2.2, 2.0, 2.0}, 0.1);
  s.Mat(weight).Box({-17, 39.3, 0}, {3, 2.6, 1.8});
  s.Mat(Glass(m)).Box({2.72, 38.8, 0}, {0.04, 1.2, 1.6});
}

// Stretcher-bond courses, 8 px a course (a 64 px tile), each brick its own shade.
int BrickImage(Model& m, Rgb brick, Rgb mortar, std::uint32_t seed) {
  return m.AddImage("bricks", 64, 64, [=](int x, int y) {
    const int course = y / 8, shifted = x + (course % 2) * 8;
    if (y % 8 == 0 || shifted % 16 == 0) return mortar;
    return Shade(brick, 0.8 + 0.2 * Rand(shifted / 16, course, seed));
  });
}

// A pallet of bricks, 2.2 x 1.1 x 2.2 m with the pallet, banded, standing on its middle.
void BuildBrickPallet(Model& m) {
  const int brick = Textured(m, "Bricks", BrickImage(m, {0.62, 0.28, 0.2}, {0.55, 0.5, 0.46}, 95));
  const int wood = Solid(m, "Pallet", {0.62, 0.48, 0.3}, 0.9);
  const int band = Solid(m, "Band", {0.2, 0.22, 0.35}, 0.6);
  Shaper s(m, OneNode(m, "Pallet"), wood);
  s.Box({0, -0.48, 0}, {2.2, 0.04, 2.2});
  for (double x : {-0.95, 0.0, 0.95}) s.Box({x, -0.51, 0}, {0.2, 0.08, 2.2});
  s.Box({0, -0.45, 0}, {2.2, 0.03, 2.2});
  s.Mat(brick).UvScale(1 / 0.75, 1 / 0.75).Box({0, 0.1, 0}, {2.1, 0.9, 2.1});
  s.UvScale(1, 1).Mat(band);
  for (double x : {-0.6, 0.6}) s.Box({x, 0.1, 0}, {0.05, 0.92, 2.12});
}

// A loading bay at dock height, 14 x 6 m: the concrete platform with its steel nosing, black
// and yellow rubber bumpers on the face trucks back onto, a dock leveller plate, yellow
// bollards on the front corners and steps at one side. Centred on its footprint.
void BuildLoadingBay(Model& m) {
  const int concrete = Solid(m, "Concrete", {0.6, 0.6, 0.58}, 0.9);
  const int steel = Solid(m, "Steel", {0.4, 0.42, 0.45}, 0.5, 0.4);
  const int rubber = Solid(m, "Rubber", {0.12, 0.12, 0.12}, 0.95);
  const int yellow = Solid(m, "Yellow", {0.9, 0.72, 0.1}, 0.6);
  Shaper s(m, OneNode(m, "Bay"), concrete);
  const double w = 14, d = 6, h = kDockHeight;
  s.Box({0, h / 2, 0}, {w, h, d});
  s.Mat(steel).Box({0, h - 0.05, d / 2 - 0.05}, {w, 0.1, 0.12});
  for (double x : {-3.5, 3.5}) {
    s.Box({x, h + 0.01, d / 2 - 1.2}, {2.2, 0.03, 2.2});  // leveller plate
    s.Mat(rubber);
    for (int side = -1; side <= 1; side += 2) s.Box({x + side * 1.5, h - 0.4, d / 2 + 0.08}, {0.25, 0.5, 0.16});
    s.Mat(yellow);
    for (int side = -1; side <= 1; side += 2) s.Box({x + side * 1.5, h - 0.12, d / 2 + 0.08}, {0.27, 0.06, 0.18});
    s.Mat(steel);
  }
  s.Mat(yellow);
  for (int side = -1; side <= 1; side += 2) s.Cylinder({side * (w / 2 - 0.4), h, d / 2 - 0.4}, 0.12, 1.0, 8);
  s.Mat(concrete);
  for (int k = 0; k < 4; ++k) s.Box({w / 2 + 0.6, (k + 0.5) * h / 4, -d / 2 + 0.6 + k * 0.3}, {1.2, h / 4, 0.3});
  s.Mat(steel).Limb({w / 2 + 1.15, 0, -d / 2 + 0.5}, {w / 2 + 1.15, h + 1.0, -d / 2 + 1.9}, 0.03, 0.03, 4);
}

// The factory's brick chimney, 40 m, tapering from 3 m square at the foot, with soot-dark bands
// and the cap. Origin at its middle (where its collider sits).
void BuildChimney(Model& m) {
  const int brick = Textured(m, "Bricks", BrickImage(m, {0.52, 0.3, 0.24}, {0.5, 0.47, 0.44}, 141));
  const int soot = Solid(m, "Soot", {0.18, 0.16, 0.15}, 0.9);
  Shaper s(m, OneNode(m, "Chimney"), brick);
  s.Push();
  s.Turn({0, 45, 0});  // a four-sided lathe turned square to the collider
  const double foot = 1.5 * std::sqrt(2.0), top = 1.1 * std::sqrt(2.0);
  s.UvScale(1 / 1.5, 1 / 1.5).Lathe({{foot, -20}, {top, 19}}, 4);
  s.UvScale(1, 1).Mat(soot);
  for (double y : {12.0, 18.4}) s.Lathe({{top + 0.1, y}, {top + 0.1, y + 0.6}}, 4);
  s.Lathe({{top + 0.15, 19}, {top + 0.15, 20}, {top + 0.15, 20}, {top - 0.3, 20}}, 4);
  s.Pop();
}

// The wash hall's pressure washer: a wheeled red pump unit, its hose reel and the lance.
void BuildPressureWasher(Model& m) {
  const int red = Solid(m, "Pump", {0.72, 0.14, 0.1}, 0.6);
  const int dark = Solid(m, "Trim", {0.15, 0.15, 0.16}, 0.7);
  const int steel = Solid(m, "Steel", {0.6, 0.61, 0.63}, 0.5, 0.5);
  Shaper s(m, OneNode(m, "Washer"), red);
  s.Box({0.8, 0.65, 0}, {0.8, 0.9, 1.2}, 0.06);
  s.Mat(dark).Box({0.8, 1.13, 0}, {0.84, 0.06, 1.24});
  s.Push();
  s.Move({0.8, 0.25, 0}).Turn({0, 0, 90});
  for (double y : {-0.5, 0.42}) s.Cylinder({0, y, 0.35}, 0.2, 0.08, 10);
  s.Pop();
  s.Push();
  s.Move({1.21, 0.75, -0.2}).Turn({0, 0, 90});
  s.Cylinder({0, 0, 0}, 0.25, 0.1, 12);  // hose reel
  s.Pop();
  s.Limb({1.2, 0.9, 0.2}, {1.4, 1.3, 0.4}, 0.02, 0.02, 4);
  s.Mat(steel).Limb({1.4, 1.3, 0.35}, {1.4, 1.3, 1.0}, 0.02, 0.015, 4);
  s.Mat(dark).Box({1.4, 1.25, 0.38}, {0.05, 0.14, 0.06});
}

}  // namespace

void AddFacilityModels(std::vector<ModelSpec>& out) {
  const Rgb grey{0.68, 0.7, 0.72}, blue{0.42, 0.5, 0.62}, green{0.45, 0.55, 0.48}, sand{0.74, 0.7, 0.6}, white{0.86, 0.87, 0.86};
  // The warehouse hall (120 x 29 m, 10 m to the eaves): a 10 m drive-in door and dock doors on
  // its front.
  out.push_back({"warehouse_hall", 1500, [=](Model& m) { BuildHall(m, {120, 29, 10, grey, 10, 7, false, 8, 0, true}); }});
  out.push_back({"warehouse_wash", 1500, [=](Model& m) { BuildHall(m, {16, 30, 8, blue, 16, 6, true, 0, 0, true}); }});
  out.push_back({"warehouse_workshop", 1500, [=](Model& m) { BuildHall(m, {40, 55, 10, green, 40, 8, true, 0, 0, true}); }});
  out.push_back({"warehouse_freight", 1500, [=](Model& m) { BuildHall(m, {70, 20, 10, blue, 0, 0, false, 10, 0, true}); }});
  out.push_back({"warehouse_rail", 1500, [=](Model& m) { BuildHall(m, {30, 80, 10, grey, 0, 0, false, 0, 6, false}); }});
  out.push_back({"warehouse_factory", 1500, [=](Model& m) { BuildHall(m, {80, 40, 16, sand, 0, 0, false, 8, 0, true}); }});
  out.push_back({"warehouse_distribution", 1500, [=](Model& m) { BuildHall(m, {90, 60, 12, grey, 0, 0, false, 10, 0, true}); }});
  out.push_back({"warehouse_coldstore", 1500, [=](Model& m) { BuildHall(m, {30, 80, 10, white, 0, 0, false, 0, 6, true}); }});
  out.push_back({"warehouse_supplies", 1500, [=](Model& m) { BuildHall(m, {30, 80, 8, green, 0, 0, false, 0, 5, true}); }});
  out.push_back({"fuel_station", 1200, BuildFuelStation});
  out.push_back({"building_fuelshop", 1500, BuildFuelShop});
  out.push_back({"crane_quay", 800, BuildQuayCrane});
  out.push_back({"crane_tower", 400, BuildTowerCrane});
  out.push_back({"pallet_bricks", 300, BuildBrickPallet});
  out.push_back({"loading_bay", 400, BuildLoadingBay});
  out.push_back({"chimney", 200, BuildChimney});
  out.push_back({"pressure_washer", 600, BuildPressureWasher});
}

}  // namespace worldgen::models
