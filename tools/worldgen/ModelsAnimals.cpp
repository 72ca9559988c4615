// Animals of the farm valley and the reserve: four-legged ones from one builder (body, neck,
// head, legs with hooves, tail, ears, horns or a trunk) and birds from another. Origin on the
// ground under the middle, the head towards +z. Nodes: Body, Head, the four legs, Tail.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

// Plain is a single colour without a picture; the others are painted by CoatMaterial. Wool also
// makes the body and the stance of the legs a quarter wider in BuildBeast.
enum class Coat { Plain, Patches, Stripes, Spots, Wool };

// Filled by position in AddAnimalModels, so a field added or moved in the middle shifts the values
// after it. The flags and the tail have defaults and may be left off the end.
struct Beast {
  double length, shoulder;   // m: body length, height at the shoulder
  double girth;              // m: body radius (height)
  double neck, neckLift;     // m: neck length; its rise in degrees from level
  double head;               // m: head length
  double legRadius;
  // Plain and Wool coats ignore coat2.
  Rgb coat, coat2, dark;     // main colour, pattern colour, hooves, muzzle, mane
  Coat pattern;
  bool horns = false, antlers = false, trunk = false, bigEars = false, mane = false;
  double tail = 0.5;         // m
};

int CoatMaterial(Model& m, const Beast& b) {
  if (b.pattern == Coat::Plain) return Solid(m, "Coat", b.coat, 0.9);
  const Beast k = b;
  const int img = m.AddImage("coat", 128, 128, [k](int x, int y) {
    const double n = Smooth(x, y, 32, 128, 71), f = Smooth(x, y, 8, 128, 72);
    switch (k.pattern) {
      case Coat::Patches:
        // A hard threshold gives patches sharp edges; raising 0.6 leaves less of coat2.
        return n > 0.6 ? k.coat2 : k.coat;
      case Coat::Stripes: {
        // The inner sine sways the stripes up to 10 px sideways. One stripe pair is 2 pi / 0.35,
        // about 18 px, and the 0.1 threshold gives coat2 slightly under half of it.
        const double w = std::sin((x + 10 * std::sin(y * 0.1)) * 0.35);
        return w > 0.1 ? k.coat2 : k.coat;
      }
      case Coat::Spots: {
        const double cell = Smooth(x, y, 16, 128, 73);
        // Both tests must pass, so f can only take away from the spots that cell marks, never add
        // any.
        return (cell > 0.45 && f > 0.3) ? k.coat2 : k.coat;
      }
      case Coat::Wool:
        // Integer division gives each 4 x 4 px block one random shade, which reads as tufts.
        return Shade(k.coat, 0.85 + 0.15 * Rand(x / 4, y / 4, 74));
      // Plain has returned above; this keeps a colour on every path.
      default:
        return k.coat;
    }
  });
  return Textured(m, "Coat", img, {1, 1, 1}, 0.95);
}

// Draws the parts into separate nodes so that they can move on their own. The head's shapes are
// measured from its node at the top of the neck; those of the body, legs and tail use coordinates
// of the whole animal, with the ground at y = 0.
void BuildBeast(Model& m, const Beast& b) {
  const int coat = CoatMaterial(m, b);
  const int dark = Solid(m, "Dark", b.dark, 0.7);
  // Base raises roughness to at least 0.72, so the 0.3 here has no glossy effect.
  const int eye = Solid(m, "Eyes", {0.05, 0.04, 0.04}, 0.3);
  // The barrel's axis lies below the shoulder height by 0.7 of the girth: for the cow 1.4 - 0.42 *
  // 0.7 = 1.106 m. Legs, neck and tail are all placed from this height.
  const double hl = b.length / 2, bodyY = b.shoulder - b.girth * 0.7;
  const double wide = b.pattern == Coat::Wool ? 1.25 : 1.0;
  Shaper s(m, m.AddNode("Body"), coat);
  s.Push();
  // The lathe profile runs along y, so the quarter turn lays it along z with the chest forward.
  // Size then narrows it sideways only. The push and pop keep this from the neck, which the same
  // shaper draws next.
  s.Move({0, bodyY, 0}).Turn({90, 0, 0}).Size({wide * 0.85, 1, 1});
  // The barrel of the body, fuller at the chest.
  s.Lathe({{0, -hl}, {b.girth * 0.6, -hl + 0.05}, {b.girth * 0.92, -hl * 0.6}, {b.girth, 0}, {b.girth * 1.02, hl * 0.5},
           {b.girth * 0.75, hl * 0.92}, {0, hl}},
          12);
  s.Pop();
  // Neck and head, turned as one by the scenes.
  const double lift = b.neckLift * 3.14159265358979 / 180;
  const V3 neckBase{0, bodyY + b.girth * 0.35, hl * 0.8};
  // For the giraffe, 2.2 m at 70 degrees rises 2.07 m and reaches 0.75 m forward, putting the
  // head's node about 4.7 m up.
  const V3 neckTop = neckBase + V3{0, std::sin(lift) * b.neck, std::cos(lift) * b.neck};
  // The neck starts inside the barrel, which hides the joint. It belongs to the Body node; only
  // shapes drawn through h follow the Head node.
  s.Limb(neckBase, neckTop, b.girth * 0.5, b.girth * 0.32, 10);
  if (b.mane) s.Mat(dark).Limb(neckBase + V3{0, b.girth * 0.4, -0.05}, neckTop + V3{0, b.girth * 0.25, -0.05}, 0.05, 0.04, 6);
  const int head = m.AddNode("Head", -1, neckTop);
  Shaper h(m, head, coat);
  // Eyes, ears, horns and antlers are sized from this head radius, 0.16 m for the cow, so a change
  // of girth changes them too.
  const double hr = b.girth * 0.38;
  // Starts slightly behind the pivot to overlap the end of the neck, then slopes down to the
  // muzzle.
  h.Limb({0, 0.02, -hr * 0.3}, {0, -b.head * 0.35, b.head * 0.8}, hr, hr * 0.7, 10);
  h.Mat(dark).Ellipsoid({0, -b.head * 0.35, b.head * 0.8 + hr * 0.55}, {hr * 0.72, hr * 0.62, hr * 0.3}, 8, 5);  // muzzle
  for (int side = -1; side <= 1; side += 2) {
    h.Mat(eye).Ellipsoid({side * hr * 0.85, hr * 0.2, b.head * 0.2}, {hr * 0.14, hr * 0.14, hr * 0.14}, 6, 4);
    const double ear = b.bigEars ? hr * 3.0 : hr * 0.7;
    h.Mat(b.bigEars ? coat : coat).Push();
    // Multiplying by side mirrors the tilt. Small ears lean well outwards, while big ones hang
    // almost upright.
    h.Move({side * hr * 0.8, hr * 0.7, -hr * 0.2}).Turn({0, 0, side * (b.bigEars ? 10.0 : 50.0)});
    h.Size({b.bigEars ? 0.25 : 0.4, 1, b.bigEars ? 1.0 : 0.5});
    // The centre is half an ear up with an equal radius, so the ear grows from its pivot: 1.08 m
    // for the elephant, whose head radius is 0.36 m.
    h.Ellipsoid({0, ear * 0.5, b.bigEars ? -ear * 0.2 : 0}, {ear * 0.5, ear * 0.5, ear * 0.4}, 8, 4);
    h.Pop();
    if (b.horns) h.Mat(Solid(m, "Horn", {0.8, 0.75, 0.62}, 0.5)).Limb({side * hr * 0.5, hr * 0.9, 0}, {side * hr * 1.1, hr * 1.6, -hr * 0.6}, hr * 0.16, hr * 0.04, 6);
    if (b.antlers) {
      h.Mat(dark);
      const V3 base{side * hr * 0.4, hr * 0.9, -hr * 0.1}, tip{side * hr * 1.6, hr * 3.4, -hr * 0.8};
      h.Limb(base, tip, 0.025, 0.012, 5);
      // A tine branching off 45 percent of the way along the main beam, pointing up and forward.
      h.Limb(base + (tip - base) * 0.45, base + (tip - base) * 0.45 + V3{0, hr * 1.0, hr * 0.8}, 0.015, 0.01, 5);
    }
  }
  if (b.trunk) {
    h.Mat(coat);
    // The two trunk sections share an end point and a radius there, so they must be changed
    // together. The elephant's trunk ends 2.07 m below the head's node, a little over half a metre
    // above the ground.
    h.Limb({0, -b.head * 0.3, b.head * 0.9}, {0, -b.head * 1.3, b.head * 1.2}, hr * 0.4, hr * 0.25, 8);
    h.Limb({0, -b.head * 1.3, b.head * 1.2}, {0, -b.head * 2.3, b.head * 1.1}, hr * 0.25, hr * 0.18, 8);
    for (int side = -1; side <= 1; side += 2)
      h.Mat(Solid(m, "Tusk", {0.88, 0.85, 0.76}, 0.4)).Limb({side * hr * 0.4, -b.head * 0.5, b.head * 0.8}, {side * hr * 0.5, -b.head * 0.9, b.head * 1.5}, hr * 0.1, hr * 0.05, 6);
  }
  // Legs: thigh to hoof, fore legs under the chest and hind legs under the rump.
  const double legTop = bodyY;
  for (auto [name, x, z] : std::vector<std::tuple<const char*, double, double>>{
           {"LegFL", -1, hl * 0.65}, {"LegFR", 1, hl * 0.65}, {"LegBL", -1, -hl * 0.7}, {"LegBR", 1, -hl * 0.7}}) {
    Shaper l(m, m.AddNode(name), coat);
    // x is only the side, -1 or 1. The wool factor moves a sheep's legs out with its wider body.
    const double lx = x * b.girth * 0.5 * wide;
    // Hind legs bend 5 cm backwards at the joint and fore legs stay straight. The next limb
    // repeats this joint, so both must change together.
    l.Limb({lx, legTop, z}, {lx, legTop * 0.45, z - (z < 0 ? 0.05 : 0)}, b.legRadius * 1.5, b.legRadius, 8);
    l.Limb({lx, legTop * 0.45, z - (z < 0 ? 0.05 : 0)}, {lx, b.legRadius, z}, b.legRadius, b.legRadius * 0.85, 8);
    // Stands on the ground and rises 1.6 leg radii, covering the leg's lower end, which stops one
    // radius up.
    l.Mat(dark).Cylinder({lx, 0, z}, b.legRadius * 1.05, b.legRadius * 1.6, 8);
  }
  Shaper t(m, m.AddNode("Tail"), coat);
  t.Limb({0, bodyY + b.girth * 0.5, -hl * 0.95}, {0, bodyY - b.tail * 0.8, -hl - b.tail * 0.25}, 0.03 + b.girth * 0.05, 0.02, 6);
  // Only longer tails get a dark tuft: cow, horse, zebra, giraffe and elephant, but not the dog at
  // 0.3 m. It sits on the tail's end point above.
  if (b.tail > 0.4) t.Mat(dark).Ellipsoid({0, bodyY - b.tail * 0.8, -hl - b.tail * 0.25}, {0.05, 0.12, 0.05}, 6, 4);
}

struct Bird {
  double height;
  Rgb body, wing, beak;
  bool comb, longTail, flatBeak;
};

// Works like BuildBeast, but every bird shares one set of proportions, so the height, colours and
// three flags are all that tell them apart.
void BuildBird(Model& m, const Bird& b) {
  const int body = Solid(m, "Feathers", b.body, 0.9);
  const int wing = Solid(m, "Wings", b.wing, 0.9);
  const int beak = Solid(m, "Beak", b.beak, 0.5);
  const int eye = Solid(m, "Eyes", {0.05, 0.04, 0.04}, 0.3);
  const double k = b.height;  // everything in fractions of the height
  Shaper s(m, m.AddNode("Body"), body);
  s.Ellipsoid({0, k * 0.45, 0}, {k * 0.28, k * 0.3, k * 0.42}, 10, 7);
  // Thin discs whose outer side reaches 0.31 of the height, just past the body's 0.28, so they
  // show on its flanks.
  for (int side = -1; side <= 1; side += 2) s.Mat(wing).Ellipsoid({side * k * 0.25, k * 0.5, -k * 0.05}, {k * 0.06, k * 0.2, k * 0.32}, 8, 5);
  s.Mat(b.longTail ? wing : body).Push();
  s.Move({0, k * 0.6, -k * 0.4}).Turn({b.longTail ? -50.0 : -25.0, 0, 0});
  // Flattened sideways to 0.3, which makes the tail an upright fan; a long tail is also tilted
  // twice as far.
  s.Size({0.3, 1, 1});
  s.Ellipsoid({0, 0, 0}, {k * 0.2, k * (b.longTail ? 0.35 : 0.15), k * 0.12}, 8, 4);
  s.Pop();
  // Shapes drawn through h are measured from this point, which is also the pivot when the head
  // turns.
  const int head = m.AddNode("Head", -1, {0, k * 0.72, k * 0.3});
  Shaper h(m, head, body);
  h.Ellipsoid({0, k * 0.1, 0}, {k * 0.13, k * 0.14, k * 0.14}, 10, 6);
  h.Mat(beak);
  if (b.flatBeak)
    h.Box({0, k * 0.07, k * 0.19}, {k * 0.12, k * 0.04, k * 0.14});
  else
    h.Limb({0, k * 0.08, k * 0.1}, {0, k * 0.06, k * 0.22}, k * 0.04, k * 0.008, 6);
  for (int side = -1; side <= 1; side += 2) h.Mat(eye).Ellipsoid({side * k * 0.1, k * 0.13, k * 0.06}, {k * 0.02, k * 0.02, k * 0.02}, 5, 3);
  if (b.comb) {
    const int red = Solid(m, "Comb", {0.75, 0.1, 0.08}, 0.7);
    h.Mat(red).Box({0, k * 0.26, 0.0}, {k * 0.04, k * 0.1, k * 0.16}, 0);
    // The wattle, in the comb's red, below the front of the head.
    h.Ellipsoid({0, k * 0.0, k * 0.12}, {k * 0.03, k * 0.06, k * 0.03}, 5, 3);
  }
  for (int side = -1; side <= 1; side += 2) {
    // Legs and feet take the beak's material. The foot's 1 cm thickness is not scaled by k, so it
    // is the same for a sparrow and a rooster.
    Shaper l(m, m.AddNode(side < 0 ? "LegL" : "LegR"), beak);
    l.Limb({side * k * 0.1, k * 0.22, 0}, {side * k * 0.1, 0.01, k * 0.02}, k * 0.02, k * 0.015, 5);
    l.Box({side * k * 0.1, 0.005, k * 0.06}, {k * 0.08, 0.01, k * 0.12});
  }
}

}  // namespace

// Only lists name, triangle budget and builder; WriteModels runs the builders later and reports
// failure for a model over its budget. The name becomes the file name, and the beasts' lambdas
// capture by copy because the local colours are gone by then.
void AddAnimalModels(std::vector<ModelSpec>& out) {
  const Rgb black{0.12, 0.11, 0.1}, hoof{0.2, 0.18, 0.16};
  out.push_back({"cow", 2000, [=](Model& m) {
                   // The list stops after horns, so the cow keeps the default 0.5 m tail.
                   BuildBeast(m, {2.3, 1.4, 0.42, 0.45, 20, 0.5, 0.07, {0.88, 0.86, 0.82}, black, hoof, Coat::Patches, true});
                 }});
  out.push_back({"sheep", 2000, [=](Model& m) {
                   BuildBeast(m, {1.1, 0.8, 0.3, 0.2, 35, 0.28, 0.035, {0.86, 0.84, 0.78}, {0.8, 0.78, 0.72}, {0.15, 0.13, 0.12}, Coat::Wool,
                                  false, false, false, false, false, 0.15});
                 }});
  out.push_back({"goat", 2000, [=](Model& m) {
                   BuildBeast(m, {1.05, 0.75, 0.22, 0.3, 45, 0.25, 0.03, {0.62, 0.5, 0.38}, black, {0.25, 0.2, 0.16}, Coat::Plain, true,
                                  false, false, false, false, 0.15});
                 }});
  out.push_back({"horse", 2000, [=](Model& m) {
                   // A Plain coat never reads the second colour, so the first is simply repeated.
                   BuildBeast(m, {2.2, 1.6, 0.36, 0.75, 55, 0.6, 0.055, {0.45, 0.28, 0.16}, {0.45, 0.28, 0.16}, {0.12, 0.09, 0.07}, Coat::Plain,
                                  false, false, false, false, true, 0.7});
                 }});
  out.push_back({"deer", 2000, [=](Model& m) {
                   BuildBeast(m, {1.5, 1.1, 0.26, 0.5, 60, 0.35, 0.035, {0.55, 0.38, 0.22}, {0.55, 0.38, 0.22}, {0.2, 0.15, 0.1}, Coat::Plain,
                                  false, true, false, false, false, 0.15});
                 }});
  out.push_back({"zebra", 2000, [=](Model& m) {
                   BuildBeast(m, {2.1, 1.35, 0.34, 0.6, 50, 0.55, 0.05, {0.86, 0.85, 0.8}, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}, Coat::Stripes,
                                  false, false, false, false, true, 0.5});
                 }});
  out.push_back({"giraffe", 2000, [=](Model& m) {
                   BuildBeast(m, {2.2, 2.8, 0.45, 2.2, 70, 0.6, 0.06, {0.85, 0.72, 0.45}, {0.5, 0.3, 0.15}, {0.3, 0.22, 0.15}, Coat::Spots,
                                  true, false, false, false, true, 0.8});
                 }});
  out.push_back({"elephant", 2000, [=](Model& m) {
                   // The two trues are trunk and bigEars; the false flags before them are needed
                   // to reach those positions.
                   BuildBeast(m, {3.4, 2.9, 0.95, 0.4, 10, 0.9, 0.22, {0.45, 0.43, 0.42}, {0.45, 0.43, 0.42}, {0.3, 0.29, 0.28}, Coat::Plain,
                                  false, false, true, true, false, 0.8});
                 }});
  out.push_back({"dog", 2000, [=](Model& m) {
                   BuildBeast(m, {0.75, 0.55, 0.17, 0.18, 45, 0.22, 0.03, {0.55, 0.4, 0.25}, {0.2, 0.15, 0.1}, {0.15, 0.12, 0.1}, Coat::Plain,
                                  false, false, false, false, false, 0.3});
                 }});
  out.push_back({"hen", 1200, [](Model& m) { BuildBird(m, {0.4, {0.65, 0.4, 0.2}, {0.5, 0.3, 0.15}, {0.85, 0.65, 0.2}, true, false, false}); }});
  out.push_back({"rooster", 1200, [](Model& m) { BuildBird(m, {0.5, {0.7, 0.35, 0.12}, {0.15, 0.3, 0.2}, {0.85, 0.65, 0.2}, true, true, false}); }});
  out.push_back({"duck", 1200, [](Model& m) { BuildBird(m, {0.4, {0.9, 0.88, 0.82}, {0.82, 0.8, 0.75}, {0.9, 0.55, 0.1}, false, false, true}); }});
  out.push_back({"pigeon", 1200, [](Model& m) { BuildBird(m, {0.3, {0.55, 0.56, 0.6}, {0.4, 0.42, 0.48}, {0.3, 0.28, 0.28}, false, false, false}); }});
  out.push_back({"sparrow", 1200, [](Model& m) { BuildBird(m, {0.15, {0.5, 0.38, 0.25}, {0.35, 0.25, 0.15}, {0.3, 0.25, 0.2}, false, false, false}); }});
}

}  // namespace worldgen::models
