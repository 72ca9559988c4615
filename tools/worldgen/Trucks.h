#pragma once
// The truck catalogue and the trailers, shared by both play scenes: templates for a tractor, its
// wheels and figures, and a semi-trailer; one object per catalogue truck under Trucks/.
#include <string>
#include <vector>

#include "Json.h"
#include "Scene.h"

namespace worldgen {

struct TruckSpec {
  std::string name;       // shown nowhere; helps reading the scene
  J paint;                // cab colour
  bool bonnet = false;    // a long-nose tractor instead of a cab-over
  double engineTorque = 900;  // N·m
  double maxspeed = 90;       // km/h
  double cameraDistance = 14, cameraHeight = 5, cameraPitch = 10;  // m, m, degrees
};

const std::vector<TruckSpec>& TruckCatalogue();

// Local hitch of every tractor and kingpin of every trailer (m); the coupling pair's offset
// along the heading follows from them.
constexpr double kHitchZ = -2.3, kKingpinZ = 5.8, kCouplingHeight = 0.35;
constexpr double kCouplingOffset = kKingpinZ - kHitchZ;  // 8.1 m: truck origin ahead of trailer origin
// m: pose height of a truck or trailer origin above the ground, where both rest on their wheels
// (the suspension's full reach less about 9 cm of sag); the coupling heights then match.
constexpr double kRideHeight = 1.15;

// Templates "Wheel", "TrailerWheel", "Person", "Truck", "Trailer" into `scene`.
void AddVehicleTemplates(SceneFile& scene);

// The object Trucks/Truck{index} (inactive, tagged "Player"). `playerScript` is the mission
// script's class and fields added to it ({} for none yet).
Node TruckObject(int index, const TruckSpec& spec, const J& playerScript, const std::string& scriptClass);

// Paints the outside of a tractor's cab (built from the template "Truck") with `material`.
void PaintCab(Node& truck, const std::string& material);

// Per-truck paths inside Truck{t}, as the level controllers' arrays name them.
struct TruckParts {
  static std::string Root(int t) { return "Trucks/Truck" + std::to_string(t); }
  static std::string Of(int t, const std::string& part) { return Root(t) + "/" + part; }
};

enum class TrailerKind { Container, Flatbed, Box, Tanker, Logs };
// A trailer T{n} with its COM markers ("COM", "COMLoaded") and its load. `kinematic` for one that
// stands uncoupled until a pick-up: left free on its legs a trailer does not stay put in the
// physics (it creeps, tips and sinks through the ground), so it waits kinematic and the mission
// releases it once coupled.
Node TrailerObject(const std::string& name, TrailerKind kind, V3 pos, double yaw, bool active, bool kinematic = false);

// A standing figure (template "Person") in a colour.
Node PersonObject(const std::string& name, V3 pos, double yaw, const std::string& shirt);

}  // namespace worldgen
