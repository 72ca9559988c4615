/*
 * Brings up the attribution SDK once per run. Awake claims the static instance, then
 * pre-initialises with the key, prepares the callbacks and initialises with the same key, in that
 * order.
 */
#include "services/AttributionInitializer.h"

#include "platform/Analytics.h"
#include "platform/Log.h"

namespace truck {

void AttributionInitializer::Awake() {
  if (instance && instance.get() != this) return;
  instance = Ref<AttributionInitializer>(
      std::static_pointer_cast<AttributionInitializer>(shared_from_this()));
  if (!gameObject().parent()) MarkPersistent(gameObject());
  Attribution::PreInit(appKey);
  // The callbacks capture nothing, so they do not depend on this component still being alive when
  // the SDK calls them.
  Attribution::InitCallbacks callbacks;
  callbacks.onInitComplete = [](int code) {
    Log::Info("[AttributionInitializer] init result code " + std::to_string(code));
  };
  callbacks.onAttribution = [](int code, const std::string& data) {
    Log::Info("[AttributionInitializer] attribution (" + std::to_string(code) + "): " + data);
  };
  Attribution::Init(appKey, Attribution::InitConfig{logEnabled, false}, std::move(callbacks));
}

TRUCK_REGISTER_COMPONENT(AttributionInitializer, [](auto& c) {
  c.Field("appKey", &AttributionInitializer::appKey);
  c.Field("logEnabled", &AttributionInitializer::logEnabled);
});

}  // namespace truck
