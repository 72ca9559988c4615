// Stand-in content of the boot scene until the boot flow exists: shows that a run starts at
// build position 0.
#include "platform/Component.h"
#include "platform/Log.h"

namespace truck {
namespace {
class BootMarker : public Component {
 public:
  void Start() override { Log::Info("[Boot] boot scene started"); }
};
TRUCK_REGISTER_COMPONENT(BootMarker, [](auto&) {});
}  // namespace
}  // namespace truck
