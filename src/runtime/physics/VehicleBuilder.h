#pragma once
// Ready-made vehicles and road pieces built in code: the demo scene, tests and benchmarks use
// them, and they show how content puts a truck together.
#include <vector>

#include "platform/GameObject.h"
#include "platform/VehicleKit.h"

namespace truck::vehicles {

// A six-wheeled tractor unit (7 t): steering front axle, two driven rear axles, tag "Player".
VehicleController& BuildTruck(const Vec3& position, float headingDeg = 0);
// A three-axle semi-trailer (8 t) whose kingpin sits on the truck's hitch when the trailer is
// placed with `CouplingPose` of the truck; tag "Trailer".
VehicleTrailer& BuildTrailer(const Vec3& position, float headingDeg = 0);
// Where a trailer must stand for its kingpin to sit on the hitch of `truck`.
void CouplingPose(const VehicleController& truck, const VehicleTrailer& trailer, Vec3& position,
                  Quat& rotation);
// A four-wheeled car (1.4 t) with an autopilot on `loop` and a trigger volume around it, tag
// "Traffic".
VehicleController& BuildTrafficCar(const Vec3& position, float headingDeg,
                                   const std::vector<Vec3>& loop, float speedKmh = 30);
// A static box (road slab, wall) and a ramp-like slope (a box rotated about x).
GameObject& BuildBox(const char* name, const Vec3& center, const Vec3& size, float pitchDeg = 0,
                     float headingDeg = 0);

// A city block for demos and benchmarks: a ground slab, four buildings inside a 200 m square
// of road, a ramp and a terrain patch beside it, the truck coupled to its trailer on the west
// side heading north (+z), and `trafficCars` cars lapping two wider squares.
struct RoadScene {
  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;
  std::vector<VehicleController*> traffic;
};
RoadScene BuildRoadScene(int trafficCars);
// The corners of the truck's block, clockwise from the north-west one.
std::vector<Vec3> BlockRoute();

}  // namespace truck::vehicles
