#pragma once
// A full-screen colour and edge effect on a camera: after the camera has drawn, its image goes
// through the "Custom/SimpleImageEffect" shader with these parameters (or unchanged when the
// build has no such shader).
#include <memory>

#include "platform/Component.h"
#include "platform/Rendering.h"

namespace truck {

class SimpleImageEffect : public Component, public CameraImageEffect {
 public:
  static constexpr const char* kShaderName = "Custom/SimpleImageEffect";

  std::shared_ptr<Shader> shader;
  std::shared_ptr<Material> material;  // made from the shader on creation when not set
  float sharpness = 0.5f;     // [0, 1], unsharp-mask amount
  float vibrance = 1.1f;      // saturation of the dull colours, 1 = unchanged
  float brightness = 1.1f;    // multiplier
  float contrast = 1;         // around mid grey, 1 = unchanged
  float edgeDarkness = 0.5f;  // [0, 1], darkening at the screen corners
  float edgeSmooth = 0.3f;    // [0, 1], width of the darkening's fall-off
  float depthFade = 0.5f;     // [0, 1], how much the distance mutes the effect

  void Awake() override;
  void OnRenderImage(Texture& source, Texture& destination) override;
};

}  // namespace truck
