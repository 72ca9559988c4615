#pragma once
// Scrolls the main texture of its own renderer only: the renderer gets its own copy of the
// material, so other objects with the same material stay still.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"

namespace truck {

class AnimatedUVs : public Component {
 public:
  float speedY = 0.5f;  // texture units per second
  float speedx = 0;     // texture units per second
  float offsety = 0, offsetx = 0;
  Ref<Renderer> rend;  // the object's renderer, found on creation

  void Awake() override;
  void Update() override;
};

}  // namespace truck
