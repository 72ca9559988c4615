// What `inspect` resolves: object paths with "#k" for the k-th child, "CLASS" for the object of a
// class's first component, and "CLASS.FIELD[INDEX]" for a field's value now.
#include <charconv>

#include "platform/TypeRegistry.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {

namespace detail {
std::string DescribeNumber(double v) { return FormatNumber(v); }
std::string DescribeText(std::string_view text) { return QuoteText(text); }
const GameObject* ObjectOf(const Component* c) {
  return c && !c->IsDestroyed() ? &c->gameObject() : nullptr;
}
std::string DescribeObject(const GameObject* o) {
  return o && !o->IsDestroyed() ? QuoteText(o->Path()) : std::string("null");
}
}  // namespace detail

namespace {

// The component `inspect CLASS...` and `call` mean: the class's static instance when it has one
// and it is set, else its first component in the loaded scene (active or not).
Component* ClassComponent(Runtime& rt, const std::string& cls) {
  const TypeInfo* type = TypeRegistry::Instance().Find(cls);
  if (type && type->instance)
    if (Component* c = type->instance(); c && !c->IsDestroyed()) return c;
  for (Component* c : rt.FindComponents<Component>(true))
    if (c->ClassName() == cls && !c->IsDestroyed()) return c;
  return nullptr;
}

bool ParseIndex(std::string_view digits, long long& out) {
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return !digits.empty() && ec == std::errc() && p == digits.data() + digits.size() && out >= 0;
}

// Walks "a/#2/b" down from `from`; nullptr when a step finds nothing.
const GameObject* Walk(const GameObject* from, std::string_view rest, const std::string& whole) {
  while (from && !rest.empty()) {
    const auto slash = rest.find('/');
    std::string_view step = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (!step.empty() && step[0] == '#') {
      long long k;
      if (!ParseIndex(step.substr(1), k)) throw ScriptError("bad child index in " + whole);
      if (k >= from->childCount())
        throw ScriptError("child #" + std::to_string(k) + " is outside the " +
                          std::to_string(from->childCount()) + " children of " + from->Path());
      from = from->children()[static_cast<std::size_t>(k)].get();
    } else {
      from = from->FindChild(step);
    }
  }
  return from;
}

}  // namespace

Component* FindClassComponent(Runtime& runtime, const std::string& className) {
  return ClassComponent(runtime, className);
}

std::string Inspect(Runtime& rt, const std::string& what) {
  if (GameObject* o = rt.FindAny(what)) return InspectObject(*o);
  // The part before the first "/#" names the starting object, the rest walks down from it.
  std::string head = what;
  std::string tail;
  if (auto hash = what.find("/#"); hash != std::string::npos) {
    head = what.substr(0, hash);
    tail = what.substr(hash + 1);
  }
  const GameObject* start = nullptr;
  if (!tail.empty()) start = rt.FindAny(head);
  if (!start) {
    const std::size_t dot = head.find('.');
    const std::string cls = head.substr(0, dot);
    if (cls.empty()) throw ScriptError("no object at " + what);
    Component* owner = ClassComponent(rt, cls);
    if (!owner) {
      if (dot == std::string::npos) throw ScriptError("no object or component at " + what);
      throw ScriptError("no component " + cls + " in the loaded scene");
    }
    if (dot == std::string::npos) {
      start = &owner->gameObject();
    } else {
      std::string field = head.substr(dot + 1);
      long long index = -1;
      if (auto lb = field.find('['); lb != std::string::npos) {
        if (field.back() != ']' || !ParseIndex(std::string_view(field).substr(lb + 1, field.size() - lb - 2), index))
          throw ScriptError("bad index in " + head);
        field.resize(lb);
      }
      const TypeInfo* type = TypeRegistry::Instance().Find(*owner);
      const FieldInfo* f = type ? type->FindField(field) : nullptr;
      if (type && type->instance && field == type->instanceName && index < 0 && tail.empty())
        return InspectObject(owner->gameObject());
      if (!f || !f->view) throw ScriptError(cls + " has no field " + field);
      FieldView v = f->view(*owner, index);
      if (v.outOfRange)
        throw ScriptError("index " + std::to_string(index) + " is outside " + cls + "." + field +
                          " of " + v.text);
      if (!v.object) {
        if (!tail.empty()) throw ScriptError(head + " is not a reference to an object");
        return "field " + head + " = " + v.text;
      }
      start = v.object;
    }
  }
  const GameObject* o = Walk(start, tail, what);
  if (!o) throw ScriptError("no object at " + what);
  return InspectObject(*o);
}

}  // namespace truck
