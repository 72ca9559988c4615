#pragma once
// A list of calls configured in the scene data ("when this happens, call operation X of class C
// on object O"), plus handlers that code adds at run time. Invoking runs the scene-data calls in
// order, then the code handlers.
//
// Scene data: [{"target": "Path/To/Object", "component": "ClassName", "operation": "Name",
//               "int": 3}]   (or "float", "bool", "string" for the argument; none for no argument)
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace truck {

struct EventCall {
  Ref<GameObject> target;
  std::string component;  // registered class name
  std::string operation;
  OpArg argument;
};

class EventList {
 public:
  Array<EventCall> calls;

  void AddListener(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
  void RemoveAllListeners() { handlers_.clear(); }
  std::size_t ListenerCount() const { return calls.size() + handlers_.size(); }

  // A call whose target is gone is skipped with a warning, as a broken scene binding would be;
  // it does not stop the calls after it.
  void Invoke() const {
    for (const auto& call : calls) {
      GameObject* o = call.target.get();
      Component* c = o ? Find(*o, call.component) : nullptr;
      if (!c) {
        Log::Warning("event call " + call.component + "." + call.operation +
                     " skipped: its target is missing");
        continue;
      }
      c->CallOperation(call.operation, call.argument);
    }
    auto handlers = handlers_;
    for (const auto& h : handlers) h();
  }

 private:
  static Component* Find(GameObject& o, const std::string& className) {
    for (const auto& c : o.components())
      if (!c->IsDestroyed() && c->ClassName() == className) return c.get();
    return nullptr;
  }
  std::vector<std::function<void()>> handlers_;
};

template <>
struct FieldTraits<EventCall> {
  static void Read(FieldReader& r, EventCall& v) {
    if (auto* m = r.Member("target")) ReadField(*m, v.target);
    if (auto* m = r.Member("component")) ReadField(*m, v.component);
    if (auto* m = r.Member("operation")) ReadField(*m, v.operation);
    if (auto* m = r.Member("int")) v.argument = static_cast<int>(m->ReadInt());
    else if (auto* m = r.Member("float")) v.argument = static_cast<float>(m->ReadNumber());
    else if (auto* m = r.Member("bool")) v.argument = m->ReadBool();
    else if (auto* m = r.Member("string")) v.argument = m->ReadString();
  }
};

template <>
struct FieldTraits<EventList> {
  static void Read(FieldReader& r, EventList& v) { ReadField(r, v.calls); }
};

}  // namespace truck
