#pragma once
// The generated models (content/models/NAME.glb): every vehicle, figure, animal, building, tree
// and piece of street furniture the scenes can name, each with its triangle budget.
#include <functional>
#include <string>
#include <vector>

#include "Gltf.h"
#include "GltfShapes.h"

namespace worldgen::models {

using gltf::Model;
using gltf::P2;
using gltf::Shaper;

struct ModelSpec {
  std::string name;                 // content/models/NAME.glb
  int maxTriangles;                 // the budget for its kind (art direction)
  std::function<void(Model&)> build;
};

// Every model, in the order they are written.
std::vector<ModelSpec> AllModels();
// Writes every model under contentDir/models; false (with a message) on an error or a model
// over its budget.
bool WriteModels(const std::string& contentDir);

// Materials used across builders.
int Solid(Model& m, const std::string& name, Rgb c, double roughness = 0.8, double metallic = 0);
int Glow(Model& m, const std::string& name, Rgb c, Rgb emissive);
int Textured(Model& m, const std::string& name, int image, Rgb tint = {1, 1, 1}, double roughness = 0.8);
// The same for a picture without features to keep in place (leaves, needles, bark): far away the
// renderer may merge its corners freely.
int Foliage(Model& m, const std::string& name, int image, Rgb tint = {1, 1, 1}, double roughness = 0.8);
int Glass(Model& m);
// A sign board with pseudo-lettering (128 x 32 px), readable as a name from the street.
int SignImage(Model& m, Rgb board, Rgb letters, std::uint32_t seed);

// How the valley draws a house of a wall and roof material (or of a name): the model, and the
// outside size of its walls (m), which a scene scales to the house's own.
struct HouseKind {
  std::string model, wall, roof, name;  // an empty roof or name matches any
  V3 size;
};
const std::vector<HouseKind>& HouseKinds();
// The kind for a house; a house no kind matches stops the generator.
const HouseKind& HouseKindFor(const std::string& name, const std::string& wall, const std::string& roof);

// Builders by kind, each adding its models to the list.
void AddTruckModels(std::vector<ModelSpec>& out);
void AddTrailerModels(std::vector<ModelSpec>& out);
void AddVehicleModels(std::vector<ModelSpec>& out);
void AddPeopleModels(std::vector<ModelSpec>& out);
void AddAnimalModels(std::vector<ModelSpec>& out);
void AddBuildingModels(std::vector<ModelSpec>& out);
void AddNatureModels(std::vector<ModelSpec>& out);
void AddStreetModels(std::vector<ModelSpec>& out);
void AddFacilityModels(std::vector<ModelSpec>& out);
void AddFarmModels(std::vector<ModelSpec>& out);
void AddMarkerModels(std::vector<ModelSpec>& out);
void AddYardModels(std::vector<ModelSpec>& out);

// A road wheel under `parent`: tyre with sidewalls and tread, a grey rim, hub and studs; its
// axis along x. `twin` draws the pair of a drive axle; `segments` round the tyre (fewer on
// trailers and cars, which come in numbers).
void AddWheel(Model& m, int node, double radius, double width, bool twin, int tyre, int rim, int hub, int segments = 18,
              V3 at = {});
// The node of that name, made on first use: scenery draws from one node (one scene object per
// piece), whatever part of it a builder adds.
int OneNode(Model& m, const std::string& name);

// Bakes a model's static parts that no scene, game code or test reaches into node `into` (see
// Model::MergeInto); a missing part is a builder's mistake and stops the generator.
void MergeStatic(Model& m, const std::string& into, const std::vector<std::string>& parts);

// A shipping container `length` m long (12.2 or 6.1) along z, standing on its origin.
void BuildShippingContainer(Model& m, Rgb colour, double length);

// Materials of road wheels shared by a model's wheels.
struct WheelMats {
  int tyre, rim, hub;
};
WheelMats WheelMaterials(Model& m);

}  // namespace worldgen::models
