/*
 * Feeds two skies into one mixing material and lets the scene's light and reflections follow the
 * result. Face textures are bound from Awake or on request, while the mixing parameters are pushed
 * on every Update, ahead of lighting and reflections, so that both work from the current blend.
 * Reflections run as a loop over several frames: a probe render is started, its renderId is
 * polled, and once it is done the image is copied into blendedCubemap and the next render begins.
 */
#include "environment/SkyboxBlender.h"

#include "platform/GameObject.h"

namespace truck {
namespace {
constexpr const char* kFaces[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
}

void SkyboxBlender::Awake() {
  if (bindOnStart) BindTextures();
  UpdateBlendedMaterialParameters();
  if (updateLightingOnStart) UpdateLighting();
  if (updateReflectionsOnStart) UpdateReflections();
}

void SkyboxBlender::Update() {
  UpdateBlendedMaterialParameters();
  if (updateLightingEveryFrame) UpdateLighting();
  if (updateReflectionsEveryFrame) UpdateReflections();
}

// Each sky fills its own set of slots: "_UpTex" of skyBox2 lands in "_UpTex_2". A missing sky
// leaves its six slots as they were. Update does not call this, so a sky replaced at run time
// needs another call.
void SkyboxBlender::BindTextures() {
  if (!blendedSkybox) return;
  for (int which = 1; which <= 2; ++which) {
    const std::shared_ptr<Material>& sky = which == 1 ? skyBox1 : skyBox2;
    if (!sky) continue;
    for (const char* face : kFaces)
      blendedSkybox->SetTexture(std::string(face) + (which == 1 ? "_1" : "_2"), sky->GetTexture(face));
  }
}

void SkyboxBlender::UpdateBlendedMaterialParameters() {
  if (!blendedSkybox) return;
  blendedSkybox->SetColor("_Tint", tint);
  blendedSkybox->SetFloat("_Exposure", exposure);
  blendedSkybox->SetFloat("_Rotation", rotation);
  blendedSkybox->SetFloat("_Blend", blend);
  blendedSkybox->SetInt("_BlendMode", GetBlendModeIndex(blendMode));
  blendedSkybox->SetFloat("_InvertColors", invertColors);
}

void SkyboxBlender::UpdateLighting() { DynamicGI::UpdateEnvironment(); }

// A plain cast would pick the wrong mode: Smoothstep is 1 in the enum, but the shader takes 1 as
// Maximum, so 5 is sent. A value outside the enum falls back to linear.
int SkyboxBlender::GetBlendModeIndex(BlendMode mode) {
  // The mixing shader numbers its modes in its own order.
  switch (mode) {
    case BlendMode::Linear: return 0;
    case BlendMode::Smoothstep: return 5;
    case BlendMode::Maximum: return 1;
    case BlendMode::Add: return 2;
    case BlendMode::Substract: return 3;
    case BlendMode::Multiply: return 4;
  }
  return 0;
}

// Each step doubles 16 px: _128 is 3, and 16 << 3 gives 128. Values outside 0 to 7 also give 128.
int SkyboxBlender::GetProbeResolution(ProbeResolution r) {
  const int v = static_cast<int>(r);
  return v >= 0 && v <= 7 ? 16 << v : 128;
}

// An object already bearing the name is reused where it stands; only a new one is moved to
// kProbePosition. A probe component found on it is replaced by a fresh one.
void SkyboxBlender::CreateReflectionProbe() {
  GameObject* found = GameObject::Find(kProbeObjectName);
  probeObject = found ? found->ref() : Ref<GameObject>();
  if (!found) {
    probeObject = GameObject::Create(kProbeObjectName, &gameObject());
    probeObject->transform().SetPosition(kProbePosition);
  }
  if (ReflectionProbe* old = probeObject->GetComponent<ReflectionProbe>()) Destroy(*old);
  auto& probe = probeObject->AddComponent<ReflectionProbe>();
  probeComponent = Ref<ReflectionProbe>(std::static_pointer_cast<ReflectionProbe>(probe.shared_from_this()));
}

void SkyboxBlender::UpdateReflectionProbe() {
  CreateReflectionProbe();
  ReflectionProbe& probe = *probeComponent;
  probe.resolution = GetProbeResolution(reflectionResolution);
  probe.size = {1, 1, 1};
  probe.cullingMask = 0;  // the sky only
  probe.clearFlags = ReflectionProbeClearFlags::Skybox;
  probe.mode = ReflectionProbeMode::Realtime;
  // Renders only when RenderProbe is called, which lets UpdateReflections set the pace.
  probe.refreshMode = ReflectionProbeRefreshMode::ViaScripting;
  probe.timeSlicingMode = ReflectionProbeTimeSlicingMode::NoTimeSlicing;
  // Size and format come from the probe, so its resolution must be set first; UpdateReflections
  // copies only between equal sizes.
  blendedCubemap = Texture::CreateCubemap(probe.resolution, probe.hdr ? TextureFormat::RGBAHalf : TextureFormat::RGBA32, true);
  RenderSettingsState& rs = RenderSettings::Get();
  rs.defaultReflectionMode = DefaultReflectionMode::Custom;
  rs.customReflection = blendedCubemap;
}

void SkyboxBlender::UpdateReflections() {
  if (!probeObject || !probeComponent) UpdateReflectionProbe();
  if (!SystemInfo::CanCopyRenderTextureToTexture()) return;
  ReflectionProbe& probe = *probeComponent;
  // -1 means no render was started yet, so the first call goes on. Later calls leave until the
  // running render is done, which keeps one in flight at a time.
  if (renderId != -1 && !probe.IsFinishedRendering(renderId)) return;
  if (probe.IsFinishedRendering(renderId)) {
    const std::shared_ptr<Texture>& rendered = probe.texture();
    if (rendered && rendered->width == blendedCubemap->width && rendered->height == blendedCubemap->height)
      Graphics::CopyTexture(*rendered, *blendedCubemap);
    RenderSettings::Get().customReflection = blendedCubemap;
  }
  renderId = probe.RenderProbe();
}

// The probe references, the cubemap and renderId are not registered: they are working state that
// UpdateReflections builds.
TRUCK_REGISTER_COMPONENT(SkyboxBlender, [](auto& c) {
  c.Field("skyBox1", &SkyboxBlender::skyBox1);
  c.Field("skyBox2", &SkyboxBlender::skyBox2);
  c.Field("blendedSkybox", &SkyboxBlender::blendedSkybox);
  c.Field("exposure", &SkyboxBlender::exposure);
  c.Field("rotation", &SkyboxBlender::rotation);
  c.Field("tint", &SkyboxBlender::tint);
  c.Field("invertColors", &SkyboxBlender::invertColors);
  c.Field("blendMode", &SkyboxBlender::blendMode);
  c.Field("blend", &SkyboxBlender::blend);
  c.Field("bindOnStart", &SkyboxBlender::bindOnStart);
  c.Field("updateLightingOnStart", &SkyboxBlender::updateLightingOnStart);
  c.Field("updateLightingEveryFrame", &SkyboxBlender::updateLightingEveryFrame);
  c.Field("updateReflectionsOnStart", &SkyboxBlender::updateReflectionsOnStart);
  c.Field("updateReflectionsEveryFrame", &SkyboxBlender::updateReflectionsEveryFrame);
  c.Field("reflectionResolution", &SkyboxBlender::reflectionResolution);
  c.Op("BindTextures", &SkyboxBlender::BindTextures);
  c.Op("UpdateLighting", &SkyboxBlender::UpdateLighting);
  c.Op("UpdateReflections", &SkyboxBlender::UpdateReflections);
});

}  // namespace truck
