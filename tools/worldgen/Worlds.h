#pragma once
// The scenes the generator writes, by name.
#include <string>
#include <vector>

#include "Scene.h"

namespace worldgen {

struct World {
  std::string scene;       // content/scenes/NAME.json
  SceneFile (*build)();
};

SceneFile BuildCityScene();
// Both play scenes; the offroad valley joins this list beside the city.
const std::vector<World>& Worlds();

}  // namespace worldgen
