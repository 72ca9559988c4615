// Buildings with their windows in the texture: town shops, houses, flats and offices, the
// warehouse with dock doors, and the farm's barn, silo and hen house. Origin on the ground at the
// middle of the footprint, the front (door, shop window, sign) facing +z.
#include <cmath>
#include <stdexcept>

#include "Models.h"

namespace worldgen::models {

// Pseudo-lettering on a sign board: blocks of strokes, readable as a name from the street.
int SignImage(Model& m, Rgb board, Rgb letters, std::uint32_t seed) {
  // The picture is eight letter cells of 14 px starting at x = 8; each letter fills 11 px and the
  // other 3 are the gap. At x = 36 the cell is 2 and gx is 0, so the pixel lies in that letter's
  // left stroke.
  return m.AddImage("sign", 128, 32, [=](int x, int y) {
    if (y < 3 || y > 28 || x < 4 || x > 123) return Shade(board, 0.7);
    const int glyph = (x - 8) / 14, gx = (x - 8) % 14;
    // x < 8 needs its own test: integer division truncates towards zero, so x = 4 to 7 would
    // otherwise count as glyph 0 with a negative gx.
    if (x < 8 || glyph > 7 || gx > 10 || y < 8 || y > 23) return board;
    const std::uint32_t h = Hash(glyph, 0, seed);
    // Six bits of the glyph's hash switch on the left, right, top, bottom, middle and centre
    // strokes. The hash depends on the cell and the seed alone, so one seed gives the same
    // lettering each time.
    const bool stroke = (gx < 2 && (h & 1)) || (gx > 8 && (h & 2)) || (y < 10 && (h & 4)) || (y > 21 && (h & 8)) ||
                        (y > 14 && y < 17 && (h & 16)) || (gx > 4 && gx < 7 && (h & 32));
    return stroke ? letters : board;
  });
}

namespace {

enum class Wall { Brick, Plaster, Concrete, Timber, Stone };

// Colour of one wall pixel. Courses, boards and joints are fixed in pixels, so their size in
// metres follows from the caller's UV scale; `size` goes to the smooth noise alone.
Rgb WallAt(Wall w, Rgb tint, int x, int y, int size) {
  switch (w) {
    case Wall::Brick: {
      // Courses of 8 px (0.094 m a course on a 3 m tile), staggered, mortar lines.
      const int course = y / 8, yy = y % 8, shifted = x + (course % 2) * 8, xx = shifted % 16;
      // yy == 0 is the bed joint, xx == 0 the upright one. In course 1 the 8 px shift moves x = 8
      // to 16, so the joint falls there, half a brick from those of course 0 at x = 0 and 16.
      if (yy == 0 || xx == 0) return {0.62, 0.6, 0.56};
      // The random shade is keyed by brick and course rather than by pixel, so a brick keeps one
      // tone over its whole face.
      return Shade(tint, 0.82 + 0.18 * Rand(shifted / 16, course, 81));
    }
    case Wall::Plaster:
      return Shade(tint, 0.92 + 0.08 * Smooth(x, y, 32, size, 82) - 0.04 * Rand(x, y, 83));
    case Wall::Concrete: {
      Rgb c = Shade(tint, 0.88 + 0.12 * Smooth(x, y, 16, size, 84));
      // A darker joint line on every 128th row: on a 256 px facade of 3 m that is one at the
      // storey's top and one at half height.
      if (y % 128 == 0) c = Shade(c, 0.8);
      return c;
    }
    case Wall::Stone: {
      // Rubble courses of uneven stones, 16 px high, each stone its own shade, dark joints.
      const int course = y / 16, len = 20 + static_cast<int>(Hash(course, 0, 87) % 12);
      // Stone length (20 to 31 px) and start offset (0 to 15 px) are hashed from the course
      // number, so they hold along a course but differ between courses, and the upright joints do
      // not line up.
      const int shifted = x + static_cast<int>(Hash(course, 1, 87) % 16), stone = shifted / len;
      if (y % 16 < 2 || shifted % len < 2) return Shade(tint, 0.55);
      return Shade(tint, (0.78 + 0.22 * Rand(stone, course, 88)) * (0.94 + 0.06 * Smooth(x, y, 8, size, 89)));
    }
    case Wall::Timber: {
      const int board = x / 16;
      // Upright boards 16 px wide with a dark first column as the gap. The barn's 128 px over 1.5
      // m and the facade's 256 px over 3 m both make a board 0.1875 m wide.
      return Shade(tint, (x % 16 == 0 ? 0.55 : 0.85 + 0.15 * Rand(board, 0, 85)) * (0.95 + 0.05 * Smooth(x, y, 8, size, 86)));
    }
  }
  // Each enumerator returns inside the switch; this covers a value outside the enum.
  return tint;
}

// One bay of one storey, 3 m by 3 m: a 1.2 x 1.5 m window with its frame and sill.
int FacadeImage(Model& m, Wall w, Rgb tint, Rgb frame) {
  return m.AddImage("facade", 256, 256, [=](int x, int y) {
    // Image rows run downwards while v runs up from the floor: row 0 is v = 3.0 and row 128 is v =
    // 1.5.
    const double u = x * 3.0 / 256, v = 3.0 - y * 3.0 / 256;  // metres across, up
    const bool glass = u > 0.9 && u < 2.1 && v > 0.9 && v < 2.4;
    // The frame rectangle includes the glass, and the sill overlaps the frame between 0.84 and
    // 0.86 m. The order of the tests below (glass, frame, sill, wall) decides which one shows.
    const bool frm = u > 0.82 && u < 2.18 && v > 0.84 && v < 2.48;
    const bool sill = u > 0.75 && u < 2.25 && v > 0.74 && v < 0.86;
    if (glass) {
      // Glazing bars 0.06 m wide. The upright one is central, but the cross bar at 1.95 m sits
      // above the middle, leaving about 1.05 m of glass below it and 0.45 m above.
      const bool bar = std::fabs(u - 1.5) < 0.03 || std::fabs(v - 1.95) < 0.03;
      if (bar) return frame;
      const double sky = (v - 0.9) / 1.5;
      return Mix(Rgb{0.16, 0.2, 0.26}, Rgb{0.42, 0.52, 0.6}, sky * 0.6 + 0.2 * Smooth(x, y, 64, 256, 87));
    }
    if (frm) return frame;
    if (sill) return Rgb{0.7, 0.7, 0.68};
    return WallAt(w, tint, x, y, 256);
  });
}

// A shop front bay, 4 m by 4 m: a wide window on a low plinth, the lintel above.
int ShopImage(Model& m, Rgb frame) {
  return m.AddImage("shopfront", 256, 256, [=](int x, int y) {
    const double u = x * 4.0 / 256, v = 4.0 - y * 4.0 / 256;
    // Border of the bay: a darkened plinth, the lintel, and 0.2 m posts at the sides. Two
    // neighbouring bays join their posts into one of 0.4 m.
    if (v < 0.45 || v > 3.3 || u < 0.2 || u > 3.8) return Shade(frame, v < 0.45 ? 0.6 : 1.0);
    if (std::fabs(u - 2.0) < 0.04) return frame;
    // t runs from 0 at the plinth to 1 at the lintel (3.3 - 0.45 = 2.85 m), so the glass changes
    // tone with height.
    const double t = (v - 0.45) / 2.85;
    Rgb c = Mix(Rgb{0.18, 0.2, 0.22}, Rgb{0.5, 0.55, 0.6}, t * 0.7);
    if (v > 0.6 && v < 1.6 && Smooth(x, y, 16, 256, 88) > 0.55) c = Mix(c, Rgb{0.7, 0.55, 0.35}, 0.4);  // goods
    return c;
  });
}

int TilesImage(Model& m, Rgb tint) {
  return m.AddImage("rooftiles", 128, 128, [=](int x, int y) {
    const int row = y / 16, xx = (x + (row % 2) * 8) % 16, yy = y % 16;
    // Half a sine wave across each 16 px tile: 0.75 at its edge and 1.0 in the middle, which makes
    // a flat picture look rounded.
    const double curve = 0.75 + 0.25 * std::sin(xx * 3.14159265358979 / 16);
    // The last two rows of a tile are darkened like the shadow under an overlap. The shade index
    // uses the same stagger as xx, so it changes at the tile's edge and not halfway across.
    return Shade(tint, curve * (yy > 13 ? 0.6 : 1.0) * (0.9 + 0.1 * Rand((x + (row % 2) * 8) / 16, row, 89)));
  });
}

// The entries in AddBuildingModels fill this by position, so reordering or inserting a field
// silently changes what their numbers mean. {12, 12, 2, 4, ...} is 12 m square with two 3 m
// storeys over a 4 m ground floor, walls 10 m high.
struct Town {
  double width, depth;
  int storeys;          // above the ground floor
  double groundFloor;   // m: 4 for shops, 3 for homes
  Wall wall;
  Rgb tint, frame;
  bool shop, pitched;
  // Read for pitched roofs alone; flat-roofed buildings pass {}.
  Rgb roof;
};

// Stacks an upper box on a ground-floor box, then adds the front's details, the storey bands and
// the roof. Boxes take a centre and a size, and a Shaper's material and UV scale stay set until
// changed, hence the resets to 1 after textured parts.
void BuildTown(Model& m, const Town& t) {
  const int facade = Textured(m, "Facade", FacadeImage(m, t.wall, t.tint, t.frame));
  const int plain = Solid(m, "Wall", t.tint, 0.9);
  const int dark = Solid(m, "Trim", {0.22, 0.22, 0.24}, 0.7);
  const int door = Solid(m, "Door", Shade(t.frame, 0.7), 0.6);
  // Height of the wall head, on which the roof parts are placed: 4 + 8 * 3 = 28 m for the tower
  // block, 3 + 3 = 6 m for a house.
  const double top = t.groundFloor + t.storeys * 3.0;
  Shaper s(m, OneNode(m, "Building"), facade);
  // Upper storeys: the façade picture tiles one 3 m bay by one storey.
  s.UvScale(1 / 3.0, 1 / 3.0);
  s.Box({0, t.groundFloor + t.storeys * 1.5, 0}, {t.width, t.storeys * 3.0, t.depth});
  s.UvScale(1, 1);
  if (t.shop) {
    const int shop = Textured(m, "Shopfront", ShopImage(m, t.frame));
    // 0.25 repeats the 4 m picture once per 4 m, so the plinth and lintel land at the foot and
    // head of the ground floor when groundFloor is 4, as it is for the shops listed below.
    s.Mat(shop).UvScale(0.25, 0.25).Box({0, t.groundFloor / 2, 0}, {t.width, t.groundFloor, t.depth});
    s.UvScale(1, 1);
    // The seed comes from the width, so buildings of equal width get the same lettering: 30 m
    // gives 210.
    const int sign = Textured(m, "Sign", SignImage(m, Shade(t.frame, 1.3), {0.95, 0.92, 0.85}, static_cast<std::uint32_t>(t.width * 7)));
    Shaper g(m, OneNode(m, "Building"), sign);
    // The UV scale is one over the board's size, so the picture spans the front once instead of
    // tiling. A 12 m front gets a 7.2 m board.
    g.UvScale(1 / (t.width * 0.6), 1 / 0.7).Box({0, t.groundFloor - 0.35, t.depth / 2 + 0.08}, {t.width * 0.6, 0.7, 0.12});
    // Awning over the window.
    s.Mat(Solid(m, "Awning", Shade(t.frame, 1.2), 0.8));
    // Extrude takes its profile here as (z, y) points and runs it along x. With a 4 m ground floor
    // the awning's underside drops from 3.2 m at the wall to 2.7 m at its outer edge.
    s.Extrude({{t.depth / 2, t.groundFloor - 0.8}, {t.depth / 2 + 1.2, t.groundFloor - 1.3}, {t.depth / 2 + 1.2, t.groundFloor - 1.2}, {t.depth / 2, t.groundFloor - 0.65}},
              -t.width * 0.45, t.width * 0.45);
  } else {
    s.Mat(facade).UvScale(1 / 3.0, 1 / 3.0).Box({0, t.groundFloor / 2, 0}, {t.width, t.groundFloor, t.depth});
    s.UvScale(1, 1);
  }
  // The entrance: a door in its frame with a step, in the middle of the front.
  Shaper d(m, OneNode(m, "Building"), door);
  const double dz = t.depth / 2;
  // A shop's door stands 0.3 of the width towards +x, so 3.6 m off centre on a 12 m front; a
  // home's is in the middle. Lintel and step repeat the same offset and must move with it.
  d.Box({t.shop ? t.width * 0.3 : 0, 1.05, dz + 0.03}, {1.0, 2.1, 0.06});
  d.Mat(dark).Box({t.shop ? t.width * 0.3 : 0, 2.17, dz + 0.04}, {1.2, 0.14, 0.08});
  d.Mat(plain).Box({t.shop ? t.width * 0.3 : 0, 0.08, dz + 0.25}, {1.6, 0.16, 0.5});
  // Storey bands and the roof: a parapet with its coping, or a tiled pitched roof with gables.
  s.Mat(plain);
  // One band at the foot of each upper storey, 0.05 m proud of the wall. Two storeys over 4 m give
  // bands at 4 and 7 m; the wall head gets none.
  for (int k = 0; k < t.storeys; ++k) s.Box({0, t.groundFloor + k * 3.0, 0}, {t.width + 0.1, 0.15, t.depth + 0.1});
  Shaper r(m, OneNode(m, "Building"), dark);
  if (t.pitched) {
    const int tiles = Textured(m, "RoofTiles", TilesImage(m, t.roof), {1, 1, 1}, 0.85);
    // A 35 degree pitch over half the depth: 8 m deep gives 4 * 0.70 = 2.8 m of rise.
    const double rise = t.depth / 2 * std::tan(35 * 3.14159265358979 / 180);
    // The eaves reach 0.4 m out and so drop 0.4 * tan(35) = 0.28 m, which makes the slope pass
    // through the wall head. Change the pitch or the overhang and 0.28 must follow.
    r.Mat(tiles).Extrude({{-dz - 0.4, top - 0.28}, {dz + 0.4, top - 0.28}, {0, top + rise}}, -t.width / 2 - 0.3, t.width / 2 + 0.3);
    r.Mat(plain).Extrude({{-dz, top}, {dz, top}, {0, top + rise - 0.3}}, -t.width / 2 + 0.05, t.width / 2 - 0.05);
    // The stack runs from 0.15 to 1.05 of the rise: its foot is buried in the roof and its top
    // just clears the ridge.
    r.Mat(dark).Box({t.width * 0.25, top + rise * 0.6, -dz * 0.3}, {0.6, rise * 0.9, 0.6});  // chimney
  } else {
    r.Box({0, top + 0.05, 0}, {t.width - 0.1, 0.1, t.depth - 0.1});
    r.Mat(plain);
    for (int side = -1; side <= 1; side += 2) {
      // Parapet walls are 0.2 m thick and centred 0.1 m inside, so their outer faces are flush
      // with the walls below.
      r.Box({0, top + 0.45, side * (dz - 0.1)}, {t.width, 0.9, 0.2});
      r.Box({side * (t.width / 2 - 0.1), top + 0.45, 0}, {0.2, 0.9, t.depth});
    }
    // Its underside is at top + 0.1, on the roof slab's upper face, and it shows 0.8 m above the
    // parapet.
    r.Mat(dark).Box({-t.width * 0.2, top + 0.9, 0}, {2.0, 1.6, 2.0});  // plant room
  }
}

void BuildWarehouse(Model& m) {
  const int ribs = m.AddImage("cladding", 64, 64, [](int x, int y) {
    return Shade(Rgb{0.7, 0.72, 0.74}, (0.75 + 0.25 * std::cos(x * 2 * 3.14159265358979 / 16)) * (0.96 + 0.04 * Rand(x, y, 90)));
  });
  const int clad = Textured(m, "Cladding", ribs, {1, 1, 1}, 0.6);
  const int concrete = Solid(m, "Concrete", {0.58, 0.58, 0.56}, 0.9);
  // The dock doors reuse the cladding picture with a darker blue tint, so the ribs are drawn once.
  const int door = Textured(m, "DockDoor", ribs, {0.35, 0.45, 0.6}, 0.6);
  const int yellow = Solid(m, "Bumper", {0.9, 0.72, 0.1}, 0.6);
  const int dark = Solid(m, "Trim", {0.2, 0.2, 0.22}, 0.7);
  const double w = 30, d = 20, h = 10;
  Shaper s(m, OneNode(m, "Building"), clad);
  // The cladding starts at 1.2 m, on top of the dock plinth; the door sills below use the same
  // height.
  s.UvScale(1 / 2.0, 1 / 2.0).Box({0, 1.2 + (h - 1.2) / 2, 0}, {w, h - 1.2, d});
  s.UvScale(1, 1).Mat(concrete).Box({0, 0.6, 0}, {w, 1.2, d});  // the dock plinth
  s.Mat(dark).Extrude({{-d / 2 - 0.3, h}, {d / 2 + 0.3, h}, {0, h + 1.6}}, -w / 2 - 0.3, w / 2 + 0.3);
  Shaper dd(m, OneNode(m, "Building"), door);
  for (int k = 0; k < 4; ++k) {
    // Centres at -10.5, -3.5, 3.5 and 10.5, symmetric about the middle. The lamp loop repeats this
    // formula, so change both together.
    const double x = -10.5 + k * 7;
    dd.Mat(door).UvScale(1 / 2.0, 1 / 2.0).Box({x, 1.2 + 1.75, d / 2 + 0.05}, {3, 3.5, 0.1});
    dd.UvScale(1, 1);
    dd.Mat(dark).Box({x, 1.2 + 3.6, d / 2 + 0.1}, {3.4, 0.2, 0.2});
    // The bumpers span 0.65 to 1.15 m, just under the 1.2 m dock edge.
    for (int side = -1; side <= 1; side += 2) dd.Mat(yellow).Box({x + side * 1.3, 0.9, d / 2 + 0.15}, {0.3, 0.5, 0.3});
  }
  // A door for people and the lamps over the docks.
  dd.Mat(dark).Box({13, 1.2 + 1.05, d / 2 + 0.04}, {1.0, 2.1, 0.08});
  const int lamp = Glow(m, "Lamp", {0.95, 0.92, 0.8}, {0.8, 0.75, 0.6});
  for (int k = 0; k < 4; ++k) dd.Mat(lamp).Box({-10.5 + k * 7, 1.2 + 4.3, d / 2 + 0.3}, {0.5, 0.12, 0.4});
}

void BuildBarn(Model& m) {
  const int boards = m.AddImage("boards", 128, 128, [](int x, int y) { return WallAt(Wall::Timber, {0.6, 0.18, 0.13}, x, y, 128); });
  const int wall = Textured(m, "Boards", boards, {1, 1, 1}, 0.9);
  const int white = Solid(m, "Trim", {0.85, 0.84, 0.8}, 0.8);
  const int roof = Solid(m, "Roof", {0.3, 0.3, 0.32}, 0.7, 0.3);
  const double w = 12, d = 18, h = 5;
  Shaper s(m, OneNode(m, "Building"), wall);
  s.UvScale(1 / 1.5, 1 / 1.5).Box({0, h / 2, 0}, {w, h, d});
  // Gambrel roof: the boards' gable ends under a steel roof.
  s.Push();
  // Extrude runs along x, so a quarter turn lays the ridge along z, the barn's long side. The
  // profile's first coordinate then lies across the width.
  s.Turn({0, 90, 0});
  // Two slopes a side: a steep one rising 2.6 m over 1.2 m, then a shallow one rising 1.4 m over
  // 4.8 m, to a ridge at 9 m.
  s.Extrude({{-w / 2, h}, {w / 2, h}, {w / 2 - 1.2, h + 2.6}, {0, h + 4}, {-w / 2 + 1.2, h + 2.6}}, -d / 2, d / 2);
  s.Pop();
  s.UvScale(1, 1);
  Shaper r(m, OneNode(m, "Building"), roof);
  r.Push();
  r.Turn({0, 90, 0});
  r.Extrude({{-w / 2 - 0.3, h - 0.1}, {w / 2 + 0.3, h - 0.1}, {w / 2 - 1.1, h + 2.75}, {0, h + 4.2}, {-w / 2 + 1.1, h + 2.75}}, -d / 2 - 0.3, d / 2 + 0.3);
  r.Pop();
  // Big doors with white cross braces, a hay loft hatch.
  Shaper dd(m, OneNode(m, "Building"), wall);
  dd.UvScale(1 / 1.5, 1 / 1.5).Box({0, 2.0, d / 2 + 0.05}, {4, 4, 0.1});
  dd.UvScale(1, 1).Mat(white);
  dd.Box({0, 4.05, d / 2 + 0.1}, {4.2, 0.15, 0.08});
  for (int side = -1; side <= 1; side += 2) dd.Box({side * 2.05, 2.0, d / 2 + 0.1}, {0.15, 4.1, 0.08});
  dd.Push();
  // Moves the origin to the door's centre so that the braces turn about it. The 4 m square door
  // has a diagonal of about 5.66 m, so the 5.5 m bars stay inside it.
  dd.Move({0, 2.0, d / 2 + 0.11}).Turn({0, 0, 45});
  dd.Box({0, 0, 0}, {5.5, 0.15, 0.06});
  // Turns add up: 90 on top of the 45 already set gives the other diagonal.
  dd.Turn({0, 0, 90}).Box({0, 0, 0}, {5.5, 0.15, 0.06});
  dd.Pop();
  dd.Box({0, 6.6, d / 2 + 0.08}, {1.6, 1.4, 0.06});
}

void BuildSilo(Model& m) {
  const int steel = Solid(m, "Steel", {0.72, 0.74, 0.75}, 0.4, 0.6);
  const int dark = Solid(m, "Trim", {0.3, 0.3, 0.32}, 0.6);
  Shaper s(m, OneNode(m, "Building"), steel);
  const double r = 2.5, h = 15;
  // The profile is (radius, height) points spun round the y axis in 18 sides. It starts and ends
  // at radius 0, which closes the floor and the cap.
  s.Lathe({{0, 0}, {r, 0}, {r, 0}, {r, h}, {r, h}, {r * 0.6, h + 1.2}, {0.3, h + 1.8}, {0, h + 1.8}}, 18);
  s.Mat(dark);
  // Hoops 0.05 m proud of the shell at 2, 4.5, 7, 9.5, 12 and 14.5 m. Steps of 2.5 and 0.5 are
  // exact in binary, so these double counters do not drift.
  for (double y = 2; y < h; y += 2.5) s.Lathe({{r + 0.05, y}, {r + 0.05, y + 0.12}}, 18);
  s.Box({0, h / 2, r + 0.25}, {0.5, h, 0.06});
  for (double y = 0.5; y < h; y += 0.5) s.Box({0, y, r + 0.3}, {0.5, 0.04, 0.04});
}

void BuildHenHouse(Model& m) {
  const int boards = m.AddImage("boards", 64, 64, [](int x, int y) { return WallAt(Wall::Timber, {0.55, 0.45, 0.3}, x, y, 64); });
  const int wall = Textured(m, "Boards", boards);
  const int roof = Solid(m, "Roof", {0.35, 0.2, 0.15}, 0.8);
  const int dark = Solid(m, "Opening", {0.08, 0.07, 0.06}, 0.9);
  Shaper s(m, OneNode(m, "Building"), wall);
  // The body starts 0.2 m up on its legs, which run from -0.1 to 0.3 m: sunk a little into both
  // ground and floor so that no gap shows.
  s.Box({0, 1.1, 0}, {4, 1.8, 3});
  for (double x : {-1.8, 1.8})
    for (double z : {-1.3, 1.3}) s.Box({x, 0.1, z}, {0.15, 0.4, 0.15});
  s.Extrude({{-1.5, 2.0}, {1.5, 2.0}, {0, 2.8}}, -2, 2);
  s.Mat(roof).Extrude({{-1.8, 1.9}, {1.8, 1.9}, {0, 2.9}}, -2.2, 2.2);
  s.Mat(dark).Box({1.0, 0.75, 1.51}, {0.4, 0.5, 0.02});
  s.Mat(wall).Push();
  s.Move({1.0, 0.3, 1.9}).Turn({-30, 0, 0});
  s.Box({0, 0, 0}, {0.4, 0.04, 1.0});
  s.Pop();
}

}  // namespace

// The table is built on the first call and then shared, so the returned reference stays valid. Row
// order matters: an empty roof accepts any roof, so the red-roofed farmhouse and stone cottage
// must stand before the rows with the same wall and no roof.
const std::vector<HouseKind>& HouseKinds() {
  static const std::vector<HouseKind> kinds = {
      {"henhouse", "", "", "HenHouse", {4, 2.9, 3}},
      {"building_dovecote", "", "", "PigeonLoft", {4, 6, 4}},
      {"barn", "OffroadBarnRed", "", "", {12, 5, 18}},
      {"building_farmhouse", "OffroadWallWhite", "OffroadRoofRed", "", {9, 6, 8}},
      {"building_cottage_white", "OffroadWallWhite", "", "", {9, 6, 8}},
      {"building_cottage_stone_red", "OffroadStone", "OffroadRoofRed", "", {9, 6, 8}},
      {"building_cottage_stone", "OffroadStone", "", "", {9, 6, 8}},
      {"building_cabin", "OffroadPlanks", "", "", {8, 6, 6}},
      {"building_portacabin", "OffroadContainer", "", "", {20, 6, 10}},
      {"tent", "OffroadTent", "", "", {6, 2.5, 5}},
  };
  return kinds;
}

// A match by name wins over one by materials. OffroadStone with OffroadRoofRed finds the
// red-roofed cottage; with another roof it falls through to the plain stone one.
const HouseKind& HouseKindFor(const std::string& name, const std::string& wall, const std::string& roof) {
  const auto& kinds = HouseKinds();
  for (const auto& k : kinds)
    if (k.name == name) return k;
  for (const auto& k : kinds)
    if (k.name.empty() && k.wall == wall && (k.roof.empty() || k.roof == roof)) return k;
  // An unknown combination stops with its three keys in the message instead of getting a default
  // model.
  throw std::runtime_error("no building model for " + name + " (" + wall + ", " + roof + ")");
}

// Appends to `out` and keeps what is there. Each entry carries a function that builds the model
// when called. Names that also appear in HouseKinds() must be spelt the same in both places.
void AddBuildingModels(std::vector<ModelSpec>& out) {
  out.push_back({"building_shop", 1500, [](Model& m) {
                   BuildTown(m, {12, 12, 2, 4, Wall::Brick, {0.6, 0.28, 0.2}, {0.2, 0.3, 0.25}, true, false, {}});
                 }});
  out.push_back({"building_cafe", 1500, [](Model& m) {
                   BuildTown(m, {10, 10, 1, 4, Wall::Plaster, {0.82, 0.74, 0.58}, {0.5, 0.15, 0.12}, true, true, {0.55, 0.25, 0.16}});
                 }});
  out.push_back({"building_house", 1500, [](Model& m) {
                   BuildTown(m, {10, 8, 1, 3, Wall::Plaster, {0.86, 0.82, 0.72}, {0.3, 0.3, 0.32}, false, true, {0.6, 0.28, 0.18}});
                 }});
  out.push_back({"building_flats", 1500, [](Model& m) {
                   BuildTown(m, {18, 12, 4, 3, Wall::Brick, {0.55, 0.32, 0.24}, {0.85, 0.84, 0.8}, false, false, {}});
                 }});
  out.push_back({"building_office", 1500, [](Model& m) {
                   BuildTown(m, {20, 16, 5, 4, Wall::Concrete, {0.68, 0.68, 0.66}, {0.25, 0.27, 0.3}, true, false, {}});
                 }});
  // The town blocks' buildings, 30 x 32 m on the plinths, from 8 to 28 m tall.
  out.push_back({"building_block_low", 1500, [](Model& m) {
                   BuildTown(m, {30, 32, 1, 4, Wall::Plaster, {0.86, 0.8, 0.68}, {0.45, 0.2, 0.15}, true, false, {}});
                 }});
  out.push_back({"building_block_shops", 1500, [](Model& m) {
                   BuildTown(m, {30, 32, 3, 4, Wall::Brick, {0.6, 0.3, 0.22}, {0.22, 0.32, 0.26}, true, false, {}});
                 }});
  out.push_back({"building_block_flats", 1500, [](Model& m) {
                   BuildTown(m, {30, 32, 5, 3, Wall::Plaster, {0.78, 0.72, 0.6}, {0.3, 0.3, 0.32}, false, false, {}});
                 }});
  out.push_back({"building_block_offices", 1500, [](Model& m) {
                   BuildTown(m, {30, 32, 6, 4, Wall::Concrete, {0.66, 0.68, 0.7}, {0.2, 0.24, 0.3}, true, false, {}});
                 }});
  out.push_back({"building_block_tower", 1500, [](Model& m) {
                   BuildTown(m, {30, 32, 8, 4, Wall::Brick, {0.5, 0.34, 0.28}, {0.8, 0.8, 0.76}, true, false, {}});
                 }});
  // The valley's houses, at the sizes HouseKinds() gives them (scenes scale them to each house).
  const Rgb slate{0.34, 0.35, 0.38}, tiles{0.55, 0.22, 0.15}, white{0.88, 0.86, 0.8}, stone{0.7, 0.67, 0.6};
  // [=] copies the shared colours into the builder, because these locals are gone once this
  // function returns. Town takes width, depth and storeys, while HouseKinds() lists x, y, z: 9 x 6
  // x 8 there is 9, 8 and one storey over 3 m here, the 6 m measured to the eaves.
  out.push_back({"building_farmhouse", 1500, [=](Model& m) {
                   BuildTown(m, {9, 8, 1, 3, Wall::Plaster, white, {0.22, 0.32, 0.24}, false, true, tiles});
                 }});
  out.push_back({"building_cottage_white", 1500, [=](Model& m) {
                   BuildTown(m, {9, 8, 1, 3, Wall::Plaster, white, {0.3, 0.3, 0.34}, false, true, slate});
                 }});
  out.push_back({"building_cottage_stone_red", 1500, [=](Model& m) {
                   BuildTown(m, {9, 8, 1, 3, Wall::Stone, stone, {0.4, 0.26, 0.16}, false, true, tiles});
                 }});
  out.push_back({"building_cottage_stone", 1500, [=](Model& m) {
                   BuildTown(m, {9, 8, 1, 3, Wall::Stone, stone, {0.3, 0.3, 0.34}, false, true, slate});
                 }});
  out.push_back({"building_cabin", 1500, [=](Model& m) {
                   BuildTown(m, {8, 6, 1, 3, Wall::Timber, {0.5, 0.36, 0.24}, {0.3, 0.22, 0.15}, false, true, slate});
                 }});
  out.push_back({"building_portacabin", 1500, [=](Model& m) {
                   BuildTown(m, {20, 10, 1, 3, Wall::Concrete, {0.3, 0.45, 0.62}, {0.85, 0.85, 0.82}, false, false, {}});
                 }});
  out.push_back({"warehouse", 1500, BuildWarehouse});
  out.push_back({"barn", 1500, BuildBarn});
  out.push_back({"silo", 1500, BuildSilo});
  out.push_back({"henhouse", 1500, BuildHenHouse});
}

}  // namespace worldgen::models
