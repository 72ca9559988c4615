#pragma once
// A scene file being generated: its templates and its root objects.
#include <string>
#include <vector>

#include "Json.h"

namespace worldgen {

struct SceneFile {
  J templates = J::object();
  std::vector<Node> objects;

  void Template(const std::string& name, Node def) { templates[name] = std::move(def.json()); }
  void Add(Node n) { objects.push_back(std::move(n)); }
  J ToJson() const {
    J out = J::object();
    out["templates"] = templates;
    out["objects"] = J::array();
    for (const auto& o : objects) out["objects"].push_back(o.json());
    return out;
  }
};

}  // namespace worldgen
