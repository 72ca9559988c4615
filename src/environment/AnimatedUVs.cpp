/*
 * Scrolls a texture by adding speed times frame time to two offsets and writing them to the
 * renderer's material each frame.
 */
#include "environment/AnimatedUVs.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace truck {

void AnimatedUVs::Awake() {
  Renderer* r = GetComponent<Renderer>();
  rend = r ? Ref<Renderer>(std::static_pointer_cast<Renderer>(r->shared_from_this())) : Ref<Renderer>();
}

void AnimatedUVs::Update() {
  const float dt = static_cast<float>(Time::deltaTime());
  offsety += dt * speedY;
  offsetx += dt * speedx;
  // Testing sharedMaterial first skips a renderer without a material before material() is asked
  // for its own copy.
  if (Renderer* r = rend.get(); r && r->sharedMaterial()) r->material().SetMainTextureOffset({offsetx, offsety});
}

TRUCK_REGISTER_COMPONENT(AnimatedUVs, [](auto& c) {
  c.Field("speedY", &AnimatedUVs::speedY);
  c.Field("speedx", &AnimatedUVs::speedx);
  c.Field("offsety", &AnimatedUVs::offsety);
  c.Field("offsetx", &AnimatedUVs::offsetx);
});

}  // namespace truck
