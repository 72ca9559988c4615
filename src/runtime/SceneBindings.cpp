/*
 * Remembers which targets each component's fields were bound to, by field name, holding the
 * component weakly so that a record keeps nothing alive.
 */
#include "runtime/SceneBindings.h"

#include "runtime/Runtime.h"

namespace truck {

SceneBindings& SceneBindings::Of(Runtime& runtime) {
  if (auto* s = runtime.GetSystem<SceneBindings>()) return *s;
  return runtime.AddSystem<SceneBindings>();
}

void SceneBindings::Record(const std::shared_ptr<Component>& owner, std::string field,
                           FieldBinding binding) {
  Entry& e = entries_[owner.get()];
  // Entries are keyed by address, which a new component may reuse once the old one is freed;
  // comparing the owner drops the old component's fields.
  if (e.owner.lock() != owner) e = Entry{owner, {}};
  e.fields[std::move(field)] = std::move(binding);
}

const FieldBinding* SceneBindings::Find(const Component& owner, std::string_view field) const {
  auto it = entries_.find(&owner);
  if (it == entries_.end() || it->second.owner.expired()) return nullptr;
  auto f = it->second.fields.find(field);
  return f == it->second.fields.end() ? nullptr : &f->second;
}

void SceneBindings::OnSceneLoaded(const std::string&) {
  std::erase_if(entries_, [](const auto& kv) {
    auto c = kv.second.owner.lock();
    return !c || c->IsDestroyed();
  });
}

}  // namespace truck
