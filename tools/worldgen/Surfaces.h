#pragma once
// Tiling ground and wall pictures for the world (textures/NAME.png): worn asphalt and road with
// markings, concrete slabs, plaster, roof tiles, meadow grass, gravel, rock, water, a farm track.
#include <functional>
#include <string>
#include <vector>

#include "Noise.h"

namespace worldgen {

// Asphalt with its wear (repair patches, oil stains, cracks) at pixel (x, y) of a tile of `size`.
Rgb WornAsphaltAt(int x, int y, int size);
// The RGB bytes of a w x h picture painted pixel by pixel (rows top to bottom).
std::vector<unsigned char> PaintPixels(int w, int h, const std::function<Rgb(int, int)>& paint);
// Writes a w x h RGB PNG painted pixel by pixel; false (with a message) on a write error.
bool WritePicture(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& paint);
bool WriteSurfaceTextures(const std::string& contentDir);

}  // namespace worldgen
