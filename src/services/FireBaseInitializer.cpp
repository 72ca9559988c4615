/*
 * Checks the service dependencies once and starts analytics if they are there. Awake claims the
 * instance and begins the check, whose main-thread continuation passes the outcome to
 * OnDependencies.
 */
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
  // The check can finish after this component is gone; the weak pointer lets the continuation find
  // out before it touches `this`.
  std::weak_ptr<Component> weak = weak_from_this();
  App::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
      [this, weak](Task<DependencyStatus> task) {
        auto self = weak.lock();
        if (!self || self->IsDestroyed()) return;
        OnDependencies(task.IsCompletedSuccessfully() ? task.Result()
                                                      : DependencyStatus::UnavailableOther);
      });
}

void FireBaseInitializer::OnDependencies(DependencyStatus status) {
  _dependencyStatus = status;
  if (status != DependencyStatus::Available) {
    Log::Error("Could not resolve all Firebase dependencies: " +
               std::string(DependencyStatusName(status)));
    return;
  }
  _firebaseInitialized = true;
  // The handler's own Awake sets this Instance, so it must have run before the check completes.
  FirebaseAnalyticsHandler::Instance->InitializeFirebase_Analytics();
}

TRUCK_REGISTER_COMPONENT(FireBaseInitializer, [](auto&) {});

}  // namespace truck
