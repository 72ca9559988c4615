#pragma once
// What both play scenes hold besides their world: render settings, the sun, the truck catalogue
// under Trucks/, the vehicle camera rig, the canvas, and the level controller's per-truck and
// HUD fields (the same names in GamePlay and OffroadGameplay).
#include <string>

#include "Hud.h"
#include "Json.h"
#include "Scene.h"

namespace worldgen {

struct PlayOptions {
  HudOptions hud;
  std::string truckScript;  // the mission script class on every truck ("TruckPlayer", ...)
  J truckScriptFields = J::object();
  double farClip = 600;  // m, the rig camera's far plane in the data
};

// Templates, Render, Sun, Trucks, RigCamera and Canvas.
void AddPlayCommon(SceneFile& scene, const PlayOptions& options);

// Fields of a level controller that point into the common objects: the HUD's panels and
// buttons, the volume bar and fuel gauge, the rig, and every per-truck array.
J CommonControllerFields(bool city);

// "Path#Class" for a component reference.
inline std::string CompRef(const std::string& path, const std::string& cls) { return path + "#" + cls; }

}  // namespace worldgen
