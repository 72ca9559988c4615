/*
 * Reads a text mesh into flat vertex and triangle arrays. Positions, texture coordinates and
 * normals are collected in separate pools as their lines appear, and a face can refer only to
 * entries already read. Each face corner is split into up to three indices, resolved against those
 * pools and mapped to an output vertex, which is shared by corners with the same triple. Reading
 * stops at the first bad line, and the error carries its number.
 */
#include "runtime/MeshFile.h"

#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace truck {
namespace {
// A "small" mesh: anything larger belongs in a proper asset pipeline, not a scene prop.
constexpr std::size_t kMaxVertices = 1u << 20;
}  // namespace

// The output is cleared first, so old contents never survive. After a failure it may hold the part
// read so far and should not be used.
bool LoadObjMesh(const std::filesystem::path& file, MeshData& out, std::string& error) {
  out = MeshData{};
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::vector<Vec3> v, vn;
  std::vector<Vec2> vt;
  // One output vertex per distinct (position, uv, normal) triple.
  std::map<std::tuple<int, int, int>, unsigned> seen;
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = file.string() + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  // Turns a file index into a zero-based one. Positive indices start at 1 and negative ones count
  // back from the newest entry: with 8 entries, 1 gives 0, 8 gives 7 and -1 gives 7.
  auto resolve = [](long i, std::size_t n) -> long { return i < 0 ? static_cast<long>(n) + i : i - 1; };
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream s(line);
    std::string tag;
    if (!(s >> tag) || tag[0] == '#') continue;
    if (tag == "v" || tag == "vn") {
      Vec3 p;
      if (!(s >> p.x >> p.y >> p.z)) return fail("expected three numbers");
      (tag == "v" ? v : vn).push_back(p);
    } else if (tag == "vt") {
      Vec2 t;
      if (!(s >> t.x >> t.y)) return fail("expected two numbers");
      vt.push_back(t);
    } else if (tag == "f") {
      std::vector<unsigned> face;
      std::string corner;
      while (s >> corner) {
        // Zero marks an index that was not given, since valid file indices are never 0. The corner
        // "7//3" becomes {7, 0, 3}: position and normal, no texture coordinate.
        long idx[3] = {0, 0, 0};
        std::size_t start = 0;
        for (int k = 0; k < 3 && start <= corner.size(); ++k) {
          std::size_t slash = corner.find('/', start);
          std::string part = corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
          if (!part.empty()) {
            try {
              idx[k] = std::stol(part);
            } catch (const std::exception&) {
              return fail("bad index '" + part + "'");
            }
          }
          if (slash == std::string::npos) break;
          start = slash + 1;
        }
        long pi = resolve(idx[0], v.size());
        long ti = idx[1] ? resolve(idx[1], vt.size()) : -1;
        long ni = idx[2] ? resolve(idx[2], vn.size()) : -1;
        // The position is compulsory, the other two may be -1 for absent. A negative result counts
        // as an error only when the corner did give that index, such as -9 with 8 entries. The
        // sizes are cast to long to keep the comparison signed.
        if (idx[0] == 0 || pi < 0 || pi >= static_cast<long>(v.size()) ||
            ti >= static_cast<long>(vt.size()) || ni >= static_cast<long>(vn.size()) ||
            (idx[1] && ti < 0) || (idx[2] && ni < 0))
          return fail("face index out of range in '" + corner + "'");
        auto key = std::make_tuple(static_cast<int>(pi), static_cast<int>(ti), static_cast<int>(ni));
        // The current vertex count is the index a new triple would get. If the triple is already
        // known, emplace inserts nothing and returns the earlier entry with its index.
        auto [it, added] = seen.emplace(key, static_cast<unsigned>(out.positions.size()));
        if (added) {
          if (out.positions.size() >= kMaxVertices) return fail("too many vertices for a small mesh");
          out.positions.push_back(v[pi]);
          if (!vt.empty()) out.uvs.push_back(ti >= 0 ? vt[ti] : Vec2{});
          if (!vn.empty()) out.normals.push_back(ni >= 0 ? vn[ni] : Vec3{});
        }
        face.push_back(it->second);
      }
      if (face.size() < 3) return fail("a face needs at least three corners");
      // Splits the polygon into a fan around its first corner: a quad 0,1,2,3 becomes 0,1,2 and
      // 0,2,3. N corners give N-2 triangles in the same winding.
      for (std::size_t k = 1; k + 1 < face.size(); ++k)
        out.indices.insert(out.indices.end(), {face[0], face[k], face[k + 1]});
    }
    // Other statements (o, g, s, usemtl, mtllib) do not change the geometry.
  }
  if (out.indices.empty()) {
    lineNo = 0;
    return fail("no faces");
  }
  // Attribute arrays must match the positions even when only some corners had them.
  if (!out.uvs.empty()) out.uvs.resize(out.positions.size());
  if (!out.normals.empty()) out.normals.resize(out.positions.size());
  return true;
}

}  // namespace truck
