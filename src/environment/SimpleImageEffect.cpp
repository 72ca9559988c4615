/*
 * Runs a camera's image through a shader material. Awake settles the shader and material, and
 * OnRenderImage pushes the current field values before each pass, so a changed field shows in the
 * next image.
 */
#include "environment/SimpleImageEffect.h"

#include "platform/GameObject.h"

namespace truck {

void SimpleImageEffect::Awake() {
  // A shader or material set beforehand wins. If the lookup finds nothing, material stays null and
  // OnRenderImage copies the image unchanged.
  if (!shader) shader = Shader::Find(kShaderName);
  if (!material && shader) material = std::make_shared<Material>(shader, "SimpleImageEffect (Instance)");
  // Or-ed in, so depth modes already requested on this camera stay on.
  if (Camera* camera = GetComponent<Camera>()) camera->depthTextureMode |= DepthTextureMode::Depth;
}

void SimpleImageEffect::OnRenderImage(Texture& source, Texture& destination) {
  if (!material) {
    Graphics::Blit(source, destination);
    return;
  }
  material->SetFloat("_Sharpness", sharpness);
  material->SetFloat("_Vibrance", vibrance);
  material->SetFloat("_Brightness", brightness);
  material->SetFloat("_Contrast", contrast);
  material->SetFloat("_EdgeDarkness", edgeDarkness);
  material->SetFloat("_EdgeSmooth", edgeSmooth);
  material->SetFloat("_DepthFade", depthFade);
  Graphics::Blit(source, destination, material.get());
}

TRUCK_REGISTER_COMPONENT(SimpleImageEffect, [](auto& c) {
  c.Field("shader", &SimpleImageEffect::shader);
  c.Field("material", &SimpleImageEffect::material);
  c.Field("sharpness", &SimpleImageEffect::sharpness);
  c.Field("vibrance", &SimpleImageEffect::vibrance);
  c.Field("brightness", &SimpleImageEffect::brightness);
  c.Field("contrast", &SimpleImageEffect::contrast);
  c.Field("edgeDarkness", &SimpleImageEffect::edgeDarkness);
  c.Field("edgeSmooth", &SimpleImageEffect::edgeSmooth);
  c.Field("depthFade", &SimpleImageEffect::depthFade);
});

}  // namespace truck
