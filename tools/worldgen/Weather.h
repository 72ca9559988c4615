#pragma once
// The weather of a play scene: the three skies (their face images generated here), the rain, the
// player's weather manager bound to the HUD's weather panel, street and head lights that matter
// in the evening, and an inactive showcase of the automatic cycle with a sky blender.
#include <string>

#include "Scene.h"

namespace worldgen {

struct WeatherOptions {
  // Materials that get wet in rain: the road surface, the centre-line and the zebra crossings.
  std::string road, roadCenter, zebra;
  // A textured water material that flows (scrolls); empty for none.
  std::string flowingWater = {};
};

// Call after the scene's world and HUD are in place: it binds to them by name.
void AddWeather(SceneFile& scene, const WeatherOptions& options);

// The sky face images (textures/sky_{day,rain,evening}_{front,back,left,right,up,down}.png).
bool WriteSkyTextures(const std::string& contentDir);

}  // namespace worldgen
