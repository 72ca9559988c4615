#pragma once
// The offroad valley: one world holding the five offroad levels (scene "OffRoadGamePlay").
// OffroadTerrain.cpp shapes the ground and the tracks, OffroadWorld.cpp the places, animals,
// gates and sounds, OffroadLevels.cpp what each level owns, OffroadScene.cpp the trucks,
// trailers and the controller, OffroadAssets.cpp the offroad-only textures and sounds.
#include <string>
#include <vector>

#include "Json.h"
#include "PlayScene.h"
#include "Route.h"
#include "Scene.h"
#include "Trucks.h"

namespace worldgen::gltf {
class Model;
}

namespace worldgen::offroad {

// ---------------------------------------------------------------- ground and tracks

// A driven track: a dense centreline (every few metres) whose y is the road surface.
struct Track {
  std::string name;
  double width = 8;  // m
  std::vector<V3> points;
};

// A flat gravel pad (yards, camps, turning places): x0..x1, z0..z1 at height y.
struct Pad {
  std::string name;
  double x0, x1, z0, z1, y;
};

const std::vector<Track>& Tracks();
const std::vector<Pad>& Pads();

inline constexpr double kValleyExtent = 800;  // m, the valley is [-800, 800] on both axes
inline constexpr double kBridgeZ = 400, kFordZ = -320;  // m, where the roads cross the river
inline constexpr double kFordHalfWidth = 16;  // m of water either side: wide and shallow at the ford
// The river's water: a generated model whose drawn nodes follow the channel piece by piece. Each
// stays under the triangle count from which a model gets coarser levels: a flat strip has no
// height to lose, so simplifying it reports no error while it eats the outline away.
inline constexpr const char* kRiverModel = "offroad_river";
inline constexpr int kRiverPieces = 10;
inline std::string RiverPiece(int k) { return "Surface" + std::to_string(k); }
// The farmland: a model of drapes over the ground (wheat, soil, pasture) and hedges, a node of
// each per quarter of the valley.
inline constexpr const char* kFieldsModel = "offroad_fields";

// Height of the untouched valley (m).
double NaturalHeight(double x, double z);
// The river's centreline x at z (m): straight under the bridge and through the ford, winding
// between them.
double RiverX(double z);
// Half the width of its water at z (m).
double RiverHalfWidth(double z);
// What a wheel or a foot stands on at (x, z): a track, a pad, the bridge deck, else terrain.
double GroundAt(double x, double z);
// The drawn ground (and its collider): kGroundSamples x kGroundSamples heights kGroundCell
// apart from (-kValleyExtent, -kValleyExtent), row by row along +z.
inline constexpr int kGroundSamples = 161;
inline constexpr double kGroundCell = 2 * kValleyExtent / (kGroundSamples - 1);  // m
const std::vector<double>& GroundGrid();
// Metres from (x, z) to the nearest road edge, yard or river bank top.
double OpenGroundDistance(double x, double z);
// Unit heading (x, z) of the nearest track at (x, z).
V3 TrackHeadingAt(double x, double z);

// A driving path through corners (x, r, z), each rounded at `radius` metres (or at its own r
// when r > 0), sampled every few metres along bends; the points' y is the ground.
std::vector<V3> RoundedPath(const std::vector<V3>& corners, double radius);
// The same in plane: y of the result is 0.
std::vector<V3> RoundCorners(const std::vector<V3>& corners, double radius);

// World/Terrain, World/Tracks (each a collider with its drawn surface), the river, the bridge
// and the ford.
Node TerrainNode();
Node TracksNode();
Node RiverNode();
Node FieldsNode();

// ---------------------------------------------------------------- shared shapes

double Yaw(double dx, double dz);  // degrees, 0 = +z
// A box between two points (rails, fences), `width` x `height`, standing on the line.
Node Beam(const std::string& name, V3 a, V3 b, double width, double height,
          const std::string& material, bool collider);
// A box standing on the ground at (x, z).
Node Block(const std::string& name, double x, double z, V3 size, const std::string& material,
           double yaw = 0, bool collider = true);

// ---------------------------------------------------------------- the scene's parts

void DefineMaterials();
void AddOffroadTemplates(SceneFile& scene);
Node TruckPlayer2Node();
Node TrailersNode();
Node PlacesNode();
Node AnimalsNode();
Node GatesNode();
Node FailNode();
Node LevelsNode();
// The level (1..5) each cutscene timeline belongs to: slot t is Levels/L{level}/Timelines/TL{t},
// its camera the child "Cam".
inline constexpr int kTimelineLevel[offroadscene::kTimelineCount] = {1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5};
inline std::string TimelinePath(int slot) {
  return offroadscene::LevelRoot(kTimelineLevel[slot] - 1) + "/Timelines/TL" + std::to_string(slot);
}
Node AudioNode();
// The level controller's object: OffroadGameplay with every field in declaration order.
Node ControllerNode();

// Every offroad-only texture, sound and model, written under contentDir. False on a write error.
bool WriteOffroadAssets(const std::string& contentDir);
// The fields' model, under contentDir/models.
bool FieldsModel(const std::string& contentDir);
// Writes contentDir/models/NAME.glb; false (with a message) on a write error.
bool WriteModelFile(const std::string& contentDir, const gltf::Model& model);

}  // namespace worldgen::offroad

namespace worldgen {
// The scene "OffRoadGamePlay".
SceneFile BuildOffroadScene();
}  // namespace worldgen
