// The three tractors: cab-over, long-nose and heavy 8x4. Local metres as the scenes' "Truck"
// template: origin at the top of the suspension (1.15 m above the ground at rest), +z forward,
// the cab from z 1.6 to 3.9. Node names are the template's, so the scenes reach the same parts.
#include <cmath>

#include "Models.h"

namespace worldgen::models {
namespace {

constexpr double kGround = -1.15;           // m below the origin
constexpr double kCabBack = 1.6, kCabFront = 3.9, kHalfWidth = 1.25;
constexpr double kCabBottom = 0.2, kWindowLine = 1.6;
constexpr double kWheelRadius = 0.53, kWheelY = -0.62;  // at rest on the ground
// Where the scenes hang each wheel's suspension (the wheel objects' own position); the tyre is a
// child below it, where the wheel rests, since the wheel objects stay where they are placed.
constexpr double kWheelMount = -0.3;

struct TruckLook {
  double cabTop;        // m: roof of the cab
  double nose;          // m: bonnet length ahead of the cab (0 for a cab-over)
  bool highRoof;        // sleeper roof with a spoiler
  bool bullBar;
  int axles;            // 2 (4x2), 3 (6x4), 4 (8x4)
  double tyreWidth;
  Rgb paint, accent;
};

struct Mats {
  int paint, accent, chassis, chrome, glass, dark, grille, lens, red, amber, seat, trim, gauge, headGlow, brakeGlow, amberGlow, marker;
  WheelMats wheel;
};

Mats TruckMaterials(Model& m, const TruckLook& look) {
  Mats k{};
  k.paint = Solid(m, "Paint", look.paint, 0.35, 0.1);
  k.accent = Solid(m, "Accent", look.accent, 0.4);
  k.chassis = Solid(m, "Chassis", {0.12, 0.12, 0.13}, 0.7);
  k.chrome = Solid(m, "Chrome", {0.78, 0.8, 0.83}, 0.2, 0.9);
  k.glass = Glass(m);
  k.dark = Solid(m, "DarkGrey", {0.2, 0.2, 0.22}, 0.6);
  // Grille: horizontal slats with shadowed gaps.
  const int gi = m.AddImage("grille", 64, 64, [](int x, int y) {
    const int row = y % 8;
    const double slat = row < 5 ? 0.75 - 0.06 * row : 0.12;
    return Shade(Rgb{0.82, 0.83, 0.86}, slat * (0.95 + 0.05 * Rand(x, y, 51)));
  });
  k.grille = Textured(m, "Grille", gi, {1, 1, 1}, 0.3);
  k.lens = Solid(m, "LampLens", {0.85, 0.86, 0.82}, 0.15);
  k.red = Solid(m, "RedLens", {0.6, 0.06, 0.05}, 0.2);
  k.amber = Solid(m, "AmberLens", {0.85, 0.5, 0.1}, 0.2);
  k.seat = Solid(m, "Seat", {0.16, 0.16, 0.18}, 0.9);
  k.trim = Solid(m, "Trim", {0.3, 0.3, 0.32}, 0.8);
  k.gauge = Glow(m, "Gauges", {0.05, 0.05, 0.05}, {0.2, 0.45, 0.55});
  k.headGlow = Glow(m, "HeadlightOn", {1, 1, 0.92}, {1, 1, 0.85});
  k.brakeGlow = Glow(m, "BrakeOn", {0.9, 0.08, 0.05}, {1, 0.05, 0.02});
  k.amberGlow = Glow(m, "IndicatorOn", {1, 0.6, 0.1}, {1, 0.55, 0.05});
  k.marker = Glow(m, "Marker", {1, 0.7, 0.2}, {0.9, 0.55, 0.1});
  k.wheel = WheelMaterials(m);
  return k;
}

// The cab shell round its glass: lower body, pillars, back wall, roof, with the door panels,
// handles and steps; the glass as its own nodes (the in-cab view looks through it).
void AddCab(Model& m, const Mats& k, const TruckLook& look) {
  const double top = look.cabTop, roof = 0.1, glassTop = top - roof;
  const double rake = look.nose > 0 ? 0.18 : 0.12;  // windscreen leans back by this much
  const int cab = m.AddNode("Cab");
  Shaper s(m, cab, k.paint);
  s.UvScale(1 / 2.5, 1 / 2.5);
  const double mid = (kCabBack + kCabFront) / 2, depth = kCabFront - kCabBack;
  s.Box({0, (kCabBottom + kWindowLine) / 2, mid}, {2 * kHalfWidth, kWindowLine - kCabBottom, depth}, 0.1, 2);
  for (int side = -1; side <= 1; side += 2)
    s.Box({side * (kHalfWidth - 0.03), 1.2, kCabFront - 0.05}, {0.1, 1.8, 0.25}, 0.05);
  // What is not paint on the cab is in a node of its own, so a scene repaints the painted nodes
  // with one material each (their only one): the panel line, steps, handles, lamp housings.
  const int trim = m.AddNode("CabTrim");
  Shaper t(m, trim, k.accent);
  t.Box({0, kWindowLine - 0.08, kCabFront + 0.01}, {2 * kHalfWidth - 0.2, 0.1, 0.04}, 0.02);

  const int cabRoof = m.AddNode("CabRoof");
  Shaper r(m, cabRoof, k.paint);
  r.Box({0, top - roof / 2, mid - rake / 2}, {2 * kHalfWidth, roof + 0.04, depth - rake}, 0.06, 2);
  const int back = m.AddNode("CabBack");
  Shaper b(m, back, k.paint);
  b.Box({0, (kWindowLine + glassTop) / 2, kCabBack + 0.05}, {2 * kHalfWidth, glassTop - kWindowLine, 0.1}, 0.04);
  for (int side = -1; side <= 1; side += 2) {
    const std::string n = side < 0 ? "L" : "R";
    Shaper p(m, m.AddNode("Pillar" + n), k.paint);
    // The A pillar follows the rake: a thin extrusion from the window line to the roof.
    p.Extrude({{kCabFront - 0.15, kWindowLine}, {kCabFront, kWindowLine}, {kCabFront - rake, glassTop}, {kCabFront - rake - 0.15, glassTop}},
              side * kHalfWidth - (side < 0 ? 0 : 0.12), side * kHalfWidth + (side < 0 ? 0.12 : 0));
    Shaper cs(m, m.AddNode("CabSide" + n), k.paint);
    cs.Box({side * (kHalfWidth - 0.05), (kWindowLine + glassTop) / 2, 1.85}, {0.1, glassTop - kWindowLine, 0.5}, 0.03);
    Shaper g(m, m.AddNode("SideWindow" + n), k.glass);
    g.Extrude({{2.1, kWindowLine}, {kCabFront - 0.15, kWindowLine}, {kCabFront - rake - 0.15, glassTop}, {2.1, glassTop}},
              side * (kHalfWidth - 0.04) - 0.01, side * (kHalfWidth - 0.04) + 0.01);
    // Door: a panel proud of the side with its handle; the steps below it.
    Shaper d(m, m.AddNode("Door" + n), k.paint);
    d.Box({side * (kHalfWidth + 0.01), 0.95, 2.85}, {0.04, 1.2, 1.3}, 0.02);
    Shaper st(m, trim, k.chrome);
    st.Box({side * (kHalfWidth + 0.04), 1.35, 2.35}, {0.03, 0.05, 0.22}, 0.01);
    for (double y : {-0.35, 0.05}) st.Box({side * (kHalfWidth - 0.12), y, 2.75}, {0.3, 0.06, 0.6}, 0.02);
    st.Mat(k.dark).Box({side * (kHalfWidth - 0.02), -0.15, 2.75}, {0.04, 0.7, 0.62}, 0.01);
    // Grab handle beside the door.
    st.Mat(k.chrome).Limb({side * (kHalfWidth + 0.05), 0.5, 2.15}, {side * (kHalfWidth + 0.05), 1.5, 2.12}, 0.025, 0.025, 6);
  }
  Shaper w(m, m.AddNode("Windscreen"), k.glass);
  w.Extrude({{kCabFront - 0.02, kWindowLine}, {kCabFront - 0.0, kWindowLine}, {kCabFront - rake, glassTop}, {kCabFront - rake - 0.02, glassTop}},
            -kHalfWidth + 0.1, kHalfWidth - 0.1);
  // Sun visor over the windscreen.
  Shaper v(m, cabRoof, k.paint);
  v.Extrude({{kCabFront - rake - 0.1, top - 0.02}, {kCabFront - rake + 0.22, top - 0.1}, {kCabFront - rake + 0.22, top - 0.04}, {kCabFront - rake - 0.1, top + 0.02}},
            -kHalfWidth + 0.05, kHalfWidth - 0.05);

  if (look.highRoof) {
    // Sleeper roof with a sloped front (the spoiler); the marker lamps stand on its front edge.
    Shaper h(m, m.AddNode("Roof"), k.paint);
    h.Extrude({{kCabBack + 0.05, top}, {kCabFront - rake - 0.05, top}, {kCabFront - rake - 0.45, top + 0.62}, {kCabBack + 0.05, top + 0.62}},
              -kHalfWidth + 0.05, kHalfWidth - 0.05, 0.12);
  } else {
    Shaper h(m, m.AddNode("Roof"), k.paint);
    h.Box({0, top + 0.09, 2.3}, {2.2, 0.18, 1.2}, 0.06);
  }
  const int markers = m.AddNode("MarkerLights");
  for (int i = 0; i < 5; ++i) {
    const double y = look.highRoof ? top + 0.64 : top + 0.2;
    const double z = look.highRoof ? kCabFront - rake - 0.5 : 2.85;
    Shaper l(m, m.AddNode("Lamp" + std::to_string(i), markers), k.marker);
    l.Box({-0.8 + 0.4 * i, y + 0.04, z}, {0.14, 0.08, 0.1}, 0.02);
  }
}

void AddInterior(Model& m, const Mats& k, const TruckLook& look) {
  const int in = m.AddNode("Interior");
  Shaper s(m, in, k.dark);
  s.Box({0, 1.7, 3.5}, {2 * kHalfWidth - 0.2, 0.2, 0.7}, 0.05);
  s.Box({-0.55, 1.84, 3.3}, {0.6, 0.08, 0.3}, 0.03);
  s.Mat(k.gauge).Box({-0.55, 1.84, 3.149}, {0.5, 0.06, 0.01});
  s.Mat(k.trim).Box({0, look.cabTop - 0.14, 2.7}, {2 * kHalfWidth - 0.2, 0.04, 2.0});
  s.Mat(k.dark).Limb({-0.55, 1.7, 3.3}, {-0.55, 1.88, 3.02}, 0.035, 0.035, 6);
  // Steering wheel: a torus as a lathe of a small circle, tilted towards the driver.
  const int wheel = m.AddNode("SteeringWheel", in, {-0.55, 1.88, 3.0}, {35, 0, 0});
  Shaper sw(m, wheel, k.dark);
  sw.Push();
  sw.Turn({90, 0, 0});
  std::vector<P2> ring;
  for (int i = 0; i <= 8; ++i) {
    const double a = i * 2 * 3.14159265358979 / 8;
    ring.push_back({0.2 + 0.018 * std::cos(a), 0.018 * std::sin(a)});
  }
  sw.Lathe(ring, 20);
  sw.Pop();
  sw.Box({0, 0, 0}, {0.4, 0.03, 0.03});
  sw.Mat(k.trim).Box({0, 0, 0.01}, {0.1, 0.1, 0.04}, 0.02);
  // The floor over the engine, and the seats the driver and a companion sit on (the figures'
  // hips at 0.91 m over their origin, 0.64 m up in the cab).
  s.Mat(k.trim).Box({0, 0.97, 2.6}, {2 * kHalfWidth - 0.2, 0.06, 1.9});
  for (const char* name : {"DriverSeat", "CompanionSeat"}) {
    const double x = name[0] == 'D' ? -0.55 : 0.55;
    Shaper seat(m, m.AddNode(name, in, {x, 0, 2.43}), k.seat);
    seat.Box({0, 1.49, 0}, {0.55, 0.12, 0.55}, 0.05);
    seat.Box({0, 1.95, -0.28}, {0.55, 0.8, 0.12}, 0.05);
    seat.Box({0, 2.47, -0.3}, {0.3, 0.22, 0.1});
    seat.Mat(k.dark).Box({0, 1.21, 0}, {0.3, 0.44, 0.3});
  }
}

// The indicators (front lamps at +-x of `front`, rear ones on the light bar) and the brake
// lamps, each group a node the controls switch.
void AddSwitchedLamps(Model& m, const Mats& k, V3 front, V3 size) {
  for (int side = -1; side <= 1; side += 2) {
    const int ind = m.AddNode(side < 0 ? "LeftIndicator" : "RightIndicator");
    Shaper f(m, m.AddNode("Front", ind), k.amberGlow);
    f.Box({side * front.x, front.y, front.z}, size);
    Shaper r(m, m.AddNode("Rear", ind), k.amberGlow);
    r.Box({side * 1.1, 0.1, -3.99}, {0.16, 0.14, 0.02});
  }
  const int brake = m.AddNode("BrakeLights");
  for (int side = -1; side <= 1; side += 2) {
    Shaper b(m, m.AddNode(side < 0 ? "Left" : "Right", brake), k.brakeGlow);
    b.Box({side * 0.8, 0.1, -3.99}, {0.3, 0.14, 0.02});
  }
}

void AddLamps(Model& m, const Mats& k, double front) {
  // Housings and lenses in the body; the switched glow parts under the template's groups.
  Shaper s(m, m.FindNode("CabTrim"), k.lens);
  for (int side = -1; side <= 1; side += 2) {
    s.Mat(k.dark).Box({side * 0.95, 0.6, front - 0.02}, {0.52, 0.28, 0.06}, 0.03);
    s.Mat(k.lens).Box({side * 0.95, 0.6, front + 0.005}, {0.45, 0.22, 0.03}, 0.03);
    s.Mat(k.amber).Box({side * 1.2, 0.6, front + 0.005}, {0.14, 0.16, 0.03}, 0.02);
  }
  const int head = m.AddNode("HeadLights");
  for (int side = -1; side <= 1; side += 2) {
    Shaper l(m, m.AddNode(side < 0 ? "Left" : "Right", head), k.headGlow);
    l.Box({side * 0.95, 0.6, front + 0.03}, {0.45, 0.22, 0.02}, 0.02);
  }
  AddSwitchedLamps(m, k, {1.2, 0.6, front + 0.03}, {0.14, 0.16, 0.02});
}

void AddChassis(Model& m, const Mats& k, const TruckLook& look) {
  const int ch = m.AddNode("Chassis");
  Shaper s(m, ch, k.chassis);
  const double rear = -3.95, front = kCabFront + look.nose;
  for (int side = -1; side <= 1; side += 2) s.Box({side * 0.45, -0.1, (rear + front) / 2 - 0.1}, {0.12, 0.32, front - rear - 0.3});
  for (double z : {-3.7, -1.0, 1.0}) s.Box({0, -0.1, z}, {0.9, 0.22, 0.12});
  // Rear: light bar with the lenses, mud flaps and the underrun bar.
  s.Box({0, 0.1, -3.93}, {2.3, 0.2, 0.08}, 0.02);
  for (int side = -1; side <= 1; side += 2) {
    s.Mat(k.red).Box({side * 0.8, 0.1, -3.975}, {0.32, 0.16, 0.02});
    s.Mat(k.amber).Box({side * 1.1, 0.1, -3.975}, {0.16, 0.14, 0.02});
    s.Mat(k.chassis).Box({side * 1.0, -0.6, -3.6}, {0.6, 0.55, 0.03});
  }
  s.Mat(k.dark).Box({0, -0.55, -3.95}, {2.0, 0.12, 0.1}, 0.03);
  // Mudguards over the drive axles.
  const double zr = look.axles >= 3 ? -2.25 : -1.6;
  const double span = look.axles >= 3 ? 2.7 : 1.4;
  for (int side = -1; side <= 1; side += 2) {
    s.Mat(k.chassis).Box({side * 1.0, kWheelY + kWheelRadius + 0.1, zr}, {0.62, 0.05, span}, 0.02);
    s.Box({side * 1.0, kWheelY + kWheelRadius - 0.05, zr + span / 2}, {0.62, 0.3, 0.04}, 0.01);
  }
  // Fifth wheel: the plate on its brackets.
  Shaper f(m, m.AddNode("FifthWheel"), k.dark);
  f.Box({0, 0.12, -2.3}, {1.0, 0.2, 0.7});
  f.Cylinder({0, 0.22, -2.3}, 0.45, 0.1, 20);
  // Fuel tanks under the doors, the air tank beside the frame, exhaust stacks behind the cab.
  const double tankZ = look.axles == 4 ? 0.2 : 0.85;
  for (int side = -1; side <= 1; side += 2) {
    Shaper t(m, m.AddNode(side < 0 ? "FuelTankL" : "FuelTankR"), k.chrome);
    t.Push();
    t.Move({side * 1.0, -0.15, tankZ - 0.7}).Turn({90, 0, 0});
    t.Lathe({{0, 0}, {0.26, 0}, {0.32, 0.06}, {0.32, 1.34}, {0.26, 1.4}, {0, 1.4}}, 16);
    t.Pop();
    t.Mat(k.dark).Box({side * 0.72, -0.15, tankZ - 0.45}, {0.2, 0.5, 0.08});
    t.Box({side * 0.72, -0.15, tankZ + 0.45}, {0.2, 0.5, 0.08});
  }
  const bool twin = look.nose > 0;
  for (int side = (twin ? -1 : 1); side <= 1; side += 2) {
    Shaper e(m, m.AddNode(twin ? (side < 0 ? "ExhaustL" : "Exhaust") : "Exhaust"), k.chrome);
    const double x = side * 1.08, top = look.cabTop + 0.7;
    e.Cylinder({x, 0.0, kCabBack - 0.12}, 0.09, top - 0.15, 12);
    e.Push();
    e.Move({x, top - 0.15, kCabBack - 0.12}).Turn({-30, 0, 0});
    e.Cylinder({0, 0, 0}, 0.09, 0.25, 12);
    e.Pop();
    e.Mat(k.dark).Box({x, 1.4, kCabBack - 0.12}, {0.24, 1.2, 0.24}, 0.05);  // heat shield
  }
}

void AddWheels(Model& m, const Mats& k, const TruckLook& look) {
  struct W {
    const char* name;
    double x, z;
    bool twin;
  };
  std::vector<W> list = {{"WheelFL", -1.05, 2.9, false}, {"WheelFR", 1.05, 2.9, false}, {"WheelRL1", -1.0, -1.6, true},
                         {"WheelRR1", 1.0, -1.6, true},  {"WheelRL2", -1.0, -2.9, true}, {"WheelRR2", 1.0, -2.9, true}};
  if (look.axles == 2) list.resize(4);
  if (look.axles == 4) {
    list.push_back({"WheelFL2", -1.05, 1.55, false});
    list.push_back({"WheelFR2", 1.05, 1.55, false});
  }
  for (const auto& w : list) {
    const int mount = m.AddNode(w.name, -1, {w.x, kWheelMount, w.z});
    const int n = m.AddNode("Tyre", mount, {0, kWheelY - kWheelMount, 0});
    AddWheel(m, n, kWheelRadius, w.twin ? look.tyreWidth * 1.7 : look.tyreWidth, w.twin, k.wheel.tyre, k.wheel.rim, k.wheel.hub,
             m.lowDetail ? 8 : 18);
  }
}

void AddMirrorsAndWipers(Model& m, const Mats& k, const TruckLook& look) {
  const double z = kCabFront - 0.2 + look.nose * 0;
  for (int side = -1; side <= 1; side += 2) {
    const int n = m.AddNode(side < 0 ? "LeftMirror" : "RightMirror", -1, {side * 1.3, 2.4, z});
    Shaper s(m, n, k.chrome);
    s.Limb({-side * 0.05, -0.45, 0}, {side * 0.2, -0.35, 0}, 0.025, 0.025, 6);
    s.Limb({-side * 0.05, 0.2, 0}, {side * 0.2, 0.25, 0}, 0.025, 0.025, 6);
    s.Mat(k.dark).Box({side * 0.27, -0.1, 0}, {0.08, 0.55, 0.24}, 0.03);
    s.Mat(k.chrome).Box({side * 0.27, -0.1, -0.045}, {0.06, 0.5, 0.01});
  }
  const int wipers = m.AddNode("Wipers");
  for (auto [name, x] : std::vector<std::pair<const char*, double>>{{"PivotL", -0.95}, {"PivotR", 0.1}}) {
    const int p = m.AddNode(name, wipers, {x, 1.74, kCabFront + 0.04 - 0.02}, {0, 0, 5});
    Shaper s(m, m.AddNode("Blade", p), k.chassis);
    s.Box({0.45, 0, 0}, {0.9, 0.035, 0.03});
  }
}

// The front of each kind: the cab-over's face, the long nose with its upright grille, the heavy
// tractor's square face with the bull bar.
void AddFront(Model& m, const Mats& k, const TruckLook& look) {
  const int grille = m.AddNode("Grille");
  const int bumper = m.AddNode("Bumper");
  Shaper g(m, grille, k.grille);
  Shaper b(m, bumper, k.dark);
  if (look.nose <= 0) {
    g.Box({0, 1.06, kCabFront + 0.02}, {1.6, 0.6, 0.04}, 0.02);
    g.Mat(k.accent).Box({0, 1.06, kCabFront + 0.045}, {0.5, 0.1, 0.02}, 0.01);  // badge
    b.Mat(k.accent).Box({0, 0.1, kCabFront + 0.1}, {2.5, 0.42, 0.3}, 0.08, 2);
    b.Mat(k.dark).Box({0, -0.2, kCabFront + 0.12}, {2.3, 0.14, 0.22}, 0.03);
    AddLamps(m, k, kCabFront + 0.02);
    if (look.bullBar) {
      b.Mat(k.chrome);
      for (int side = -1; side <= 1; side += 2) b.Limb({side * 0.8, -0.2, kCabFront + 0.45}, {side * 0.8, 1.3, kCabFront + 0.3}, 0.05, 0.05, 8);
      b.Limb({-1.1, 0.9, kCabFront + 0.38}, {1.1, 0.9, kCabFront + 0.38}, 0.05, 0.05, 8);
      b.Limb({-1.1, 0.35, kCabFront + 0.42}, {1.1, 0.35, kCabFront + 0.42}, 0.05, 0.05, 8);
    }
    return;
  }
  // Long nose: the bonnet over the engine, fenders with round lamps, the upright grille.
  const double f = kCabFront + look.nose;
  Shaper n(m, m.AddNode("Bonnet"), k.paint);
  n.Extrude({{kCabFront - 0.05, 0.5}, {f - 0.1, 0.5}, {f, 0.62}, {f, 1.45}, {f - 0.25, 1.62}, {kCabFront - 0.05, kWindowLine + 0.05}},
            -0.95, 0.95, 0.15);
  for (int side = -1; side <= 1; side += 2) {
    n.Extrude({{kCabFront - 0.3, 0.1}, {f - 0.2, 0.1}, {f - 0.05, 0.35}, {f - 0.3, 0.8}, {kCabFront - 0.3, 0.95}},
              side < 0 ? -kHalfWidth : 0.9, side < 0 ? -0.9 : kHalfWidth, 0.06);
  }
  g.Box({0, 1.02, f + 0.03}, {1.25, 0.95, 0.08}, 0.02);
  g.Mat(k.chrome).Box({0, 1.02, f + 0.01}, {1.4, 1.1, 0.05}, 0.04);
  b.Mat(k.chrome).Box({0, 0.15, f + 0.15}, {2.5, 0.38, 0.25}, 0.1, 2);
  Shaper c(m, m.FindNode("CabTrim"), k.chrome);
  for (int side = -1; side <= 1; side += 2) {
    c.Push();
    c.Move({side * 1.05, 0.62, f - 0.35}).Turn({90, 0, 0});
    c.Mat(k.chrome).Cylinder({0, 0, 0}, 0.15, 0.12, 14);
    c.Mat(k.lens).Cylinder({0, 0.12, 0}, 0.12, 0.01, 14);
    c.Pop();
  }
  const int head = m.AddNode("HeadLights");
  for (int side = -1; side <= 1; side += 2) {
    Shaper l(m, m.AddNode(side < 0 ? "Left" : "Right", head), k.headGlow);
    l.Push();
    l.Move({side * 1.05, 0.62, f - 0.35 + 0.135}).Turn({90, 0, 0});
    l.Cylinder({0, 0, 0}, 0.12, 0.01, 14);
    l.Pop();
  }
  AddSwitchedLamps(m, k, {1.1, 0.35, f + 0.28}, {0.16, 0.1, 0.02});
}

void BuildTruck(Model& m, const TruckLook& look, bool parked = false) {
  const Mats k = TruckMaterials(m, look);
  AddCab(m, k, look);
  if (!parked) AddInterior(m, k, look);
  AddFront(m, k, look);
  AddChassis(m, k, look);
  AddWheels(m, k, look);
  AddMirrorsAndWipers(m, k, look);
  // A parked one: no cab inside, coarser, one node (a truck park of them stays few objects).
  if (parked) m.Flatten("Truck");
  // The play truck keeps every part the scenes and the game reach; trim, grille and bumper
  // draw with the chassis.
  else MergeStatic(m, "Chassis", {"CabTrim", "Grille", "Bumper"});
}

}  // namespace

void AddTruckModels(std::vector<ModelSpec>& out) {
  const TruckLook cabover{2.8, 0, true, false, 3, 0.32, {0.78, 0.1, 0.08}, {0.25, 0.25, 0.27}};
  const TruckLook longnose{2.75, 1.7, false, false, 3, 0.32, {0.12, 0.28, 0.66}, {0.78, 0.8, 0.83}};
  const TruckLook heavy{2.95, 0, false, true, 4, 0.4, {0.92, 0.7, 0.08}, {0.2, 0.2, 0.22}};
  for (const auto& [name, look] : std::vector<std::pair<std::string, TruckLook>>{
           {"truck_cabover", cabover}, {"truck_longnose", longnose}, {"truck_heavy", heavy}}) {
    const TruckLook l = look;
    out.push_back({name, 15000, [l](Model& m) { BuildTruck(m, l); }});
    out.push_back({name + "_parked", 4000, [l](Model& m) {
                     m.lowDetail = true;
                     BuildTruck(m, l, true);
                   }});
  }
}

}  // namespace worldgen::models
