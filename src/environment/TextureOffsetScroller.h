#pragma once
// Scrolls the textures of a shared material (water, a moving sign): every object using the
// material moves together.
#include <memory>

#include "platform/Component.h"
#include "platform/Rendering.h"
#include "platform/Vec2.h"

namespace truck {

class TextureOffsetScroller : public Component {
 public:
  std::shared_ptr<Material> targetMaterial;
  Vec2 scrollSpeed{0.9f, 0};  // texture units per second
  Vec2 currentOffset{0, 0};   // grows without wrapping; the texture's wrap mode repeats it

  void Update() override;
};

}  // namespace truck
