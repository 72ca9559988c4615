#include "services/AdsRegistryFacts.h"

#include "platform/Component.h"

namespace truck {
namespace {
std::weak_ptr<AdsRegistryFacts>& Installed() {
  static std::weak_ptr<AdsRegistryFacts> facts;
  return facts;
}
}  // namespace

void AdsRegistryFacts::Install(std::weak_ptr<AdsRegistryFacts> facts) { Installed() = std::move(facts); }

std::shared_ptr<AdsRegistryFacts> AdsRegistryFacts::Current() {
  auto facts = Installed().lock();
  // A destroyed facade lingers until the end of its frame; it no longer counts.
  if (auto* c = dynamic_cast<const Component*>(facts.get()); c && c->IsDestroyed()) return nullptr;
  return facts;
}

}  // namespace truck
