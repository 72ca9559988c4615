#pragma once
// Small mesh files: Wavefront OBJ with positions, optional texture coordinates and normals, and
// polygon faces (split into triangles). Enough for props that no primitive shape fits.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Vec2.h"

namespace truck {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // empty when the file has none
  std::vector<Vec2> uvs;      // empty when the file has none
  std::vector<unsigned> indices;  // three per triangle, into the arrays above
};

// False with `error` ("FILE:LINE: what") when the file is missing, malformed or too large.
bool LoadObjMesh(const std::filesystem::path& file, MeshData& out, std::string& error);

}  // namespace truck
