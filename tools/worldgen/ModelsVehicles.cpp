// Cars, vans, pickups and the farm tractor: origin on the ground under the middle, +z forward.
// The paint is the material "Paint", which a scene may override per object.
#include "Models.h"

namespace worldgen::models {
namespace {

// Builds the road vehicles as models from boxes, extruded outlines and wheels. AddVehicleModels
// appends named entries, each with a function that fills a Model only when it is called. BuildCar
// draws every car, the van and the pickup from the numbers in a CarLook, while BuildTractor has
// its measures written in. Both make their materials first, since the shapes refer to them by the
// returned numbers, then draw the body through one Shaper and add the wheels last. CarLook is
// filled by position, so its field order must match the lists in AddVehicleModels.
struct CarLook {
  double length, width, bodyTop, roofTop;  // m
  double cabinBack, cabinFront;            // m along z: where the glasshouse stands
  double wheelRadius;
  bool openBed;                            // a pickup's load bed behind the cabin
  Rgb paint;
  bool parked = false;  // scenery: every part in one node "Car"
};

void BuildCar(Model& m, const CarLook& c) {
  const int paint = Solid(m, "Paint", c.paint, 0.35, 0.1);
  const int glass = Glass(m);
  const int dark = Solid(m, "Trim", {0.12, 0.12, 0.13}, 0.7);
  const int chrome = Solid(m, "Chrome", {0.75, 0.77, 0.8}, 0.25, 0.8);
  const int lens = Glow(m, "Headlamp", {0.9, 0.9, 0.85}, {0.3, 0.3, 0.25});
  const int red = Glow(m, "TailLamp", {0.7, 0.06, 0.05}, {0.35, 0.02, 0.01});
  const WheelMats wm = WheelMaterials(m);
  const double hl = c.length / 2, hw = c.width / 2, r = c.wheelRadius;
  // The body's underside sits just below the wheel centres: a radius of 0.32 puts it at 0.288 m.
  const double sill = r * 0.9;
  const int bodyNode = m.AddNode(c.parked ? "Car" : "Body");
  Shaper s(m, bodyNode, paint);
  s.Box({0, (sill + c.bodyTop) / 2, 0}, {c.width, c.bodyTop - sill, c.length}, 0.12, 2);
  // Glasshouse: glass sides under a painted roof, pillars at the corners.
  const double top = c.roofTop, rake = (top - c.bodyTop) * 0.9;
  // Outline points are (z, y), swept across x. The windscreen leans back by the full rake and the
  // rear by half: the saloon's rake is 0.5 * 0.9 = 0.45, so its glass narrows from -1.2..0.75 to
  // -0.975..0.30. A tall roof on a short cabin would make the two slopes cross.
  s.Mat(glass).Extrude({{c.cabinBack, c.bodyTop}, {c.cabinFront, c.bodyTop}, {c.cabinFront - rake, top - 0.06}, {c.cabinBack + rake * 0.5, top - 0.06}},
                       -hw + 0.1, hw - 0.1);
  // Starts 1 cm below the glass's upper edge, so no gap shows between them.
  s.Mat(paint).Extrude({{c.cabinBack + rake * 0.5 - 0.02, top - 0.07}, {c.cabinFront - rake + 0.02, top - 0.07}, {c.cabinFront - rake - 0.05, top},
                        {c.cabinBack + rake * 0.5 + 0.05, top}},
                       -hw + 0.08, hw - 0.08, 0.04);
  for (int side = -1; side <= 1; side += 2) {
    s.Mat(paint).Extrude({{c.cabinFront - 0.08, c.bodyTop}, {c.cabinFront, c.bodyTop}, {c.cabinFront - rake, top - 0.06}, {c.cabinFront - rake - 0.08, top - 0.06}},
                         side * (hw - 0.1) - 0.03, side * (hw - 0.1) + 0.03);
    s.Mat(dark).Box({side * (hw + 0.01), sill + 0.05, 0}, {0.03, 0.1, c.length - 2.2 * r - 0.6});
    s.Mat(chrome).Box({side * (hw + 0.015), c.bodyTop - 0.25, (c.cabinFront + c.cabinBack) / 2}, {0.02, 0.03, 0.15});
    // Sunk 5 mm into the nose and standing 15 mm proud, so its face never coincides with the
    // paint.
    s.Mat(lens).Box({side * (hw - 0.3), c.bodyTop - 0.18, hl + 0.005}, {0.4, 0.14, 0.02});
    s.Mat(red).Box({side * (hw - 0.25), c.bodyTop - 0.15, -hl - 0.005}, {0.3, 0.16, 0.02});
    s.Mat(dark).Box({side * (hw + 0.08), c.bodyTop + 0.15, c.cabinFront - rake * 0.3}, {0.14, 0.1, 0.06});
  }
  s.Mat(dark).Box({0, sill + 0.1, hl + 0.02}, {c.width - 0.1, 0.2, 0.08}, 0.03);
  // The Shaper keeps its last material, so this and the next box are still in the dark trim.
  s.Box({0, sill + 0.1, -hl - 0.02}, {c.width - 0.1, 0.2, 0.08}, 0.03);
  s.Box({0, c.bodyTop - 0.4, hl + 0.01}, {c.width * 0.45, 0.2, 0.02});
  // The bed is a dark panel 5 mm proud of the body top, not a hollow. On the pickup it runs from z
  // = -2.55 to -0.55.
  if (c.openBed) s.Mat(dark).Box({0, c.bodyTop - 0.02, (c.cabinBack - hl) / 2 - 0.05}, {c.width - 0.2, 0.05, c.cabinBack + hl - 0.2});
  // Leaves 0.45 m of body beyond each tyre: 2.25 - 0.32 - 0.45 = 1.48 on the saloon.
  const double wz = hl - r - 0.45;
  // Here x is only the side's sign; the distance from the middle comes from the width below.
  for (auto [name, x, z] : std::vector<std::tuple<const char*, double, double>>{
           {"WheelFL", -1, wz}, {"WheelFR", 1, wz}, {"WheelRL", -1, -wz}, {"WheelRR", 1, -wz}}) {
    // A parked car's wheels are drawn from its one node, so a street of them stays few objects.
    const V3 at{x * (hw - 0.12), r, z};
    if (c.parked)
      AddWheel(m, bodyNode, r, 0.22, false, wm.tyre, wm.rim, wm.hub, 6, at);
    else
      AddWheel(m, m.AddNode(name, -1, at), r, 0.22, false, wm.tyre, wm.rim, wm.hub, 10);
  }
}

void BuildTractor(Model& m) {
  const int paint = Solid(m, "Paint", {0.2, 0.5, 0.2}, 0.4);
  const int dark = Solid(m, "Trim", {0.15, 0.15, 0.16}, 0.7);
  const int glass = Glass(m);
  const int rimYellow = Solid(m, "RimYellow", {0.85, 0.7, 0.15}, 0.5);
  const WheelMats wm = WheelMaterials(m);
  Shaper s(m, m.AddNode("Body"), paint);
  // Bonnet over the engine, the cab over the rear axle on its fenders.
  s.Box({0, 1.25, 0.9}, {0.9, 0.8, 2.0}, 0.12, 2);
  s.Mat(dark).Box({0, 0.75, 0.7}, {0.7, 0.4, 2.4});
  s.Mat(paint).Box({0, 1.55, -0.6}, {1.3, 0.2, 1.4}, 0.05);
  // Fills exactly the 1.65 to 2.75 m between the floor's top and the roof's underside, with the
  // posts centred on its corners; resize them together.
  s.Mat(glass).Box({0, 2.2, -0.6}, {1.2, 1.1, 1.3});
  for (double x : {-0.6, 0.6})
    for (double z : {0.05, -1.25}) s.Mat(dark).Box({x, 2.2, z}, {0.06, 1.1, 0.06});
  s.Mat(paint).Box({0, 2.8, -0.6}, {1.4, 0.1, 1.5}, 0.04);
  for (int side = -1; side <= 1; side += 2) s.Mat(paint).Box({side * 0.8, 1.72, -1.1}, {0.7, 0.06, 1.6}, 0.03);
  s.Mat(dark).Cylinder({0.35, 1.6, 1.4}, 0.05, 1.2, 8);
  s.Box({0, 1.0, 1.98}, {0.8, 0.6, 0.06});
  for (auto [name, x, z, r, w] : std::vector<std::tuple<const char*, double, double, double, double>>{
           {"WheelFL", -0.8, 1.4, 0.5, 0.3}, {"WheelFR", 0.8, 1.4, 0.5, 0.3}, {"WheelRL", -0.9, -1.1, 0.85, 0.45}, {"WheelRR", 0.9, -1.1, 0.85, 0.45}}) {
    // The node stands one radius up, so front and rear tyres of different size both touch the
    // ground.
    const int n = m.AddNode(name, -1, {x, r, z});
    AddWheel(m, n, r, w, false, wm.tyre, rimYellow, wm.hub, 14);
  }
}

}  // namespace

void AddVehicleModels(std::vector<ModelSpec>& out) {
  // The last field, parked, is left out and stays false, which gives the car separate wheel nodes.
  out.push_back({"car_saloon", 2000, [](Model& m) { BuildCar(m, {4.5, 1.8, 0.95, 1.45, -1.2, 0.75, 0.32, false, {0.7, 0.12, 0.1}}); }});
  out.push_back({"car_hatch", 2000, [](Model& m) { BuildCar(m, {4.1, 1.75, 0.95, 1.5, -1.6, 0.6, 0.31, false, {0.2, 0.35, 0.6}}); }});
  out.push_back({"van", 2000, [](Model& m) { BuildCar(m, {5.0, 2.0, 1.2, 2.5, -2.4, 1.3, 0.34, false, {0.88, 0.88, 0.86}}); }});
  out.push_back({"pickup", 2000, [](Model& m) { BuildCar(m, {5.2, 1.9, 1.1, 1.85, -0.4, 1.0, 0.4, true, {0.45, 0.4, 0.3}}); }});
  out.push_back({"jeep", 2000, [](Model& m) { BuildCar(m, {4.2, 1.9, 1.05, 1.9, -1.7, 0.9, 0.4, false, {0.36, 0.4, 0.24}}); }});
  out.push_back({"farm_tractor", 4000, BuildTractor});
  // Parked cars for the streets, one node each, in a few paints.
  const std::vector<std::pair<std::string, Rgb>> paints = {
      {"red", {0.7, 0.12, 0.1}}, {"blue", {0.2, 0.35, 0.6}}, {"silver", {0.7, 0.72, 0.74}}, {"green", {0.2, 0.42, 0.3}}};
  for (const auto& [name, rgb] : paints) {
    // A plain copy for the lambda to hold by value: the builder may run after paints is gone, and
    // before C++20 a structured binding cannot be captured.
    const Rgb c = rgb;
    out.push_back({"car_parked_" + name, 2000, [c](Model& m) {
                     CarLook look{4.4, 1.8, 0.95, 1.45, -1.2, 0.75, 0.32, false, c};
                     look.parked = true;
                     m.lowDetail = true;  // a street holds hundreds
                     BuildCar(m, look);
                   }});
  }
}

}  // namespace worldgen::models
