/*
 * Keeps one process-wide table of component classes, filled by registrars during static
 * initialization and then searched by name, by type or by a live component. The name map owns each
 * entry, while the type map only points into it. Type names fall back to demangling when a class
 * is not registered.
 */
#include "platform/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>

#include "platform/Errors.h"

#include <stdexcept>

#include "platform/Component.h"

namespace truck {

TypeRegistry& TypeRegistry::Instance() {
  // Built on first call, so registrars in other source files can run in whatever order.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  if (byName_.count(name)) throw std::logic_error("component class registered twice: " + name);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo& ref = *info;
  // A type added again under another name now resolves to the newer entry.
  byType_[type] = &ref;
  byName_.emplace(std::move(name), std::move(info));
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// typeid gives the dynamic type, so a base reference finds its derived class.
const TypeInfo* TypeRegistry::Find(const Component& c) const { return Find(typeid(c)); }

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [_, info] : byName_) out.push_back(info.get());
  return out;
}

namespace detail {
std::string ReadableTypeName(const char* typeidName) {
  for (const TypeInfo* t : TypeRegistry::Instance().All())
    if (std::string_view(t->type.name()) == typeidName) return t->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeidName, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : typeidName;
  std::free(demangled);
  // Only a leading prefix goes: "truck::Foo" becomes "Foo".
  if (out.rfind("truck::", 0) == 0) out.erase(0, 7);
  return out;
}
}  // namespace detail

}  // namespace truck
