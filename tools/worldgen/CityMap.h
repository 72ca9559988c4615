#pragma once
// The city's fixed world: the ground slab, the street grid with junctions, kerbs and zebras, the
// walled blocks with their gateways, the facilities (truck park, warehouse yard, docks, wash bay,
// workshop, terminals), the harbour and the fail volumes; and the districts of buildings, trees,
// street lights and parked cars that the level controller shows per level.
#include <string>
#include <vector>

#include "Json.h"
#include "Scene.h"

namespace worldgen {

void AddCityTemplates(SceneFile& scene);
// Height of the surface (m) at (x, z): streets 0, sidewalks and quay 0.15, plinths 0.16.
double CityGroundY(double x, double z);
// `World`: always on, holds every collider of the city.
Node CityWorld();
// `ENV` with `EnvParts/West`, `Central`, `East` (off in the data; the controller turns it on).
Node CityEnvironment();
// The district at EnvParts slot `slot` (kEnvWest, kEnvCentral, kEnvEast), and its path.
inline const char* const kEnvPartNames[] = {"West", "Central", "East"};
std::string EnvPartPath(int slot);

// Gate leaves for the level that owns a gate: a sliding leaf with an Animator ("Open",
// "Close") and no collider, placed in a gateway of the world.
Node GateLeaf(const std::string& name, V3 pos, double yaw, double width);

}  // namespace worldgen
