/*
 * Builds a model in memory and writes it as one block of .glb bytes. Shapes go into a node's
 * primitives, keyed by material index, through Vertex and then Triangle, in the node's own axes.
 * Flatten, MergeInto and BakePalette are optional passes that rewrite those primitives, the first
 * two using the nodes' places worked out from the tree. Glb leaves the model unchanged: it mirrors
 * copies into the file's axes, collects the binary data in one buffer and describes it in JSON by
 * index.
 */
#include "Gltf.h"

#include "Surfaces.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace worldgen::gltf {
namespace {

constexpr double kPi = 3.14159265358979;

// The scenes' axes have x to the right of an unturned object; glTF's have x to its left. The
// builders work in the scenes' axes and the file is written in glTF's, so the models open the
// right way round in a modelling tool: x is negated, and with it the winding and the rotations.
float FileX(double x) { return static_cast<float>(-x); }

V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Fills up to the next multiple of four, the alignment glTF asks of chunks and of float data; a
// length of 5 becomes 8, and 8 stays 8.
void Pad(std::vector<unsigned char>& b, unsigned char with) {
  while (b.size() % 4) b.push_back(with);
}
// Lowest byte first, as the .glb header requires: 12 becomes 0c 00 00 00.
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}
template <typename T>
void Append(std::vector<unsigned char>& b, const std::vector<T>& v) {
  const std::size_t at = b.size();
  b.resize(at + v.size() * sizeof(T));
  // An empty vector is skipped because b[at] would then lie one past the end.
  if (!v.empty()) std::memcpy(&b[at], v.data(), v.size() * sizeof(T));
}

double Round6(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

// Scales the normal to unit length, but stores a zero normal as it is. The returned index counts
// vertices, three floats of pos each, and is what Triangle expects.
std::uint32_t Primitive::Vertex(V3 p, V3 n, double u, double v) {
  const double len = std::sqrt(Dot(n, n));
  if (len > 0) n = n * (1 / len);
  for (double c : {p.x, p.y, p.z}) pos.push_back(static_cast<float>(c));
  for (double c : {n.x, n.y, n.z}) nrm.push_back(static_cast<float>(c));
  uv.push_back(static_cast<float>(u));
  uv.push_back(static_cast<float>(v));
  return static_cast<std::uint32_t>(pos.size() / 3 - 1);
}

// The three vertices must have been added already. With a (0,0,0), b (1,0,0), c (0,1,0) and
// normals along +z, the face also points to +z, so a, c, b is stored; once Glb negates x, that
// order runs counter-clockwise seen from +z.
void Primitive::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  auto at = [&](std::uint32_t i) { return V3{pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]}; };
  auto normal = [&](std::uint32_t i) { return V3{nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]}; };
  const V3 face = Cross(at(b) - at(a), at(c) - at(a));
  // The squared length of the cross product is tested, so triangles under about 5e-8 square metres
  // are dropped; they have no reliable direction to compare with the normals.
  if (Dot(face, face) < 1e-14) return;  // degenerate
  const V3 want = normal(a) + normal(b) + normal(c);
  // Counter-clockwise from outside in the file's mirrored axes is clockwise in ours.
  if (Dot(face, want) > 0)
    idx.insert(idx.end(), {a, c, b});
  else
    idx.insert(idx.end(), {a, b, c});
}

// Each axis quaternion takes half the angle, hence 360 and not 180 in the conversion. The
// rightmost factor acts first, which gives the order z, x, y. A yaw of 90 alone gives about (0,
// 0.707, 0, 0.707).
std::array<double, 4> Quaternion(V3 e) {
  auto axis = [](double deg, V3 a) {
    const double h = deg * kPi / 360;
    return std::array<double, 4>{a.x * std::sin(h), a.y * std::sin(h), a.z * std::sin(h), std::cos(h)};
  };
  auto mul = [](std::array<double, 4> a, std::array<double, 4> b) {
    return std::array<double, 4>{a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
                                 a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
                                 a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
                                 a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
  };
  return mul(mul(axis(e.y, {0, 1, 0}), axis(e.x, {1, 0, 0})), axis(e.z, {0, 0, 1}));
}

// The index returned is the key used in NodeDef::prims and is written to the file unchanged.
// Entries are never removed or reordered, so it stays valid.
int Model::AddMaterial(Material m) {
  materials_.push_back(std::move(m));
  return static_cast<int>(materials_.size() - 1);
}

int Model::AddImage(const std::string& name, int w, int h, const Painter& paint) {
  const auto px = PaintPixels(w, h, paint);
  Image img{name, w, h, {}};
  // The callback appends to img.png, passed as the context. Pixels are three bytes each, in rows
  // of w * 3 bytes without padding.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(ctx);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &img.png, w, h, 3, px.data(), w * 3);
  images_.push_back(std::move(img));
  return static_cast<int>(images_.size() - 1);
}

// The parent has to exist already: Places resolves the tree in one forward pass and reads the
// parent's entry before its children's.
int Model::AddNode(const std::string& name, int parent, V3 pos, V3 euler) {
  NodeDef n;
  n.name = name;
  n.parent = parent;
  n.pos = pos;
  n.euler = euler;
  nodes_.push_back(std::move(n));
  return static_cast<int>(nodes_.size() - 1);
}

// The first match wins when names repeat; -1 means no node has the name.
int Model::FindNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {
// Where a node sits in the model: its rotation (a quaternion), then its offset.
struct Place {
  // The identity rotation, so that a default Place can stand in as the parent of a root node.
  std::array<double, 4> q{0, 0, 0, 1};
  V3 t;
};
std::array<double, 4> Mul(std::array<double, 4> a, std::array<double, 4> b) {
  return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1], a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
          a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3], a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}
// Computes q v q*, with v as a quaternion whose w is 0. The conjugate serves as the inverse, which
// holds only for unit quaternions.
V3 Rotate(const std::array<double, 4>& q, V3 v) {
  const auto r = Mul(Mul(q, {v.x, v.y, v.z, 0}), {-q[0], -q[1], -q[2], q[3]});
  return {r[0], r[1], r[2]};
}
std::vector<Place> Places(const std::vector<NodeDef>& nodes) {
  std::vector<Place> places(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {  // parents come before their children
    const NodeDef& n = nodes[i];
    const Place parent = n.parent >= 0 ? places[static_cast<std::size_t>(n.parent)] : Place{};
    // The child's offset is turned by its parent before being added. With a parent at (0,0,5)
    // yawed 90 degrees, a child at (0,0,2) lands at (2,0,5).
    places[i] = {Mul(parent.q, Quaternion(n.euler)), parent.t + Rotate(parent.q, n.pos)};
  }
  return places;
}
// Appends a node's triangles, moved from the node at `from` into the one at `to` (the model's
// own axes when none).
void AppendMoved(std::map<int, Primitive>& out, const std::map<int, Primitive>& prims, const Place& from,
                 const Place* to = nullptr) {
  for (const auto& [m, p] : prims) {
    Primitive& o = out[m];
    // Indices in p count from its own first vertex, so they are shifted by the number of vertices
    // already in o. With 24 there, index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(o.pos.size() / 3);
    for (std::size_t v = 0; v < p.pos.size() / 3; ++v) {
      const V3 at = from.t + Rotate(from.q, {p.pos[v * 3], p.pos[v * 3 + 1], p.pos[v * 3 + 2]});
      const V3 n = Rotate(from.q, {p.nrm[v * 3], p.nrm[v * 3 + 1], p.nrm[v * 3 + 2]});
      if (to) {
        // Undoes the target's placement: the offset is taken off first, then the inverse rotation
        // applied. Normals are only rotated, as they have no position.
        const std::array<double, 4> back{-to->q[0], -to->q[1], -to->q[2], to->q[3]};
        o.Vertex(Rotate(back, at - to->t), Rotate(back, n), p.uv[v * 2], p.uv[v * 2 + 1]);
      } else {
        o.Vertex(at, n, p.uv[v * 2], p.uv[v * 2 + 1]);
      }
    }
    for (std::uint32_t k : p.idx) o.idx.push_back(base + k);
  }
}
}  // namespace

// Places are worked out before the node list is replaced. Triangles sharing a material end up in
// one primitive, and node 0 is the only index valid afterwards.
void Model::Flatten(const std::string& name) {
  const std::vector<Place> places = Places(nodes_);
  NodeDef all;
  all.name = name;
  for (std::size_t i = 0; i < nodes_.size(); ++i) AppendMoved(all.prims, nodes_[i].prims, places[i]);
  nodes_.assign(1, std::move(all));
}

bool Model::MergeInto(const std::string& into, const std::vector<std::string>& parts) {
  const int target = FindNode(into);
  if (target < 0) return false;
  // Computed once for all parts, since merging moves triangles but leaves the nodes' own
  // transforms alone.
  const std::vector<Place> places = Places(nodes_);
  std::vector<bool> gone(nodes_.size(), false);
  for (const auto& part : parts) {
    const int i = FindNode(part);
    // The target can't be one of its own parts: AppendMoved would be adding to the primitives it
    // is reading.
    if (i < 0 || i == target) return false;
    // Parts merged earlier in this call still count as children here, because they leave the list
    // only at the end. A parent can't follow its own child in the same list of parts.
    for (const auto& n : nodes_)
      if (n.parent == i) return false;  // a node with children keeps its place in the tree
    AppendMoved(nodes_[static_cast<std::size_t>(target)].prims, nodes_[static_cast<std::size_t>(i)].prims,
                places[static_cast<std::size_t>(i)], &places[static_cast<std::size_t>(target)]);
    gone[static_cast<std::size_t>(i)] = true;
    nodes_[static_cast<std::size_t>(i)].name.clear();  // found no more
  }
  // Maps old indices to new ones. If node 1 of four goes, the map is 0, -1, 1, 2, and a node whose
  // parent was 2 now has parent 1. Removed nodes have no children, so no kept node looks up a -1,
  // and parents still come before their children.
  std::vector<int> newIndex(nodes_.size(), -1);
  std::vector<NodeDef> kept;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (gone[i]) continue;
    newIndex[i] = static_cast<int>(kept.size());
    kept.push_back(std::move(nodes_[i]));
  }
  for (NodeDef& n : kept)
    if (n.parent >= 0) n.parent = newIndex[static_cast<std::size_t>(n.parent)];
  nodes_ = std::move(kept);
  return true;
}

void Model::BakePalette() {
  auto eligible = [&](int m) {
    const Material& mat = materials_[static_cast<std::size_t>(m)];
    return mat.image < 0 && !mat.blend && mat.emissive[0] == 0 && mat.emissive[1] == 0 && mat.emissive[2] == 0 &&
           mat.name != "Paint";
  };
  // Maps a material index to its palette cell, numbered in the order the nodes first use them.
  // Materials that no node uses take up no cell.
  std::map<int, int> cell;
  for (const auto& node : nodes_)
    for (const auto& [m, p] : node.prims)
      if (eligible(m) && !cell.count(m)) cell.emplace(m, static_cast<int>(cell.size()));
  // With fewer than two colours there is nothing to merge.
  if (cell.size() < 2) return;
  constexpr int kCell = 8;  // px a colour, so mipmaps keep each colour a few levels down
  // The smallest square grid that holds all colours: 5 colours need 3 cells a row, so the picture
  // is 24 px wide and the 4 spare cells are grey.
  const int perRow = static_cast<int>(std::ceil(std::sqrt(double(cell.size()))));
  std::vector<Rgb> colours(cell.size());
  for (const auto& [m, k] : cell) {
    const auto& c = materials_[static_cast<std::size_t>(m)].color;
    colours[static_cast<std::size_t>(k)] = {c[0], c[1], c[2]};
  }
  const int size = perRow * kCell;
  Material palette;
  palette.name = "Palette";
  palette.image = AddImage("palette", size, size, [&](int x, int y) {
    // Integer division turns a pixel into its cell: in a grid of 3 a row, pixel (10, 9) is column
    // 1, row 1, so cell 4.
    const std::size_t k = static_cast<std::size_t>((y / kCell) * perRow + x / kCell);
    return k < colours.size() ? colours[k] : Rgb{0.5, 0.5, 0.5};
  });
  // Added after the cells were assigned, so the palette is not baked into itself. It keeps the
  // Material defaults for metallic and roughness; only the colours are taken over.
  const int pal = AddMaterial(palette);
  for (auto& node : nodes_) {
    Primitive merged;
    for (auto it = node.prims.begin(); it != node.prims.end();) {
      if (!cell.count(it->first)) {
        ++it;
        continue;
      }
      const int k = cell[it->first];
      // Aims at the middle of the cell, so that filtering doesn't mix in neighbouring colours.
      // Cell 4 of a 3 by 3 grid gives u and v of 0.5.
      const double u = ((k % perRow) + 0.5) / perRow, v = ((k / perRow) + 0.5) / perRow;
      const Primitive& p = it->second;
      const auto base = static_cast<std::uint32_t>(merged.pos.size() / 3);
      merged.pos.insert(merged.pos.end(), p.pos.begin(), p.pos.end());
      merged.nrm.insert(merged.nrm.end(), p.nrm.begin(), p.nrm.end());
      for (std::size_t i = 0; i < p.pos.size() / 3; ++i) {
        merged.uv.push_back(static_cast<float>(u));
        merged.uv.push_back(static_cast<float>(v));
      }
      for (std::uint32_t i : p.idx) merged.idx.push_back(base + i);
      // Erasing returns the next entry, so the loop advances here without a separate increment.
      it = node.prims.erase(it);
    }
    // Inserted only after the loop over this map has ended. The baked materials stay in
    // materials_, which keeps the other indices valid.
    if (!merged.idx.empty()) node.prims[pal] = std::move(merged);
  }
}

int Model::Triangles() const {
  std::size_t n = 0;
  for (const auto& node : nodes_)
    for (const auto& [m, p] : node.prims) n += p.idx.size() / 3;
  return static_cast<int>(n);
}

int Model::MaxImageSize() const {
  int s = 0;
  for (const auto& i : images_) s = std::max({s, i.w, i.h});
  return s;
}

std::vector<unsigned char> Model::Glb() const {
  std::vector<unsigned char> bin;
  J doc = J::object();
  doc["asset"] = {{"version", "2.0"}, {"generator", "truckgame worldgen"}};
  J views = J::array(), accessors = J::array(), meshes = J::array(), nodes = J::array();
  // Pads before noting the offset, so each view starts on a multiple of four while its byteLength
  // leaves the padding out. A target of 0 writes no target key, as for the images, which are not
  // vertex or index data.
  auto view = [&](const auto& data, int target) {
    Pad(bin, 0);
    const std::size_t at = bin.size();
    Append(bin, data);
    J v = {{"buffer", 0}, {"byteOffset", at}, {"byteLength", bin.size() - at}};
    if (target) v["target"] = target;
    views.push_back(v);
    return static_cast<int>(views.size() - 1);
  };
  auto accessor = [&](int v, int componentType, std::size_t count, const char* type) {
    accessors.push_back({{"bufferView", v}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(accessors.size() - 1);
  };

  for (const auto& node : nodes_) {
    J n = {{"name", node.name}};
    if (node.pos.x != 0 || node.pos.y != 0 || node.pos.z != 0)
      n["translation"] = J::array({Round6(FileX(node.pos.x)), Round6(node.pos.y), Round6(node.pos.z)});
    if (node.euler.x != 0 || node.euler.y != 0 || node.euler.z != 0) {
      const auto q = Quaternion(node.euler);
      // Mirroring x keeps the rotation about x and reverses those about y and z.
      n["rotation"] = J::array({Round6(q[0]), Round6(-q[1]), Round6(-q[2]), Round6(q[3])});
    }
    if (node.scale.x != 1 || node.scale.y != 1 || node.scale.z != 1)
      n["scale"] = J::array({Round6(node.scale.x), Round6(node.scale.y), Round6(node.scale.z)});
    if (!node.prims.empty()) {
      J prims = J::array();
      for (const auto& [m, p] : node.prims) {
        if (p.idx.empty()) continue;
        // Copies are mirrored so that the model keeps the scenes' axes and can be written again.
        // Triangle has already picked the winding that suits this mirroring.
        std::vector<float> pos = p.pos, nrm = p.nrm;
        for (std::size_t i = 0; i < pos.size(); i += 3) {
          pos[i] = FileX(pos[i]);
          nrm[i] = FileX(nrm[i]);
        }
        // glTF requires the bounds of POSITION accessors. They are taken after mirroring, so that
        // they match the stored values.
        std::array<float, 3> lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (std::size_t i = 0; i < pos.size(); ++i) {
          lo[i % 3] = std::min(lo[i % 3], pos[i]);
          hi[i % 3] = std::max(hi[i % 3], pos[i]);
        }
        const std::size_t count = pos.size() / 3;
        const int ap = accessor(view(pos, 34962), 5126, count, "VEC3");
        accessors[ap]["min"] = J::array({lo[0], lo[1], lo[2]});
        accessors[ap]["max"] = J::array({hi[0], hi[1], hi[2]});
        const int an = accessor(view(nrm, 34962), 5126, count, "VEC3");
        const int at = accessor(view(p.uv, 34962), 5126, count, "VEC2");
        int ai;
        // At most 65535 vertices get here, so the highest index is 65534; it fits in 16 bits and
        // avoids 65535, which glTF reserves.
        if (count < 65536) {
          std::vector<std::uint16_t> idx(p.idx.begin(), p.idx.end());
          ai = accessor(view(idx, 34963), 5123, idx.size(), "SCALAR");
        } else {
          ai = accessor(view(p.idx, 34963), 5125, p.idx.size(), "SCALAR");
        }
        prims.push_back({{"attributes", {{"POSITION", ap}, {"NORMAL", an}, {"TEXCOORD_0", at}}},
                         {"indices", ai},
                         {"material", m}});
      }
      if (!prims.empty()) {
        meshes.push_back({{"name", node.name}, {"primitives", prims}});
        n["mesh"] = meshes.size() - 1;
      }
    }
    // Every node is written, with or without a mesh, so positions in this array equal those in
    // nodes_ and the links below can use the same indices.
    nodes.push_back(n);
  }
  J roots = J::array();
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].parent < 0)
      roots.push_back(i);
    else
      nodes[static_cast<std::size_t>(nodes_[i].parent)]["children"].push_back(i);
  }

  J images = J::array(), textures = J::array();
  for (std::size_t i = 0; i < images_.size(); ++i) {
    const int v = view(images_[i].png, 0);
    images.push_back({{"name", images_[i].name}, {"bufferView", v}, {"mimeType", "image/png"}});
    // One texture per image, in the same order, which lets a material use its image index directly
    // as the texture index.
    textures.push_back({{"sampler", 0}, {"source", i}});
  }
  J materials = J::array();
  for (const auto& m : materials_) {
    J pbr = {{"baseColorFactor", J::array({Round6(m.color[0]), Round6(m.color[1]), Round6(m.color[2]), Round6(m.color[3])})},
             {"metallicFactor", m.metallic},
             {"roughnessFactor", m.roughness}};
    if (m.image >= 0) pbr["baseColorTexture"] = {{"index", m.image}};
    J mat = {{"name", m.name}, {"pbrMetallicRoughness", pbr}};
    if (m.emissive[0] > 0 || m.emissive[1] > 0 || m.emissive[2] > 0)
      mat["emissiveFactor"] = J::array({Round6(m.emissive[0]), Round6(m.emissive[1]), Round6(m.emissive[2])});
    if (m.blend) mat["alphaMode"] = "BLEND";
    if (m.farMerge) mat["extras"] = {{"farMerge", true}};
    materials.push_back(mat);
  }

  doc["scene"] = 0;
  doc["scenes"] = J::array({{{"name", name_}, {"nodes", roots}}});
  doc["nodes"] = nodes;
  if (!meshes.empty()) doc["meshes"] = meshes;
  doc["materials"] = materials;
  if (!images.empty()) {
    doc["images"] = images;
    doc["textures"] = textures;
    // Repeat wrapping, mipmapped: the pictures tile over metres of surface.
    doc["samplers"] = J::array({{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}}});
  }
  doc["accessors"] = accessors;
  doc["bufferViews"] = views;
  // Padded before the length is read, so the buffer's byteLength equals the length of the binary
  // chunk.
  Pad(bin, 0);
  doc["buffers"] = J::array({{{"byteLength", bin.size()}}});

  const std::string text = doc.dump();
  std::vector<unsigned char> json(text.begin(), text.end());
  // Spaces rather than zeros, as trailing blanks are still valid JSON.
  Pad(json, ' ');
  std::vector<unsigned char> out;
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  Put32(out, 2);
  // The total covers the 12-byte header and an 8-byte head for each of the two chunks: 200 bytes
  // of JSON and 1000 of data make 1228.
  Put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  Put32(out, static_cast<std::uint32_t>(json.size()));
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), json.begin(), json.end());
  Put32(out, static_cast<std::uint32_t>(bin.size()));
  out.insert(out.end(), {'B', 'I', 'N', 0});
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

}  // namespace worldgen::gltf
