#pragma once
// Turns its object to the main camera's world rotation every frame (signs, sprites, flares).
#include "platform/Component.h"

namespace truck {

class BillBoard : public Component {
 public:
  // After the updates, so the camera rig has already moved this frame.
  void LateUpdate() override;
};

}  // namespace truck
