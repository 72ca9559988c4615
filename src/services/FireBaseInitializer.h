#pragma once
// Starts the analytics services at launch: checks their dependencies and, when available, has
// the analytics handler start collection.
#include "platform/Analytics.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace truck {

class FireBaseInitializer : public Component {
 public:
  static Ref<FireBaseInitializer> Instance;

  Analytics::DependencyStatus _dependencyStatus = Analytics::DependencyStatus::UnavailableOther;
  bool _firebaseInitialized = false;

  void Awake() override;

 private:
  void OnDependencies(Analytics::DependencyStatus status);
};

}  // namespace truck
