#include "render/Bridges.h"

#include <map>

namespace truck::render {
namespace {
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

}  // namespace truck::render
