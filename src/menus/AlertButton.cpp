// A button that puts a fixed title and message from the scene data into the scene's alert box:
// with an OK button, or closing by itself after `autoHideSeconds` when that is above 0.
#include <string>

#include "menus/AlertMessage.h"
#include "platform/Log.h"

namespace truck {
namespace {
class AlertButton : public Component {
 public:
  std::string title;
  std::string message;
  float autoHideSeconds = 0;  // s on screen; 0 = until OK

  void Show() {
    AlertMessage* alert = AlertMessage::Instance.get();
    if (!alert) {
      Log::Warning("[AlertButton] no alert box in this scene");
      return;
    }
    if (autoHideSeconds > 0) alert->ShowAlert_AutoHide(title, message, autoHideSeconds);
    else alert->ShowAlert_Ok(title, message);
  }
};
TRUCK_REGISTER_COMPONENT(AlertButton, [](auto& c) {
  c.Field("title", &AlertButton::title);
  c.Field("message", &AlertButton::message);
  c.Field("autoHideSeconds", &AlertButton::autoHideSeconds);
  c.Op("Show", &AlertButton::Show);
});
}  // namespace
}  // namespace truck
