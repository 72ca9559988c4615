/*
 * Turns binary glTF files into Model data that the game can draw and place as scene objects.
 * ReadModelFile parses the bytes with tinygltf, then reads nodes, images and materials, and mesh
 * primitives, and last builds a scene document from the node tree; later steps rely on indices
 * that earlier ones checked. LoadModel wraps this in a cache keyed by path and registers a Texture
 * per image, and FindModelImage leads from such a texture's name back to its pixels. One mutex
 * guards both cache maps. ValidateModelDir reads files without the cache and compares them with
 * the budgets.
 */
#include "runtime/ModelCache.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Rendering.h"
#include "runtime/AudioSystem.h"
#include "runtime/SceneJson.h"

namespace truck {
namespace {

using Json = nlohmann::json;

// A .glb carries its buffers and images inside; references to other files are refused, so a
// model can never make the game read a path it names.
bool NoExternalFile(const std::string&, void*) { return false; }
std::string SamePath(const std::string& p, void*) { return p; }
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  // Appended, since the loader may already have put text in err; ReadModelFile passes the result
  // on as its own error.
  if (err) *err += "a model refers to the file '" + path + "'; models carry their buffers and images inside";
  return false;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// The bytes of element `i` of an accessor, checked against its buffer.
class AccessorView {
 public:
  // The caller passes an empty error and tests it afterwards. ok() is no substitute: a failure
  // before count_ is set leaves the count at 0, for which ok() returns true.
  AccessorView(const tinygltf::Model& m, int index, std::string& error) {
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size()) {
      error = "an accessor index is out of range";
      return;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse) {
      error = "sparse accessors are not read";
      return;
    }
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size()) {
      error = "an accessor has no buffer view";
      return;
    }
    const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m.buffers.size()) {
      error = "a buffer view has no buffer";
      return;
    }
    const std::vector<unsigned char>& b = m.buffers[static_cast<std::size_t>(v.buffer)].data;
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (components <= 0 || size <= 0) {
      error = "an accessor has an unknown type";
      return;
    }
    elementBytes_ = static_cast<std::size_t>(components) * static_cast<std::size_t>(size);
    // A stride of 0 means that the elements are packed, so the step is the element's own size.
    stride_ = v.byteStride ? v.byteStride : elementBytes_;
    count_ = a.count;
    componentType_ = a.componentType;
    components_ = components;
    const std::size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes and not a full stride: 3 elements of 12 bytes at
    // stride 32 span 2 * 32 + 12 = 76 bytes.
    const std::size_t span = count_ ? (count_ - 1) * stride_ + elementBytes_ : 0;
    // The sizes are unsigned, so each subtraction comes after the test that keeps it from going
    // below zero. The order of these conditions therefore matters.
    if (v.byteOffset > b.size() || v.byteLength > b.size() - v.byteOffset || a.byteOffset > v.byteLength ||
        span > v.byteLength - a.byteOffset || start + span > b.size()) {
      error = "an accessor reaches past its buffer";
      return;
    }
    data_ = b.data() + start;
  }
  bool ok() const { return data_ != nullptr || count_ == 0; }
  std::size_t count() const { return count_; }
  int components() const { return components_; }
  int componentType() const { return componentType_; }
  // Component `c` of element `i` as a float (float accessors).
  float Float(std::size_t i, int c) const {
    float f;
    // Copied with memcpy because the bytes in the buffer need not be aligned for a float; Index
    // does the same for its wider types.
    std::memcpy(&f, data_ + i * stride_ + static_cast<std::size_t>(c) * 4, 4);
    return f;
  }
  // Element `i` of an index accessor.
  std::uint32_t Index(std::size_t i) const {
    const unsigned char* p = data_ + i * stride_;
    switch (componentType_) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      // Stands for unsigned int: ReadPrimitive lets only the three unsigned types get this far.
      default: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t count_ = 0, stride_ = 0, elementBytes_ = 0;
  int componentType_ = 0, components_ = 0;
};

// An absent attribute counts as success and leaves out empty, which ReadPrimitive takes to mean
// that the file has no normals or texture coordinates. A present one must match the vertex count
// exactly, and its values are packed without the file's stride.
bool ReadAttribute(const tinygltf::Model& m, const tinygltf::Primitive& p, const char* name, int components,
                   std::size_t vertices, std::vector<float>& out, std::string& error) {
  auto it = p.attributes.find(name);
  if (it == p.attributes.end()) return true;
  AccessorView a(m, it->second, error);
  if (!error.empty()) return false;
  if (a.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT || a.components() != components || a.count() != vertices) {
    error = std::string(name) + " must be " + std::to_string(components) + " floats per vertex";
    return false;
  }
  out.resize(vertices * static_cast<std::size_t>(components));
  for (std::size_t i = 0; i < vertices; ++i)
    for (int c = 0; c < components; ++c) out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = a.Float(i, c);
  return true;
}

bool ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, ModelPrimitive& out, std::string& error) {
  // A mode of -1 is tinygltf's unset value, and glTF's default mode is triangles.
  if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
    error = "only triangle primitives are drawn";
    return false;
  }
  auto pos = p.attributes.find("POSITION");
  if (pos == p.attributes.end()) {
    error = "a primitive has no POSITION";
    return false;
  }
  // This view only supplies the vertex count that every attribute must match. The type of POSITION
  // itself is checked by ReadAttribute below.
  AccessorView pa(m, pos->second, error);
  if (!error.empty()) return false;
  const std::size_t n = pa.count();
  std::vector<float> positions, normals, uvs;
  if (!ReadAttribute(m, p, "POSITION", 3, n, positions, error) || !ReadAttribute(m, p, "NORMAL", 3, n, normals, error) ||
      !ReadAttribute(m, p, "TEXCOORD_0", 2, n, uvs, error))
    return false;
  std::vector<std::uint32_t> idx;
  if (p.indices >= 0) {
    AccessorView ia(m, p.indices, error);
    if (!error.empty()) return false;
    if (ia.components() != 1 || (ia.componentType() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                 ia.componentType() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                 ia.componentType() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
      error = "indices must be unsigned whole numbers";
      return false;
    }
    idx.resize(ia.count());
    for (std::size_t i = 0; i < idx.size(); ++i) {
      idx[i] = ia.Index(i);
      // Checked once here, because the normal computation below uses the indices on positions and
      // normals without further tests.
      if (idx[i] >= n) {
        error = "an index points past the vertices";
        return false;
      }
    }
  } else {
    // Without an index list the vertices are taken in order, three to a triangle.
    idx.resize(n);
    for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<std::uint32_t>(i);
  }
  // Drops an incomplete last triangle, so 8 indices become 6. The loops below read t + 1 and t + 2
  // and need whole groups of three.
  idx.resize(idx.size() - idx.size() % 3);
  // Mirror x into the scenes' axes; the winding turns round with it.
  for (std::size_t i = 0; i < n; ++i) positions[i * 3] = -positions[i * 3];
  // Triangle 0, 1, 2 becomes 0, 2, 1. This must come before the normals are computed, so that the
  // cross product sees the mirrored positions together with the turned winding.
  for (std::size_t t = 0; t < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
  if (normals.empty()) {
    // No normals in the file: each vertex takes the area-weighted normals of its faces.
    normals.assign(n * 3, 0.0f);
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      auto at = [&](std::uint32_t v) { return Vec3{positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]}; };
      const Vec3 a = at(idx[t]), b = at(idx[t + 1]), c = at(idx[t + 2]);
      // The cross product is as long as twice the triangle's area, so plain addition gives larger
      // faces more weight. The sums are brought to unit length when the vertices are packed.
      const Vec3 f = Cross(b - a, c - a);
      for (int k = 0; k < 3; ++k) {
        float* nn = &normals[idx[t + static_cast<std::size_t>(k)] * 3];
        nn[0] += f.x, nn[1] += f.y, nn[2] += f.z;
      }
    }
  } else {
    // Normals from the file are mirrored in the same way as the positions; those computed above
    // already come from mirrored positions.
    for (std::size_t i = 0; i < n; ++i) normals[i * 3] = -normals[i * 3];
  }
  // Eight floats per vertex, interleaved: position in 0 to 2, normal in 3 to 5, texture
  // coordinates in 6 and 7, which are zero when the file has none.
  out.vertices.resize(n * 8);
  // The bounds start inside out, so the first vertex replaces both ends.
  out.min = {1e30f, 1e30f, 1e30f};
  out.max = {-1e30f, -1e30f, -1e30f};
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &out.vertices[i * 8];
    const Vec3 at{positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
    const Vec3 nn = Vec3{normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]}.Normalized();
    v[0] = at.x, v[1] = at.y, v[2] = at.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
    v[6] = uvs.empty() ? 0.0f : uvs[i * 2];
    v[7] = uvs.empty() ? 0.0f : uvs[i * 2 + 1];
    out.min = {std::min(out.min.x, at.x), std::min(out.min.y, at.y), std::min(out.min.z, at.z)};
    out.max = {std::max(out.max.x, at.x), std::max(out.max.y, at.y), std::max(out.max.z, at.z)};
  }
  // With no vertices the bounds would stay inside out, so they collapse to the origin.
  if (!n) out.min = out.max = Vec3{};
  out.indices = std::move(idx);
  out.material = p.material;
  return true;
}

// Splits a matrix into translation, scale and rotation. The scales are the lengths of the first
// three columns, hence never negative, and dividing the columns by them leaves the rotation axes.
// A column of length zero gives a zero axis instead of a division by zero.
Quat FromMatrix(const double* m, Vec3& position, Vec3& scale) {
  // Column-major: columns 0..2 the scaled axes, column 3 the translation.
  const Vec3 c0{float(m[0]), float(m[1]), float(m[2])}, c1{float(m[4]), float(m[5]), float(m[6])},
      c2{float(m[8]), float(m[9]), float(m[10])};
  position = {float(m[12]), float(m[13]), float(m[14])};
  scale = {c0.Length(), c1.Length(), c2.Length()};
  const Vec3 x = c0 * (scale.x > 0 ? 1 / scale.x : 0), y = c1 * (scale.y > 0 ? 1 / scale.y : 0),
             z = c2 * (scale.z > 0 ? 1 / scale.z : 0);
  Quat q;
  const float trace = x.x + y.y + z.z;
  // Each branch takes the root for the component that is large, which keeps the divisor s away
  // from zero. The identity has trace 3, so s = 4 and w = 1. A half turn about x has the diagonal
  // 1, -1, -1 and trace -1; it takes the second branch, where s = 4 and x = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {s / 4, (y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s};
  } else if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
    q = {(y.z - z.y) / s, s / 4, (y.x + x.y) / s, (z.x + x.z) / s};
  } else if (y.y > z.z) {
    const float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
    q = {(z.x - x.z) / s, (y.x + x.y) / s, s / 4, (z.y + y.z) / s};
  } else {
    const float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
    q = {(x.y - y.x) / s, (z.x + x.z) / s, (z.y + y.z) / s, s / 4};
  }
  return q.Normalized();
}

// Works in passes: copy each node's name, transform and mesh, link children to parents, pick the
// roots, then walk down from them to check names. The output nodes keep the file's order, so the
// file's indices stay valid in out.nodes.
bool ReadNodes(const tinygltf::Model& m, Model& out, std::string& error) {
  out.nodes.resize(m.nodes.size());
  for (std::size_t i = 0; i < m.nodes.size(); ++i) {
    const tinygltf::Node& src = m.nodes[i];
    ModelNode& n = out.nodes[i];
    n.name = src.name.empty() ? "node" + std::to_string(i) : src.name;
    // FindNode splits its path at '/', so a name holding one could not be found.
    if (n.name.find('/') != std::string::npos || n.name.find('#') != std::string::npos) {
      error = "node '" + n.name + "': a node name cannot hold '/' or '#' (they separate paths)";
      return false;
    }
    Quat r;
    // A matrix takes the place of the separate translation, rotation and scale, which are then not
    // read.
    if (src.matrix.size() == 16) {
      r = FromMatrix(src.matrix.data(), n.position, n.scale);
    } else {
      if (src.translation.size() == 3) n.position = {float(src.translation[0]), float(src.translation[1]), float(src.translation[2])};
      // glTF stores a quaternion as x, y, z, w, while Quat takes w first.
      if (src.rotation.size() == 4) r = Quat{float(src.rotation[3]), float(src.rotation[0]), float(src.rotation[1]), float(src.rotation[2])}.Normalized();
      if (src.scale.size() == 3) n.scale = {float(src.scale[0]), float(src.scale[1]), float(src.scale[2])};
    }
    // Mirroring x keeps a rotation about x and reverses those about y and z.
    n.position.x = -n.position.x;
    // A quarter turn about y, (0.707, 0, 0.707, 0) with w first, becomes (0.707, 0, -0.707, 0).
    n.rotation = {r.w, r.x, -r.y, -r.z};
    // The cast to int matters: a node without a mesh has -1, which a comparison with an unsigned
    // size would turn into a huge number and reject.
    if (src.mesh >= static_cast<int>(m.meshes.size())) {
      error = "node '" + n.name + "' names a mesh that is not there";
      return false;
    }
    n.mesh = src.mesh;
    for (int c : src.children) {
      // A parent that is already set means a second claim on the same child. The nodes were all
      // created up front, so a child may come later in the file than its parent.
      if (c < 0 || static_cast<std::size_t>(c) >= m.nodes.size() || out.nodes[static_cast<std::size_t>(c)].parent >= 0 ||
          static_cast<std::size_t>(c) == i) {
        error = "node '" + n.name + "' has a child that is missing or has another parent";
        return false;
      }
      out.nodes[static_cast<std::size_t>(c)].parent = static_cast<int>(i);
      n.children.push_back(c);
    }
  }
  if (!m.scenes.empty()) {
    // Uses the file's default scene if its index is valid, otherwise the first scene.
    const std::size_t s = m.defaultScene >= 0 && static_cast<std::size_t>(m.defaultScene) < m.scenes.size()
                              ? static_cast<std::size_t>(m.defaultScene) : 0;
    for (int r : m.scenes[s].nodes)
      if (r >= 0 && static_cast<std::size_t>(r) < out.nodes.size() && out.nodes[static_cast<std::size_t>(r)].parent < 0)
        out.roots.push_back(r);
  } else {
    // A file without scenes shows every node that has no parent.
    for (std::size_t i = 0; i < out.nodes.size(); ++i)
      if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
  }
  // A cycle leaves nodes that no root reaches; siblings need names of their own for paths.
  std::vector<int> seen(out.nodes.size(), 0);
  std::vector<int> stack(out.roots.begin(), out.roots.end());
  // Root names must differ because FindNode starts among the roots. A scene that lists the same
  // root twice is also caught here, as a repeated name.
  std::set<std::string> rootNames;
  for (int r : out.roots)
    if (!rootNames.insert(out.nodes[static_cast<std::size_t>(r)].name).second) {
      error = "two root nodes are named '" + out.nodes[static_cast<std::size_t>(r)].name + "'";
      return false;
    }
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    if (seen[static_cast<std::size_t>(i)]++) {
      error = "the node tree has a cycle";
      return false;
    }
    // A fresh set per parent: names must differ among siblings only, so two axles may each have a
    // child called "wheel".
    std::set<std::string> names;
    for (int c : out.nodes[static_cast<std::size_t>(i)].children) {
      if (!names.insert(out.nodes[static_cast<std::size_t>(c)].name).second) {
        error = "node '" + out.nodes[static_cast<std::size_t>(i)].name + "' has two children named '" +
                out.nodes[static_cast<std::size_t>(c)].name + "'";
        return false;
      }
      stack.push_back(c);
    }
  }
  return true;
}

// Images come before materials, because a material's picture is accepted only if its index lies
// within out.images.
bool ReadImages(const tinygltf::Model& m, Model& out, std::string& error) {
  for (std::size_t i = 0; i < m.images.size(); ++i) {
    const tinygltf::Image& src = m.images[i];
    ModelImage img;
    img.name = src.name.empty() ? "image" + std::to_string(i) : src.name;
    // A data: address holds the picture in its own text and so counts as being inside the file.
    if (!src.uri.empty() && src.uri.rfind("data:", 0) != 0) {
      error = "image '" + img.name + "' is in another file ('" + src.uri + "'); models carry their pictures inside";
      return false;
    }
    // Four channels of one byte are expected, so a 2 by 2 picture must have exactly 16 bytes. The
    // sides are widened before they are multiplied, to keep the product out of int.
    if (src.bits != 8 || src.component != 4 || src.width <= 0 || src.height <= 0 ||
        src.image.size() != static_cast<std::size_t>(src.width) * static_cast<std::size_t>(src.height) * 4) {
      error = "image '" + img.name + "' is not an 8-bit picture";
      return false;
    }
    if (src.width > kMaxModelImageSide || src.height > kMaxModelImageSide) {
      error = "image '" + img.name + "' is larger than " + std::to_string(kMaxModelImageSide) + " px";
      return false;
    }
    img.width = src.width;
    img.height = src.height;
    img.rgba = src.image;
    out.largestImage = std::max({out.largestImage, img.width, img.height});
    out.images.push_back(std::move(img));
  }
  for (const tinygltf::Material& src : m.materials) {
    ModelMaterial mat;
    mat.name = src.name;
    const auto& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      mat.color = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]), float(pbr.baseColorFactor[2]),
                   float(pbr.baseColorFactor[3])};
    // The path goes from material to texture to image. An index that is out of range at either
    // step leaves the material without a picture, and the load goes on.
    const int tex = pbr.baseColorTexture.index;
    if (tex >= 0 && static_cast<std::size_t>(tex) < m.textures.size()) {
      const int source = m.textures[static_cast<std::size_t>(tex)].source;
      if (source >= 0 && static_cast<std::size_t>(source) < out.images.size()) mat.image = source;
    }
    mat.metallic = std::clamp(float(pbr.metallicFactor), 0.0f, 1.0f);
    // Smoothness is the complement of roughness, so a roughness of 0.3 gives about 0.7; values
    // outside 0 to 1 are clamped.
    mat.smoothness = std::clamp(1.0f - float(pbr.roughnessFactor), 0.0f, 1.0f);
    if (src.emissiveFactor.size() == 3)
      mat.emission = {float(src.emissiveFactor[0]), float(src.emissiveFactor[1]), float(src.emissiveFactor[2]), 1};
    mat.transparent = src.alphaMode == "BLEND";
    // Only a boolean true counts: a number or a string under this key leaves the flag false.
    mat.farMerge = src.extras.Has("farMerge") && src.extras.Get("farMerge").IsBool() && src.extras.Get("farMerge").Get<bool>();
    out.materials.push_back(std::move(mat));
  }
  return true;
}

Json Rounded(const Vec3& v) {
  // Keeps five decimals, computed in double, so that a float 0.1 is written as 0.1 and not as
  // 0.10000000149.
  auto r = [](float f) { return std::round(static_cast<double>(f) * 1e5) / 1e5; };
  return Json::array({r(v.x), r(v.y), r(v.z)});
}

Json MaterialJson(const Model& model, int index) {
  // A primitive without a valid material gets a plain white one named after the model.
  if (index < 0 || static_cast<std::size_t>(index) >= model.materials.size())
    return Json{{"name", model.name + "/Default"}, {"color", {1, 1, 1, 1}}};
  const ModelMaterial& mat = model.materials[static_cast<std::size_t>(index)];
  Json j{{"name", model.name + "/" + (mat.name.empty() ? "material" + std::to_string(index) : mat.name)},
         {"color", {mat.color.r, mat.color.g, mat.color.b, mat.color.a}}};
  if (mat.image >= 0) j["mainTexture"] = model.TextureName(mat.image);
  Json floats = Json::array({{{"name", "_Glossiness"}, {"value", mat.smoothness}}, {{"name", "_Metallic"}, {"value", mat.metallic}}});
  if (mat.transparent) floats.push_back({{"name", "_Mode"}, {"value", 3}});
  j["floats"] = floats;
  // Black emission writes neither the colour nor the keyword; one channel above zero is enough to
  // write both.
  if (mat.emission.r > 0 || mat.emission.g > 0 || mat.emission.b > 0) {
    j["colors"] = Json::array({{{"name", "_EmissionColor"}, {"value", {mat.emission.r, mat.emission.g, mat.emission.b, 1}}}});
    j["keywords"] = Json::array({"_EMISSION"});
  }
  return j;
}

// Builds one scene object and recurses into the children. Parts of the transform that have their
// neutral value are left out, and so is the whole transform when nothing remains. The meshes must
// have been read by now, since n.mesh indexes model.meshes without a check; ReadNodes tested it
// against the file's mesh count.
Json NodeJson(const Model& model, int index) {
  const ModelNode& n = model.nodes[static_cast<std::size_t>(index)];
  Json j{{"name", n.name}};
  Json t = Json::object();
  if (n.position.x != 0 || n.position.y != 0 || n.position.z != 0) t["position"] = Rounded(n.position);
  if (n.rotation.x != 0 || n.rotation.y != 0 || n.rotation.z != 0) t["rotation"] = Rounded(n.rotation.EulerAngles());
  if (n.scale.x != 1 || n.scale.y != 1 || n.scale.z != 1) t["scale"] = Rounded(n.scale);
  if (!t.empty()) j["transform"] = t;
  if (n.mesh >= 0) {
    // One entry per primitive, in the same order, so the position in this list ties a material to
    // its primitive.
    Json materials = Json::array();
    for (const ModelPrimitive& p : model.meshes[static_cast<std::size_t>(n.mesh)].primitives)
      materials.push_back(MaterialJson(model, p.material));
    j["components"] = Json::array(
        {{{"MeshRenderer", {{"mesh", {{"shape", "model"}, {"file", model.name}, {"part", n.mesh}}}, {"materials", materials}}}}});
  }
  if (!n.children.empty()) {
    Json children = Json::array();
    for (int c : n.children) children.push_back(NodeJson(model, c));
    j["children"] = children;
  }
  return j;
}

bool BuildObjects(Model& model, std::string& error) {
  Json root{{"children", Json::array()}};
  for (int r : model.roots) root["children"].push_back(NodeJson(model, r));
  std::string parseError;
  // The tree goes through text and the scene parser, so model objects come out as the same kind of
  // document that the parser makes from any scene JSON.
  std::shared_ptr<const scenejson::Document> doc = scenejson::Document::Parse(root.dump(), parseError);
  if (!doc) {
    error = "the node tree does not make scene objects: " + parseError;
    return false;
  }
  model.objects = std::move(doc);
  return true;
}

// The time and size are those seen when the file was read; if either differs later, LoadModel
// reads the file again.
struct CacheEntry {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  std::shared_ptr<const Model> model;
};

// Held whenever Cache() or ByName() is used, since both maps are shared by the whole process.
std::mutex& CacheLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, CacheEntry>& Cache() {  // by file path
  static std::map<std::string, CacheEntry> c;
  return c;
}
// The transparent comparison lets FindModelImage search with a string_view without building a
// string.
std::map<std::string, std::shared_ptr<const Model>, std::less<>>& ByName() {  // the last one read
  static std::map<std::string, std::shared_ptr<const Model>, std::less<>> c;
  return c;
}

// Keeps the name to a single file directly under the models folder: "barn" passes, while "a/b" and
// "../barn" do not. '#' is refused because it separates the image number in texture names.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('#') == std::string::npos;
}

}  // namespace

// Image 0 of "barn" is "barn.glb#0". FindModelImage takes this form apart again, so the two must
// change together.
std::string Model::TextureName(int image) const { return name + ".glb#" + std::to_string(image); }

// Descends one level per path segment: "cab/door" looks for "cab" among the roots, then for "door"
// among its children. An empty path or a segment without a match gives -1. A trailing slash is
// harmless, so "cab/" finds "cab".
int Model::FindNode(std::string_view path) const {
  const std::vector<int>* level = &roots;
  int found = -1;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    found = -1;
    for (int i : *level)
      if (nodes[static_cast<std::size_t>(i)].name == seg) found = i;
    if (found < 0) return -1;
    level = &nodes[static_cast<std::size_t>(found)].children;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return found;
}

// On failure the error starts with the file path, and out may already be partly filled, so the
// caller must discard it.
bool ReadModelFile(const std::filesystem::path& file, const std::string& name, Model& out, std::string& error) {
  const std::string where = file.string() + ": ";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = where + "no such model file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is tested before the buffer is allocated, so an oversized file costs no memory.
  if (ec || size > kMaxModelFileBytes) {
    error = where + "a model file is at most " + std::to_string(kMaxModelFileBytes >> 20) + " MiB";
    return false;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = where + "cannot read the file";
    return false;
  }
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&NoExternalFile, &SamePath, &RefuseRead, &RefuseWrite, nullptr});
  tinygltf::Model m;
  std::string err, warn;
  if (!loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()))) {
    error = where + (err.empty() ? "not a binary glTF 2.0 file" : err);
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return false;
  }
  out = Model{};
  out.name = name;
  std::string what;
  if (!ReadNodes(m, out, what) || !ReadImages(m, out, what)) {
    error = where + what;
    return false;
  }
  for (const tinygltf::Mesh& mesh : m.meshes) {
    ModelMesh mm;
    mm.name = mesh.name;
    for (const tinygltf::Primitive& p : mesh.primitives) {
      ModelPrimitive prim;
      if (!ReadPrimitive(m, p, prim, what)) {
        error = where + "mesh '" + mesh.name + "': " + what;
        return false;
      }
      // A material number beyond the list becomes -1, which MaterialJson answers with the default
      // material. This needs the materials to be read already.
      if (prim.material >= static_cast<int>(out.materials.size())) prim.material = -1;
      if (prim.material >= 0) prim.farMerge = out.materials[static_cast<std::size_t>(prim.material)].farMerge;
      // The counter is shared by the whole process and starts at 1, so a model read again gets new
      // ids and 0 is not handed out at the start. It is atomic because ReadModelFile itself takes
      // no lock.
      static std::atomic<std::uint64_t> nextId{1};
      prim.id = nextId++;
      out.triangles += static_cast<long long>(prim.indices.size() / 3);
      mm.primitives.push_back(std::move(prim));
    }
    out.meshes.push_back(std::move(mm));
  }
  if (!BuildObjects(out, what)) {
    error = where + what;
    return false;
  }
  return true;
}

std::shared_ptr<const Model> LoadModel(const std::string& name, std::string& error) {
  if (!PlainName(name)) {
    error = "a model is named by its file name under content/models, without '.glb': '" + name + "'";
    return nullptr;
  }
  const std::filesystem::path file = std::filesystem::path(ContentDirectory()) / "models" / (name + ".glb");
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  // If the file cannot be examined, ec stays set and the cache is passed over below; ReadModelFile
  // then reports the error.
  const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
  // Held during the whole read, so two threads that ask for the same model do not both load it.
  std::lock_guard<std::mutex> lock(CacheLock());
  auto& cache = Cache();
  if (auto it = cache.find(file.string()); !ec && it != cache.end() && it->second.written == written && it->second.size == size)
    return it->second.model;
  auto model = std::make_shared<Model>();
  // A failed read returns before the maps are touched, so an earlier entry for this file stays in
  // place.
  if (!ReadModelFile(file, name, *model, error)) return nullptr;
  for (std::size_t i = 0; i < model->images.size(); ++i) {
    const ModelImage& img = model->images[i];
    auto t = std::make_shared<Texture>(model->TextureName(static_cast<int>(i)), img.width, img.height);
    t->file = file.string();
    Texture::Register(t);
  }
  cache[file.string()] = {written, size, model};
  // Replaces the model that FindModelImage sees. Callers with a shared pointer to the previous one
  // keep it alive.
  ByName()[name] = model;
  return model;
}

bool IsModelTextureName(std::string_view name) { return name.find(".glb#") != std::string_view::npos; }

// The pointer leads into the model held by ByName(), so it lasts only until a newer read of that
// name replaces the model, unless the caller also holds the model.
const ModelImage* FindModelImage(std::string_view textureName) {
  const std::size_t at = textureName.find(".glb#");
  if (at == std::string_view::npos) return nullptr;
  const std::string_view name = textureName.substr(0, at), index = textureName.substr(at + 5);
  int i = 0;
  for (char c : index) {
    // The limit is tested before the multiplication, so i reaches at most 100000 * 10 + 9 =
    // 1000009 and cannot overflow. "12" goes through 1 to 12.
    if (c < '0' || c > '9' || i > 100000) return nullptr;
    i = i * 10 + (c - '0');
  }
  // Without this test "barn.glb#" would be taken for image 0, because i starts there.
  if (index.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(CacheLock());
  auto it = ByName().find(name);
  if (it == ByName().end() || static_cast<std::size_t>(i) >= it->second->images.size()) return nullptr;
  return &it->second->images[static_cast<std::size_t>(i)];
}

// The art direction's budgets per kind: a truck near (its paint atlas may be 1024 px), a
// trailer, a person, an animal, a building; other vehicles and props are held to a truck's.
ModelBudget BudgetFor(std::string_view n) {
  struct Kind {
    std::string_view name;
    bool prefix;
    ModelBudget budget;
  };
  static constexpr ModelBudget kTruck{15000, 1024}, kTrailer{5000, 512}, kPerson{3000, 512}, kAnimal{2000, 512},
      kBuilding{1500, 512};
  static constexpr Kind kinds[] = {
      {"truck_", true, kTruck},       {"trailer_", true, kTrailer},   {"driver", true, kPerson},
      {"companion", true, kPerson},   {"person_", true, kPerson},     {"building_", true, kBuilding},
      {"warehouse", true, kBuilding}, {"barn", true, kBuilding},      {"henhouse", true, kBuilding},
      {"silo", true, kBuilding},      {"cow", false, kAnimal},        {"sheep", false, kAnimal},
      {"goat", false, kAnimal},       {"hen", false, kAnimal},        {"rooster", false, kAnimal},
      {"duck", false, kAnimal},       {"horse", false, kAnimal},      {"dog", false, kAnimal},
      {"deer", false, kAnimal},       {"pigeon", false, kAnimal},     {"sparrow", false, kAnimal},
      {"elephant", false, kAnimal},   {"giraffe", false, kAnimal},    {"zebra", false, kAnimal},
  };
  // The first match wins. Animals need the exact name, so "hen" is an animal while "henhouse"
  // matches only the building prefix; "truck_red" matches "truck_".
  for (const Kind& k : kinds)
    if (k.prefix ? n.substr(0, k.name.size()) == k.name : n == k.name) return k.budget;
  return {15000, 512};
}

std::vector<ModelProblem> ValidateModelDir(const std::filesystem::path& dir) {
  std::vector<ModelProblem> problems;
  std::error_code ec;
  // A missing directory yields an empty list, not a problem.
  if (!std::filesystem::is_directory(dir, ec)) return problems;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".glb") files.push_back(e.path());
  // Directory iteration has no fixed order, so sorting makes the report the same on every run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    Model m;
    std::string error;
    const std::string name = f.stem().string();
    if (!ReadModelFile(f, name, m, error)) {
      const std::string where = f.string() + ": ";
      // The problem record carries the path separately, so the prefix that ReadModelFile adds is
      // cut off.
      problems.push_back({f.string(), error.rfind(where, 0) == 0 ? error.substr(where.size()) : error});
      continue;
    }
    const ModelBudget b = BudgetFor(name);
    // A model exactly at its budget passes. Triangles and images are tested independently, so one
    // file can add two problems.
    if (m.triangles > b.triangles)
      problems.push_back({f.string(), std::to_string(m.triangles) + " triangles, over the budget of " +
                                          std::to_string(b.triangles)});
    if (m.largestImage > b.imageSide)
      problems.push_back({f.string(), "an image of " + std::to_string(m.largestImage) + " px, over the budget of " +
                                          std::to_string(b.imageSide) + " px"});
  }
  return problems;
}

}  // namespace truck
