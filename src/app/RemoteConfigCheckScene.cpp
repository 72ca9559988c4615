// The "RemoteConfigCheck" scene built in code, for as long as no scene file provides it.
#include "ads/RemoteConfigCheck.h"
#include "app/RuntimeSetup.h"
#include "runtime/Runtime.h"
#include "services/FirebaseRemoteConfigHandler.h"

namespace truck {
namespace {
const bool registered = RegisterSetupStep(500, "remote config check scene", [](Runtime& rt, const Options&) {
  if (rt.scenes().IndexOf("RemoteConfigCheck") < 0)
    rt.scenes().AddBuilt("RemoteConfigCheck", [] {
      GameObject::Create("FirebaseRemoteConfigHandler")->AddComponent<FirebaseRemoteConfigHandler>();
      GameObject::Create("RemoteConfigCheck")->AddComponent<RemoteConfigCheck>();
    });
  return std::string();
});
}  // namespace
}  // namespace truck
