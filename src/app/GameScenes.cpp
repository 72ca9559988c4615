// Stand-in boot scene until scene files exist: shows that a run starts at build position 0.
#include "app/RuntimeSetup.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {
class BootPlaceholder : public Component {
 public:
  void Start() override { Log::Info("[Boot] boot scene started"); }
};

const bool registered = RegisterSetupStep(500, "code scenes", [](Runtime& rt, const Options&) {
  if (rt.scenes().IndexOf("Boot") < 0)
    rt.scenes().AddBuilt("Boot", [] { GameObject::Create("Boot")->AddComponent<BootPlaceholder>(); });
  return std::string();
});
}  // namespace
}  // namespace truck
