#pragma once
// Small builders for scene-file JSON: objects, components, meshes and materials, written the way
// docs/scene-files.md reads them, and a printer that keeps short values on one line.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <vector>

namespace worldgen {

using J = nlohmann::ordered_json;

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// Numbers rounded to millimetres, so the files stay short and stable.
double R(double v);
J Arr(V3 v);
J Arr(std::initializer_list<double> v);
J Col(double r, double g, double b, double a = 1);

// One scene object. Builders return *this so a definition reads top to bottom.
class Node {
 public:
  explicit Node(const std::string& name);
  static Node FromTemplate(const std::string& tmpl, const std::string& name);
  Node& Tag(const std::string& tag);
  Node& Active(bool on);
  Node& Pos(V3 p);
  Node& Rot(V3 euler);
  Node& Yaw(double degrees) { return Rot({0, degrees, 0}); }
  Node& Scale(V3 s);
  Node& Comp(const std::string& cls, J fields = J::object());
  // A further component of a class the object may already list (a second collider).
  Node& AddComp(const std::string& cls, J fields);
  Node& Child(Node child);
  Node& Children(std::vector<Node> list);
  const J& json() const { return j_; }
  J& json() { return j_; }

 private:
  J j_;
};

// Components.
J MeshJ(const std::string& shape, V3 size, V3 center = {});
// A material: its full definition the first time a name is used in the current file, only the
// name after that (shared materials are defined once per scene, docs: Material::Named).
J Mat(const std::string& name);
void DefineMaterial(const std::string& name, J definition);
void ResetMaterialUses();
J Renderer(const std::string& shape, V3 size, const std::string& material, V3 center = {});

// A visible piece: a mesh renderer of `shape` with `size`, optionally a static box collider.
Node Piece(const std::string& name, const std::string& shape, V3 pos, V3 size,
           const std::string& material, bool collider = false);
// An invisible static box collider centred on `pos`: where a model draws what the box stops.
Node ColliderBox(const std::string& name, V3 pos, V3 size);
// An object drawing the model NAME (content/models), standing at `pos` turned by `yaw` degrees.
Node ModelNode(const std::string& name, const std::string& model, V3 pos = {}, double yaw = 0);
// An invisible trigger volume standing on the ground at `pos` (centre of its base).
Node TriggerBox(const std::string& name, const std::string& tag, V3 pos, V3 size);
// An empty marker object (a pose).
Node Marker(const std::string& name, V3 pos, double yaw = 0);

// Static ground as triangle meshes: Bullet keeps bodies on those reliably, where a huge thin box
// under a small body lets it sink through. A slab: the top and the four sides of a box of `size`
// centred on the object; a plane: a grid of `cell`-metre squares at height 0.
J SlabCollider(V3 size);
J PlaneCollider(double width, double depth, double cell);

// The text of a scene file: objects and arrays broken over lines, short values kept inline.
std::string Print(const J& value);

}  // namespace worldgen
