/*
 * Advances one offset by speed times frame time and writes it to the material's texture slots.
 */
#include "environment/TextureOffsetScroller.h"

#include "platform/Time.h"

namespace truck {

void TextureOffsetScroller::Update() {
  if (!targetMaterial) return;
  const float dt = static_cast<float>(Time::deltaTime());
  // Independent of frame rate: 0.9 units/s over a 0.02 s frame adds 0.018.
  currentOffset = {currentOffset.x + scrollSpeed.x * dt, currentOffset.y + scrollSpeed.y * dt};
  // Slots the shader lacks are skipped; the shared offset keeps the layers aligned.
  for (const char* texture : {"_MainTex", "_EmissionMap", "_DetailAlbedoMap"})
    if (targetMaterial->HasProperty(texture)) targetMaterial->SetTextureOffset(texture, currentOffset);
}

TRUCK_REGISTER_COMPONENT(TextureOffsetScroller, [](auto& c) {
  c.Field("targetMaterial", &TextureOffsetScroller::targetMaterial);
  c.Field("scrollSpeed", &TextureOffsetScroller::scrollSpeed);
  c.Field("currentOffset", &TextureOffsetScroller::currentOffset);
});

}  // namespace truck
