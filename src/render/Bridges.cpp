/*
 * Keeps bridge factories by name and builds one bridge or the whole set, in name order;
 * registering a name again replaces its factory.
 */
#include "render/Bridges.h"

#include <map>

namespace truck::render {
namespace {
// Created on first call, so static initializers in other files can register in any order.
std::map<std::string, BridgeFactory>& Factories() {
  static std::map<std::string, BridgeFactory> f;
  return f;
}
}  // namespace

bool RegisterBridge(std::string name, BridgeFactory factory) {
  Factories()[std::move(name)] = std::move(factory);
  return true;
}

std::vector<std::unique_ptr<Bridge>> MakeBridges() {
  std::vector<std::unique_ptr<Bridge>> out;
  for (auto& [name, f] : Factories()) out.push_back(f());
  return out;
}

std::unique_ptr<Bridge> MakeBridge(const std::string& name) {
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : it->second();
}

}  // namespace truck::render
