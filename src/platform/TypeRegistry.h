#pragma once
// What the engine knows about each component class: its name, how to create one, its fields as
// the scene data names them, and its public operations by name (for buttons bound in scene data
// and for delayed calls by name).
// A class registers once, in its own source file:
//
//   TRUCK_REGISTER_COMPONENT(GamePlay, [](auto& c) {
//     c.Field("Levels", &GamePlay::Levels);
//     c.Op("NextLevel", &GamePlay::NextLevel);
//     c.Op("ShowInterstitial", &GamePlay::ShowInterstitial);  // one int, float, bool or string
//   });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/Fields.h"

namespace truck {

class Component;

// The argument a scene-bound call may carry.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

struct OperationInfo {
  std::function<void(Component&, const OpArg&)> call;
  int arity = 0;  // 0 or 1
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, FieldReader&)> read;
  // The value now (element `index` of an array; index < 0: all of it), for `inspect`.
  std::function<FieldView(const Component&, long long index)> view = nullptr;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::map<std::string, OperationInfo, std::less<>> operations;
  std::vector<FieldInfo> fields;  // in registration order
  // The class's static instance (`TruckPlayer.instance`), when it has one; may return nullptr.
  std::function<Component*()> instance = nullptr;
  std::string instanceName;  // "instance", "Instance", "gamePlayInstance"

  const FieldInfo* FindField(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
  const OperationInfo* FindOperation(std::string_view op) const {
    auto it = operations.find(op);
    return it == operations.end() ? nullptr : &it->second;
  }
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  TypeInfo& Add(std::string name, std::type_index type);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Find(const Component& c) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
template <class A>
A ConvertArg(const OpArg& arg) {
  if constexpr (std::is_same_v<A, int>) {
    if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int>(&arg)) return *i;
    return 0;
  } else if constexpr (std::is_same_v<A, float> || std::is_same_v<A, double>) {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
    if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
    return A{};
  } else if constexpr (std::is_same_v<A, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    return false;
  } else {
    if (auto* s = std::get_if<std::string>(&arg)) return A(*s);
    return A{};
  }
}
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(TypeInfo& info) : info_(info) {}
  TypeInfo& info() { return info_; }

  // A field bound by name to scene data.
  template <class M>
  ClassBuilder& Field(const std::string& name, M T::*member) {
    info_.fields.push_back({name,
                            [member](Component& c, FieldReader& r) {
                              ReadField(r, static_cast<T&>(c).*member);
                            },
                            [member](const Component& c, long long index) {
                              return ViewField(static_cast<const T&>(c).*member, index);
                            }});
    return *this;
  }

  // The static instance that `inspect CLASS.FIELD` and `call` follow, by its name:
  // c.Instance("gamePlayInstance", &GamePlay::gamePlayInstance), for a Ref<T> or a T* static;
  // c.Instance(&TruckPlayer::instance) when it is called "instance".
  template <class P>
  ClassBuilder& Instance(P* staticInstance) {
    return Instance("instance", staticInstance);
  }
  template <class P>
  ClassBuilder& Instance(std::string name, P* staticInstance) {
    info_.instanceName = std::move(name);
    info_.instance = [staticInstance]() -> Component* {
      if constexpr (std::is_pointer_v<P>) return *staticInstance;
      else return staticInstance->get();
    };
    return *this;
  }

  template <class R>
  ClassBuilder& Op(const std::string& name, R (T::*fn)()) {
    info_.operations[name] = {[fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }, 0};
    return *this;
  }
  template <class R, class A>
  ClassBuilder& Op(const std::string& name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.operations[name] = {[fn](Component& c, const OpArg& a) {
                                (static_cast<T&>(c).*fn)(detail::ConvertArg<Arg>(a));
                              },
                              1};
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
struct ComponentRegistrar {
  template <class F>
  ComponentRegistrar(const char* name, F&& describe) {
    TypeInfo& info = TypeRegistry::Instance().Add(name, typeid(T));
    if constexpr (std::is_default_constructible_v<T>)
      info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    ClassBuilder<T> builder(info);
    describe(builder);
  }
};

#define TRUCK_REGISTER_COMPONENT(Class, ...)                                        \
  static const ::truck::ComponentRegistrar<Class> truck_registrar_##Class{#Class, \
                                                                          __VA_ARGS__}

}  // namespace truck
