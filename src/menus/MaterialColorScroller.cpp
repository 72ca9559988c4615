/*
 * Advances a hue each frame, converts it to RGB and eases the material's present colour towards
 * it.
 */
#include "menus/MaterialColorScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

namespace truck {

// With h 0.5, s 1 and v 0.5, h6 is 3 and f is 0, which gives sector 3 and the colour (0, 0.5,
// 0.5).
Color MaterialColorScroller::HsvToRgb(float h, float s, float v) {
  const float h6 = (h - std::floor(h)) * 6;
  // A tiny negative h can round up to h6 = 6; the modulo brings that back to sector 0.
  const int sector = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void MaterialColorScroller::Update() {
  if (!targetMaterial) return;
  const float dt = static_cast<float>(Time::deltaTime());
  hue += dt * cycleSpeed * kHueRate;
  if (hue > 1) hue -= 1;
  const Color target = HsvToRgb(hue, saturation, value);
  // The clamp keeps a frame longer than 0.2 s from overshooting the target.
  targetMaterial->SetColor(Lerp(targetMaterial->color(), target, std::clamp(dt * kFollowRate, 0.0f, 1.0f)));
}

TRUCK_REGISTER_COMPONENT(MaterialColorScroller, [](auto& c) {
  c.Field("targetMaterial", &MaterialColorScroller::targetMaterial);
  c.Field("cycleSpeed", &MaterialColorScroller::cycleSpeed);
  c.Field("saturation", &MaterialColorScroller::saturation);
  c.Field("value", &MaterialColorScroller::value);
});

}  // namespace truck
