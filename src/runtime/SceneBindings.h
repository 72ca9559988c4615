#pragma once
// What the scene loader bound to each reference field, kept so that `inspect CLASS.FIELD[INDEX]`
// can follow a component's references by the names the scene data uses.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/RuntimeSystem.h"

namespace truck {

class Component;
class GameObject;
class Runtime;

struct BoundTarget {
  std::weak_ptr<GameObject> object;  // the object named, or the object of the component named
  bool null = false;                 // an explicit null in the scene data
};

struct FieldBinding {
  bool isArray = false;
  std::vector<BoundTarget> targets;
};

class SceneBindings : public RuntimeSystem {
 public:
  // The runtime's record, created on first use.
  static SceneBindings& Of(Runtime& runtime);
  void Record(const std::shared_ptr<Component>& owner, std::string field, FieldBinding binding);
  const FieldBinding* Find(const Component& owner, std::string_view field) const;
  void OnSceneLoaded(const std::string&) override;  // forgets destroyed components

 private:
  struct Entry {
    std::weak_ptr<Component> owner;
    std::map<std::string, FieldBinding, std::less<>> fields;
  };
  std::map<const Component*, Entry> entries_;
};

}  // namespace truck
