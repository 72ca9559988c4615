#pragma once
// A panel that covers the whole screen (pause, level end, messages). While it shows, the objects
// in `hidden` (the level's mission banner) are hidden and come back as they were when it goes;
// with `stillScene` the scene behind it stands still, so the window draws it once and reuses
// that picture under the panel.
#include <vector>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ref.h"

namespace truck {

class FullScreenPanel : public Component {
 public:
  Array<Ref<GameObject>> hidden;
  bool stillScene = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<GameObject>> restore_;  // what this panel hid, to show again
  bool holding_ = false;
};

}  // namespace truck
