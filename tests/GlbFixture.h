/*
 * Builds a glTF model in memory and writes it as one binary file, so that a test needs no asset on
 * disk. Each adding method appends to an array of the model and returns the new element's index,
 * which later calls take as an argument: materials come before the meshes that use them, meshes
 * before nodes, and parents before children. Vertex and index data of every mesh go into a single
 * shared buffer. Write comes last, once the model is complete.
 */
#pragma once
// Small binary glTF files written by a test: a builder of nodes, meshes, materials and embedded
// pictures, and a little truck (a textured body with two wheels below it).
#include <gtest/gtest.h>

#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace truck::testing {

// A small glTF file built in the test: a body with a textured triangle and two wheels below it.
struct GlbBuilder {
  tinygltf::Model m;
  std::vector<unsigned char>& bin() { return m.buffers[0].data; }

  // Creates the one buffer and the one scene up front, since bin() and Node index element 0 of
  // each without checking.
  GlbBuilder() {
    m.asset.version = "2.0";
    m.buffers.emplace_back();
    m.scenes.emplace_back();
    m.defaultScene = 0;
  }
  int View(const void* data, std::size_t bytes) {
    while (bin().size() % 4) bin().push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = bin().size();
    v.byteLength = bytes;
    bin().insert(bin().end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + bytes);
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size() - 1);
  }
  int Accessor(const std::vector<float>& v, int type) {
    tinygltf::Accessor a;
    a.bufferView = View(v.data(), v.size() * 4);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.type = type;
    // Counts elements, not floats: 9 floats of VEC3 give 3.
    a.count = v.size() / static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type)));
    // glTF requires bounds on positions. These are fixed rather than computed, so coordinates must
    // stay within -10 to 10; normals get them too, being VEC3.
    if (type == TINYGLTF_TYPE_VEC3) {
      a.minValues = {-10, -10, -10};
      a.maxValues = {10, 10, 10};
    }
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
  }
  int Indices(const std::vector<std::uint16_t>& idx) {
    tinygltf::Accessor a;
    a.bufferView = View(idx.data(), idx.size() * 2);
    a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    a.type = TINYGLTF_TYPE_SCALAR;
    a.count = idx.size();
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
  }
  // `triangles` copies of one triangle (0,0,0) (1,0,0) (0,1,0), normals +z.
  int Mesh(const std::string& name, int material, int triangles = 1, bool normals = true) {
    std::vector<float> pos, nrm, uv;
    std::vector<std::uint16_t> idx;
    for (int t = 0; t < triangles; ++t) {
      pos.insert(pos.end(), {0, 0, 0, 1, 0, 0, 0, 1, 0});
      nrm.insert(nrm.end(), {0, 0, 1, 0, 0, 1, 0, 0, 1});
      uv.insert(uv.end(), {0, 0, 1, 0, 0, 1});
      // Triangles share no vertices: triangle 1 uses 3, 4, 5. The indices fit 16 bits up to 21845
      // triangles.
      for (int k = 0; k < 3; ++k) idx.push_back(static_cast<std::uint16_t>(t * 3 + k));
    }
    tinygltf::Primitive p;
    p.attributes["POSITION"] = Accessor(pos, TINYGLTF_TYPE_VEC3);
    if (normals) p.attributes["NORMAL"] = Accessor(nrm, TINYGLTF_TYPE_VEC3);
    p.attributes["TEXCOORD_0"] = Accessor(uv, TINYGLTF_TYPE_VEC2);
    p.indices = Indices(idx);
    p.material = material;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = name;
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    return static_cast<int>(m.meshes.size() - 1);
  }
  int Node(const std::string& name, int mesh, std::vector<double> translation = {}, int parent = -1) {
    tinygltf::Node n;
    n.name = name;
    n.mesh = mesh;
    n.translation = std::move(translation);
    m.nodes.push_back(n);
    const int i = static_cast<int>(m.nodes.size() - 1);
    // Only a root is listed in the scene; a child is reached through its parent, and its
    // translation is relative to it.
    if (parent < 0) m.scenes[0].nodes.push_back(i);
    else m.nodes[static_cast<std::size_t>(parent)].children.push_back(i);
    return i;
  }
  // A 2x2 picture, embedded in the file as PNG.
  int Material(const std::string& name, std::vector<double> color, bool textured,
               std::vector<unsigned char> picture = {}) {
    tinygltf::Material mat;
    mat.name = name;
    mat.pbrMetallicRoughness.baseColorFactor = std::move(color);
    mat.pbrMetallicRoughness.roughnessFactor = 0.25;
    if (textured) {
      tinygltf::Image img;
      img.name = "paint";
      img.width = img.height = 2;
      img.component = 4;
      img.bits = 8;
      img.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
      img.mimeType = "image/png";
      // Four RGBA pixels, so a caller's picture must hold 2 * 2 * 4 = 16 bytes.
      img.image = picture.empty()
                      ? std::vector<unsigned char>{200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 250, 250, 250, 255}
                      : picture;
      m.images.push_back(img);
      tinygltf::Texture t;
      t.source = static_cast<int>(m.images.size() - 1);
      m.textures.push_back(t);
      mat.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(m.textures.size() - 1);
    }
    m.materials.push_back(mat);
    return static_cast<int>(m.materials.size() - 1);
  }
  void Write(const std::filesystem::path& file) {
    // Rounds the length up to a multiple of 4 with zero bytes, as binary glTF chunks require: 102
    // becomes 104.
    m.buffers[0].data.resize((m.buffers[0].data.size() + 3) / 4 * 4);
    tinygltf::TinyGLTF writer;
    std::ofstream out(file, std::ios::binary);
    // A failed assertion returns from Write only; the caller carries on.
    ASSERT_TRUE(writer.WriteGltfSceneToStream(&m, out, false, true));
  }
};

// The little truck: Body (a triangle with the 2x2 `picture`, or four colours) with WheelFL at
// glTF x = +1 (the model's left) and WheelFR at x = -1, each a plain triangle.
inline void WriteTruck(const std::filesystem::path& file, std::vector<unsigned char> picture = {}) {
  GlbBuilder b;
  const int paint = b.Material("Paint", {0.5, 0.5, 1, 1}, true, std::move(picture));
  const int rubber = b.Material("Rubber", {0.1, 0.1, 0.1, 1}, false);
  const int body = b.Node("Body", b.Mesh("Body", paint), {0, 1, 0});
  b.Node("WheelFL", b.Mesh("Wheel", rubber), {1, -0.5, 2}, body);
  // Mesh 1 is the wheel mesh made just above, shared by both wheels. Under Body at y = 1, each
  // wheel sits at y = 0.5.
  b.Node("WheelFR", 1, {-1, -0.5, 2}, body);
  b.Write(file);
}

}  // namespace truck::testing
