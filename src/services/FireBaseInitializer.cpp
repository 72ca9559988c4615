#include "services/FireBaseInitializer.h"

#include "platform/Log.h"
#include "services/FirebaseAnalyticsHandler.h"

namespace truck {

Ref<FireBaseInitializer> FireBaseInitializer::Instance;

void FireBaseInitializer::Awake() {
  if (Instance) return;  // a later copy stays inert
  Instance = Ref<FireBaseInitializer>(
      std::static_pointer_cast<FireBaseInitializer>(shared_from_this()));
  if (!gameObject().parent()) MarkPersistent(gameObject());
  std::weak_ptr<Component> weak = weak_from_this();
  Analytics::CheckDependencies([this, weak](Analytics::DependencyStatus status) {
    auto self = weak.lock();
    if (self && !self->IsDestroyed()) OnDependencies(status);
  });
}

void FireBaseInitializer::OnDependencies(Analytics::DependencyStatus status) {
  _dependencyStatus = status;
  if (status != Analytics::DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
               Analytics::ToString(status));
    return;
  }
  _firebaseInitialized = true;
  FirebaseAnalyticsHandler::Instance->InitializeFirebase_Analytics();
}

TRUCK_REGISTER_COMPONENT(FireBaseInitializer, [](auto&) {});

}  // namespace truck
