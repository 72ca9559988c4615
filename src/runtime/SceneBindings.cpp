#include "runtime/SceneBindings.h"

#include <cstdlib>

#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {

SceneBindings& SceneBindings::Of(Runtime& runtime) {
  if (auto* s = runtime.GetSystem<SceneBindings>()) return *s;
  return runtime.AddSystem<SceneBindings>();
}

void SceneBindings::Record(const std::shared_ptr<Component>& owner, std::string field,
                           FieldBinding binding) {
  Entry& e = entries_[owner.get()];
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

std::string InspectBinding(Runtime& runtime, const std::string& expression) {
  const std::size_t dot = expression.find('.');
  if (dot == std::string::npos || dot == 0)
    throw ScriptError("no object at " + expression + " (and not CLASS.FIELD[INDEX])");
  const std::string cls = expression.substr(0, dot);
  std::string field = expression.substr(dot + 1);
  long long index = -1;
  if (auto lb = field.find('['); lb != std::string::npos) {
    if (field.back() != ']') throw ScriptError("bad index in " + expression);
    std::string digits = field.substr(lb + 1, field.size() - lb - 2);
    char* end = nullptr;
    index = std::strtoll(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || index < 0)
      throw ScriptError("bad index in " + expression);
    field.resize(lb);
  }
  Component* owner = nullptr;
  for (Component* c : runtime.FindComponents<Component>(true))
    if (c->ClassName() == cls) {
      owner = c;
      break;
    }
  if (!owner) throw ScriptError("no component " + cls + " in the loaded scene");
  const TypeInfo* type = TypeRegistry::Instance().Find(*owner);
  if (!type || !type->FindField(field)) throw ScriptError(cls + " has no field " + field);
  auto* bindings = runtime.GetSystem<SceneBindings>();
  const FieldBinding* b = bindings ? bindings->Find(*owner, field) : nullptr;
  if (!b) throw ScriptError(cls + "." + field + " is not a reference set in the scene data");

  auto describe = [](const BoundTarget& t) -> std::string {
    if (t.null) return "null";
    auto o = t.object.lock();
    if (!o || o->IsDestroyed()) return "destroyed";
    return QuoteText(o->Path());
  };
  if (index < 0 && b->isArray) {
    std::string list;
    for (const auto& t : b->targets) list += (list.empty() ? "" : ", ") + describe(t);
    return "field " + cls + "." + field + " = [" + list + "]";
  }
  if (index < 0) index = 0;
  if (!b->isArray && index > 0) throw ScriptError(cls + "." + field + " is not an array");
  if (static_cast<std::size_t>(index) >= b->targets.size())
    throw ScriptError("index " + std::to_string(index) + " is outside " + cls + "." + field +
                      " of " + std::to_string(b->targets.size()));
  const BoundTarget& t = b->targets[static_cast<std::size_t>(index)];
  auto o = t.object.lock();
  if (t.null || !o || o->IsDestroyed()) return "field " + expression + " = " + describe(t);
  return InspectObject(*o);
}

}  // namespace truck
