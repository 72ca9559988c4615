#pragma once
// Models: binary glTF 2.0 files under content/models (NAME.glb), read once per process and kept.
// A scene object that names a model gets the model's node tree as child objects (each node an
// object of its name, a node with a mesh carrying a MeshRenderer of that mesh and its materials),
// so scenes and game code reach wheels, doors, lamps and seats by path as they would reach
// objects written out in the scene file.
//
// glTF is right-handed with +x to the left of a model facing +z; the scenes' axes have +x to its
// right. Reading mirrors x (positions, normals, the node rotations about y and z) and turns the
// winding round, so a model made in a modelling tool stands the right way round in the game.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace truck {

namespace scenejson {
class Document;
}

struct ModelPrimitive {
  std::vector<float> vertices;  // per vertex: position xyz, normal xyz, uv (8 floats)
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
  int material = -1;                    // index into Model::materials, -1 for the default
  bool farMerge = false;                // its material's: far versions may merge corners freely
  Vec3 min{}, max{};                    // m, bounds in the node's space
  std::uint64_t id = 0;                 // unique in the process, in the order read
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;  // one per material, drawn as the renderer's slots
};

struct ModelMaterial {
  std::string name;
  Color color = Color::White();  // base colour factor
  int image = -1;                // base colour texture: index into Model::images, -1 for none
  float metallic = 0, smoothness = 0.2f;
  Color emission = Color::Black();
  bool transparent = false;  // alpha blended
  // Its picture has no feature to keep in place (foliage): far versions may merge corners freely
  // (the material's extras {"farMerge": true}).
  bool farMerge = false;
};

struct ModelImage {
  std::string name;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

struct ModelNode {
  std::string name;  // unique among its siblings
  int parent = -1;
  std::vector<int> children;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  int mesh = -1;
};

struct Model {
  std::string name;  // file name without .glb
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the nodes of the file's scene
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<ModelImage> images;
  long long triangles = 0;
  int largestImage = 0;  // px, the longer side of the largest image
  // The node tree as scene-file JSON ({"children": [...]}): what an object naming the model
  // starts from, as an instance starts from its template.
  std::shared_ptr<const scenejson::Document> objects;

  // The texture name of image `i`, as materials name it: "NAME.glb#i".
  std::string TextureName(int image) const;
  // The node at `path` ("Chassis/WheelFL", from a root), or -1.
  int FindNode(std::string_view path) const;
};

// Model file limits: far above a game model, low enough that a broken file cannot take the
// memory.
constexpr std::uintmax_t kMaxModelFileBytes = 64u << 20;
constexpr int kMaxModelImageSide = 4096;  // px

// Reads a .glb file, not cached. False with `error` when it is missing, malformed, refers to
// files outside itself or uses what the engine does not draw (non-triangle primitives,
// 16-bit images).
bool ReadModelFile(const std::filesystem::path& file, const std::string& name, Model& out, std::string& error);

// content/models/NAME.glb, read on first use and kept for the process; nullptr with `error`
// when it does not read. The model's images are registered as textures under their names.
std::shared_ptr<const Model> LoadModel(const std::string& name, std::string& error);
// The image a model texture name ("NAME.glb#i") stands for, from a model already loaded.
const ModelImage* FindModelImage(std::string_view textureName);
// True when `name` is a model texture name.
bool IsModelTextureName(std::string_view name);

// The art budgets a model of this name is held to: triangles and the longest image side (px),
// by the kind its name starts with.
struct ModelBudget {
  long long triangles;
  int imageSide;
};
ModelBudget BudgetFor(std::string_view modelName);
// Every problem of the models under `dir` (unreadable files, budgets): the file and what is wrong.
struct ModelProblem {
  std::string file, message;
};
std::vector<ModelProblem> ValidateModelDir(const std::filesystem::path& dir);

}  // namespace truck
