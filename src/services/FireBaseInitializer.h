#pragma once
// Starts the analytics services at launch: checks their dependencies and, when available, has
// the analytics handler start collection.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/RemoteConfig.h"

namespace truck {

class FireBaseInitializer : public Component {
 public:
  static Ref<FireBaseInitializer> Instance;

  DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
  bool _firebaseInitialized = false;

  void Awake() override;

 private:
  void OnDependencies(DependencyStatus status);
};

}  // namespace truck
