#pragma once
// The top-down picture of a loaded level (`truckgame map`): roads and buildings from the active
// renderers and static colliders, trigger volumes coloured by tag with the tag beside them, the
// route legs with their ground paths in leg order, the trailers, the start pose and a scale bar.
#include <map>
#include <memory>
#include <string>

#include "app/MapCanvas.h"

namespace truck {

class Runtime;

struct LevelMap {
  std::unique_ptr<MapCanvas> canvas;
  Vec2 centre;                 // world (x, z) at the image centre, m
  float pixelsPerMetre = 1;
  // The colour of each trigger tag drawn, as in the legend: distinct within one map, given in
  // the tags' alphabetical order, so the same level always gets the same colours.
  std::map<std::string, Rgba> tagColours;
  // World position to image pixel (x right = +x east, y down = -z south; north is up).
  Vec2 ToPixel(const Vec3& world) const;
};


// Draws what is active in the runtime's loaded scene. `groundOnly` draws the roads, tracks and
// buildings alone, reaching 300 m further out (the HUD minimap draws the rest live over it).
LevelMap DrawLevelMap(Runtime& runtime, const std::string& title, int width = 1600, int height = 1200,
                      bool groundOnly = false);

}  // namespace truck
