// Stand-in content of the "MainMenu" scene until the menu exists: shows that a run got there.
#include "platform/Component.h"
#include "platform/Log.h"

namespace truck {
namespace {
class MenuPlaceholder : public Component {
 public:
  void Start() override { Log::Info("[MainMenu] menu scene started"); }
};
TRUCK_REGISTER_COMPONENT(MenuPlaceholder, [](auto&) {});
}  // namespace
}  // namespace truck
