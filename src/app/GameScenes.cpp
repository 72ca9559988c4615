#include "app/GameScenes.h"

#include "platform/Log.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {
// Stand-in for the boot flow: shows that a run starts at build position 0.
class BootPlaceholder : public Component {
 public:
  void Start() override { Log::Info("[Boot] boot scene started"); }
};
}  // namespace

void RegisterGameScenes(Runtime& runtime) {
  runtime.scenes().AddBuilt("Boot", [] {
    auto boot = GameObject::Create("Boot");
    boot->AddComponent<BootPlaceholder>();
  });
}

}  // namespace truck
