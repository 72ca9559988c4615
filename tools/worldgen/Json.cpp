/*
 * Builds scene-file JSON in memory and turns it into text. Node wraps one JSON object: its chained
 * calls fill in fields, and Child moves another node's JSON into this one's list of children.
 * Helpers such as Piece and TriggerBox combine those calls, and Arr rounds the numbers they write.
 * Materials rest on two tables shared by the whole process, the definitions and the names already
 * used, so materials must be defined before Mat asks for them and ResetMaterialUses must run
 * between files. Print then normalises a copy and writes it recursively, choosing a layout for
 * each value.
 */
#include "Json.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace worldgen {

double R(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0 : r;  // no "-0"
}
J Arr(V3 v) { return J::array({R(v.x), R(v.y), R(v.z)}); }
J Arr(std::initializer_list<double> v) {
  J a = J::array();
  for (double x : v) a.push_back(R(x));
  return a;
}
J Col(double r, double g, double b, double a) { return Arr({r, g, b, a}); }

Node::Node(const std::string& name) { j_["name"] = name; }
// Starts the object again because the JSON type keeps insertion order: the constructor has already
// put the name in, and the template has to come first.
Node Node::FromTemplate(const std::string& tmpl, const std::string& name) {
  Node n(name);
  n.j_ = J::object();
  n.j_["template"] = tmpl;
  n.j_["name"] = name;
  return n;
}
Node& Node::Tag(const std::string& tag) { j_["tag"] = tag; return *this; }
Node& Node::Active(bool on) { j_["active"] = on; return *this; }
Node& Node::Pos(V3 p) {
  // A plain node leaves a zero position out, so passing zero does not undo an earlier position. A
  // node made from a template writes the zero explicitly.
  if (p.x == 0 && p.y == 0 && p.z == 0 && !j_.contains("template")) return *this;
  j_["transform"]["position"] = Arr(p);
  return *this;
}
Node& Node::Rot(V3 e) {
  if (e.x == 0 && e.y == 0 && e.z == 0) return *this;
  j_["transform"]["rotation"] = Arr(e);
  return *this;
}
Node& Node::Scale(V3 s) { j_["transform"]["scale"] = Arr(s); return *this; }
// Merges key by key: a field given again replaces the old value, and the others stay. If AddComp
// has listed the class twice, only the first entry changes.
Node& Node::Comp(const std::string& cls, J fields) {
  // a second call for a class this object already lists adds to its fields
  if (j_.contains("components"))
    for (auto& c : j_["components"])
      if (c.contains(cls)) {
        for (auto& [k, v] : fields.items()) c[cls][k] = v;
        return *this;
      }
  J c = J::object();
  c[cls] = std::move(fields);
  j_["components"].push_back(std::move(c));
  return *this;
}
Node& Node::AddComp(const std::string& cls, J fields) {
  J c = J::object();
  c[cls] = std::move(fields);
  j_["components"].push_back(std::move(c));
  return *this;
}
Node& Node::Child(Node child) {
  j_["children"].push_back(std::move(child.j_));
  return *this;
}
Node& Node::Children(std::vector<Node> list) {
  for (auto& c : list) Child(std::move(c));
  return *this;
}

J MeshJ(const std::string& shape, V3 size, V3 center) {
  J m = J::object();
  m["shape"] = shape;
  m["size"] = Arr(size);
  if (center.x != 0 || center.y != 0 || center.z != 0) m["center"] = Arr(center);
  return m;
}

namespace {
std::map<std::string, J>& Materials() {
  static std::map<std::string, J> m;
  return m;
}
// Names whose full definition has already been handed out since the last reset.
std::set<std::string>& Used() {
  static std::set<std::string> s;
  return s;
}
}  // namespace

void DefineMaterial(const std::string& name, J definition) {
  definition["name"] = name;
  // name first, as written by hand
  J ordered = J::object();
  ordered["name"] = name;
  for (auto& [k, v] : definition.items())
    if (k != "name") ordered[k] = v;
  Materials()[name] = std::move(ordered);
}
// Forgets the uses but keeps the definitions. Without this call between two files, the second
// would hold bare names for materials that only the first one defines.
void ResetMaterialUses() { Used().clear(); }
J Mat(const std::string& name) {
  auto it = Materials().find(name);
  if (it == Materials().end()) throw std::runtime_error("material '" + name + "' is not defined");
  // Insertion succeeds only on the first use, so that caller gets the whole definition and later
  // ones just the name. A first result that is thrown away leaves the file without the definition.
  if (Used().insert(name).second) return it->second;
  return name;
}

J Renderer(const std::string& shape, V3 size, const std::string& material, V3 center) {
  J r = J::object();
  r["mesh"] = MeshJ(shape, size, center);
  r["materials"] = J::array({Mat(material)});
  return r;
}

Node Piece(const std::string& name, const std::string& shape, V3 pos, V3 size,
           const std::string& material, bool collider) {
  Node n(name);
  n.Pos(pos);
  if (collider) n.Comp("BoxCollider", {{"size", Arr(size)}});
  n.Comp("MeshRenderer", Renderer(shape, size, material));
  return n;
}

Node ColliderBox(const std::string& name, V3 pos, V3 size) {
  Node n(name);
  n.Pos(pos).Comp("BoxCollider", {{"size", Arr(size)}});
  return n;
}

Node ModelNode(const std::string& name, const std::string& model, V3 pos, double yaw) {
  Node n(name);
  n.json()["model"] = model;
  n.Pos(pos);
  if (yaw != 0) n.Yaw(yaw);
  return n;
}

Node TriggerBox(const std::string& name, const std::string& tag, V3 pos, V3 size) {
  Node n(name);
  n.Tag(tag).Pos(pos);
  // Lifting the centre by half the height puts the base at the node: a box 4 m high has its centre
  // at 2 and spans 0 to 4.
  n.Comp("BoxCollider", {{"size", Arr(size)}, {"center", Arr({0, size.y / 2, 0})}, {"isTrigger", true}});
  return n;
}

Node Marker(const std::string& name, V3 pos, double yaw) {
  Node n(name);
  n.Pos(pos);
  if (yaw != 0) n.Yaw(yaw);
  return n;
}

J SlabCollider(V3 s) {
  const double x = s.x / 2, y = s.y / 2, z = s.z / 2;
  J v = J::array();
  for (double vy : {-y, y})
    for (auto [vx, vz] : std::vector<std::pair<double, double>>{{-x, -z}, {x, -z}, {x, z}, {-x, z}}) v.push_back(Arr({vx, vy, vz}));
  // 0-3 bottom ring, 4-7 top ring (counter-clockwise seen from above)
  J t = J::array({4, 6, 5, 4, 7, 6});
  // Two triangles for each side; the modulus closes the ring. For i = 3 the corners are 3 and 0,
  // giving 3, 0, 4 and 3, 4, 7. The underside gets no triangles.
  for (int i = 0; i < 4; ++i) {
    const int a = i, b = (i + 1) % 4;
    for (int k : {a, b, b + 4, a, b + 4, a + 4}) t.push_back(k);
  }
  return {{"vertices", v}, {"triangles", t}};
}

J PlaneCollider(double width, double depth, double cell) {
  // Rounding up and then dividing the width evenly keeps the outer edge exact, so squares may come
  // out smaller than `cell`: 25 m at 10 m gives three of 8.33 m. `cell` must be above zero.
  const int nx = std::max(1, static_cast<int>(std::ceil(width / cell))), nz = std::max(1, static_cast<int>(std::ceil(depth / cell)));
  J v = J::array(), t = J::array();
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) v.push_back(Arr({-width / 2 + width * i / nx, 0, -depth / 2 + depth * j / nz}));
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // Each row holds nx + 1 vertices. With nx = 3, square i = 1, j = 1 has corners 5, 6, 9 and
      // 10.
      const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      for (int k : {a, c, b, b, c, d}) t.push_back(k);
    }
  return {{"vertices", v}, {"triangles", t}};
}

// ---------------------------------------------------------------- printing

namespace {
constexpr std::size_t kInlineWidth = 110;  // characters: longer values break over lines

void PrintValue(const J& v, std::string& out, int indent) {
  std::string flat = v.dump();
  // The width test measures the packed text, without the key before it or the spaces added below,
  // so a line can run somewhat past the limit. Anything holding children or components is broken
  // up however short it is.
  if (!v.is_structured() || v.empty() || (flat.size() + indent <= kInlineWidth && flat.find("\"children\"") == std::string::npos &&
                                           flat.find("\"components\"") == std::string::npos)) {
    if (v.is_structured()) {
      // one space after separators reads better than the packed form
      std::string spaced;
      bool inString = false;
      for (std::size_t i = 0; i < flat.size(); ++i) {
        char c = flat[i];
        // Tracks whether the scan is inside a string, so commas and colons in names get no extra
        // space.
        if (c == '"' && (i == 0 || flat[i - 1] != '\\')) inString = !inString;
        spaced += c;
        if (!inString && (c == ',' || c == ':')) spaced += ' ';
      }
      out += spaced;
    } else {
      out += flat;
    }
    return;
  }
  const std::string pad(indent + 2, ' ');
  // Long lists of short values (heights, vertices, indices, waypoints) fill their lines, so a
  // terrain reads as a block of numbers rather than one number a line.
  if (v.is_array()) {
    bool packable = true;
    for (auto& e : v)
      if (e.is_object() || (e.is_array() && (e.dump().size() > 32 || std::any_of(e.begin(), e.end(), [](const J& x) {
                                                return x.is_structured();
                                              })))) {
        packable = false;
        break;
      }
    if (packable) {
      out += "[\n" + pad;
      std::size_t col = pad.size();
      bool first = true;
      for (auto& e : v) {
        std::string item;
        // Written to its own string first, because its length decides whether it still fits on the
        // current line.
        PrintValue(e, item, indent + 2);
        if (!first) {
          if (col + item.size() + 2 > kInlineWidth) {
            out += ",\n" + pad;
            col = pad.size();
          } else {
            out += ", ";
            col += 2;
          }
        }
        first = false;
        out += item;
        col += item.size();
      }
      out += "\n" + std::string(indent, ' ') + "]";
      return;
    }
  }
  if (v.is_object()) {
    out += "{\n";
    bool first = true;
    for (auto& [k, e] : v.items()) {
      if (!first) out += ",\n";
      first = false;
      out += pad + J(k).dump() + ": ";
      PrintValue(e, out, indent + 2);
    }
    out += "\n" + std::string(indent, ' ') + "}";
  } else {
    out += "[\n";
    bool first = true;
    for (auto& e : v) {
      if (!first) out += ",\n";
      first = false;
      out += pad;
      PrintValue(e, out, indent + 2);
    }
    out += "\n" + std::string(indent, ' ') + "]";
  }
}
}  // namespace

// Whole numbers print without a fraction ("9000", not "9000.0"); others at millimetre precision.
void Normalize(J& v) {
  if (v.is_number_float()) {
    const double d = R(v.get<double>());
    // The size test comes first, so huge, infinite or NaN values never reach the integer cast.
    if (std::fabs(d) < 1e9 && d == std::floor(d)) v = static_cast<long long>(d);
    else v = d;
  } else if (v.is_structured()) {
    for (auto& e : v) Normalize(e);
  }
}

std::string Print(const J& value) {
  J copy = value;
  // Has to come before printing, since the layout depends on the length of the final digits.
  Normalize(copy);
  std::string out;
  PrintValue(copy, out, 0);
  out += "\n";
  return out;
}

}  // namespace worldgen
