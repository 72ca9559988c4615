#pragma once
// Cycles a material's main colour through the hues (a full cycle in 10 s with the defaults).
#include <memory>

#include "platform/Component.h"
#include "platform/Rendering.h"

namespace truck {

class MaterialColorScroller : public Component {
 public:
  static constexpr float kHueRate = 0.1f;      // hue per second per unit of cycleSpeed
  static constexpr float kFollowRate = 5;      // 1/s: share of the way to the hue's colour per second

  std::shared_ptr<Material> targetMaterial;
  float cycleSpeed = 1;
  float saturation = 1;
  float value = 0.5f;
  float hue = 0;  // [0, 1]

  void Update() override;
  // HSV to RGB without clamping, alpha 1.
  static Color HsvToRgb(float h, float s, float v);
};

}  // namespace truck
