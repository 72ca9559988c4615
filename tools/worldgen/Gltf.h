#pragma once
// A binary glTF 2.0 model being generated: named nodes in a tree, each with triangles grouped by
// material, materials with a base colour (optionally a PNG texture embedded in the file) and an
// emissive colour, and the writer of the .glb bytes. Units are metres, +y up, +z forward.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Json.h"
#include "Noise.h"

namespace worldgen::gltf {

struct Material {
  std::string name;
  std::array<double, 4> color{1, 1, 1, 1};  // linear-ish base colour factor, alpha
  int image = -1;                           // index into the model's images, -1 for none
  double metallic = 0, roughness = 0.8;
  std::array<double, 3> emissive{0, 0, 0};
  bool blend = false;                       // glass: alpha blended
  // A picture with no feature to keep in place (foliage, bark): far versions of the model may
  // merge its faces' corners freely. Written as the material's extras {"farMerge": true}.
  bool farMerge = false;
};

// Triangles of one material inside one node, in the node's own coordinates.
struct Primitive {
  std::vector<float> pos, nrm, uv;
  std::vector<std::uint32_t> idx;
  std::uint32_t Vertex(V3 p, V3 n, double u, double v);
  // Adds a triangle, wound so that its face agrees with the vertices' normals.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

struct NodeDef {
  std::string name;
  int parent = -1;
  V3 pos, euler, scale{1, 1, 1};  // euler in degrees, applied z, then x, then y (the scenes' order)
  std::map<int, Primitive> prims;  // by material
};

using Painter = std::function<Rgb(int x, int y)>;

class Model {
 public:
  explicit Model(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  int AddMaterial(Material m);
  // A w x h base-colour picture, encoded as PNG into the file.
  int AddImage(const std::string& name, int w, int h, const Painter& paint);
  int AddNode(const std::string& name, int parent = -1, V3 pos = {}, V3 euler = {});
  NodeDef& node(int i) { return nodes_[static_cast<std::size_t>(i)]; }
  int FindNode(const std::string& name) const;

  // Far or parked copies: shapes drop their bevels and halve their segments.
  bool lowDetail = false;
  // Bakes every node's transform into its triangles and gathers them in one node `name` (one
  // scene object for scenery that needs no parts).
  void Flatten(const std::string& name);
  // Bakes the named parts (nodes without children) into node `into`, their triangles kept by
  // material: parts nothing reaches cost no scene object or draw call of their own. Call once
  // the model is built (node indices move). False if a name is missing or a part has children.
  bool MergeInto(const std::string& into, const std::vector<std::string>& parts);

  // Gathers the plain-coloured materials (no picture, not glass, not glowing, not "Paint", which
  // scenes repaint) into one small palette picture, each node's triangles of them into one
  // primitive: a model then draws in a few calls instead of one per colour.
  void BakePalette();

  int Triangles() const;
  int MaxImageSize() const;
  std::vector<unsigned char> Glb() const;

 private:
  struct Image {
    std::string name;
    int w, h;
    std::vector<unsigned char> png;
  };
  std::string name_;
  std::vector<Material> materials_;
  std::vector<Image> images_;
  std::vector<NodeDef> nodes_;
};

// The rotation the scenes use for an euler triple (degrees), as a unit quaternion x, y, z, w.
std::array<double, 4> Quaternion(V3 euler);

}  // namespace worldgen::gltf
