#pragma once
// Scene files: JSON under content/scenes/, one file per scene, the file name (without .json) being
// the scene's name. The build order comes from content/scenes/build.json.
//
//   {
//     "templates": { "Checkpoint": { "tag": "Checkpoint", "components": [ {"Trigger": {}} ] } },
//     "objects": [
//       { "name": "Canvas", "components": [ {"CanvasScaler": {"matchWidthOrHeight": 0.5}} ],
//         "children": [ { "name": "Play", "components": [ {"Button": {"onClick": [
//             {"target": "Menu#MainMenu", "op": "Play"} ]}} ] } ] },
//       { "template": "Checkpoint", "name": "CP1", "transform": {"position": [0, 0, 40]} }
//     ]
//   }
//
// Objects: name, tag, active, transform (position, rotation as Euler degrees, scale), components
// (each {"Class": {field: value}}), children. A template instance starts from the template and
// overrides what it names: transform values one by one, a component's fields when the class is
// already there (else the component is added), a child of the same name recursively (else the
// child is added). References are object paths from a root ("Canvas/Play"), relative to the
// holding object ("./Arrow", "../Gate"), optionally "#Class" for a component; `null` is an
// intended missing reference.
//
// Loading never half-applies: a file is read and checked completely (every error collected)
// before the running scene is touched.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SceneRegistry.h"

namespace truck {

class Runtime;

// Scene-data readers also tell the kind of value they hold, for fields that accept several (the
// argument of a scene-bound call).
class ValueKindReader {
 public:
  enum class Kind { Null, Bool, Int, Number, String, Array, Object };
  virtual ~ValueKindReader() = default;
  virtual Kind ValueKind() const = 0;
};

struct SceneError {
  std::string file;
  std::string object;  // path of the object, when the error is inside one
  std::string field;   // "Class.field", "template", "transform.position", ...
  std::string message;
  std::string ToString() const;  // "FILE: OBJECT: FIELD: MESSAGE" (empty parts left out)
};

// A checked scene, ready to be instantiated once.
struct PreparedScene;

// Reads and checks a scene. Returns nullptr when there is any error (all of them in `errors`).
std::shared_ptr<PreparedScene> PrepareSceneText(std::string_view text, const std::string& file,
                                                std::vector<SceneError>& errors);
std::shared_ptr<PreparedScene> PrepareSceneFile(const std::filesystem::path& file,
                                                std::vector<SceneError>& errors);
// Creates the scene's objects in `runtime`; call during a load (from a SceneRegistry
// instantiation).
void InstantiateScene(Runtime& runtime, PreparedScene& scene);
std::size_t ObjectCount(const PreparedScene& scene);

// A SceneRegistry preparation that reads `file` at every load of the scene.
SceneRegistry::Prepare SceneFilePreparation(std::filesystem::path file);

struct SceneFileEntry {
  std::string name;
  std::filesystem::path file;
};
// The scene files of a scenes directory in build order: those listed in build.json first, then
// the others by name. Problems with build.json go to `errors`.
std::vector<SceneFileEntry> ListSceneFiles(const std::filesystem::path& dir,
                                           std::vector<SceneError>& errors);
// Every error of every scene file in `dir`.
std::vector<SceneError> ValidateSceneDir(const std::filesystem::path& dir);

// The content directory: `--content DIR`, else the installed content beside the binary, else the
// source tree's content/.
std::filesystem::path ContentDir();
void SetContentDir(const std::filesystem::path& dir);

}  // namespace truck
