#pragma once
// What the remote-config registry reads of the advert side: whether the ads facade exists with
// its debug switch (the registry's diagnostics print only then), and the two facts about the
// advert manager that its start check needs. The facade implements this and installs itself
// while it is the live instance; with nothing installed the registry sees no facade.
//
//   class AdsController : public Component, public AdsRegistryFacts { ... };
//   void AdsController::Awake() {
//     AdsRegistryFacts::Install(std::dynamic_pointer_cast<AdsRegistryFacts>(shared_from_this()));
//   }
#include <memory>

namespace truck {

class AdsRegistryFacts {
 public:
  virtual ~AdsRegistryFacts() = default;
  // The facade's DebugMode.
  virtual bool DebugMode() const = 0;
  // The advert manager takes its unit identifiers from remote configuration (_UseRemoteConfig).
  virtual bool UseRemoteConfig() const = 0;
  // The advert manager has registered its unit keys with the registry (DictUpdated).
  virtual bool DictUpdated() const = 0;

  // Installs the live facade (the registry keeps only a weak reference); an empty pointer
  // removes it.
  static void Install(std::weak_ptr<AdsRegistryFacts> facts);
  // The installed facade, or nullptr when there is none or it has been destroyed.
  static std::shared_ptr<AdsRegistryFacts> Current();
};

}  // namespace truck
