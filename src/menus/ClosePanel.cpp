// A message or side panel that its own buttons open and close: "Open" and "Close" switch the
// object carrying this component on and off.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace truck {
namespace {
class ClosePanel : public Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
};
TRUCK_REGISTER_COMPONENT(ClosePanel, [](auto& c) {
  c.Op("Open", &ClosePanel::Open);
  c.Op("Close", &ClosePanel::Close);
});
}  // namespace
}  // namespace truck
